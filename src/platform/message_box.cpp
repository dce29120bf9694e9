#include "message_box.h"

#include "strings.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <array>
#include <vector>

namespace zq {
namespace {

QRect AvailableScreen()
{
    const QScreen *screen = QApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// True when the text shows more than `limit` lines, a last line without its line end
// counting too. Counting stops past the limit: the report of a million findings is tens of
// megabytes.
bool HasMoreLinesThan(const QString &text, qsizetype limit)
{
    qsizetype lines = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (++lines > limit)
            return true;
        at = text.indexOf(u'\n', at);
        if (at < 0)
            break;
    }
    return false;
}

// Width of the widest line, added up from the width of each character: measuring thousands
// of lines of a report whole takes longer than showing them.
int WidestLine(const QString &text, const QFontMetricsF &metrics)
{
    std::array<qreal, 256> latin1{};
    latin1.fill(-1);
    qreal widest = 0;
    qreal width = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            widest = qMax(widest, width);
            width = 0;
        } else if (c.unicode() < latin1.size()) {
            qreal &advance = latin1[c.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            width += advance;
        } else {
            width += metrics.horizontalAdvance(c);
        }
    }
    return qCeil(qMax(widest, width));
}

// Past this many lines a text is shown a line a row, each row made only when it is drawn:
// laying out a report of a million lines whole would take seconds and gigabytes.
constexpr int kLinesLaidOutWhole = 20000;

// The lines of a text as rows; a row costs the place where its line starts.
class TextLines : public QAbstractListModel {
public:
    TextLines(const QString &text, QObject *parent)
        : QAbstractListModel(parent)
        , m_text(text)
    {
        m_starts.push_back(0);
        for (qsizetype at = m_text.indexOf(u'\n'); at >= 0; at = m_text.indexOf(u'\n', at + 1))
            m_starts.push_back(at + 1);
        if (m_starts.back() == m_text.size() && m_starts.size() > 1)
            m_starts.pop_back();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_starts.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return Line(index.row());
    }

    QString Line(int row) const
    {
        const qsizetype start = m_starts[size_t(row)];
        const bool last = size_t(row) + 1 == m_starts.size();
        const qsizetype end = !last ? m_starts[size_t(row) + 1] - 1
                                    : m_text.size() - (m_text.endsWith(u'\n') ? 1 : 0);
        return m_text.mid(start, end - start);
    }

private:
    QString m_text;
    std::vector<qsizetype> m_starts;
};

// The rows of a long text; the selected lines can be copied.
class TextLinesView : public QListView {
public:
    using QListView::QListView;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->matches(QKeySequence::Copy)) {
            QListView::keyPressEvent(event);
            return;
        }
        QModelIndexList rows = selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        const auto *lines = static_cast<const TextLines *>(model());
        QStringList copied;
        for (const QModelIndex &row : rows)
            copied << lines->Line(row.row());
        QApplication::clipboard()->setText(copied.join(u'\n') + u'\n');
    }
};

// A modal box: icon, text and one row of buttons; each button ends it with its own result.
// Text taller than most of the screen scrolls inside the box; it can always be selected and
// copied.
class MessageDialog : public QDialog {
public:
    // Owned by the active window, so the box stays in front of it and centred on it.
    MessageDialog(const QString &caption, const QString &text, unsigned icon)
        : QDialog(QApplication::activeWindow())
    {
        setWindowTitle(caption);
        auto *layout = new QVBoxLayout(this);
        auto *body = new QHBoxLayout;
        layout->addLayout(body);
        AddIcon(body, icon);
        AddText(body, text);
        m_buttons = new QHBoxLayout;
        m_buttons->addStretch();
        layout->addLayout(m_buttons);
    }

    void AddButton(const QString &label, int result, bool isDefault)
    {
        auto *button = new QPushButton(label, this);
        button->setAutoDefault(false);
        button->setDefault(isDefault);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        m_buttons->addWidget(button);
        if (isDefault)
            button->setFocus();
    }
    void FinishButtons() { m_buttons->addStretch(); }

    // Result of Escape and the close box; without one they do nothing.
    void SetEscapeResult(int result) { m_escapeResult = result; }

    // QDialog calls this for Escape and the close box. Its own version would end with 0, which a
    // choice's caller would read as the first button.
    void reject() override
    {
        if (m_escapeResult.has_value())
            done(*m_escapeResult);
    }

private:
    void AddIcon(QHBoxLayout *body, unsigned icon)
    {
        QStyle::StandardPixmap pixmap;
        switch (icon & MB_ICONMASK) {
        case MB_ICONHAND:
            pixmap = QStyle::SP_MessageBoxCritical;
            break;
        case MB_ICONQUESTION:
            pixmap = QStyle::SP_MessageBoxQuestion;
            break;
        case MB_ICONEXCLAMATION:
            pixmap = QStyle::SP_MessageBoxWarning;
            break;
        case MB_ICONASTERISK:
            pixmap = QStyle::SP_MessageBoxInformation;
            break;
        default:
            return;
        }
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        auto *label = new QLabel(this);
        label->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
        label->setAlignment(Qt::AlignTop);
        body->addWidget(label);
    }

    void AddText(QHBoxLayout *body, const QString &text)
    {
        const QRect screen = AvailableScreen();
        const int widest = screen.width() * 5 / 8;
        const int tallest = screen.height() * 2 / 3;
        // Counting lines first spares laying out a label for a text that cannot fit anyway.
        if (HasMoreLinesThan(text, tallest / qMax(1, fontMetrics().lineSpacing()))) {
            AddScrollingText(body, text, widest, tallest);
            return;
        }
        auto *label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setWordWrap(label->sizeHint().width() > widest);
        if (label->sizeHint().height() > tallest) {
            delete label;
            AddScrollingText(body, text, widest, tallest);
            return;
        }
        label->setParent(this);
        body->addWidget(label);
    }

    // A read-only plain-text view lays out a long report far faster than a label does. The
    // text is taller than `tallest`, so the view takes that height and scrolls; lines wider
    // than `widest` wrap, so that nothing needs a sideways scroll.
    void AddScrollingText(QHBoxLayout *body, const QString &text, int widest, int tallest)
    {
        if (HasMoreLinesThan(text, kLinesLaidOutWhole)) {
            AddLongText(body, text, widest, tallest);
            return;
        }
        auto *view = new QPlainTextEdit(this);
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setFrameShape(QFrame::NoFrame);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        view->setPalette(palette);
        view->setPlainText(text);
        view->moveCursor(QTextCursor::Start);

        // The margins leave room for the document's border, the scroll bar and the cursor.
        const int margins = 2 * qCeil(view->document()->documentMargin())
            + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 2;
        const int width = WidestLine(text, QFontMetricsF(view->font())) + margins;
        view->setLineWrapMode(width > widest ? QPlainTextEdit::WidgetWidth
                                             : QPlainTextEdit::NoWrap);
        view->setMinimumSize(qMin(width, widest), tallest);
        body->addWidget(view, 1);
    }

    // A text too long to lay out at once: its lines as rows, selectable and copyable, in a
    // box as wide as the screen allows.
    void AddLongText(QHBoxLayout *body, const QString &text, int widest, int tallest)
    {
        auto *view = new TextLinesView(this);
        view->setModel(new TextLines(text, view));
        view->setUniformItemSizes(true);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setFrameShape(QFrame::NoFrame);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        view->setPalette(palette);
        view->setMinimumSize(widest, tallest);
        body->addWidget(view, 1);
    }

    QHBoxLayout *m_buttons;
    std::optional<int> m_escapeResult;
};

// Labels with their answers, in display order; no escapeResult means Escape is ignored.
struct ButtonSet {
    std::vector<std::pair<QString, int>> buttons;
    std::optional<int> escapeResult;
};

ButtonSet ButtonsOf(unsigned type)
{
    const QString ok = QObject::tr("OK");
    const QString cancel = QObject::tr("Cancel");
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{{ok, IDOK}, {cancel, IDCANCEL}}, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {{{QObject::tr("&Abort"), IDABORT},
                 {QObject::tr("&Retry"), IDRETRY},
                 {QObject::tr("&Ignore"), IDIGNORE}},
                std::nullopt};
    case MB_YESNOCANCEL:
        return {{{QObject::tr("&Yes"), IDYES}, {QObject::tr("&No"), IDNO}, {cancel, IDCANCEL}},
                IDCANCEL};
    case MB_YESNO:
        return {{{QObject::tr("&Yes"), IDYES}, {QObject::tr("&No"), IDNO}}, std::nullopt};
    case MB_RETRYCANCEL:
        return {{{QObject::tr("&Retry"), IDRETRY}, {cancel, IDCANCEL}}, IDCANCEL};
    default:
        return {{{ok, IDOK}}, IDOK};
    }
}

class WidgetBoxes : public MessageBoxService {
public:
    int ShowMessage(const MessageBoxRequest &request) override
    {
        const ButtonSet set = ButtonsOf(request.type);
        const std::size_t defaultIndex = (request.type & MB_DEFMASK) >> 8;
        MessageDialog dialog(request.caption, request.text, request.type);
        for (std::size_t index = 0; index < set.buttons.size(); ++index) {
            const bool isDefault = index == (defaultIndex < set.buttons.size() ? defaultIndex : 0);
            dialog.AddButton(set.buttons[index].first, set.buttons[index].second, isDefault);
        }
        dialog.FinishButtons();
        if (set.escapeResult.has_value())
            dialog.SetEscapeResult(*set.escapeResult);
        return dialog.exec();
    }

    int ShowChoice(const ChoiceRequest &request) override
    {
        if (request.buttonLabels.isEmpty())
            return request.cancelButton >= 0 ? request.cancelButton : 0;
        MessageDialog dialog(request.caption, request.text, request.icon);
        for (int index = 0; index < request.buttonLabels.size(); ++index)
            dialog.AddButton(request.buttonLabels.at(index), index, index == request.defaultButton);
        dialog.FinishButtons();
        if (request.cancelButton >= 0)
            dialog.SetEscapeResult(request.cancelButton);
        return dialog.exec();
    }
};

std::unique_ptr<MessageBoxService> &InstalledService()
{
    static std::unique_ptr<MessageBoxService> service;
    return service;
}

// Must agree with the first entry ButtonsOf gives for the same type.
int FirstButtonOf(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

}  // namespace

MessageBoxService &WidgetMessageBoxes()
{
    static WidgetBoxes widgets;
    return widgets;
}

MessageBoxService &MessageBoxes()
{
    MessageBoxService *installed = InstalledService().get();
    return installed != nullptr ? *installed : WidgetMessageBoxes();
}

std::unique_ptr<MessageBoxService>
InstallMessageBoxService(std::unique_ptr<MessageBoxService> service)
{
    std::unique_ptr<MessageBoxService> previous = std::move(InstalledService());
    InstalledService() = std::move(service);
    return previous;
}

QString MessageBoxCaption()
{
    return LoadString(57344);
}

int AfxMessageBox(const QString &text, unsigned type, unsigned helpId)
{
    return MessageBoxes().ShowMessage({text, MessageBoxCaption(), type, helpId});
}

int AfxMessageBox(int stringId, unsigned type, unsigned helpId)
{
    // The default of -1 stands for the string's own number: string 120 gets help context 120,
    // while an explicit 0 stays 0.
    const unsigned help = helpId == unsigned(-1) ? unsigned(stringId) : helpId;
    return AfxMessageBox(LoadString(stringId), type, help);
}

int ScriptedMessageBoxService::ShowMessage(const MessageBoxRequest &request)
{
    m_messages.push_back(request);
    if (m_answers.empty())
        return FirstButtonOf(request.type);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int ScriptedMessageBoxService::ShowChoice(const ChoiceRequest &request)
{
    m_choices.push_back(request);
    if (m_answers.empty())
        return request.cancelButton >= 0 ? request.cancelButton : 0;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

ScopedMessageBoxScript::ScopedMessageBoxScript()
{
    auto script = std::make_unique<ScriptedMessageBoxService>();
    // Taken before the move, after which the installed slot owns the service.
    m_script = script.get();
    m_previous = InstallMessageBoxService(std::move(script));
}

ScopedMessageBoxScript::~ScopedMessageBoxScript()
{
    // The scripted service comes back as the discarded result and is destroyed here, ending
    // references obtained from Script(). Nested scopes must end in reverse order to restore the
    // right service.
    InstallMessageBoxService(std::move(m_previous));
}

}  // namespace zq
