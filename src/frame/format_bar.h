#pragma once
// The format bar: the second toolbar, below the standard one, with the font name and size
// boxes before the character and paragraph buttons. It docks only at the top or the bottom.
// The boxes report to the bar's owner: they ask for the selection's character format and
// send a new face or size to apply.

#include "frame/font_list.h"
#include "platform/printers.h"
#include "platform/tool_bar.h"
#include "view/format_bar_notify.h"

#include <QComboBox>

#include <memory>

inline constexpr int ID_FORMAT_BAR = 59396;
inline constexpr int IDC_FONTNAME = 165;
inline constexpr int IDC_FONTSIZE = 166;

class CFormatToolBar;

// A box of the bar: Tab moves to the other box, Return hands the focus back to the text,
// Escape throws the typing away first, Up and Down drop the list.
class CBarComboBox : public QComboBox {
    Q_OBJECT
public:
    CBarComboBox(CFormatToolBar &bar, int id, int textLimit);

    int GetDlgCtrlID() const { return m_nID; }
    // Selects the first item equal to `text` (any case); none: no selection, `text` typed.
    void ShowTextExact(const QString &text);
    // Selects the first item that begins with `text` (any case); none: as above.
    void ShowTextPrefix(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hidePopup() override;
    // The user is done with the box: apply what it shows.
    virtual void OnKillFocus() = 0;

    CFormatToolBar &m_bar;

private:
    void ShowFound(int index, const QString &text);

    int m_nID;
};

class CFontNameBox : public CBarComboBox {
    Q_OBJECT
public:
    explicit CFontNameBox(CFormatToolBar &bar);

    // Lists the faces of `source`, keeping what the box showed (completed by the prefix rule).
    void FillFontList(const FontSource &source);
    // Selects the item of `face` in `charSet` (any when DEFAULT_CHARSET); else shows `face`.
    void SelectFontName(const QString &face, std::uint8_t charSet);
    // The entry of item `index`; null for none.
    const FontListEntry *Entry(int index) const;
    // The item equal to the box's text (any case); -1 for none.
    int ExactItem() const;

protected:
    void OnKillFocus() override;

private:
    QList<FontListEntry> m_entries;
};

class CFontSizeBox : public CBarComboBox {
    Q_OBJECT
public:
    explicit CFontSizeBox(CFormatToolBar &bar);

    // The typed size: -1 blank, -2 not a number, else twips (0 for a negative number).
    int GetSizeTwips() const;
    // Shows `twips` unless the box already reads as that size; remembers it as the last size.
    void SetSizeTwips(int twips);
    // Lists the sizes of `face` and shows the typed size, or the last one when the typed
    // size is refused (with its message).
    void FillSizeList(const FontSource &source, const QString &face);

    void showPopup() override;

protected:
    void OnKillFocus() override;

private:
    int m_nTwipsLast = 0;
};

class CPrintServices;

class CFormatToolBar : public CToolBar, public CPrinterWatcher {
    Q_OBJECT
public:
    explicit CFormatToolBar(zq::CommandRouter &router, QWidget *parent = nullptr);
    ~CFormatToolBar() override;

    // Creates the buttons and the two boxes at the given sizes; false when the bar cannot
    // take its table.
    bool Create(bool largeButtons);

    // Where the notifications go; none drops them.
    void SetOwner(CFormatBarOwner *owner) { m_owner = owner; }
    // The fonts listed; the system's unless replaced (tests list fonts of their own).
    void SetFontSource(std::unique_ptr<FontSource> source);
    const FontSource &Fonts() const { return *m_fonts; }

    // The printer or the system's fonts changed: the font list is built again.
    void OnPrinterChanged() override;
    // The bar hears of printer changes from `services` until it goes; null stops that.
    void SetPrintServices(CPrintServices *services);
    // Idle update: the boxes show the selection's face and size unless one has the focus.
    void OnUpdateCmdUI();
    // The boxes show what the owner reports for the selection.
    void SyncToSelection();

    CFontNameBox *FontNameBox() const { return m_nameBox; }
    CFontSizeBox *FontSizeBox() const { return m_sizeBox; }

    // Sends `notify` (stamped with the bar's ID) to the owner.
    void NotifyOwner(FormatBarNotify &notify);
    void NotifyOwner(int code);

private:
    void PositionBoxes();

    CFormatBarOwner *m_owner = nullptr;
    CPrintServices *m_printServices = nullptr;
    std::unique_ptr<FontSource> m_fonts;
    CFontNameBox *m_nameBox = nullptr;
    CFontSizeBox *m_sizeBox = nullptr;
};
