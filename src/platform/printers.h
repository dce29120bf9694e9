// The system's printers through a replaceable catalog (tests list printers of their own), and
// the program's current printer: which printer prints and on what page.
#pragma once

#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

namespace zq {

class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    virtual QStringList PrinterNames() const = 0;
    // Empty when the system has no default printer.
    virtual QString DefaultPrinterName() const = 0;
    // Makes `printer` print on the installed printer `name`.
    virtual void SetUpPrinter(QPrinter &printer, const QString &name) const = 0;
};

// The catalog in use: the system's printers unless one was installed.
PrinterCatalog &Printers();
// Installs `catalog` (null restores the system's) and gives back the one it replaces.
std::unique_ptr<PrinterCatalog> InstallPrinterCatalog(std::unique_ptr<PrinterCatalog> catalog);

// For tests: the named printers, each of which writes a PDF file `name`.pdf in `folder`.
class ListedPrinterCatalog : public PrinterCatalog {
public:
    ListedPrinterCatalog(QStringList names, QString defaultName, QString folder);
    QStringList PrinterNames() const override { return m_names; }
    QString DefaultPrinterName() const override { return m_defaultName; }
    void SetUpPrinter(QPrinter &printer, const QString &name) const override;

    QString OutputPath(const QString &name) const;
    void SetDefaultPrinterName(const QString &name) { m_defaultName = name; }

private:
    QStringList m_names;
    QString m_defaultName;
    QString m_folder;
};

class ScopedPrinterCatalog {
public:
    ScopedPrinterCatalog(QStringList names, QString defaultName, QString folder);
    ~ScopedPrinterCatalog();
    ScopedPrinterCatalog(const ScopedPrinterCatalog &) = delete;
    ScopedPrinterCatalog &operator=(const ScopedPrinterCatalog &) = delete;

    ListedPrinterCatalog &Catalog() { return *m_catalog; }

private:
    ListedPrinterCatalog *m_catalog;
    std::unique_ptr<PrinterCatalog> m_previous;
};

}  // namespace zq

// The paper of `printer` in twips.
QSize PaperSizeTwips(const QPrinter &printer);

// A window that wants to hear when the printer or its settings may have changed.
class CPrinterWatcher {
public:
    virtual ~CPrinterWatcher() = default;
    virtual void OnPrinterChanged() = 0;
};

// The printer prints go to, and its page. Without a printer (none installed) a print can
// only go to a PDF file.
class CPrinterSelection {
public:
    // Takes the system's default printer (none when there is none) with its own page.
    void UpdatePrinterSelection();
    // Takes the installed printer `name`; false, changing nothing, when there is none.
    bool SelectPrinter(const QString &name);
    QString PrinterName() const { return m_printerName; }
    bool HasPrinter() const { return !m_printerName.isEmpty(); }

    // Sets `printer` up for the selected printer and page, every page drawn from the paper's
    // corner; PDF output when there is no printer.
    void SetUpPrinter(QPrinter &printer) const;
    // Keeps the page chosen on `printer`, and its printer when it prints on one.
    void TakeFrom(const QPrinter &printer);
    // The paper's width and height in twips.
    QSize PaperSizeTwips() const;

private:
    QString m_printerName;
    std::optional<QPageLayout> m_pageLayout;  // none: the printer's own default
};
