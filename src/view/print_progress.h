// Progress of a print job in the frame's status bar, "Printing page N of M", with a Cancel
// button; Escape cancels too. While the job runs, other input is held back so the job's
// window cannot be changed or closed under it.
#pragma once

#include <QObject>

class QPushButton;
class QStatusBar;
class QWidget;

class CPrintProgress : public QObject {
    Q_OBJECT
public:
    // `view`: a widget of the window whose status bar shows the progress; its window may
    // have none, and then only Escape cancels.
    explicit CPrintProgress(QWidget *view);
    ~CPrintProgress() override;

    // Shows `text` in the status bar at once, as while the text is laid out.
    void ShowMessage(const QString &text);
    // Shows that page `page` of `count` is printing and handles waiting events; false once
    // the user has cancelled.
    bool ShowPage(int page, int count);
    bool Cancelled() const { return m_cancelled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStatusBar *m_statusBar = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
};
