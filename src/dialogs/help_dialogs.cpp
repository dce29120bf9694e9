/*
 * Turns F1, What's This clicks and right clicks into calls of the help system. CHelpRequests and
 * CWindowHelp both filter the events of the whole application. The first answers for the controls
 * inside one window, using that window's table; an F1 it leaves alone can reach the second, which
 * opens the topic set on the window or else the help finder. Qt asks the filter installed last
 * first, so CWindowHelp has to exist before the dialogs do.
 */
#include "dialogs/help_dialogs.h"

#include "dialogs/help_service.h"
#include "platform/data_exchange.h"
#include "platform/help_contexts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {

// Text fields keep their own editing menu on a right click.
bool HasOwnContextMenu(const QObject *watched)
{
    return qobject_cast<const QLineEdit *>(watched) != nullptr
        || qobject_cast<const QAbstractSpinBox *>(watched) != nullptr
        || qobject_cast<const QTextEdit *>(watched) != nullptr;
}

}  // namespace

// The ID lives in the object name, from which ControlId reads it back, so giving the control
// another name loses its ID and its help.
void SetControlId(QWidget *control, int id)
{
    control->setObjectName(ControlName(id));
}

int ControlId(const QWidget *control)
{
    // The name for ID 0 is the common prefix plus one digit; cutting that digit off leaves the
    // prefix. A name without the prefix, or without a number after it, gives 0.
    static const QString prefix = ControlName(0).chopped(1);
    const QString name = control->objectName();
    return name.startsWith(prefix) ? name.mid(prefix.size()).toInt() : 0;
}

int HelpContextFor(const QWidget *control, const QWidget *root, const HelpTable &table)
{
    // Climbs from the control towards the root, which is not itself looked up, and takes the
    // nearest widget with a context. A part inside a control, such as a spin box's edit field,
    // thus gets the help of the control around it.
    for (const QWidget *widget = control; widget != nullptr && widget != root;
         widget = widget->parentWidget()) {
        const int id = ControlId(widget);
        for (const auto &[controlId, context] : table) {
            if (id != 0 && controlId == id && context != 0)
                return context;
        }
    }
    return 0;
}

CWindowHelp::CWindowHelp(QWidget &main)
    : QObject(&main)
    , m_main(main)
{
    // Installed before any dialog's own requests, so those are asked first.
    qApp->installEventFilter(this);
}

CWindowHelp::~CWindowHelp()
{
    qApp->removeEventFilter(this);
}

bool CWindowHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
        return false;
    auto *control = qobject_cast<QWidget *>(watched);
    // Key presses also pass through objects that are not widgets, and those are let through, as is
    // F1 in the main window itself.
    if (control == nullptr || control->window() == &m_main)
        return false;
    // A window without the property reads as 0 and gets the help finder.
    const int context = control->window()->property(kHelpContextProperty).toInt();
    zq::WinHelp(context != 0 ? unsigned(context) : 0, context != 0 ? HELP_CONTEXT : HELP_FINDER);
    // Ends the event here; passed on, an unhandled key would travel up the parents and ask for
    // help again.
    return true;
}

CHelpRequests::CHelpRequests(QWidget &root, TableSource table)
    : m_root(root)
    , m_table(std::move(table))
{
    // Requests arrive at the controls; one filter on the program sees those of this window.
    qApp->installEventFilter(this);
}

CHelpRequests::~CHelpRequests()
{
    qApp->removeEventFilter(this);
}

bool CHelpRequests::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter sees every event of the program, so the other types are dropped before any table
    // is searched.
    if (type != QEvent::KeyPress && type != QEvent::WhatsThis && type != QEvent::QueryWhatsThis
        && type != QEvent::ContextMenu) {
        return false;
    }
    auto *control = qobject_cast<QWidget *>(watched);
    // isAncestorOf is false for the root itself and for controls in other windows, so a dialog
    // opened on top of this one answers its own requests.
    if (control == nullptr || !m_root.isAncestorOf(control))
        return false;
    const int context = HelpContextFor(control, &m_root, m_table());
    switch (type) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1)
            return false;
        // Shift+F1 starts What's This mode even when the focused control has no help, since the
        // user picks the control afterwards.
        if (key->modifiers() == Qt::ShiftModifier) {
            QWhatsThis::enterWhatsThisMode();
            return true;
        }
        // Returning false leaves the key to the filters installed earlier, CWindowHelp among them.
        if (key->modifiers() != Qt::NoModifier || context == 0)
            return false;
        zq::WinHelp(unsigned(context), HELP_WM_HELP);
        return true;
    }
    case QEvent::QueryWhatsThis:
        // Qt asks this to learn whether the control has help to offer, and reads the answer from
        // the accepted flag.
        event->setAccepted(context != 0);
        return context != 0;
    case QEvent::WhatsThis:
        if (context == 0)
            return false;
        zq::WinHelp(unsigned(context), HELP_WM_HELP);
        return true;
    case QEvent::ContextMenu:
        if (context == 0 || HasOwnContextMenu(watched))
            return false;
        zq::WinHelp(unsigned(context), HELP_CONTEXTMENU);
        return true;
    default:
        return false;
    }
}

// The table is fetched through a function at each request, not now: during construction the
// virtual GetHelpIDs would not yet reach the derived class.
CHelpDialog::CHelpDialog(QWidget *parent)
    : QDialog(parent)
    , m_help(*this, [this]() -> const HelpTable & { return GetHelpIDs(); })
{
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
}

// Each page is the root of its own requests, so its table is searched only for the controls on
// that page.
CHelpPropertyPage::CHelpPropertyPage(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_help(*this, [this]() -> const HelpTable & { return GetHelpIDs(); })
{ }

CHelpPropertySheet::CHelpPropertySheet(const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
}

void CHelpPropertySheet::AddPage(CHelpPropertyPage *page)
{
    // The tab widget becomes the page's parent and so deletes it.
    m_tabs->addTab(page, page->Caption());
    // Every tab shows at once, as the pages' captions are their only way in.
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // Measured after the tab was added, so it counts; the maximum lets the sheet grow with each
    // page but never shrink.
    setMinimumWidth(std::max(minimumWidth(), m_tabs->tabBar()->sizeHint().width() + margins + 8));
}

void CHelpPropertySheet::SetActivePage(int index)
{
    m_tabs->setCurrentIndex(index);
}

int CHelpPropertySheet::GetActiveIndex() const
{
    // Gives -1 while the sheet has no pages.
    return m_tabs->currentIndex();
}

int CHelpPropertySheet::GetPageCount() const
{
    return m_tabs->count();
}

CHelpPropertyPage *CHelpPropertySheet::GetPage(int index) const
{
    // The cast relies on AddPage being the way tabs are added, as it accepts nothing but this
    // type. An index out of range gives null.
    return static_cast<CHelpPropertyPage *>(m_tabs->widget(index));
}
