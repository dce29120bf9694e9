// What printing needs of the program: the unit lengths are shown in, the page margins that
// outlive every view, the header choice per document type, the current printer, and the
// broadcast of printer changes.
#pragma once

#include <QMargins>

class CPrinterSelection;
class CPrinterWatcher;

class CPrintServices {
public:
    virtual ~CPrintServices() = default;
    // Index of the current measurement unit.
    virtual int UnitIndex() const = 0;
    // Twips: left, top, right, bottom.
    virtual QMargins PageMargins() const = 0;
    virtual void SetPageMargins(const QMargins &twips) = 0;
    // Whether pages of a document of type `code` carry a header (the file name and the date)
    // and page numbers at their foot; the choice is kept per type.
    virtual bool PrintHeaders(int code) const = 0;
    virtual void SetPrintHeaders(int code, bool on) = 0;
    virtual CPrinterSelection &Printer() = 0;
    // Re-reads the system's default printer first when `updateSelection`; then tells every
    // watcher, one after the other, that the printer may have changed.
    virtual void BroadcastPrinterChange(bool updateSelection) = 0;
    virtual void AddPrinterWatcher(CPrinterWatcher *watcher) = 0;
    virtual void RemovePrinterWatcher(CPrinterWatcher *watcher) = 0;
};
