#pragma once
// Printing tests: a program side for the view (unit, margins, printer, watchers), and the
// PDF tools that read a printed file back.

#include "platform/printers.h"
#include "view/print_services.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

class TestPrintServices : public CPrintServices {
public:
    int UnitIndex() const override { return m_unit; }
    QMargins PageMargins() const override { return m_margins; }
    void SetPageMargins(const QMargins &twips) override { m_margins = twips; }
    bool PrintHeaders(int code) const override { return m_printHeaders.value(code, false); }
    void SetPrintHeaders(int code, bool on) override { m_printHeaders[code] = on; }
    CPrinterSelection &Printer() override { return m_printer; }
    void BroadcastPrinterChange(bool updateSelection) override
    {
        m_broadcasts.append(updateSelection);
        if (updateSelection)
            m_printer.UpdatePrinterSelection();
        for (CPrinterWatcher *watcher : m_watchers)
            watcher->OnPrinterChanged();
    }
    void AddPrinterWatcher(CPrinterWatcher *watcher) override { m_watchers.append(watcher); }
    void RemovePrinterWatcher(CPrinterWatcher *watcher) override { m_watchers.removeAll(watcher); }

    int m_unit = 0;
    QMargins m_margins{1800, 1440, 1800, 1440};
    CPrinterSelection m_printer;
    QList<bool> m_broadcasts;  // the updateSelection of each broadcast
    QList<CPrinterWatcher *> m_watchers;
    QMap<int, bool> m_printHeaders;  // by document type; none unless set
};

// Output of a poppler tool; fails the test when the tool does not run.
inline QString RunPdfTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of page `page`, one entry per line, without blank lines.
inline QStringList PdfPageLines(const QString &path, int page)
{
    const QString text =
        RunPdfTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = QString(line).remove(QLatin1Char('\f')).trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

// The value of `field` ("Pages", "Page size") in pdfinfo's report.
inline QString PdfInfo(const QString &path, const QString &field)
{
    const QString report = RunPdfTool(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

// The part `area` of page `page` rendered in grey at `dpi` dots per inch.
inline QImage RenderPdfArea(const QString &path, int page, int dpi, const QRect &area,
                            const QString &prefix)
{
    RunPdfTool(QStringLiteral("pdftoppm"),
               {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-x"), QString::number(area.x()), QStringLiteral("-y"),
                QString::number(area.y()), QStringLiteral("-W"), QString::number(area.width()),
                QStringLiteral("-H"), QString::number(area.height()), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Failures show texts, not their bytes.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
