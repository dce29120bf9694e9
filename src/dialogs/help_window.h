#pragma once
// The help window: the built-in help pages in a browser of their own, one window for the
// program, raised and moved to the topic asked for.

#include <QWidget>

class QTextBrowser;
class QUrl;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget *parent = nullptr);

    // Shows `url` (a page of the built-in help, with its anchor) and brings the window up.
    void ShowPage(const QUrl &url);
    QTextBrowser *Browser() const { return m_browser; }

    // The program's one help window, made on first use (and again after the dialog it was
    // opened in went).
    static CHelpWindow &Instance();

private:
    QTextBrowser *m_browser;
};
