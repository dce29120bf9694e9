/*
 * Shows a print job's progress and watches for its cancellation while the job runs on the GUI
 * thread. The application-wide event filter lives as long as the object, and waiting events get
 * handled when the job calls ShowPage, which also reports a cancellation.
 */
#include "view/print_progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

CPrintProgress::CPrintProgress(QWidget *view)
{
    if (auto *frame = qobject_cast<QMainWindow *>(view ? view->window() : nullptr))
        m_statusBar = frame->statusBar();
    if (m_statusBar != nullptr) {
        m_cancel = new QPushButton(tr("Cancel"), m_statusBar);
        m_statusBar->addPermanentWidget(m_cancel);
        m_cancel->show();
        connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    }
    // On the application object the filter sees events for all its GUI-thread objects, message
    // boxes included.
    qApp->installEventFilter(this);
}

CPrintProgress::~CPrintProgress()
{
    qApp->removeEventFilter(this);
    if (m_statusBar != nullptr) {
        m_statusBar->removeWidget(m_cancel);
        delete m_cancel;
        m_statusBar->clearMessage();
    }
}

void CPrintProgress::ShowMessage(const QString &text)
{
    if (m_statusBar == nullptr)
        return;
    m_statusBar->showMessage(text);
    // Painted at once, since the caller may go on working without returning to the event loop.
    m_statusBar->repaint();
}

bool CPrintProgress::ShowPage(int page, int count)
{
    ShowMessage(tr("Printing page %1 of %2").arg(page).arg(count));
    // A waiting click or Escape sets m_cancelled here, just before it is read. This runs without a
    // status bar too, so Escape still works.
    QApplication::processEvents();
    return !m_cancelled;
}

bool CPrintProgress::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_cancelled = true;
        // Every key press is swallowed, even one meant for the Cancel button, which therefore
        // answers to the mouse alone.
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::Drop:
        // Windows hand these on to their widgets, where the button's own get through.
        return watched->isWidgetType() && watched != m_cancel;
    default:
        return false;
    }
}
