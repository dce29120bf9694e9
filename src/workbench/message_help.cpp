/*
 * Leads from a checker message to its kind, from the kind's key to a resource page, and shows that
 * page in the shared help window. An empty URL stands for both an unmatched message and a kind
 * without a page.
 */
#include "workbench/message_help.h"

#include "checker/message_kinds.h"
#include "dialogs/help_window.h"

#include <QFile>
#include <QTextBrowser>

QUrl MessageHelpUrl(const std::string &message)
{
    const zq::MessageKind *kind = zq::Message_kind_of(message);
    if (!kind)
        return QUrl();
    const QString key = QString::fromLatin1(kind->key.data(), qsizetype(kind->key.size()));
    const QString page = QStringLiteral(":/help/messages/%1.html").arg(key);
    // QFile wants the ":/" form of a resource path, the browser the "qrc:/" URL.
    return QFile::exists(page) ? QUrl(QStringLiteral("qrc") + page) : QUrl();
}

bool ShowMessageHelp(const std::string &message)
{
    CHelpWindow &window = CHelpWindow::Instance();
    const QUrl page = MessageHelpUrl(message);
    if (page.isEmpty()) {
        window.ShowPage(QUrl());
        // The message is escaped because a "<" in it would otherwise be read as markup.
        window.Browser()->setHtml(
            QObject::tr("<h1>No help page</h1><p>There is no help page for the message "
                        "\"%1\".</p>")
                .arg(QString::fromLatin1(message).toHtmlEscaped()));
        return false;
    }
    window.ShowPage(page);
    return true;
}
