/*
 * Builds a window around Qt's preview widget and passes the widget's paint requests on as its own
 * signal, so the code that opens the window draws the pages. The bar's actions drive the widget
 * directly, and the page label is refreshed from the widget's state after each preview change or
 * page step. Print and Close just end the dialog, accepted or rejected.
 */
#include "view/print_preview_dialog.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

CPrintPreviewDialog::CPrintPreviewDialog(QPrinter &printer, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Print Preview"));
    // The widget keeps a pointer to the printer, so the printer must outlive this dialog.
    m_preview = new QPrintPreviewWidget(&printer, this);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            &CPrintPreviewDialog::paintRequested);
    // UpdatePageLabel uses m_pageLabel, which is created further down, so nothing before that may
    // make the preview emit this signal.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this,
            &CPrintPreviewDialog::UpdatePageLabel);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(tr("&Print..."), this, &QDialog::accept);
    bar->addSeparator();
    bar->addAction(tr("&Next Page"), m_preview, [this] {
        // The widget ignores a page number outside its range, so stepping past either end changes
        // nothing.
        m_preview->setCurrentPage(m_preview->currentPage() + 1);
        UpdatePageLabel();
    });
    bar->addAction(tr("Pre&v Page"), m_preview, [this] {
        m_preview->setCurrentPage(m_preview->currentPage() - 1);
        UpdatePageLabel();
    });
    QAction *twoPages = bar->addAction(tr("&Two Page"));
    connect(twoPages, &QAction::triggered, m_preview, [this, twoPages] {
        const bool single = m_preview->viewMode() == QPrintPreviewWidget::SinglePageView;
        m_preview->setViewMode(single ? QPrintPreviewWidget::FacingPagesView
                                      : QPrintPreviewWidget::SinglePageView);
        // The text names the view the next click gives, not the current one.
        twoPages->setText(single ? tr("&One Page") : tr("&Two Page"));
    });
    bar->addAction(tr("Zoom &In"), m_preview, [this] { m_preview->zoomIn(); });
    bar->addAction(tr("Zoom &Out"), m_preview, [this] { m_preview->zoomOut(); });
    bar->addSeparator();
    bar->addAction(tr("&Close"), this, &QDialog::reject);
    m_pageLabel = new QLabel(this);
    bar->addSeparator();
    bar->addWidget(m_pageLabel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_preview);
    resize(800, 900);
}

void CPrintPreviewDialog::UpdatePageLabel()
{
    m_pageLabel->setText(
        tr("Page %1 of %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}
