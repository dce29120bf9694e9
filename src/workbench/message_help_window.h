#pragma once
// The help window of the checker's messages: one page per message kind, shipped with the
// program, shown in a browser window of its own.

#include <QTextBrowser>

#include <string>

class CMessageHelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit CMessageHelpWindow(QWidget *parent = nullptr);

    // Shows and raises the page of the message kind that `message` (a finding's message) is
    // of. Returns false, and shows a page saying so, when no kind or page matches.
    bool ShowPageFor(const std::string &message);
    // The page's resource address for a kind's key, e.g. "Load_rooms.vnum-repeated".
    static QString PageAddress(const QString &key);
};
