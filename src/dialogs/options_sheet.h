#pragma once
// The options sheet: the program-wide page (measurement unit, automatic word selection) and
// one page per document type (word wrap, which bars are shown, line numbers). OK writes the choices
// into the settings; Cancel changes nothing.

#include "dialogs/help_dialogs.h"

#include <QList>

class CZQCheckSettings;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;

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
    bool m_bCheckResults = false;
    bool m_bOutline = false;
    bool m_bLineNumbers = false;

protected:
    QCheckBox *StatusBarBox() const { return m_statusBar; }
    // The group of the builder's tools: Check Results, outline and line numbers.
    QGroupBox *AreaToolsGroup() const { return m_areaTools; }

private:
    int m_nDocType;
    QButtonGroup *m_wrap;
    QCheckBox *m_formatBar;
    QCheckBox *m_ruler;
    QCheckBox *m_statusBar;
    QCheckBox *m_toolBar;
    QGroupBox *m_areaTools;
    QCheckBox *m_checkResults;
    QCheckBox *m_outline;
    QCheckBox *m_lineNumbers;
};

// An embedded document has no status bar of its own and no builder's tools in the frame it is
// edited in: the page offers no boxes for them.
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

    // The bars of each type's layouts named by control ID, as the boxes show them: the
    // toolbar, status bar, format bar and ruler, then the Check Results bar and the outline.
    static constexpr int kBarIds[] = {59392, 59393, 59396, 59397, 33100, 33106};

private:
    void FillPages();
    void WriteBack();

    CZQCheckSettings &m_settings;
    CMeasurementPage *m_measurement;
    QList<CDocTypePage *> m_docTypes;
};
