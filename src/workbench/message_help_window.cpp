/*
 * A browser window that looks up a message's page in the program's resources and shows it, or a
 * notice in its place. Either way the window then comes to the front.
 */
#include "workbench/message_help_window.h"

#include "checker/message_kinds.h"

#include <QFile>
#include <QUrl>

CMessageHelpWindow::CMessageHelpWindow(QWidget *parent)
    : QTextBrowser(parent)
{
    // With a parent the widget would be embedded in it; this flag makes it a window of its own
    // that the parent still owns.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("MessageHelp"));
    setWindowTitle(tr("ZQCheck Help"));
    setOpenLinks(true);
    resize(560, 480);
}

QString CMessageHelpWindow::PageAddress(const QString &key)
{
    return QStringLiteral(":/help/messages/%1.html").arg(key);
}

bool CMessageHelpWindow::ShowPageFor(const std::string &message)
{
    const zq::MessageKind *kind = zq::Message_kind_of(message);
    const QString key = kind ? QString::fromLatin1(kind->key.data(), qsizetype(kind->key.size()))
                             : QString();
    const bool found = kind && QFile::exists(PageAddress(key));
    if (found) {
        setSource(QUrl(QStringLiteral("qrc") + PageAddress(key)));
    } else {
        setHtml(tr("<h1>No help page</h1><p>There is no help page for the message "
                   "\"%1\".</p>")
                    .arg(QString::fromLatin1(message).toHtmlEscaped()));
    }
    show();
    // A window already open behind others is not brought forward by show alone.
    raise();
    activateWindow();
    return found;
}
