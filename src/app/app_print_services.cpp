/*
 * Forwards the views' printing requests to the application. Unit, margins and header flags are
 * read from and written to its settings on each call, with no copy kept here, so a change shows at
 * the next read.
 */
#include "app/app_print_services.h"

#include "app/zqcheck_app.h"

int CAppPrintServices::UnitIndex() const
{
    return m_app.Settings().m_nUnitIndex;
}

QMargins CAppPrintServices::PageMargins() const
{
    return m_app.Settings().m_rcDefaultMargins;
}

void CAppPrintServices::SetPageMargins(const QMargins &twips)
{
    m_app.Settings().m_rcDefaultMargins = twips;
}

// The flag is looked up by code, in that type's options.
bool CAppPrintServices::PrintHeaders(int code) const
{
    return m_app.Settings().GetTypeOptions(code).m_bPrintHeaders;
}

void CAppPrintServices::SetPrintHeaders(int code, bool on)
{
    m_app.Settings().GetTypeOptions(code).m_bPrintHeaders = on;
}

void CAppPrintServices::BroadcastPrinterChange(bool updateSelection)
{
    m_app.BroadcastPrinterChange(updateSelection);
}

void CAppPrintServices::AddPrinterWatcher(CPrinterWatcher *watcher)
{
    m_app.AddPrinterWatcher(watcher);
}

void CAppPrintServices::RemovePrinterWatcher(CPrinterWatcher *watcher)
{
    m_app.RemovePrinterWatcher(watcher);
}
