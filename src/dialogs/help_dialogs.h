#pragma once
// Context help for dialogs, property pages and property sheets. F1 on a control, a click on
// it in "What's This?" mode (Shift+F1 or the title bar's help button) and a right click on
// it ask the help for the topic its dialog's help table gives the control (or the nearest
// control around it that has one).

#include <QDialog>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

// (control ID, help context) pairs; a (0, 0) pair ends a table and names nothing.
using HelpTable = std::vector<std::pair<int, int>>;

// Gives `control` its dialog control ID, which help tables name (as its object name, the
// one data exchange finds fields by).
void SetControlId(QWidget *control, int id);
// The control ID given with SetControlId; 0 for none.
int ControlId(const QWidget *control);
// The help context of `control` or of its nearest parent below `root` that `table` names;
// 0 when none is named.
int HelpContextFor(const QWidget *control, const QWidget *root, const HelpTable &table);

// Answers the help requests made inside one window from that window's table.
class CHelpRequests : public QObject {
    Q_OBJECT
public:
    using TableSource = std::function<const HelpTable &()>;
    CHelpRequests(QWidget &root, TableSource table);
    ~CHelpRequests() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_root;
    TableSource m_table;
};

// Answers F1 in every window of the program but `main` (which answers for itself) that has
// no help of its own: with its topic (kHelpContextProperty), else with the help contents.
class CWindowHelp : public QObject {
    Q_OBJECT
public:
    explicit CWindowHelp(QWidget &main);
    ~CWindowHelp() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_main;
};

class CHelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit CHelpDialog(QWidget *parent = nullptr);
    // The dialog's help table.
    virtual const HelpTable &GetHelpIDs() const = 0;

private:
    CHelpRequests m_help;
};

class CHelpPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CHelpPropertyPage(const QString &caption, QWidget *parent = nullptr);
    virtual const HelpTable &GetHelpIDs() const = 0;
    const QString &Caption() const { return m_caption; }

private:
    QString m_caption;
    CHelpRequests m_help;
};

// Tabs of pages with OK and Cancel; help asked for on a page is answered by the page.
class CHelpPropertySheet : public QDialog {
    Q_OBJECT
public:
    CHelpPropertySheet(const QString &caption, QWidget *parent = nullptr);

    // Pages are shown in the order they are added; the sheet owns them.
    void AddPage(CHelpPropertyPage *page);
    void SetActivePage(int index);
    int GetActiveIndex() const;
    int GetPageCount() const;
    CHelpPropertyPage *GetPage(int index) const;

private:
    QTabWidget *m_tabs;
    QDialogButtonBox *m_buttons;
};
