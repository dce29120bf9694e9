// Measures printing: a generated area of about 1 MB, opened through the shell's application,
// frame, view and document, printed to a PDF file through the view's print path (the same
// layout, pages and progress as a print on a printer). Reports the time to lay the text out
// and print it, pages per second, and the share the layout alone takes.
//
//   print_bench [FOLDER]   writes the area and the PDF to FOLDER (default: the temp folder)
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise, with default settings
// kept in FOLDER.

#include "area_generator.h"
#include "bench_usage.h"

#include "app/zqcheck_app.h"
#include "platform/message_box.h"
#include "view/print_layout.h"
#include "view/zqcheck_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    if (const std::optional<int> status =
            bench::answerUsage(argc, argv, "print_bench", "usage: print_bench [FOLDER]\n"))
        return *status;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QString areaPath = QDir(folder).filePath(QStringLiteral("print_bench.are"));
    const QString pdfPath = QDir(folder).filePath(QStringLiteral("print_bench.pdf"));
    const std::string area = bench::generateArea(1 << 20, false);
    QFile file(areaPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(area.data(), qint64(area.size())) < 0) {
        std::fprintf(stderr, "print_bench: cannot write %s\n", qPrintable(areaPath));
        return 1;
    }
    file.close();

    zq::ScopedMessageBoxScript boxes;
    CZQCheckApp app;
    // The defaults, in a settings file of the benchmark's own: the user's are left alone.
    const QString settings = QDir(folder).filePath(QStringLiteral("print_bench.conf"));
    QFile::remove(settings);
    app.SetSettingsLocation({settings, QSettings::IniFormat});
    // No data folder: the benchmark registers nothing with the user's desktop.
    app.SetRegistrationPlaces({});
    if (!app.InitInstance({}) || !app.OpenDocumentFile(areaPath)) {
        std::fprintf(stderr, "print_bench: cannot open %s\n", qPrintable(areaPath));
        return 1;
    }
    CZQCheckView *view = app.GetView();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(true);

    const auto start = std::chrono::steady_clock::now();
    const bool printed = view->PrintDocument(printer, false);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!printed) {
        std::fprintf(stderr, "print_bench: the print failed\n");
        return 1;
    }
    // The layout alone, again: how much of the print it takes.
    const auto layoutStart = std::chrono::steady_clock::now();
    const CPrintLayout layout(*view->document(), printer, view->m_rcMargin, PrintTextRule());
    const int pages = layout.PageCount();
    const double layoutSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - layoutStart).count();
    std::printf("area %.2f MB, %d lines, printed to PDF (%.1f MB) on Letter with the default "
                "margins\n",
                area.size() / 1048576.0, view->document()->blockCount(),
                QFileInfo(pdfPath).size() / 1048576.0);
    std::printf("%d pages in %.2f s: %.1f pages per second (laying the text out: %.2f s)\n", pages,
                seconds, pages / seconds, layoutSeconds);
    return app.ExitInstance();
}
