// The document laid out on a printer's pages between the page margins. The layout works on
// a copy of the text, so printing never changes the document.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QTextOption>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

struct PrintTextRule {
    // Plain text keeps the view's font; lines break at the right margin by this rule (a
    // view that does not wrap still breaks lines there, since paper does not scroll).
    QTextOption::WrapMode wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    qreal tabStopDistance = 80;  // in pixels of a device with `sourceDpi`
    int sourceDpi = 96;
};

class CPrintLayout {
public:
    // Lays `source` out for `printer`, whose pages are drawn from the paper's corner.
    // `marginsTwips`: left, top, right, bottom from the paper's edges.
    CPrintLayout(const QTextDocument &source, QPrinter &printer, const QMargins &marginsTwips,
                 const PrintTextRule &rule);
    ~CPrintLayout();
    CPrintLayout(const CPrintLayout &) = delete;
    CPrintLayout &operator=(const CPrintLayout &) = delete;

    // False when the margins leave no room for text on the page.
    bool HasRoom() const { return !m_body.isEmpty(); }
    int PageCount() const;
    // Paints page `page` (1-based) with the painter the printer's pages are drawn with.
    void PaintPage(QPainter &painter, int page) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    QRect m_body;  // where text goes on the paper, in the printer's device units
};

// Dotted lines at the four margins, each across the whole paper, in the painter's text
// colour: what print preview shows around the text.
void DrawPreviewMargins(QPainter &painter, const QMargins &marginsTwips, const QSize &paperTwips);
