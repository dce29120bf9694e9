// The area view's printing: print, print direct, print preview, page setup and the printer
// watch.

#include "dialogs/margins_dialog.h"
#include "doc/zqcheck_doc.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/strings.h"
#include "view/page_setup_units.h"
#include "view/print_layout.h"
#include "view/print_messages.h"
#include "view/print_preview_dialog.h"
#include "view/print_progress.h"
#include "view/print_services.h"
#include "view/zqcheck_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Names the job's destination for the failure message: the output file for PDF, otherwise the
// printer.
QString PrintTarget(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                         : printer.printerName();
}

// The page setup's choice of a header and page numbers, put above the dialog's buttons; null
// when the dialog has no layout to take it (a dialog of the system's own).
QCheckBox *AddHeaderOption(QDialog &dialog, bool checked)
{
    auto *layout = qobject_cast<QBoxLayout *>(dialog.layout());
    if (layout == nullptr)
        return nullptr;
    auto *option = new QCheckBox(
        QCoreApplication::translate("CZQCheckView",
                                    "Print the file &name and the date above, page numbers below"),
        &dialog);
    option->setObjectName(QStringLiteral("printHeaders"));
    option->setChecked(checked);
    // Inserting at count - 1 puts the box before the layout's last item, taken to be the buttons;
    // an empty layout takes it at 0.
    layout->insertWidget(qMax(0, layout->count() - 1), option);
    return option;
}

}  // namespace

// Print and print direct share one handler, and the command passed on decides whether the print
// dialog appears.
void CZQCheckView::RegisterPrintCommands()
{
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(ID_FILE_PRINT); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(ID_FILE_PRINT_DIRECT); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnCommand(ID_PAGE_SETUP, [this] { OnPageSetup(); });
}

void CZQCheckView::SetPrintServices(CPrintServices *services)
{
    // The view leaves the old services' watcher list before joining the new one, so it is never
    // told of changes by services it no longer uses. Null detaches it, and the print commands then
    // do nothing.
    if (m_printServices != nullptr)
        m_printServices->RemovePrinterWatcher(this);
    m_printServices = services;
    if (m_printServices == nullptr)
        return;
    m_rcMargin = m_printServices->PageMargins();
    m_printServices->AddPrinterWatcher(this);
}

// Runs one print job from the printer's setup to its end. It returns false when the user cancels,
// no printer is found or printing fails.
bool CZQCheckView::OnFilePrint(int commandId)
{
    if (m_printServices == nullptr || m_printing)
        return false;
    // Both the dialogs and the progress handle events while the job is under way, so a second
    // print command could arrive; this flag turns it away. Each path below must reach the reset at
    // the end, or the view could not print again.
    m_printing = true;
    QPrinter printer(QPrinter::HighResolution);
    m_printServices->Printer().SetUpPrinter(printer);
    bool ready = true;
    if (commandId == ID_FILE_PRINT) {
        QPrintDialog dialog(&printer, window());
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                          | QAbstractPrintDialog::PrintCollateCopies
                          | QAbstractPrintDialog::PrintShowPageSize);
        // The selection takes over the dialog's printer on acceptance alone, so a cancelled dialog
        // leaves it as it was.
        ready = zq::ModalDialogs().Exec(dialog) == QDialog::Accepted;
        if (ready)
            m_printServices->Printer().TakeFrom(printer);
    } else if (!m_printServices->Printer().HasPrinter()) {
        zq::AfxMessageBox(NoPrinterMessage(zq::Printers().PrinterNames()),
                          MB_OK | MB_ICONEXCLAMATION);
        ready = false;
    }
    const bool printed = ready && PrintDocument(printer, false);
    // The print dialog may have changed the printer.
    m_printServices->BroadcastPrinterChange(false);
    m_printing = false;
    return printed;
}

// Lays out and paints the whole job, for paper or for the preview. A preview has no progress, so
// it cannot be cancelled here, and it gets the dotted margin lines. True also covers a page range
// with nothing to print.
bool CZQCheckView::PrintDocument(QPrinter &printer, bool preview)
{
    // Pages are laid out from the whole text.
    CompleteLoad();
    std::unique_ptr<CPrintProgress> progress;
    if (!preview) {
        progress = std::make_unique<CPrintProgress>(this);
        progress->ShowMessage(zq::LoadString(IDS_FORMATTING));
    }
    const CZQCheckDoc *doc = GetZQCheckDoc();
    // Queues list the job by the document's name, and print-to-file queues name the file so.
    const QString title = doc ? doc->GetTitle() : QString();
    printer.setDocName(title.isEmpty() ? zq::LoadString(IDS_UNTITLED) : title);
    PrintTextRule rule;
    rule.wrapMode = wordWrapMode();
    rule.tabStopDistance = tabStopDistance();
    // Tab stops are measured in the view's pixels, so the layout needs the view's resolution to
    // scale them: 80 pixels at 96 dpi become 1000 dots at 1200 dpi.
    rule.sourceDpi = logicalDpiX();
    rule.continuationMarks = TakesPlainTextOnly();
    // Without a document the header choice is looked up under type -1, the same key OnPageSetup
    // stores it under.
    if (m_printServices->PrintHeaders(doc ? doc->m_nType : -1)) {
        // Taken from the job's name, so an untitled document shows the same substitute in its
        // header as in the queue.
        rule.headerLeft = printer.docName();
        rule.headerRight = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    }
    const CPrintLayout layout(*document(), printer, m_rcMargin, rule);
    // A message box needs the input the progress holds back, so the progress goes first.
    if (!layout.HasRoom()) {
        progress.reset();
        zq::AfxMessageBox(NoRoomMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const int pageCount = layout.PageCount();
    // Zero means that no range was set. In a document of 5 pages, a range of 3 to 9 prints 3 to 5,
    // while 7 to 9 gives first 7 and last 5 and returns before the painter starts a job.
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? qMin(printer.toPage(), pageCount) : pageCount;
    // A range past the last page prints nothing, not an empty sheet.
    if (first > last)
        return true;
    // Copies the printer cannot make itself are printed one after the other.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    const bool collate = printer.collateCopies();

    QPainter painter;
    if (!painter.begin(&printer)) {
        progress.reset();
        if (!preview)
            zq::AfxMessageBox(CannotPrintMessage(PrintTarget(printer)), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const QSize paper = PaperSizeTwips(printer);
    bool firstSheet = true;
    // Collating repeats the whole range, otherwise each page repeats in place: two copies of pages
    // 1 to 3 come out as 1 2 3 1 2 3 or as 1 1 2 2 3 3. When the printer makes the copies itself,
    // both loops run once.
    const int rounds = collate ? copies : 1;
    const int repeats = collate ? 1 : copies;
    for (int round = 0; round < rounds; ++round) {
        for (int page = first; page <= last; ++page) {
            for (int repeat = 0; repeat < repeats; ++repeat) {
                // Asked before each sheet, so a cancellation takes effect between sheets. The
                // count shown is that of the whole document, not of the chosen range.
                if (progress && !progress->ShowPage(page, pageCount)) {
                    printer.abort();
                    return false;
                }
                // Beginning the painter already opened the first page, so a new one is started
                // before each later sheet; starting it after painting would leave a blank page at
                // the end.
                if (!firstSheet)
                    printer.newPage();
                firstSheet = false;
                layout.PaintPage(painter, page);
                if (preview)
                    DrawPreviewMargins(painter, m_rcMargin, paper);
            }
        }
    }
    return painter.end();
}

void CZQCheckView::OnFilePrintPreview()
{
    if (m_printServices == nullptr)
        return;
    // The preview takes the printer's page on a printer of its own: a system printer handed
    // to the preview sends an empty job to the queue when the preview closes.
    QPrinter selected(QPrinter::HighResolution);
    m_printServices->Printer().SetUpPrinter(selected);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(selected.pageLayout());
    // Full page puts the painter's origin at the paper's corner, from which both the layout and
    // the margin lines are measured.
    printer.setFullPage(true);
    CPrintPreviewDialog dialog(printer, window());
    // Each request lays the document out afresh, so a change of page size or orientation in the
    // preview's printer is followed.
    connect(&dialog, &CPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *preview) { PrintDocument(*preview, true); });
    // Printing starts once the preview has closed, and goes through the print dialog like the menu
    // command.
    if (zq::ModalDialogs().Exec(dialog) == QDialog::Accepted)
        OnFilePrint(ID_FILE_PRINT);
}

// Edits the margins, and the header choice where the dialog can show it, through one of two
// dialogs. Cancelling either one returns before the view's margins, the shared services or the
// printer selection are touched.
void CZQCheckView::OnPageSetup()
{
    if (m_printServices == nullptr)
        return;
    const int unit = m_printServices->UnitIndex();
    CPrinterSelection &selection = m_printServices->Printer();
    const CZQCheckDoc *doc = GetZQCheckDoc();
    const int type = doc ? doc->m_nType : -1;
    const auto keepHeaderChoice = [this, type](const QCheckBox *option) {
        // No check box means the dialog could not offer the choice, so the stored one stays.
        if (option != nullptr)
            m_printServices->SetPrintHeaders(type, option->isChecked());
    };
    // The system's page setup needs a printer; without one the program's own dialog runs.
    if (selection.HasPrinter()) {
        const int factor = PageSetupFactor(unit);
        const QPageLayout::Unit layoutUnit = PageSetupLayoutUnit(factor);
        QPrinter printer(QPrinter::HighResolution);
        selection.SetUpPrinter(printer);
        QPageLayout page = printer.pageLayout();
        // The unit is set before the margins because setMargins reads its numbers in the layout's
        // current unit: 1440 twips become 2540 and go in as 25.4 with millimetres.
        page.setUnits(layoutUnit);
        page.setMargins(ToLayoutMargins(ToPageSetupMargins(m_rcMargin, factor), factor));
        printer.setPageLayout(page);
        QPageSetupDialog dialog(&printer, nullptr);
        const QCheckBox *option = AddHeaderOption(dialog, m_printServices->PrintHeaders(type));
        if (zq::ModalDialogs().Exec(dialog) != QDialog::Accepted)
            return;
        keepHeaderChoice(option);
        // The margins are asked for in the unit that matches the factor, whatever unit the dialog
        // left in the printer's layout.
        const QMargins shown = FromLayoutMargins(printer.pageLayout().margins(layoutUnit), factor);
        m_rcMargin = FromPageSetupMargins(shown, factor);
        m_printServices->SetPageMargins(m_rcMargin);
        selection.TakeFrom(printer);
        m_printServices->BroadcastPrinterChange(false);
        return;
    }
    // This dialog takes and returns twips, so its margins skip the conversion and the rounding to
    // tens; the unit is passed along separately.
    CMarginsDialog dialog(unit, window());
    dialog.m_nLeftMargin = m_rcMargin.left();
    dialog.m_nTopMargin = m_rcMargin.top();
    dialog.m_nRightMargin = m_rcMargin.right();
    dialog.m_nBottomMargin = m_rcMargin.bottom();
    const QCheckBox *option = AddHeaderOption(dialog, m_printServices->PrintHeaders(type));
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    keepHeaderChoice(option);
    m_rcMargin = QMargins(dialog.m_nLeftMargin, dialog.m_nTopMargin, dialog.m_nRightMargin,
                          dialog.m_nBottomMargin);
    m_printServices->SetPageMargins(m_rcMargin);
    m_printServices->BroadcastPrinterChange(false);
}

// Passes the selected printer's paper size to the base view; the margins stay as they are.
void CZQCheckView::OnPrinterChanged()
{
    if (m_printServices != nullptr)
        CRichEditView::OnPrinterChanged(m_printServices->Printer().PaperSizeTwips());
}

void CZQCheckView::OnSettingChange(const QString &section)
{
    // During a job the change is ignored, because the broadcast would re-read the default printer
    // while the job is using the selection.
    if (m_printing || m_printServices == nullptr)
        return;
    if (section.compare(QStringLiteral("windows"), Qt::CaseInsensitive) == 0)
        m_printServices->BroadcastPrinterChange(true);
}
