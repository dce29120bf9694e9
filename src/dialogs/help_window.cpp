#include "dialogs/help_window.h"

#include "dialogs/help_topics.h"
#include "platform/strings.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("%1 Help").arg(zq::LoadString(IDS_APP_TITLE)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);
    bar->addAction(tr("&Contents"), this, [this] { ShowPage(HelpContentsUrl()); });
    bar->addAction(tr("&Back"), m_browser, &QTextBrowser::backward);
    bar->addAction(tr("&Forward"), m_browser, &QTextBrowser::forward);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(560, 480);
}

void CHelpWindow::ShowPage(const QUrl &url)
{
    // Help asked for inside a modal dialog must be readable while the dialog waits: a window
    // of the dialog's own is not blocked by it.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal != this && parentWidget() != modal)
        setParent(modal, Qt::Window);
    m_browser->setSource(url);
    show();
    raise();
    activateWindow();
}

CHelpWindow &CHelpWindow::Instance()
{
    static QPointer<CHelpWindow> window;
    if (window == nullptr) {
        window = new CHelpWindow();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window goes with the program rather than at its first close.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return *window;
}
