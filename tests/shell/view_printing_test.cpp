#include "app_test_support.h"
#include "print_test_support.h"

#include "dialogs/margins_dialog.h"
#include "dialogs/measurement_units.h"
#include "platform/command_ids.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "view/page_setup_units.h"
#include "view/print_messages.h"
#include "view/print_preview_dialog.h"
#include "view/zqcheck_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStatusBar>

#include <clocale>
#include <cmath>

namespace {

constexpr int kInches = 0;
constexpr int kCentimetres = 1;

QByteArray NumberedLines(int count)
{
    QByteArray text;
    for (int line = 1; line <= count; ++line)
        text += "Line " + QByteArray::number(line).rightJustified(3, '0') + " of the docks~\n";
    return text;
}

class Printing : public ScratchFolderTest {
protected:
    static void SetUpTestSuite()
    {
        ScratchFolderTest::SetUpTestSuite();
        std::setlocale(LC_NUMERIC, "C");
        LoadUnitNames();
    }

    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_catalog = std::make_unique<zq::ScopedPrinterCatalog>(QStringList(), QString(),
                                                               m_scratch.path());
        m_frame = std::make_unique<QMainWindow>();
        m_view = new CZQCheckView(m_frame.get());
        m_frame->setCentralWidget(m_view);
        m_view->SetPrintServices(&m_services);
    }

    void TearDown() override
    {
        m_frame.reset();
        m_catalog.reset();
        ScratchFolderTest::TearDown();
    }

    void SetPlainText(const QByteArray &bytes)
    {
        m_view->SetTextBytes(bytes, SF_TEXT);
        m_view->ApplyDefaultFormats(true);
    }

    // Makes the system list `names`, the first the default, and takes the default.
    void InstallPrinters(const QStringList &names)
    {
        m_catalog.reset();
        m_catalog = std::make_unique<zq::ScopedPrinterCatalog>(
            names, names.value(0), m_scratch.path());
        m_services.m_printer.UpdatePrinterSelection();
    }

    // A print dialog step that prints to the PDF file `path` on `paper`.
    static zq::ScriptedModalDialogService::Step PrintToFile(
        const QString &path, QPageSize::PageSizeId paper = QPageSize::Letter)
    {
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
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(paper));
        const QFontMetricsF metrics(m_view->document()->defaultFont(), &printer);
        const qreal paperHeight = QPageSize(paper).size(QPageSize::Inch).height() * 1440;
        const qreal body = paperHeight - m_services.m_margins.top()
            - m_services.m_margins.bottom();
        return int(body / 1440 * printer.logicalDpiY() / metrics.height());
    }

    std::unique_ptr<zq::ScopedPrinterCatalog> m_catalog;
    TestPrintServices m_services;
    std::unique_ptr<QMainWindow> m_frame;
    CZQCheckView *m_view = nullptr;
    zq::ScopedMessageBoxScript m_boxes;
};

TEST_F(Printing, APdfHoldsTheDocumentsTextPageByPageOnThePaperChosen)
{
    const QByteArray text = NumberedLines(130);
    SetPlainText(text);
    const QStringList lines = QString::fromLatin1(text).trimmed().split(QLatin1Char('\n'));

    struct Case {
        QMargins margins;
        QPageSize::PageSizeId paper;
        const char *pageSize;
    };
    for (const Case &c : {Case{{1800, 1440, 1800, 1440}, QPageSize::Letter, "612 x 792 pts (letter)"},
                          Case{{720, 2880, 720, 2160}, QPageSize::A5, "420 x 595 pts (A5)"}}) {
        m_services.m_margins = c.margins;
        m_view->SetPrintServices(&m_services);
        const QString pdf = PrintToPdf(QStringLiteral("docks.pdf"), c.paper);
        const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Page size")), QString::fromLatin1(c.pageSize));
        ASSERT_GT(pages, 1);
        // Every page but the last is full, and as full as the body between the margins
        // allows; together the pages hold the text once, in order.
        const int perPage = int(PdfPageLines(pdf, 1).size());
        EXPECT_NEAR(perPage, LinesPerPage(c.paper), 1);
        EXPECT_EQ(pages, (int(lines.size()) + perPage - 1) / perPage);
        for (int page = 1; page <= pages; ++page) {
            const QStringList expected = lines.mid((page - 1) * perPage, perPage);
            EXPECT_EQ(PdfPageLines(pdf, page), expected) << "page " << page;
        }
    }
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
}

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
    for (int word = 1; word <= 60; ++word)
        longLine += "word" + QByteArray::number(word) + ' ';
    SetPlainText(longLine.trimmed() + "\n");
    const QString plain = PrintToPdf(QStringLiteral("plain.pdf"));
    const QStringList printed = PdfPageLines(plain, 1);
    EXPECT_GT(printed.size(), 2);
    EXPECT_EQ(printed.join(QLatin1Char(' ')), QString::fromLatin1(longLine.trimmed()));

    m_view->SetTextBytes("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs40 Plain "
                         "{\\b Bold} words\\par}",
                         SF_RTF);
    const QString rich = PrintToPdf(QStringLiteral("rich.pdf"));
    EXPECT_EQ(PdfPageLines(rich, 1), QStringList{QStringLiteral("Plain Bold words")});
    const QString fonts = RunPdfTool(QStringLiteral("pdffonts"), {rich});
    EXPECT_TRUE(fonts.contains(QStringLiteral("Bold"))) << fonts.toStdString();
}

// Dark pixels along a line of `image` from `from` to `to` (exclusive), one pixel either side
// of the line taken into account.
int DarkPixelsAlong(const QImage &image, bool horizontal, int at, int from, int to)
{
    int dark = 0;
    for (int along = from; along < to; ++along) {
        for (int across = at - 1; across <= at + 1; ++across) {
            const QPoint point = horizontal ? QPoint(along, across) : QPoint(across, along);
            if (image.valid(point) && qGray(image.pixel(point)) < 160) {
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
    m_services.m_margins = QMargins(1440, 1440, 2880, 2160);
    m_view->SetPrintServices(&m_services);
    const QString preview = ScratchPath(QStringLiteral("preview.pdf"));
    zq::ScopedModalDialogScript dialogs;
    int previewPages = 0;
    dialogs.Script().Queue([&](QDialog &dialog) {
        auto &window = static_cast<CPrintPreviewDialog &>(dialog);
        window.Preview()->updatePreview();
        previewPages = window.Preview()->pageCount();
        // The preview's pages as a file: painted exactly as the preview paints them.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(preview);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setFullPage(true);
        emit window.paintRequested(&printer);
        return int(QDialog::Rejected);
    });
    m_view->OnFilePrintPreview();
    EXPECT_EQ(previewPages, 1);
    const QString printed = PrintToPdf(QStringLiteral("printed.pdf"));

    // At 96 dots per inch: left 96, top 96, right 816 - 192, bottom 1056 - 144.
    const QImage previewImage = RenderPdfPage(preview, 1, 96, ScratchPath("preview"));
    const QImage printedImage = RenderPdfPage(printed, 1, 96, ScratchPath("printed"));
    ASSERT_EQ(previewImage.size(), QSize(816, 1056));
    struct Line {
        bool horizontal;
        int at;
    };
    for (const Line line : {Line{true, 96}, Line{true, 912}, Line{false, 96}, Line{false, 624}}) {
        SCOPED_TRACE(line.at);
        // Along the paper's edge strip, away from the text: from 0 to the first margin.
        const int length = 90;
        const int dots = DarkPixelsAlong(previewImage, line.horizontal, line.at, 0, length);
        EXPECT_GT(dots, length / 4);
        // Dotted, not solid.
        EXPECT_LT(dots, length * 3 / 4);
        EXPECT_EQ(DarkPixelsAlong(printedImage, line.horizontal, line.at, 0, length), 0);
    }
    // The lines reach the far edges too.
    EXPECT_GT(DarkPixelsAlong(previewImage, true, 96, 720, 816), 20);
    EXPECT_GT(DarkPixelsAlong(previewImage, false, 624, 960, 1056), 20);
}

TEST_F(Printing, PrintDirectSaysWhenNoPrinterIsInstalledAndShowsNoDialog)
{
    SetPlainText("#$\n");
    zq::ScopedModalDialogScript dialogs;
    EXPECT_FALSE(m_view->OnFilePrint(ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(dialogs.Script().DialogsRun(), 0);
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(m_boxes.Script().Messages()[0].text, NoPrinterMessage());
}

TEST_F(Printing, PrintDirectPrintsAtOnceAndEveryPrintTellsTheWatchers)
{
    InstallPrinters({QStringLiteral("Office")});
    SetPlainText("#AREA Docks~\n#$\n");
    CZQCheckView second;
    second.SetPrintServices(&m_services);
    zq::ScopedModalDialogScript dialogs;
    ASSERT_TRUE(m_view->OnFilePrint(ID_FILE_PRINT_DIRECT));
    EXPECT_EQ(dialogs.Script().DialogsRun(), 0);
    const QString office = m_catalog->Catalog().OutputPath(QStringLiteral("Office"));
    EXPECT_EQ(PdfPageLines(office, 1), (QStringList{"#AREA Docks~", "#$"}));
    EXPECT_EQ(m_services.m_broadcasts, QList<bool>{false});

    // The print dialog shows for Print; cancelled, nothing prints, and still every watcher
    // takes the printer's paper, now A5.
    QFile::remove(office);
    QPrinter a5;
    a5.setOutputFormat(QPrinter::PdfFormat);
    a5.setPageSize(QPageSize(QPageSize::A5));
    m_services.m_printer.TakeFrom(a5);
    EXPECT_FALSE(m_view->OnFilePrint(ID_FILE_PRINT));
    EXPECT_EQ(dialogs.Script().DialogsRun(), 1);
    EXPECT_FALSE(QFile::exists(office));
    EXPECT_EQ(m_services.m_broadcasts, (QList<bool>{false, false}));
    const QSize a5Paper = QPageSize(QPageSize::A5).sizePoints() * 20;
    EXPECT_EQ(m_view->m_sizePaper, a5Paper);
    EXPECT_EQ(second.m_sizePaper, a5Paper);
}

}  // namespace
