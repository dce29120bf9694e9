#pragma once
// Format > Paragraph... and Format > Tabs...: the indents, alignment and line spacing, and
// the tab stops, of the selected paragraphs. Each dialog starts from the selection's
// paragraph format (a field the paragraphs disagree on starts empty) and gives back only
// what the user set, as a change to apply to the selection.

#include "platform/rich_formats.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;

class CParagraphDialog : public QDialog {
    Q_OBJECT
public:
    // Lengths are shown and read in the unit `unitIndex` names (see CurrentUnit).
    CParagraphDialog(const CParaFormat &current, int unitIndex, QWidget *parent = nullptr);

    QLineEdit *LeftField() const { return m_left; }
    QLineEdit *RightField() const { return m_right; }
    QLineEdit *FirstLineField() const { return m_firstLine; }
    QComboBox *AlignmentBox() const { return m_alignment; }
    QComboBox *SpacingBox() const { return m_spacing; }
    // The fields that hold a value, as a change; valid once the dialog was accepted.
    const CParaFormat &Change() const { return m_change; }

    // Reads the fields; a length that cannot be read says so and keeps the dialog open.
    void accept() override;

private:
    bool ReadLength(QLineEdit *field, int &twips);

    CParaFormat m_current;
    int m_unitIndex;
    CParaFormat m_change;
    QLineEdit *m_left;
    QLineEdit *m_right;
    QLineEdit *m_firstLine;
    QComboBox *m_alignment;
    QComboBox *m_spacing;
};

class CTabsDialog : public QDialog {
    Q_OBJECT
public:
    CTabsDialog(const CParaFormat &current, int unitIndex, QWidget *parent = nullptr);

    QLineEdit *PositionField() const { return m_position; }
    QListWidget *List() const { return m_list; }
    // Set: the position typed becomes a tab stop; false (and a message) when it cannot be.
    bool SetTypedStop();
    // Clear: the chosen stop goes. Clear All: every stop goes.
    void ClearChosenStop();
    void ClearAllStops();
    // The tab stops as a change; valid once the dialog was accepted.
    CParaFormat Change() const;

private:
    void Show();

    int m_unitIndex;
    std::vector<int> m_stops;  // twips, rising
    QLineEdit *m_position;
    QListWidget *m_list;
};
