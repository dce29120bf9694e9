/*
 * Runs the format bar's font name and size boxes, which talk to the bar's owner through
 * notifications. During idle time SyncToSelection asks the owner for the selection's format and
 * shows it, unless one of the boxes has the focus. Return, Escape and the closing of a list only
 * send NM_RETURN; a new face or size goes out from OnKillFocus, once the box has lost the focus.
 * The name box turns an item into a face through its own entry table, and the size box uses that
 * face to build its list whenever it drops. Create must run before the boxes can be used.
 */
#include "frame/format_bar.h"

#include "frame/frame_images.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/strings.h"
#include "view/print_services.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Limits on what can be typed, in characters. Four are enough for "10.5" and for the largest size
// accepted, "1638".
constexpr int kFontNameLimit = 32;
constexpr int kFontSizeLimit = 4;
constexpr int kFaceNameLength = 31;  // a face name holds 31 characters and the terminator
// The font kind has its own role because addItem keeps its data, here the index into m_entries, in
// Qt::UserRole.
constexpr int kFontItemRole = Qt::UserRole + 1;
constexpr int kMarkerWidth = 16;
constexpr int kMarkerHeight = 15;
// The marker's 16 pixels and a gap of 6.
constexpr int kTextIndent = 22;

// The entries after the two boxes, in order; 0 is a separator or a box's place.
constexpr int kFormatButtons[] = {
    0,
    0,
    0,
    0,
    ID_CHAR_BOLD,
    ID_CHAR_ITALIC,
    ID_CHAR_UNDERLINE,
    ID_CHAR_COLOR,
    0,
    ID_PARA_LEFT,
    ID_PARA_CENTER,
    ID_PARA_RIGHT,
    0,
    ID_FORMAT_BULLET,
};

// Our marks for the list: a double "T" for outline fonts, a small printer for the printer's
// own fonts.
QPixmap FontMarker(bool trueType, const QColor &ink)
{
    QPixmap marker(kMarkerWidth, kMarkerHeight);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setPen(QPen(ink, 1));
    if (trueType) {
        painter.drawLine(1, 2, 8, 2);
        painter.drawLine(4, 2, 4, 10);
        painter.drawLine(6, 6, 14, 6);
        painter.drawLine(10, 6, 10, 14);
    } else {
        painter.drawRect(2, 5, 11, 5);
        painter.drawRect(4, 1, 7, 4);
        painter.drawRect(4, 10, 7, 3);
    }
    return marker;
}

// Draws a name item as a marker followed by its text. The indent applies to items without a marker
// too, so all names line up.
class FontItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const std::uint32_t kind = index.data(kFontItemRole).toUInt();
        // The outline bit decides the drawing: an item with both bits set gets the double "T", one
        // with only the printer bit the small printer.
        if (kind & (kFontTrueType | kFontPrinterDevice)) {
            painter->drawPixmap(
                option.rect.topLeft(),
                FontMarker(kind & kFontTrueType,
                           selected ? palette.highlightedText().color() : palette.text().color()));
        }
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.palette = palette;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        // The width allows for the indent, and the height never falls below the marker's, so a
        // small font does not clip it.
        return QSize(text.width() + kTextIndent,
                     std::max(option.fontMetrics.height(), kMarkerHeight));
    }
};

}  // namespace

CBarComboBox::CBarComboBox(CFormatToolBar &bar, int id, int textLimit)
    : QComboBox(&bar)
    , m_bar(bar)
    , m_nID(id)
{
    setObjectName(QStringLiteral("Box%1").arg(id));
    // Must come first: the line edit used below exists only once the box is editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box gets a completer by default, which would finish names while they are
    // typed. Here completion waits until the focus leaves.
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    lineEdit()->setMaxLength(textLimit);
}

// Shows item `index`, or `text` without a selection when the index is -1. Both Show methods end
// here.
void CBarComboBox::ShowFound(int index, const QString &text)
{
    if (index >= 0) {
        if (currentIndex() != index)
            setCurrentIndex(index);
        // The right item can be current while the text differs, as after typing "ari" over
        // "Arial", so the text is checked separately.
        if (currentText() != itemText(index))
            setEditText(itemText(index));
        return;
    }
    // The selection is dropped first because that empties the edit field; the other order would
    // lose `text`.
    setCurrentIndex(-1);
    setEditText(text);
}

void CBarComboBox::ShowTextExact(const QString &text)
{
    ShowFound(text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString), text);
}

void CBarComboBox::ShowTextPrefix(const QString &text)
{
    // Every item begins with an empty string, so a search for one would select the first font
    // instead of blanking the box.
    ShowFound(text.isEmpty() ? -1 : findText(text, Qt::MatchStartsWith), text);
}

// Tab is caught here because QWidget's event handling uses it to move the focus before
// keyPressEvent would see it. With two boxes, Tab and Shift+Tab lead to the same place.
bool CBarComboBox::event(QEvent *event)
{
    // Tab stays among the bar's boxes rather than leaving for the rest of the window.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            QWidget *other = this == m_bar.FontNameBox()
                ? static_cast<QWidget *>(m_bar.FontSizeBox())
                : static_cast<QWidget *>(m_bar.FontNameBox());
            other->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QComboBox::event(event);
}

void CBarComboBox::keyPressEvent(QKeyEvent *event)
{
    const bool modified = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Nothing is applied here. If the owner moves the focus in answer, OnKillFocus sends the
        // value.
        m_bar.NotifyOwner(NM_RETURN);
        return;
    case Qt::Key_Escape:
        // The typed text must be replaced before the owner hears of the key; otherwise the focus
        // loss that may follow would apply it.
        m_bar.SyncToSelection();
        m_bar.NotifyOwner(NM_RETURN);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With Alt or Ctrl held, or with the list already open, the key keeps its usual combo box
        // meaning.
        if (!modified && !view()->isVisible()) {
            showPopup();
            return;
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void CBarComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        m_bar.NotifyOwner(NM_SETFOCUS);
}

void CBarComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // The box's own list taking the focus is no leaving.
    if (event->reason() != Qt::PopupFocusReason)
        OnKillFocus();
}

void CBarComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // Closing the list counts as Return, whether or not an item was picked.
    m_bar.NotifyOwner(NM_RETURN);
}

CFontNameBox::CFontNameBox(CFormatToolBar &bar)
    : CBarComboBox(bar, IDC_FONTNAME, kFontNameLimit)
{
    setItemDelegate(new FontItemDelegate(this));
}

// Rebuilds items and entries together, since each item's data is an index into m_entries. Signals
// stay blocked so that the rebuild does not look like a choice by the user.
void CFontNameBox::FillFontList(const FontSource &source)
{
    // Must be read before clear() empties the box.
    const QString shown = currentText();
    const bool signalsWereBlocked = blockSignals(true);
    clear();
    m_entries.clear();
    for (const FontItem &item : BuildFontItems(source.Faces())) {
        addItem(item.text, int(m_entries.size()));
        setItemData(count() - 1, item.entry.fontKind, kFontItemRole);
        m_entries << item.entry;
    }
    // The prefix search finds a face again when its item text has gained a script: "Arial" now
    // selects the first "Arial (...)" item.
    ShowTextPrefix(shown);
    // Puts back the earlier state rather than unblocking, in case the caller had blocked signals
    // itself.
    blockSignals(signalsWereBlocked);
}

// The pointer leads into m_entries, so it is good only until the next FillFontList.
const FontListEntry *CFontNameBox::Entry(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    const int entry = itemData(index).toInt();
    return entry >= 0 && entry < m_entries.size() ? &m_entries.at(entry) : nullptr;
}

int CFontNameBox::ExactItem() const
{
    const QString text = currentText();
    return text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString);
}

// The text comparison is a quick filter; the entry decides. For "Arial" in the Greek set (161),
// "Arial Black" passes the filter but fails on its face name, and "Arial (Western)" fails on its
// character set.
void CFontNameBox::SelectFontName(const QString &face, std::uint8_t charSet)
{
    for (int index = 0; index < count(); ++index) {
        if (!itemText(index).startsWith(face, Qt::CaseInsensitive))
            continue;
        const FontListEntry *entry = Entry(index);
        if (entry != nullptr && entry->faceName == face
            && (charSet == DEFAULT_CHARSET || entry->charSet == charSet)) {
            // An item already shown is left alone, so repeated idle updates do not disturb the
            // box.
            if (currentIndex() != index || currentText() != itemText(index))
                ShowTextExact(itemText(index));
            return;
        }
    }
    ShowTextExact(face);
}

// Tells the owner of the focus loss first, then sends the face. The text is completed before it is
// looked up, so "cour" can go out as "Courier New".
void CFontNameBox::OnKillFocus()
{
    m_bar.NotifyOwner(NM_KILLFOCUS);
    // A partly typed name is completed to the first face that begins with it.
    ShowTextPrefix(currentText());
    const QString text = currentText();
    if (text.isEmpty())
        return;
    FormatBarNotify notify;
    notify.code = FBN_SETCHARFORMAT;
    notify.cf.dwMask = CFM_FACE | CFM_CHARSET;
    // A listed item sends its entry's face name, without the script shown in the list. Other text
    // goes out as typed with DEFAULT_CHARSET, which leaves it to the receiver to find a match.
    if (const FontListEntry *entry = Entry(ExactItem())) {
        notify.cf.szFaceName = entry->faceName.left(kFaceNameLength);
        notify.cf.bCharSet = entry->charSet;
        notify.cf.bPitchAndFamily = entry->pitchAndFamily;
    } else {
        notify.cf.szFaceName = text.left(kFaceNameLength);
        notify.cf.bCharSet = DEFAULT_CHARSET;
        notify.cf.bPitchAndFamily = 0;
    }
    m_bar.NotifyOwner(notify);
}

CFontSizeBox::CFontSizeBox(CFormatToolBar &bar)
    : CBarComboBox(bar, IDC_FONTSIZE, kFontSizeLimit)
{ }

int CFontSizeBox::GetSizeTwips() const
{
    return SizeTextToTwips(currentText());
}

// Sizes are compared as twips, not as text, so a typed "12.0" is not rewritten to "12" when the
// selection is 240 twips. A negative size blanks the box and is remembered like any other.
void CFontSizeBox::SetSizeTwips(int twips)
{
    if (twips != GetSizeTwips())
        ShowTextExact(TwipsToPointText(twips));
    m_nTwipsLast = twips;
}

void CFontSizeBox::FillSizeList(const FontSource &source, const QString &face)
{
    // The typed size is read before the list is cleared. Blank text gives -1, passes both checks
    // and stays blank.
    int twips = GetSizeTwips();
    if (twips == -2) {
        zq::AfxMessageBox(IDS_INVALID_NUMBER, MB_ICONINFORMATION);
        twips = m_nTwipsLast;
    } else if (twips >= 0 && !IsValidSizeTwips(twips)) {
        zq::AfxMessageBox(IDS_INVALID_FONTSIZE, MB_ICONINFORMATION);
        twips = m_nTwipsLast;
    }
    const bool signalsWereBlocked = blockSignals(true);
    clear();
    for (const SizeItem &item : BuildSizeItems(source, face))
        addItem(item.text, item.twips);
    // Refilling can change the box's text, so the size is shown again once the items are in.
    SetSizeTwips(twips);
    blockSignals(signalsWereBlocked);
}

// The list is built on each drop because it depends on the face now in the name box. A name that
// matches no item gives an empty list.
void CFontSizeBox::showPopup()
{
    const CFontNameBox &names = *m_bar.FontNameBox();
    const FontListEntry *entry = names.Entry(names.ExactItem());
    FillSizeList(m_bar.Fonts(), entry != nullptr ? entry->faceName : QString());
    QComboBox::showPopup();
}

// A refused size brings up a message and is not sent; the text stays as typed. A typed "10.5" goes
// out as 210 twips.
void CFontSizeBox::OnKillFocus()
{
    m_bar.NotifyOwner(NM_KILLFOCUS);
    const int twips = GetSizeTwips();
    if (twips == -2) {
        zq::AfxMessageBox(IDS_INVALID_NUMBER, MB_ICONINFORMATION);
        return;
    }
    if (twips >= 0 && !IsValidSizeTwips(twips)) {
        zq::AfxMessageBox(IDS_INVALID_FONTSIZE, MB_ICONINFORMATION);
        return;
    }
    // Zero was refused above, so this stops blank text, which means no change of size.
    if (twips <= 0)
        return;
    FormatBarNotify notify;
    notify.code = FBN_SETCHARFORMAT;
    notify.cf.dwMask = CFM_SIZE;
    notify.cf.yHeight = twips;
    m_bar.NotifyOwner(notify);
}

CFormatToolBar::CFormatToolBar(zq::CommandRouter &router, QWidget *parent)
    : CToolBar(ID_FORMAT_BAR, zq::LoadString(IDS_FORMATTING_BAR), router, parent)
    , m_fonts(SystemFonts())
{
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
}

CFormatToolBar::~CFormatToolBar()
{
    // The services must forget the bar before it goes, or a later printer change would call a
    // destroyed object.
    SetPrintServices(nullptr);
    // The boxes tell the bar when they lose focus or close their list, which they may do
    // while they are destroyed: destroy them while the bar is whole, with no one to tell.
    m_owner = nullptr;
    delete m_nameBox;
    delete m_sizeBox;
}

// The bar does not own `services`. Leaving the old ones before joining the new keeps it registered
// once, even when the same object is passed again.
void CFormatToolBar::SetPrintServices(CPrintServices *services)
{
    if (m_printServices != nullptr)
        m_printServices->RemovePrinterWatcher(this);
    m_printServices = services;
    if (m_printServices != nullptr)
        m_printServices->AddPrinterWatcher(this);
}

// The buttons come first, because PositionBoxes swaps the boxes for entries of that table. The
// size list stays empty until it is first dropped.
bool CFormatToolBar::Create(bool largeButtons)
{
    if (!LoadBitmap(FormatBarImages())
        || !SetButtons(kFormatButtons, int(std::size(kFormatButtons)))) {
        return false;
    }
    if (largeButtons)
        SetSizes(QSize(31, 30), QSize(24, 24));
    else
        SetSizes(QSize(23, 22), QSize(16, 16));
    const int width = fontMetrics().averageCharWidth();
    m_nameBox = new CFontNameBox(*this);
    m_nameBox->setFixedWidth(48 * width);
    m_nameBox->setToolTip(zq::ExtractSubString(zq::LoadString(IDC_FONTNAME), 1));
    m_sizeBox = new CFontSizeBox(*this);
    m_sizeBox->setFixedWidth(10 * width);
    m_sizeBox->setToolTip(zq::ExtractSubString(zq::LoadString(IDC_FONTSIZE), 1));
    m_nameBox->FillFontList(*m_fonts);
    PositionBoxes();
    return true;
}

void CFormatToolBar::PositionBoxes()
{
    // The boxes take the places of entries 0 and 2; entries 1 and 3 stay as the gaps after
    // them, so every later entry keeps its index.
    const int height = std::max(m_nameBox->sizeHint().height(), m_sizeBox->sizeHint().height());
    m_nameBox->setFixedHeight(height);
    m_sizeBox->setFixedHeight(height);
    // A copy of the original entries, so index 2 still means the size box's place after the first
    // swap.
    QList<QAction *> entries = actions();
    for (CBarComboBox *box :
         {static_cast<CBarComboBox *>(m_nameBox), static_cast<CBarComboBox *>(m_sizeBox)}) {
        QAction *place = entries.at(box == m_nameBox ? 0 : 2);
        // The box goes in before its place is removed: insertWidget needs the place as its anchor,
        // and one in, one out leaves the count unchanged.
        QAction *entry = insertWidget(place, box);
        entry->setToolTip(box->toolTip());
        removeAction(place);
    }
}

// `source` must not be null, since Fonts() dereferences it. Before Create it is only stored, and
// Create then fills the list from it.
void CFormatToolBar::SetFontSource(std::unique_ptr<FontSource> source)
{
    m_fonts = std::move(source);
    OnPrinterChanged();
}

void CFormatToolBar::OnPrinterChanged()
{
    if (m_nameBox != nullptr)
        m_nameBox->FillFontList(*m_fonts);
}

void CFormatToolBar::OnUpdateCmdUI()
{
    if (m_nameBox == nullptr)
        return;
    const QWidget *focus = QApplication::focusWidget();
    // While the user types, the selection still has its old format, and a sync would overwrite the
    // text.
    if (focus != nullptr
        && (m_nameBox->isAncestorOf(focus) || focus == m_nameBox || m_sizeBox->isAncestorOf(focus)
            || focus == m_sizeBox)) {
        return;
    }
    SyncToSelection();
}

void CFormatToolBar::SyncToSelection()
{
    FormatBarNotify notify;
    notify.code = FBN_GETCHARFORMAT;
    // The owner answers by filling notify.cf during this call, so the format is read straight
    // after it.
    NotifyOwner(notify);
    const CCharFormat &format = notify.cf;
    // The name is shown only when face and character set are both reported, as SelectFontName
    // needs the two. What the mask leaves out is shown blank; for the size, -1 does that.
    if ((format.dwMask & CFM_FACE) && (format.dwMask & CFM_CHARSET))
        m_nameBox->SelectFontName(format.szFaceName, format.bCharSet);
    else
        m_nameBox->ShowTextPrefix(QString());
    m_sizeBox->SetSizeTwips((format.dwMask & CFM_SIZE) ? format.yHeight : -1);
}

// Takes the notification by reference so that the owner's answer reaches the caller.
void CFormatToolBar::NotifyOwner(FormatBarNotify &notify)
{
    notify.idFrom = ID_FORMAT_BAR;
    if (m_owner != nullptr)
        m_owner->OnFormatBarNotify(notify);
}

// For codes that expect no answer; whatever the owner writes is dropped.
void CFormatToolBar::NotifyOwner(int code)
{
    FormatBarNotify notify;
    notify.code = code;
    NotifyOwner(notify);
}
