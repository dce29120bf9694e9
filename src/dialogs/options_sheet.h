#pragma once
// The options sheet: the program-wide page (measurement unit, automatic word selection) and
// one page per document type (word wrap, which bars are shown). OK writes the choices into
// the settings; Cancel changes nothing.

#include "dialogs/help_dialogs.h"

#include <QList>

class CZQCheckSettings;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;

class CMeasurementPage : public CHelpPropertyPage {
    Q_OBJECT
public:
    explicit CMeasurementPage(QWidget *parent = nullptr);
    const HelpTable &GetHelpIDs() const override;
    // Members to controls (false) or controls to members (true).
    void UpdateData(bool saveAndValidate);

    int m_nUnits = -1;  // row 0 to 3 of the unit table; -1 none chosen
    bool m_bWordSel = false;
    bool m_bCheckReportBox = true;

private:
    QButtonGroup *m_units;
    QCheckBox *m_wordSel;
    QCheckBox *m_checkReportBox;
};

class CDocTypePage : public CHelpPropertyPage {
    Q_OBJECT
public:
    CDocTypePage(const QString &caption, int docType, QWidget *parent = nullptr);
    const HelpTable &GetHelpIDs() const override;
    void UpdateData(bool saveAndValidate);
    int DocType() const { return m_nDocType; }
    // The box of bar `controlId`'s member.
    bool &BarShown(int controlId);

    int m_nWordWrap = -1;  // 0 no wrap, 1 to the window, 2 to the ruler; -1 none chosen
    bool m_bFormatBar = false;
    bool m_bRuler = false;
    bool m_bStatusBar = false;
    bool m_bToolBar = false;

protected:
    QCheckBox *StatusBarBox() const { return m_statusBar; }

private:
    int m_nDocType;
    QButtonGroup *m_wrap;
    QCheckBox *m_formatBar;
    QCheckBox *m_ruler;
    QCheckBox *m_statusBar;
    QCheckBox *m_toolBar;
};

// An embedded document has no status bar of its own: the page offers no box for it.
class CEmbeddedTypePage : public CDocTypePage {
    Q_OBJECT
public:
    explicit CEmbeddedTypePage(QWidget *parent = nullptr);
};

class COptionsSheet : public CHelpPropertySheet {
    Q_OBJECT
public:
    // The pages take their values from `settings`; `firstPage` is shown first.
    COptionsSheet(CZQCheckSettings &settings, int firstPage, QWidget *parent = nullptr);

    // Runs the sheet through the modal dialog service; IDOK after the choices were written
    // into the settings, IDCANCEL when nothing changed.
    int DoModal();

    CMeasurementPage &MeasurementPage() { return *m_measurement; }
    // The pages of the document types, in tab order after the measurement page.
    const QList<CDocTypePage *> &DocTypePages() const { return m_docTypes; }

    // The bars of each type's layouts named by control ID, as the boxes show them.
    static constexpr int kBarIds[] = {59392, 59393, 59396, 59397};

private:
    void FillPages();
    void WriteBack();

    CZQCheckSettings &m_settings;
    CMeasurementPage *m_measurement;
    QList<CDocTypePage *> m_docTypes;
};
