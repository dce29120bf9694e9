// Printed pages as the program makes them for a document: the job's title, the header with
// the file's name and the date, "Page N of M" at the foot, the mark on rows a line continues
// on, the Page Setup choice that turns the header off and is kept, and the words for a system
// whose printers have no default.
#include "app_test_support.h"
#include "print_test_support.h"

#include "dialogs/margins_dialog.h"
#include "doc/doc_types.h"
#include "doc/zqcheck_doc.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "view/print_layout.h"
#include "view/print_messages.h"
#include "view/zqcheck_view.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLocale>

#include <clocale>

namespace {

// An area whose first line runs on over several rows of paper, then enough short lines to
// fill two pages.
QByteArray LongAndManyLines()
{
    QByteArray text = "#AREA";
    for (int word = 1; word <= 40; ++word)
        text += " harbour" + QByteArray::number(word);
    text += "~\n";
    for (int line = 1; line <= 70; ++line)
        text += "Line " + QByteArray::number(line) + " of the docks~\n";
    return text + "#$\n";
}

QStringList Simplified(QStringList lines)
{
    for (QString &line : lines)
        line = line.simplified();
    return lines;
}

class PrintedPages : public ScratchFolderTest {
protected:
    static void SetUpTestSuite()
    {
        ScratchFolderTest::SetUpTestSuite();
        std::setlocale(LC_NUMERIC, "C");
    }

    // Starts the program on `file` with the printers `names`, the first the default.
    std::unique_ptr<CZQCheckApp> Start(const QString &file, const QStringList &names)
    {
        // One catalog at a time: each restores the one it replaced when it goes.
        m_printers.reset();
        m_printers =
            std::make_unique<zq::ScopedPrinterCatalog>(names, names.value(0), m_scratch.path());
        auto app = std::make_unique<CZQCheckApp>();
        EXPECT_TRUE(app->InitInstance({file}));
        return app;
    }

    // Prints the open document on the default printer and returns the PDF it wrote.
    QString PrintDirect(CZQCheckApp &app)
    {
        const QString output = m_printers->Catalog().OutputPath(QStringLiteral("Office"));
        QFile::remove(output);
        EXPECT_TRUE(app.GetView()->OnFilePrint(ID_FILE_PRINT_DIRECT));
        return output;
    }

    static QString Today()
    {
        return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    }

    std::unique_ptr<zq::ScopedPrinterCatalog> m_printers;
    zq::ScopedMessageBoxScript m_boxes;
};

TEST_F(PrintedPages, AnAreaPrintsWithItsNameDatePageNumbersAndContinuationMarks)
{
    const QString file = WriteFile(QStringLiteral("docks.are"), LongAndManyLines());
    const auto app = Start(file, {QStringLiteral("Office")});
    const QString pdf = PrintDirect(*app);

    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("docks.are"));
    const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
    ASSERT_GE(pages, 2);
    QStringList body;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        QStringList lines = Simplified(PdfPageLines(pdf, page));
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.takeFirst(), "docks.are " + Today());
        EXPECT_EQ(lines.takeLast(), PageFooterText(page, pages));
        body += lines;
    }
    // The long line's first row is the line's start; every other row of it carries the mark,
    // and no row of a short line does.
    ASSERT_TRUE(body.first().startsWith(QStringLiteral("#AREA harbour1 ")));
    int continued = 0;
    while (body.at(1 + continued).startsWith(kContinuationMark))
        ++continued;
    EXPECT_GE(continued, 1);
    QString joined = body.first();
    for (int row = 1; row <= continued; ++row)
        joined += ' ' + body.at(row).mid(1).trimmed();
    EXPECT_EQ(joined, QString::fromLatin1(LongAndManyLines().split('\n').first()));
    EXPECT_EQ(body.at(continued + 1), QStringLiteral("Line 1 of the docks~"));
    for (qsizetype row = continued + 1; row < body.size(); ++row)
        EXPECT_FALSE(body.at(row).contains(kContinuationMark)) << body.at(row).toStdString();
}

TEST_F(PrintedPages, RichTextPrintsWithoutHeaderOrMarksUnlessAskedFor)
{
    const QString file = WriteFile(QStringLiteral("notes.rtf"), "{\\rtf1 Plain words\\par}");
    const auto app = Start(file, {QStringLiteral("Office")});
    ASSERT_EQ(app->GetView()->GetZQCheckDoc()->m_nType, DOCTYPE_RTF);
    EXPECT_EQ(PdfPageLines(PrintDirect(*app), 1), QStringList{QStringLiteral("Plain words")});
}

// Page Setup offers the header as a box, checked as the document's type has it; unchecked and
// confirmed, the next print has none, and the next start remembers it. (Test printers write
// PDF files, for which the system's page setup shows nothing; the program's own dialog runs.)
TEST_F(PrintedPages, PageSetupTurnsTheHeaderOffForTheTypeAndTheChoiceIsKept)
{
    const QString file = WriteFile(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    {
        const auto app = Start(file, {});
        zq::ScopedModalDialogScript dialogs;
        bool offered = false;
        dialogs.Script().Queue([&offered](QDialog &dialog) {
            EXPECT_NE(qobject_cast<CMarginsDialog *>(&dialog), nullptr);
            auto *option = dialog.findChild<QCheckBox *>(QStringLiteral("printHeaders"));
            offered = option != nullptr && option->isChecked();
            if (option)
                option->setChecked(false);
            return int(QDialog::Accepted);
        });
        app->GetView()->OnPageSetup();
        EXPECT_TRUE(offered);
        EXPECT_FALSE(app->Settings().GetTypeOptions(DOCTYPE_AREA).m_bPrintHeaders);
        EXPECT_EQ(app->ExitInstance(), 0);
    }
    const auto next = Start(file, {QStringLiteral("Office")});
    EXPECT_FALSE(next->Settings().GetTypeOptions(DOCTYPE_AREA).m_bPrintHeaders);
    EXPECT_FALSE(next->Settings().GetTypeOptions(DOCTYPE_RTF).m_bPrintHeaders);
    EXPECT_EQ(PdfPageLines(PrintDirect(*next), 1), (QStringList{"#AREA Docks~", "#$"}));
}

// Queues without a default: both ways of printing at once say so and name the queues, not
// that no printer is installed.
TEST_F(PrintedPages, PrintersWithoutADefaultAreNamed)
{
    const QString file = WriteFile(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    const QStringList queues{QStringLiteral("Office"), QStringLiteral("Lab")};
    const QString message = NoPrinterMessage(queues);
    EXPECT_TRUE(message.contains(QStringLiteral("Office, Lab"))) << message.toStdString();
    EXPECT_NE(message, NoPrinterMessage({}));

    zq::ScopedPrinterCatalog printers(queues, QString(), m_scratch.path());
    {
        CZQCheckApp app;
        ASSERT_TRUE(app.InitInstance({file}));
        EXPECT_FALSE(app.GetView()->OnFilePrint(ID_FILE_PRINT_DIRECT));
        ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
        EXPECT_EQ(m_boxes.Script().Messages()[0].text, message);
    }
    CZQCheckApp app;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.InitInstance({QStringLiteral("/p"), file}));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.ExitInstance(), 1);
    ASSERT_EQ(m_boxes.Script().Messages().size(), 2u);
    EXPECT_EQ(m_boxes.Script().Messages()[1].text, message);
    EXPECT_NE(errors.find(message.toStdString()), std::string::npos) << errors;
    for (const QString &queue : queues)
        EXPECT_FALSE(QFile::exists(printers.Catalog().OutputPath(queue)));
}

}  // namespace
