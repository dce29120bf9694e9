// The print preview window: the pages as they will print, with the margins dotted, and the
// preview's own bar (print, pages, zoom, close). It ends accepted when the user asks to
// print from it.
#pragma once

#include <QDialog>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

class CPrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Pages are painted on request (paintRequested) for `printer`.
    explicit CPrintPreviewDialog(QPrinter &printer, QWidget *parent = nullptr);

    QPrintPreviewWidget *Preview() const { return m_preview; }

signals:
    void paintRequested(QPrinter *printer);

private:
    void UpdatePageLabel();

    QPrintPreviewWidget *m_preview;
    QLabel *m_pageLabel;
};
