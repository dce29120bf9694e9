/*
 * Finds and sets up printers through one replaceable catalog, and keeps the user's printer and
 * page layout on top of it. CPrinterSelection fetches the catalog whenever it needs one instead of
 * holding on to it, so an installed replacement takes effect at once. Paper is measured on a
 * QPrinter set up the same way as for printing.
 */
#include "printers.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace zq {
namespace {

class SystemPrinters : public PrinterCatalog {
public:
    QStringList PrinterNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    void SetUpPrinter(QPrinter &printer, const QString &name) const override
    {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }
};

std::unique_ptr<PrinterCatalog> &Installed()
{
    static std::unique_ptr<PrinterCatalog> catalog;
    return catalog;
}

}  // namespace

PrinterCatalog &Printers()
{
    static SystemPrinters system;
    return Installed() ? *Installed() : system;
}

std::unique_ptr<PrinterCatalog> InstallPrinterCatalog(std::unique_ptr<PrinterCatalog> catalog)
{
    // Leaves the former catalog in the parameter, null when the system's printers were in use.
    std::swap(Installed(), catalog);
    return catalog;
}

ListedPrinterCatalog::ListedPrinterCatalog(QStringList names, QString defaultName, QString folder)
    : m_names(std::move(names))
    , m_defaultName(std::move(defaultName))
    , m_folder(std::move(folder))
{ }

QString ListedPrinterCatalog::OutputPath(const QString &name) const
{
    return QDir(m_folder).filePath(name + QStringLiteral(".pdf"));
}

void ListedPrinterCatalog::SetUpPrinter(QPrinter &printer, const QString &name) const
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(OutputPath(name));
}

ScopedPrinterCatalog::ScopedPrinterCatalog(QStringList names, QString defaultName, QString folder)
{
    auto catalog = std::make_unique<ListedPrinterCatalog>(std::move(names), std::move(defaultName),
                                                          std::move(folder));
    // Taken before the move empties `catalog`; the installed service owns the object from then on.
    m_catalog = catalog.get();
    m_previous = InstallPrinterCatalog(std::move(catalog));
}

ScopedPrinterCatalog::~ScopedPrinterCatalog()
{
    // Puts back what was installed when this scope began, so nested scopes have to end in reverse
    // order.
    InstallPrinterCatalog(std::move(m_previous));
}

}  // namespace zq

void CPrinterSelection::UpdatePrinterSelection()
{
    m_printerName = zq::Printers().DefaultPrinterName();
    m_pageLayout.reset();
}

bool CPrinterSelection::SelectPrinter(const QString &name)
{
    if (name.isEmpty() || !zq::Printers().PrinterNames().contains(name))
        return false;
    // The page layout goes with the printer it was set for; choosing the same printer again keeps
    // it.
    if (name != m_printerName)
        m_pageLayout.reset();
    m_printerName = name;
    return true;
}

void CPrinterSelection::SetUpPrinter(QPrinter &printer) const
{
    if (HasPrinter())
        zq::Printers().SetUpPrinter(printer, m_printerName);
    else
        printer.setOutputFormat(QPrinter::PdfFormat);
    // Applied after the printer and format are set, so that the kept layout has the last word.
    if (m_pageLayout)
        printer.setPageLayout(*m_pageLayout);
    // Margins are the program's own, measured from the paper's edge.
    printer.setFullPage(true);
}

void CPrinterSelection::TakeFrom(const QPrinter &printer)
{
    // A PDF printer or an unlisted name leaves the chosen printer alone; the page layout is taken
    // over either way.
    if (printer.outputFormat() == QPrinter::NativeFormat
        && zq::Printers().PrinterNames().contains(printer.printerName()))
        m_printerName = printer.printerName();
    m_pageLayout = printer.pageLayout();
}

QSize CPrinterSelection::PaperSizeTwips() const
{
    QPrinter printer;
    SetUpPrinter(printer);
    // The leading :: reaches the free function; the bare name would find this member.
    return ::PaperSizeTwips(printer);
}

QSize PaperSizeTwips(const QPrinter &printer)
{
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    // A point is 20 twips, so A4 at 595 by 842 points gives 11900 by 16840.
    return QSize(qRound(paper.width() * 20), qRound(paper.height() * 20));
}
