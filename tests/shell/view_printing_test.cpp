/*
 * Drives the view's printing, preview and page setup from a command to the finished paper, then
 * reads the result back as PDF text or as rendered pixels. The main fixture puts a view in a frame
 * window, hands it a shared set of test print services, and answers its dialogs with queued steps
 * that run in the order they were queued. Printer choice, paper, margins and a log of broadcasts
 * live in those services, so a test changes them there and calls SetPrintServices again for the
 * view to take new margins. Lengths are twips, 1440 to the inch, except where a rendered page is
 * measured in dots. The parameterised page setup table reuses the fixture, and a few helpers find
 * ink in rendered images.
 */
#include "app_test_support.h"
#include "print_test_support.h"

#include "dialogs/margins_dialog.h"
#include "dialogs/measurement_units.h"
#include "platform/command_ids.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "view/page_setup_units.h"
#include "view/print_layout.h"
#include "view/print_messages.h"
#include "view/print_preview_dialog.h"
#include "view/zqcheck_view.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <clocale>
#include <cmath>

namespace {

// The values that the services' m_unit takes; the page setup table and the margins dialog test
// switch units with them.
constexpr int kInches = 0;
constexpr int kCentimetres = 1;

QByteArray NumberedLines(int count)
{
    QByteArray text;
    for (int line = 1; line <= count; ++line)
        text += "Line " + QByteArray::number(line).rightJustified(3, '0') + " of the docks~\n";
    return text;
}

// Tests start with no printer in the system's list; one that needs a queue calls InstallPrinters
// first. The frame is there for its status bar, where a print shows its progress and its Cancel
// button.
class Printing : public ScratchFolderTest {
protected:
    // The numeric locale is set after the base's set-up, so whatever that does to the locale
    // cannot decide how C library calls read and write a decimal point.
    static void SetUpTestSuite()
    {
        ScratchFolderTest::SetUpTestSuite();
        std::setlocale(LC_NUMERIC, "C");
        LoadUnitNames();
    }

    // The empty catalog goes in before the view exists, so the view starts from a system without
    // printers rather than from those of the machine running the test.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_catalog =
            std::make_unique<zq::ScopedPrinterCatalog>(QStringList(), QString(), m_scratch.path());
        m_frame = std::make_unique<QMainWindow>();
        m_view = new CZQCheckView(m_frame.get());
        m_frame->setCentralWidget(m_view);
        m_view->SetPrintServices(&m_services);
    }

    // The frame owns the view as its central widget, so resetting it deletes the view while the
    // catalog and services it uses are still there. The scratch folder, which the catalog writes
    // to, is left to the base and goes last. m_view must not be used after this.
    void TearDown() override
    {
        m_frame.reset();
        m_catalog.reset();
        ScratchFolderTest::TearDown();
    }

    // Puts the bytes in as plain text, then gives them the default formats, so that the document
    // is measured and printed in the view's own font.
    void SetPlainText(const QByteArray &bytes)
    {
        m_view->SetTextBytes(bytes, SF_TEXT);
        m_view->ApplyDefaultFormats(true);
    }

    // Makes the system list `names`, the first the default, and takes the default.
    void InstallPrinters(const QStringList &names)
    {
        // The old catalog has to go before the new one is built. A plain assignment would build
        // first and destroy second, and the old one would then put back what it had replaced, over
        // the new one.
        m_catalog.reset();
        m_catalog =
            std::make_unique<zq::ScopedPrinterCatalog>(names, names.value(0), m_scratch.path());
        // Changing the catalog alone leaves the services' printer on its former selection; this
        // makes it take the new default.
        m_services.m_printer.UpdatePrinterSelection();
    }

    // A print dialog step that prints to the PDF file `path` on `paper`.
    static zq::ScriptedModalDialogService::Step
    PrintToFile(const QString &path, QPageSize::PageSizeId paper = QPageSize::Letter)
    {
        // The step runs later, inside the Print command, so it holds copies of the path and paper.
        // The cast is unchecked: queue this step only where the next dialog is the print dialog.
        return [path, paper](QDialog &dialog) {
            QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            printer->setPageSize(QPageSize(paper));
            return int(QDialog::Accepted);
        };
    }

    // Prints through the Print command to a PDF file and returns its path.
    QString PrintToPdf(const QString &name, QPageSize::PageSizeId paper = QPageSize::Letter)
    {
        // Works without an installed printer, since the queued step turns the dialog's printer
        // into a PDF writer. The script lives only for this call, so a test with its own script
        // must queue PrintToFile there if it wants its own expectations on the result.
        const QString path = ScratchPath(name);
        zq::ScopedModalDialogScript dialogs;
        dialogs.Script().Queue(PrintToFile(path, paper));
        EXPECT_TRUE(m_view->OnFilePrint(ID_FILE_PRINT));
        return path;
    }

    // Lines a page holds: the body's height over the height of a line of the text's font on
    // the printer.
    int LinesPerPage(QPageSize::PageSizeId paper) const
    {
        // Works out the expected count independently of the layout code. For Letter with top and
        // bottom margins of 1440, 15840 - 2880 = 12960 twips, which is 9 inches or 10800 dots at
        // 1200 dots per inch; that is divided by the font's line height in dots. The cast drops a
        // last line that would not fit whole.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(paper));
        const QFontMetricsF metrics(m_view->document()->defaultFont(), &printer);
        const qreal paperHeight = QPageSize(paper).size(QPageSize::Inch).height() * 1440;
        const qreal body = paperHeight - m_services.m_margins.top() - m_services.m_margins.bottom();
        return int(body / 1440 * printer.logicalDpiY() / metrics.height());
    }

    // Replaced by InstallPrinters; holds the system's printer list for as long as it lives.
    std::unique_ptr<zq::ScopedPrinterCatalog> m_catalog;
    // Shared by the views of a test. Declared before the frame, so it outlives the view that
    // points to it even without TearDown.
    TestPrintServices m_services;
    std::unique_ptr<QMainWindow> m_frame;
    // Owned by m_frame, not by the fixture.
    CZQCheckView *m_view = nullptr;
    // Collects message boxes instead of showing them, so a test can check both their wording and
    // that none came up.
    zq::ScopedMessageBoxScript m_boxes;
};

// Two cases that differ in margins and in paper show that the page's capacity follows both.
TEST_F(Printing, APdfHoldsTheDocumentsTextPageByPageOnThePaperChosen)
{
    const QByteArray text = NumberedLines(130);
    SetPlainText(text);
    // Trimming drops the final newline, which would otherwise add an empty 131st entry and upset
    // the page count.
    const QStringList lines = QString::fromLatin1(text).trimmed().split(QLatin1Char('\n'));

    struct Case {
        QMargins margins;
        QPageSize::PageSizeId paper;
        const char *pageSize;
    };
    // The page sizes are written as pdfinfo prints them, in points: Letter is 8.5 by 11 inches, so
    // 612 by 792. The second case has unequal top and bottom margins, 2 and 1.5 inches, so mixing
    // up the sides would show in the line count.
    const Case cases[] = {
        {{1800, 1440, 1800, 1440}, QPageSize::Letter, "612 x 792 pts (letter)"},
        {{720, 2880, 720, 2160}, QPageSize::A5, "420 x 595 pts (A5)"},
    };
    for (const Case &c : cases) {
        m_services.m_margins = c.margins;
        // The view takes its margins when it is given the services, so changing m_margins alone
        // would leave the previous case's margins in force.
        m_view->SetPrintServices(&m_services);
        const QString pdf = PrintToPdf(QStringLiteral("docks.pdf"), c.paper);
        const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Page size")), QString::fromLatin1(c.pageSize));
        ASSERT_GT(pages, 1);
        // Every page but the last is full, and as full as the body between the margins
        // allows; together the pages hold the text once, in order.
        const int perPage = int(PdfPageLines(pdf, 1).size());
        // One line of leeway covers rounding between the measured font height and the layout's own
        // row heights.
        EXPECT_NEAR(perPage, LinesPerPage(c.paper), 1);
        // Division rounded up. If a page held 50 lines, (130 + 49) / 50 gives 3 pages.
        EXPECT_EQ(pages, (int(lines.size()) + perPage - 1) / perPage);
        for (int page = 1; page <= pages; ++page) {
            // With 50 to a page, page 2 expects the entries from index 50 to 99. On the last page
            // mid() returns just the 30 that remain, so a short page is compared exactly too.
            const QStringList expected = lines.mid((page - 1) * perPage, perPage);
            EXPECT_EQ(PdfPageLines(pdf, page), expected) << "page " << page;
        }
    }
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
}

// Laying out and painting must not touch the view's own document. The selection from 3 to 5 is
// there because a plain caret at the start could look unchanged even if printing had moved it.
TEST_F(Printing, PrintingLeavesTheDocumentAsItWas)
{
    SetPlainText("#AREA Docks~\n#$\n");
    m_view->SetSel(3, 5);
    PrintToPdf(QStringLiteral("docks.pdf"));
    EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), QByteArray("#AREA Docks~\n#$\n"));
    EXPECT_FALSE(m_view->document()->isModified());
    EXPECT_FALSE(m_view->document()->isUndoAvailable());
    EXPECT_EQ(m_view->textCursor().selectionStart(), 3);
    EXPECT_EQ(m_view->textCursor().selectionEnd(), 5);
}

TEST_F(Printing, LongLinesBreakAtTheRightMarginAndRichTextKeepsItsFormatting)
{
    QByteArray longLine;
    // Each word carries its number, so a word lost, doubled or out of order at a row break shows
    // in the joined text.
    for (int word = 1; word <= 60; ++word)
        longLine += "word" + QByteArray::number(word) + ' ';
    SetPlainText(longLine.trimmed() + "\n");
    const QString plain = PrintToPdf(QStringLiteral("plain.pdf"));
    const QStringList printed = PdfPageLines(plain, 1);
    EXPECT_GT(printed.size(), 2);
    // Rows break at blanks, so joining them with one blank gives back the original line. The text
    // is trimmed because the loop leaves a blank after word 60.
    EXPECT_EQ(printed.join(QLatin1Char(' ')), QString::fromLatin1(longLine.trimmed()));

    // \fs40 counts half points, so this is 20 point text. The view is given the RTF directly,
    // without ApplyDefaultFormats, to keep the formatting it brings.
    m_view->SetTextBytes("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs40 Plain "
                         "{\\b Bold} words\\par}",
                         SF_RTF);
    const QString rich = PrintToPdf(QStringLiteral("rich.pdf"));
    EXPECT_EQ(PdfPageLines(rich, 1), QStringList{QStringLiteral("Plain Bold words")});
    // The words alone cannot show that bold survived; the names of the fonts in the PDF can.
    const QString fonts = RunPdfTool(QStringLiteral("pdffonts"), {rich});
    EXPECT_TRUE(fonts.contains(QStringLiteral("Bold"))) << fonts.toStdString();
}

// Of the positions along a strip of `image` (its long side), how many have a dark pixel.
int DarkPositionsAlong(const QImage &image)
{
    // The longer side is the direction of the line looked for, and a square counts as horizontal.
    // A position counts once however many dark pixels lie across it, so a line need only fall
    // somewhere within the strip's width.
    const bool horizontal = image.width() >= image.height();
    const int length = horizontal ? image.width() : image.height();
    const int across = horizontal ? image.height() : image.width();
    int dark = 0;
    for (int along = 0; along < length; ++along) {
        for (int side = 0; side < across; ++side) {
            const QPoint point = horizontal ? QPoint(along, side) : QPoint(side, along);
            if (qGray(image.pixel(point)) < 128) {
                ++dark;
                break;
            }
        }
    }
    return dark;
}

TEST_F(Printing, PreviewPagesCarryDottedMarginLinesAndPrintedPagesNone)
{
    SetPlainText(NumberedLines(20));
    // The right and bottom margins differ from each other and from the left and top, so a line
    // drawn at the wrong side's distance misses its strip.
    m_services.m_margins = QMargins(1440, 1440, 2880, 2160);
    m_view->SetPrintServices(&m_services);
    const QString preview = ScratchPath(QStringLiteral("preview.pdf"));
    zq::ScopedModalDialogScript dialogs;
    int previewPages = 0;
    dialogs.Script().Queue([&](QDialog &dialog) {
        // The unchecked cast is right only because this step is queued for the preview command.
        auto &window = static_cast<CPrintPreviewDialog &>(dialog);
        // The page count is known only once the preview has been laid out, so it is updated before
        // being asked.
        window.Preview()->updatePreview();
        previewPages = window.Preview()->pageCount();
        // The preview's pages as a file: painted exactly as the preview paints them.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(preview);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // Puts the painter's origin at the paper's corner instead of the printable area's, which
        // the strip positions below rely on.
        printer.setFullPage(true);
        // Runs the same handler that fills the preview widget, but with a PDF printer, so the
        // margin lines can be measured at full resolution.
        emit window.paintRequested(&printer);
        return int(QDialog::Rejected);
    });
    m_view->OnFilePrintPreview();
    EXPECT_EQ(previewPages, 1);
    const QString printed = PrintToPdf(QStringLiteral("printed.pdf"));

    // Dots are the printer's pixels: at 1200 dots per inch the margins lie at left 1200, top
    // 1200, right 10200 - 2400 and bottom 13200 - 1800, and the lines 3 points (50 dots)
    // outside them. Strips along them in the paper's edge, where no text is, and at the far
    // ends.
    struct Strip {
        const char *name;
        QRect area;
    };
    const int length = 1000;
    // Each strip is 7 dots across and centred on its line: 1200 - 50 = 1150 for top and left,
    // 11400 + 50 = 11450 for the bottom, 7800 + 50 = 7850 for the right. The far-end strips finish
    // at the paper's edges, 9200 + 1000 = 10200 and 12200 + 1000 = 13200, so a line that stops at
    // the margins fails.
    const Strip strips[] = {
        {"top", QRect(0, 1147, length, 7)},     {"top far end", QRect(9200, 1147, length, 7)},
        {"bottom", QRect(0, 11447, length, 7)}, {"left", QRect(1147, 0, 7, length)},
        {"right", QRect(7847, 0, 7, length)},   {"right far end", QRect(7847, 12200, 7, length)},
    };
    for (const Strip &strip : strips) {
        SCOPED_TRACE(strip.name);
        const int dots = DarkPositionsAlong(
            RenderPdfArea(preview, 1, 1200, strip.area, ScratchPath(QStringLiteral("preview"))));
        // Dotted: dark and light take turns.
        EXPECT_GT(dots, length / 4);
        // Between 250 and 750 dark positions of 1000: a solid line would give about 1000 and a
        // missing one 0.
        EXPECT_LT(dots, length * 3 / 4);
        // The same strips on the printed file must be blank, which also shows that the dark dots
        // in the preview come from the margin lines and not from text.
        EXPECT_EQ(DarkPositionsAlong(RenderPdfArea(printed, 1, 1200, strip.area,
                                                   ScratchPath(QStringLiteral("printed")))),
                  0);
    }
}

TEST_F(Printing, PreviewMarginLinesKeepClearOfTheTextsFirstColumnAndRow)
{
    // A capital's stem and top touch the text's left and top edges.
    SetPlainText("LLLL LLLL\nLLLL\n");
    // With one inch on each side, the text's corner falls at column and row 96 of the rendered
    // image.
    m_services.m_margins = QMargins(1440, 1440, 1440, 1440);
    m_view->SetPrintServices(&m_services);
    const QString preview = ScratchPath(QStringLiteral("preview.pdf"));
    zq::ScopedModalDialogScript dialogs;
    dialogs.Script().Queue([&](QDialog &dialog) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(preview);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setFullPage(true);
        emit static_cast<CPrintPreviewDialog &>(dialog).paintRequested(&printer);
        return int(QDialog::Rejected);
    });
    m_view->OnFilePrintPreview();
    const QString printed = PrintToPdf(QStringLiteral("printed.pdf"));

    // The text's top left corner at about the size a preview shows it: 96 dots per inch.
    const QRect corner(0, 0, 200, 160);
    const QImage withLines =
        RenderPdfArea(preview, 1, 96, corner, ScratchPath(QStringLiteral("preview")));
    const QImage text =
        RenderPdfArea(printed, 1, 96, corner, ScratchPath(QStringLiteral("printed")));
    // The pixel loops below use the corner's size as their bounds, so an image that is missing or
    // smaller has to stop the test here.
    ASSERT_EQ(withLines.size(), corner.size());
    ASSERT_EQ(text.size(), corner.size());
    // A light threshold, since at 96 dots per inch a thin dotted line may come out as pale grey.
    const auto inked = [](const QImage &image, int x, int y) {
        return qGray(image.pixel(x, y)) < 224;
    };
    // The text's first inked column and row; the line's column and row, where the preview has
    // ink the printed page has not.
    int textLeft = corner.width();
    int textTop = corner.height();
    // Both lists start as zeros, one counter for each column and each row.
    QList<int> lineColumns(corner.width());
    QList<int> lineRows(corner.height());
    // A pixel inked on the printed page belongs to the text even where the preview has ink too, so
    // the counters gather only what the preview adds.
    for (int y = 0; y < corner.height(); ++y) {
        for (int x = 0; x < corner.width(); ++x) {
            if (inked(text, x, y)) {
                textLeft = qMin(textLeft, x);
                textTop = qMin(textTop, y);
            } else if (inked(withLines, x, y)) {
                ++lineColumns[x];
                ++lineRows[y];
            }
        }
    }
    // The vertical line adds many pixels to one column, while the horizontal one adds few to any
    // single column, so the fullest column is the left line. The same holds for rows and the top
    // line. With no extra ink at all the result is 0, which the checks against 90 catch.
    const int lineLeft =
        int(std::max_element(lineColumns.begin(), lineColumns.end()) - lineColumns.begin());
    const int lineTop = int(std::max_element(lineRows.begin(), lineRows.end()) - lineRows.begin());
    ASSERT_LT(textLeft, corner.width()) << "the text is printed";
    EXPECT_GE(textLeft, 96) << "the text starts at the margin";
    EXPECT_LT(lineLeft, textLeft - 1) << "a clear column between the left line and the text";
    EXPECT_LT(lineTop, textTop - 1) << "a clear row between the top line and the text";
    // Keeps the line close to the margin, so it cannot pass by being far away from the text or
    // absent.
    EXPECT_GE(lineLeft, 90);
    EXPECT_GE(lineTop, 90);
}

// Builds the layout directly instead of printing through the view, so the rule for continuation
// marks can be switched on by itself and the marks and margin lines land on one page.
TEST_F(Printing, PreviewMarginLineKeepsClearOfTheContinuationMarks)
{
    // A line long enough to go on in a second row, which a mark in the margin begins.
    QTextDocument source;
    source.setDefaultFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // 160 characters in a monospaced 10 point font, well over what six and a half inches hold, so
    // the paragraph needs more than one row.
    source.setPlainText(QString(QStringLiteral("LLLLLLL ")).repeated(20));
    const QString path = ScratchPath(QStringLiteral("marks.pdf"));
    const QMargins margins(1440, 1440, 1440, 1440);
    {
        // The block ends the painter and then the printer, which completes the PDF before it is
        // rendered below.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setFullPage(true);
        PrintTextRule rule;
        rule.continuationMarks = true;
        const CPrintLayout layout(source, printer, margins, rule);
        QPainter painter(&printer);
        layout.PaintPage(painter, 1);
        // The paper's size in twips: 8.5 × 1440 = 12240 by 11 × 1440 = 15840.
        DrawPreviewMargins(painter, margins, QSize(12240, 15840));
    }
    // Left of the text, at 96 dots per inch: the line is the column inked from the top of
    // the paper down; the mark is the ink beside the second row.
    const QImage page =
        RenderPdfArea(path, 1, 96, QRect(0, 0, 96, 160), ScratchPath(QStringLiteral("marks")));
    ASSERT_EQ(page.width(), 96);
    const auto inked = [&](int x, int y) { return qGray(page.pixel(x, y)) < 224; };
    int line = -1;
    // Rows 0 to 79 lie above the text, which starts at row 96, so a column with more than 20 inked
    // rows there can only be the margin line. The limit is well under 80 because the line is
    // dotted.
    for (int x = 0; x < page.width() && line < 0; ++x) {
        int dots = 0;
        for (int y = 0; y < 80; ++y)
            dots += inked(x, y) ? 1 : 0;
        if (dots > 20)
            line = x;
    }
    ASSERT_GE(line, 0) << "the left margin line";
    int markLeft = page.width();
    int markRight = -1;
    // Starting at row 100 skips the top margin line, whose dots would otherwise count as a mark in
    // many columns.
    for (int y = 100; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (x != line && inked(x, y)) {
                markLeft = qMin(markLeft, x);
                markRight = qMax(markRight, x);
            }
        }
    }
    ASSERT_GE(markRight, 0) << "the continuation mark";
    // At least one clear column is asked for on whichever side the mark lies. With the line at 92,
    // a mark may end at 90 or start at 94.
    EXPECT_TRUE(markRight < line - 1 || markLeft > line + 1)
        << "the line at " << line << " runs through the mark at " << markLeft << ".." << markRight;
}

// Where each run of inked columns starts in rows [top, bottom) of `image`, left to right.
QList<int> InkRunStarts(const QImage &image, int top, int bottom)
{
    // Ink at columns 5 to 7 and at 10 gives 5 and 10. A letter made of one unbroken shape is one
    // run, and touching letters merge, so only the first starts, or runs far apart, are of use to
    // a caller.
    QList<int> starts;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        for (int y = top; y < bottom && !inked; ++y)
            inked = qGray(image.pixel(x, y)) < 160;
        if (inked && !inRun)
            starts << x;
        inRun = inked;
    }
    return starts;
}

// The first row of `image` with ink, -1 for none.
int FirstInkedRow(const QImage &image)
{
    // Gives the row within the image, so a caller that compares two results has to render the same
    // area for both.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                return y;
        }
    }
    return -1;
}

// Renders at 96 dots per inch, where 15 twips make one pixel, so each RTF length can be read off
// as a column or row.
TEST_F(Printing, IndentsSpacingAndTabsPrintAtTheirLengthOnPaper)
{
    m_services.m_margins = QMargins(1440, 1440, 1440, 1440);
    m_view->SetPrintServices(&m_services);
    // The group is left open because the text is used three times with different endings; each use
    // adds its own closing brace. \li1440 is one inch, \fi-360\li360 hangs the bullet a quarter
    // inch before its text, and \tx2880 sets a stop at two inches.
    const QByteArray lines = "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs40 "
                             "Plain\\par\\li1440 Indented\\par"
                             "\\pard{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}"
                             "\\fi-360\\li360 Bulleted\\par"
                             "\\pard\\tx2880 l\\tab l\\par";
    m_view->SetTextBytes(lines + "}", SF_RTF);
    const QString printed = PrintToPdf(QStringLiteral("indents.pdf"));
    // At 96 dots per inch the margin is at 96, an inch of indent at 192, the hang at 120, the
    // tab stop at 288. Four lines of 20 points, each about 35 rows high.
    const QImage page =
        RenderPdfArea(printed, 1, 96, QRect(0, 96, 400, 140), ScratchPath(QStringLiteral("page")));
    ASSERT_EQ(page.height(), 140);
    // The four bands are 32 rows high and start 36 rows apart. The rows left out between them keep
    // a neighbouring line's edges from adding runs.
    const QList<int> plain = InkRunStarts(page, 0, 32);
    const QList<int> indented = InkRunStarts(page, 36, 68);
    const QList<int> bulleted = InkRunStarts(page, 72, 104);
    const QList<int> tabbed = InkRunStarts(page, 108, 140);
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(indented.isEmpty());
    ASSERT_GE(bulleted.size(), 2);
    // The letter l is a single stroke, so the tabbed line has exactly two runs: one at the margin
    // and one at the stop.
    ASSERT_EQ(tabbed.size(), 2);
    EXPECT_NEAR(plain[0], 96, 2) << "plain text at the margin";
    EXPECT_NEAR(indented[0], 192, 2) << "an inch of indent is an inch on paper";
    EXPECT_GE(bulleted[0], 96) << "the bullet is on the page, inside the margin";
    // 360 twips are 24 pixels, so the text after the bullet starts at 96 + 24 = 120.
    EXPECT_NEAR(bulleted[1], 120, 2) << "the text after the bullet at the hanging indent";
    EXPECT_NEAR(tabbed[1], 288, 3) << "a tab stop two inches in";

    // An inch of space before a paragraph moves it an inch down the paper.
    m_view->SetTextBytes(lines + "\\pard\\sb1440 Spaced\\par}", SF_RTF);
    const QString spaced = PrintToPdf(QStringLiteral("spaced.pdf"));
    m_view->SetTextBytes(lines + "\\pard Spaced\\par}", SF_RTF);
    const QString unspaced = PrintToPdf(QStringLiteral("unspaced.pdf"));
    // Begins where the four lines end, at row 236. The two files differ only in \sb1440, so the
    // difference of the first inked rows is the space itself: 1440 / 15 = 96 rows.
    const QRect below(0, 96 + 140, 400, 200);
    const int withSpace =
        FirstInkedRow(RenderPdfArea(spaced, 1, 96, below, ScratchPath(QStringLiteral("with"))));
    const int without = FirstInkedRow(
        RenderPdfArea(unspaced, 1, 96, below, ScratchPath(QStringLiteral("without"))));
    // A result of -1 would mean that the paragraph was not found, and the difference would say
    // nothing.
    ASSERT_GE(without, 0);
    EXPECT_NEAR(withSpace - without, 96, 2);
}

// The box the long dark runs of `image` make: where a picture is, which no text makes.
QRect PictureBox(const QImage &image)
{
    // A row's run is added from its 30th dark pixel on and again with each further one, so the
    // union grows to the run's full width. Runs of 29 or fewer are ignored, and an image without a
    // long run gives an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 100 ? run + 1 : 0;
            if (run >= 30)
                box |= QRect(x - run + 1, y, run, 1);
        }
    }
    return box;
}

// A black PNG picture shown `widthTwips` by `heightTwips`.
QByteArray PictureGroup(int widthTwips, int heightTwips)
{
    // The picture itself is 4 by 2 pixels, the same 2 to 1 shape as the sizes asked for. Its
    // printed size has to come from the goal values in the RTF, since its pixels alone would make
    // a speck.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\pict\\picwgoal" + QByteArray::number(widthTwips) + "\\pichgoal"
        + QByteArray::number(heightTwips) + "\\pngblip " + bytes.toHex() + "}";
}

TEST_F(Printing, PicturesAndObjectsPrintAtTheirSizeAndBreakPagesAsText)
{
    m_services.m_margins = QMargins(1440, 1440, 1440, 1440);
    m_view->SetPrintServices(&m_services);
    // The picture goes between the numbered lines and a closing "After" paragraph, so it has text
    // on both sides when lines is above zero.
    const auto rtf = [](int lines, const QByteArray &after) {
        QByteArray text = "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
        for (int line = 1; line <= lines; ++line)
            text += "Line " + QByteArray::number(line) + "\\par ";
        return text + after + "\\par After\\par}";
    };
    // How many lines of the text a page holds.
    m_view->SetTextBytes(rtf(200, ""), SF_RTF);
    // The page's capacity is measured from a print rather than assumed, so the case that needs a
    // nearly full page holds for whatever line height the font has.
    const int perPage = int(PdfPageLines(PrintToPdf(QStringLiteral("lines.pdf")), 1).size());
    ASSERT_GT(perPage, 10);

    struct Case {
        const char *name;
        int linesBefore;
        QByteArray picture;
        int page;     // the page the picture prints on
        QRect inked;  // where, at 96 dots per inch: the margin is an inch in
    };
    // Lines numbering perPage - 1 leave room for one more 12 point line, but the half-inch picture
    // needs 36 points, so it moves whole to page 2. The widest picture, ten inches, is fitted to
    // 6.5 inches: 6.5 × 96 = 624 wide and, keeping its shape, 312 high. A top of 0 means that the
    // exact row is not checked.
    const Case cases[] = {
        {"an inch by half an inch", 1, PictureGroup(1440, 720), 1, QRect(96, 0, 96, 48)},
        {"below a page's last line", perPage - 1, PictureGroup(1440, 720), 2,
         QRect(96, 96, 96, 48)},
        // Letter paper has six and a half inches between the margins.
        {"wider than the page", 0, PictureGroup(14400, 7200), 1, QRect(96, 96, 624, 312)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray object =
            "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw2880\\objh1440}";
        m_view->SetTextBytes(rtf(c.linesBefore, c.picture + "\\par " + object), SF_RTF);
        const QString pdf = PrintToPdf(QStringLiteral("pictures.pdf"));
        // Letter paper at 96 dots per inch: 8.5 × 96 = 816 by 11 × 96 = 1056.
        const QRect letter(0, 0, 816, 1056);
        const QRect box =
            PictureBox(RenderPdfArea(pdf, c.page, 96, letter, ScratchPath(QStringLiteral("page"))));
        EXPECT_NEAR(box.left(), c.inked.left(), 2);
        if (c.inked.top() > 0)
            EXPECT_NEAR(box.top(), c.inked.top(), 2);
        else
            EXPECT_GT(box.top(), 96) << "below the line before it";
        EXPECT_NEAR(box.width(), c.inked.width(), 2);
        EXPECT_NEAR(box.height(), c.inked.height(), 2);
        // The object without a picture of its own shows its class in a frame, like the view.
        EXPECT_TRUE(PdfPageLines(pdf, c.page).contains(QStringLiteral("Paint.Picture")))
            << PdfPageLines(pdf, c.page).join(QLatin1Char('|')).toStdString();
        if (c.page > 1) {
            const QRect before = PictureBox(
                RenderPdfArea(pdf, c.page - 1, 96, letter, ScratchPath(QStringLiteral("before"))));
            EXPECT_TRUE(before.isEmpty()) << "no part of it on the page before";
        }
    }
}

// Relies on SetUp's empty catalog. The count of dialogs run shows that the command does not fall
// back on the print dialog.
TEST_F(Printing, PrintDirectSaysWhenNoPrinterIsInstalledAndShowsNoDialog)
{
    SetPlainText("#$\n");
    zq::ScopedModalDialogScript dialogs;
    EXPECT_FALSE(m_view->OnFilePrint(ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(dialogs.Script().DialogsRun(), 0);
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(m_boxes.Script().Messages()[0].text, NoPrinterMessage({}));
}

TEST_F(Printing, PrintDirectPrintsAtOnceAndEveryPrintTellsTheWatchers)
{
    InstallPrinters({QStringLiteral("Office")});
    SetPlainText("#AREA Docks~\n#$\n");
    // A second view on the same services stands for another open window, to show that a print
    // started in one reaches the other.
    CZQCheckView second;
    second.SetPrintServices(&m_services);
    zq::ScopedModalDialogScript dialogs;
    ASSERT_TRUE(m_view->OnFilePrint(ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(dialogs.Script().DialogsRun(), 0);
    const QString office = m_catalog->Catalog().OutputPath(QStringLiteral("Office"));
    EXPECT_EQ(PdfPageLines(office, 1), (QStringList{"#AREA Docks~", "#$"}));
    // The log holds the flag of each broadcast. A print sends false; a change of system settings,
    // tested further down, sends true.
    EXPECT_EQ(m_services.m_broadcasts, QList<bool>{false});

    // The print dialog shows for Print; cancelled, nothing prints, and still every watcher
    // takes the printer's paper, now A5.
    QFile::remove(office);
    // Serves only as a carrier of a page size; nothing is printed on it. Removing the earlier
    // output first means that a file found afterwards could come only from the cancelled print.
    QPrinter a5;
    a5.setOutputFormat(QPrinter::PdfFormat);
    a5.setPageSize(QPageSize(QPageSize::A5));
    m_services.m_printer.TakeFrom(a5);
    // No step is queued, so the script counts the dialog and returns it as cancelled.
    EXPECT_FALSE(m_view->OnFilePrint(ID_FILE_PRINT));
    EXPECT_EQ(dialogs.Script().DialogsRun(), 1);
    EXPECT_FALSE(QFile::exists(office));
    EXPECT_EQ(m_services.m_broadcasts, (QList<bool>{false, false}));
    // Points times 20 are twips: 420 by 595 points become 8400 by 11900.
    const QSize a5Paper = QPageSize(QPageSize::A5).sizePoints() * 20;
    EXPECT_EQ(m_view->m_sizePaper, a5Paper);
    EXPECT_EQ(second.m_sizePaper, a5Paper);
}

// Depends on 130 lines filling three pages at the default margins and font; a change to either
// alters the expected messages.
TEST_F(Printing, ProgressShowsPageNOfMAndEscapeCancelsTheRest)
{
    SetPlainText(NumberedLines(130));
    QStringList shown;
    QObject::connect(
        m_frame->statusBar(), &QStatusBar::messageChanged, [&](const QString &message) {
            // The status bar also signals when a message is cleared, which is not progress.
            if (message.isEmpty())
                return;
            shown << message;
            // The user presses Escape while the second page prints.
            if (message.contains(QStringLiteral("page 2 ")))
                QCoreApplication::postEvent(
                    m_view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
    zq::ScopedModalDialogScript dialogs;
    dialogs.Script().Queue(PrintToFile(ScratchPath(QStringLiteral("cancelled.pdf"))));
    EXPECT_FALSE(m_view->OnFilePrint(ID_FILE_PRINT));
    EXPECT_EQ(shown,
              (QStringList{"Formatting... Please Wait.", "Printing page 1 of 3",
                           "Printing page 2 of 3"}));
    // After a cancelled print the Cancel button has to be gone and no message box shown:
    // cancelling is the user's choice, not an error.
    EXPECT_TRUE(m_frame->statusBar()->findChildren<QPushButton *>().isEmpty());
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
    EXPECT_FALSE(m_view->IsPrinting());

    // Uncancelled, every page is announced and the Cancel button is there meanwhile.
    shown.clear();
    // Without this the first handler would stay connected and press Escape again on page 2 of the
    // second print.
    QObject::disconnect(m_frame->statusBar(), nullptr, nullptr, nullptr);
    bool cancelShown = false;
    QObject::connect(
        m_frame->statusBar(), &QStatusBar::messageChanged, [&](const QString &message) {
            if (message.isEmpty())
                return;
            shown << message;
            // Overwritten at each message, so at the end it tells whether the button was there
            // when the last page was announced.
            cancelShown = !m_frame->statusBar()->findChildren<QPushButton *>().isEmpty();
        });
    PrintToPdf(QStringLiteral("whole.pdf"));
    EXPECT_EQ(shown,
              (QStringList{"Formatting... Please Wait.", "Printing page 1 of 3",
                           "Printing page 2 of 3", "Printing page 3 of 3"}));
    EXPECT_TRUE(cancelShown);
}

// The second range, 7 to 9, lies wholly beyond the three pages. The command still counts as done,
// but no file is written.
TEST_F(Printing, APageRangePrintsThosePagesOnly)
{
    SetPlainText(NumberedLines(130));
    const QString pdf = ScratchPath(QStringLiteral("range.pdf"));
    const QString none = ScratchPath(QStringLiteral("none.pdf"));
    zq::ScopedModalDialogScript dialogs;
    for (const auto &[path, from, to] : {std::tuple{pdf, 2, 3}, std::tuple{none, 7, 9}}) {
        // Sets the range on the dialog's printer, then hands over to the usual step for the file
        // and paper. The values are captured by copy because both steps are run after their turn
        // of the loop has begun anew.
        dialogs.Script().Queue([step = PrintToFile(path), from, to](QDialog &dialog) {
            static_cast<QPrintDialog &>(dialog).printer()->setFromTo(from, to);
            return step(dialog);
        });
        EXPECT_TRUE(m_view->OnFilePrint(ID_FILE_PRINT));
    }
    const QString whole = PrintToPdf(QStringLiteral("whole.pdf"));
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    // Pages are renumbered in the file but not laid out again: the range's first page has to match
    // page 2 of the whole print.
    EXPECT_EQ(PdfPageLines(pdf, 1), PdfPageLines(whole, 2));
    EXPECT_EQ(PdfPageLines(pdf, 2), PdfPageLines(whole, 3));
    EXPECT_FALSE(QFile::exists(none));
}

// Notes, for each message box, whether a print's progress still held input back then.
class InputWatchingBoxes : public zq::MessageBoxService {
public:
    explicit InputWatchingBoxes(QStatusBar *statusBar)
        : m_statusBar(statusBar)
    { }
    int ShowMessage(const zq::MessageBoxRequest &request) override
    {
        m_texts << request.text;
        // The Cancel button is in the status bar only while a print's progress is up, so finding
        // one means that input is still held. The text and the flag are added together, so equal
        // indexes in both lists belong to the same box.
        m_progressShown << !m_statusBar->findChildren<QPushButton *>().isEmpty();
        return IDOK;
    }
    int ShowChoice(const zq::ChoiceRequest &) override { return 0; }

    // Not owned; the status bar has to outlive this service.
    QStatusBar *m_statusBar;
    QStringList m_texts;
    QList<bool> m_progressShown;
};

TEST_F(Printing, MarginsThatLeaveNoRoomAreReportedWithInputFreeForTheBox)
{
    SetPlainText("#$\n");
    // 7000 + 7000 = 14000 twips, more than the 12240 of Letter's width, so no column is left for
    // text.
    m_services.m_margins = QMargins(7000, 1440, 7000, 1440);
    m_view->SetPrintServices(&m_services);
    auto boxes = std::make_unique<InputWatchingBoxes>(m_frame->statusBar());
    // Taken before ownership moves to the installed service. It is valid only until the previous
    // service is put back, so the expectations on it come first.
    InputWatchingBoxes *watching = boxes.get();
    auto previous = zq::InstallMessageBoxService(std::move(boxes));
    zq::ScopedModalDialogScript dialogs;
    dialogs.Script().Queue(PrintToFile(ScratchPath(QStringLiteral("none.pdf"))));
    EXPECT_FALSE(m_view->OnFilePrint(ID_FILE_PRINT));
    EXPECT_EQ(watching->m_texts, QStringList{NoRoomMessage()});
    EXPECT_EQ(watching->m_progressShown, QList<bool>{false});
    zq::InstallMessageBoxService(std::move(previous));
    EXPECT_FALSE(QFile::exists(ScratchPath(QStringLiteral("none.pdf"))));
}

// Margins pass through both functions on their way to the page setup and back, so the halves
// decide which twip a margin ends on.
TEST(PageSetupUnits, RoundingAndMultiplyDivideGoHalvesAwayFromZero)
{
    const std::pair<int, int> rounded[] = {
        {15, 20}, {14, 10}, {-15, -20},   {-14, -10}, {0, 0},       {5, 10},       {-5, -10},
        {4, 0},   {-4, 0},  {1000, 1000}, {694, 690}, {1905, 1910}, {-1905, -1910}};
    for (const auto &[value, expected] : rounded)
        EXPECT_EQ(RoundToMultipleOf10(value), expected) << value;
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(3, -1, 2), -2);
    // 993.6 rounds to 994, the step that turns 690 thousandths of an inch back into twips in the
    // table below.
    EXPECT_EQ(MulDiv(690, 1440, 1000), 994);
    // A zero divisor gives 0 instead of a division fault.
    EXPECT_EQ(MulDiv(1, 1, 0), 0);
    // The product may pass 32 bits.
    EXPECT_EQ(MulDiv(INT_MAX, 1440, 1440), INT_MAX);
}

struct PageSetupCase {
    const char *name;
    // Decides the scale of shown and typed: thousandths of an inch for kInches, hundredths of a
    // millimetre for kCentimetres.
    int unit;
    QMargins twips;   // the view's margins
    QMargins shown;   // what the page setup shows, in its units
    QMargins typed;   // what the user leaves in it; shown when empty
    QMargins result;  // the view's margins afterwards
};

// GoogleTest finds this by the argument's type and uses it in its messages, in place of a dump of
// the struct's bytes.
void PrintTo(const PageSetupCase &c, std::ostream *out)
{
    *out << c.name;
}

// Adds the table's parameter to the Printing fixture, so each row gets a fresh view and fresh
// services.
class PageSetup : public Printing, public testing::WithParamInterface<PageSetupCase> { };

TEST_P(PageSetup, ShowsTheMarginsInItsUnitsAndTakesThemBack)
{
    const PageSetupCase &c = GetParam();
    // A printer is needed for the system's page setup to be the dialog that opens; without one the
    // step's cast to QPageSetupDialog would be wrong.
    InstallPrinters({QStringLiteral("Office")});
    m_services.m_unit = c.unit;
    m_services.m_margins = c.twips;
    m_view->SetPrintServices(&m_services);
    const QPageLayout::Unit unit =
        c.unit == kCentimetres ? QPageLayout::Millimeter : QPageLayout::Inch;
    // Scales the dialog's unit to the table's whole numbers: 1 inch × 1000 = 1000, and 25.4 mm ×
    // 100 = 2540.
    const qreal per = c.unit == kCentimetres ? 100 : 1000;
    zq::ScopedModalDialogScript dialogs;
    QMargins shown;
    dialogs.Script().Queue([&](QDialog &dialog) {
        QPrinter *printer = static_cast<QPageSetupDialog &>(dialog).printer();
        const QMarginsF margins = printer->pageLayout().margins(unit);
        shown = QMargins(qRound(margins.left() * per), qRound(margins.top() * per),
                         qRound(margins.right() * per), qRound(margins.bottom() * per));
        // All zeros stands for a user who confirms without typing, so a row cannot test typing
        // four zero margins.
        if (!c.typed.isNull())
            printer->setPageMargins(QMarginsF(c.typed.left() / per, c.typed.top() / per,
                                              c.typed.right() / per, c.typed.bottom() / per),
                                    unit);
        return int(QDialog::Accepted);
    });
    m_view->OnPageSetup();
    EXPECT_EQ(shown, c.shown);
    // The accepted margins have to reach the view, the shared services that later views start
    // from, and the other windows through one broadcast.
    EXPECT_EQ(m_view->m_rcMargin, c.result);
    EXPECT_EQ(m_services.m_margins, c.result);
    EXPECT_EQ(m_services.m_broadcasts, QList<bool>{false});
}

// Traced for the inches row: 1000 twips are 694 thousandths, shown as 690, and come back as 993.6,
// so 994. In centimetres 1080 twips are 1905, shown as 1910, and come back as 1083. Confirming
// untouched margins can therefore move them slightly. For the typed row 1015 becomes 1020 and then
// 1469, while 1014 becomes 1010 and then 1454.
INSTANTIATE_TEST_SUITE_P(Table, PageSetup,
                         testing::Values(PageSetupCase{"inches",
                                                       kInches,
                                                       {1440, 1440, 1000, 1440},
                                                       {1000, 1000, 690, 1000},
                                                       {},
                                                       {1440, 1440, 994, 1440}},
                                         PageSetupCase{"centimetres",
                                                       kCentimetres,
                                                       {1440, 1080, 1800, 1440},
                                                       {2540, 1910, 3180, 2540},
                                                       {},
                                                       {1440, 1083, 1803, 1440}},
                                         // What the user types is rounded to tens first.
                                         PageSetupCase{"typed_inches",
                                                       kInches,
                                                       {1440, 1440, 1440, 1440},
                                                       {1000, 1000, 1000, 1000},
                                                       {1015, 1014, 505, 2000},
                                                       {1469, 1454, 734, 2880}}),
                         [](const testing::TestParamInfo<PageSetupCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique.
                             return std::string(info.param.name);
                         });

// The script is empty, so the dialog runs once and is cancelled; the margins checked are those the
// services start with.
TEST_F(Printing, CancelledPageSetupChangesNothing)
{
    InstallPrinters({QStringLiteral("Office")});
    zq::ScopedModalDialogScript dialogs;
    m_view->OnPageSetup();
    EXPECT_EQ(dialogs.Script().DialogsRun(), 1);
    EXPECT_EQ(m_view->m_rcMargin, QMargins(1800, 1440, 1800, 1440));
    EXPECT_TRUE(m_services.m_broadcasts.isEmpty());
}

TEST_F(Printing, WithoutAPrinterPageSetupIsTheMarginsDialogInTwips)
{
    m_services.m_unit = kCentimetres;
    zq::ScopedModalDialogScript dialogs;
    QString shownLeft;
    // Two steps for two calls of OnPageSetup: the first looks and cancels, the second types and
    // accepts.
    dialogs.Script().Queue([&](QDialog &dialog) {
        shownLeft = dialog.findChild<QLineEdit *>(ControlName(IDC_BOX_LEFT))->text();
        return int(QDialog::Rejected);
    });
    dialogs.Script().Queue([](QDialog &dialog) {
        // A cast by reference throws if another kind of dialog opens, instead of going on with the
        // wrong one.
        auto &margins = dynamic_cast<CMarginsDialog &>(dialog);
        // Inches typed while the dialog is in centimetres: a unit written in the field wins over
        // the dialog's own.
        margins.findChild<QLineEdit *>(ControlName(IDC_BOX_TOP))->setText(QStringLiteral("1 in"));
        margins.accept();
        // Passing on the dialog's own result, not a fixed Accepted, lets its accept() decide
        // whether the margins were taken.
        return margins.result();
    });
    m_view->OnPageSetup();
    EXPECT_EQ(shownLeft, QStringLiteral("3.17 cm"));
    EXPECT_EQ(m_view->m_rcMargin, QMargins(1800, 1440, 1800, 1440));
    EXPECT_TRUE(m_services.m_broadcasts.isEmpty());
    // Every field keeps what it shows: 3.17 cm is 1801 twips; 1 in shows as 2.54 cm, 1443.
    m_view->OnPageSetup();
    // Accepting reads all four fields back from their text, so sides the user did not touch shift
    // as well: right goes from 1800 to 1801 and bottom from 1440 to 1443.
    EXPECT_EQ(m_view->m_rcMargin, QMargins(1801, 1443, 1801, 1443));
    EXPECT_EQ(m_services.m_margins, m_view->m_rcMargin);
    EXPECT_EQ(m_services.m_broadcasts, QList<bool>{false});

    // A later view begins with the margins set.
    CZQCheckView later;
    later.SetPrintServices(&m_services);
    EXPECT_EQ(later.m_rcMargin, QMargins(1801, 1443, 1801, 1443));
}

TEST_F(Printing, PrinterChangeTakesThePaperAndRewrapsWhenLinesFollowThePage)
{
    m_view->m_nWordWrap = CRichEditView::WrapToTargetDevice;
    // Setting the member does not rewrap by itself; this applies it, and the width read next is
    // the one for the starting paper.
    m_view->WrapChanged();
    const int letterWidth = m_view->lineWrapColumnOrWidth();
    QPrinter a4;
    a4.setOutputFormat(QPrinter::PdfFormat);
    a4.setPageSize(QPageSize(QPageSize::A4));
    m_services.m_printer.TakeFrom(a4);
    // Tells the view that the shared printer changed. A4 is 595 points wide, 11900 twips against
    // Letter's 12240, so the wrap width has to shrink.
    m_services.BroadcastPrinterChange(false);
    EXPECT_EQ(m_view->m_sizePaper, QPageSize(QPageSize::A4).sizePoints() * 20);
    EXPECT_LT(m_view->lineWrapColumnOrWidth(), letterWidth);
}

TEST_F(Printing, SettingsChangeForWindowsReReadsTheDefaultPrinter)
{
    InstallPrinters({QStringLiteral("Office"), QStringLiteral("Lab")});
    // The default is now Lab while each round below selects Office, so the printer's name
    // afterwards tells whether the default was read again.
    m_catalog->Catalog().SetDefaultPrinterName(QStringLiteral("Lab"));
    // The section name is matched without regard to case, and an empty one does not count as a
    // match.
    const struct {
        const char *section;
        bool reRead;
    } cases[] = {
        {"intl", false}, {"Windows", true}, {"WINDOWS", true}, {"windows", true}, {"", false}};
    for (const auto &c : cases) {
        m_services.m_broadcasts.clear();
        m_services.m_printer.SelectPrinter(QStringLiteral("Office"));
        m_view->OnSettingChange(QString::fromLatin1(c.section));
        // Counted, not compared: Qt compares two empty lists with memcmp on null pointers.
        EXPECT_EQ(m_services.m_broadcasts.count(true), c.reRead ? 1 : 0) << c.section;
        EXPECT_EQ(m_services.m_broadcasts.size(), c.reRead ? 1 : 0) << c.section;
        EXPECT_EQ(m_services.m_printer.PrinterName(), c.reRead ? "Lab" : "Office") << c.section;
    }
    // While a print runs, nothing happens beyond the print's own broadcast.
    m_services.m_broadcasts.clear();
    m_services.m_printer.SelectPrinter(QStringLiteral("Office"));
    zq::ScopedModalDialogScript dialogs;
    // The setting change arrives while the print dialog is open, in the middle of OnFilePrint.
    // Were it acted on, a broadcast of true would join the print's own and the printer would
    // switch to Lab during the job.
    dialogs.Script().Queue([this](QDialog &) {
        m_view->OnSettingChange(QStringLiteral("windows"));
        return int(QDialog::Rejected);
    });
    m_view->OnFilePrint(ID_FILE_PRINT);
    EXPECT_EQ(m_services.m_broadcasts, QList<bool>{false});
    EXPECT_EQ(m_services.m_printer.PrinterName(), QStringLiteral("Office"));
}

}  // namespace
