// The application's side of printing: its unit, page margins, printer and printer watchers,
// handed to the views.
#pragma once

#include "platform/printers.h"
#include "view/print_services.h"

class CZQCheckApp;

class CAppPrintServices : public CPrintServices {
public:
    explicit CAppPrintServices(CZQCheckApp &app)
        : m_app(app)
    { }

    int UnitIndex() const override;
    QMargins PageMargins() const override;
    void SetPageMargins(const QMargins &twips) override;
    bool PrintHeaders(int code) const override;
    void SetPrintHeaders(int code, bool on) override;
    CPrinterSelection &Printer() override { return m_printer; }
    void BroadcastPrinterChange(bool updateSelection) override;
    void AddPrinterWatcher(CPrinterWatcher *watcher) override;
    void RemovePrinterWatcher(CPrinterWatcher *watcher) override;

private:
    CZQCheckApp &m_app;
    CPrinterSelection m_printer;
};
