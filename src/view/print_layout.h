// The document laid out on a printer's pages between the page margins. The layout works on
// a copy of the text, so printing never changes the document.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextOption>

#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPrinter;
class QTextDocument;

struct PrintTextRule {
    // Plain text keeps the view's font; lines break at the right margin by this rule (a
    // view that does not wrap still breaks lines there, since paper does not scroll).
    QTextOption::WrapMode wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    qreal tabStopDistance = 80;  // in pixels of a device with `sourceDpi`
    int sourceDpi = 96;
    // Each row a line of the text continues on starts with kContinuationMark in the left
    // margin, so that a line broken on paper never reads as two lines of the file.
    bool continuationMarks = false;
    // A header line with these two texts at the top of each page, and "Page N of M" at its
    // foot, both inside the margins; none when both are empty.
    QString headerLeft;
    QString headerRight;
};

inline constexpr QChar kContinuationMark = QChar(0x21AA);  // a hooked arrow

// "Page N of M", the footer's text.
QString PageFooterText(int page, int pageCount);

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
    void paintHeaderAndFooter(QPainter &painter, int page) const;
    void paintContinuationMarks(QPainter &painter, const QRectF &view) const;

    std::unique_ptr<QTextDocument> m_document;
    // Where text goes on the paper, in the printer's device units: inside the margins, less
    // the header and the footer.
    QRect m_body;
    QRect m_header;  // empty without a header; the footer is as high, below the text
    QRect m_footer;
    // Top and baseline of each row a line continues on, in the text's coordinates.
    std::vector<std::pair<qreal, qreal>> m_continuedRows;
    QString m_headerLeft;
    QString m_headerRight;
};

// Dotted lines at the four margins, just outside the text, each across the whole paper, in
// the painter's text colour: what print preview shows around the text.
void DrawPreviewMargins(QPainter &painter, const QMargins &marginsTwips, const QSize &paperTwips);
