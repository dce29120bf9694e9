// The texts printing shows when it cannot go ahead.
#pragma once

#include <QString>
#include <QStringList>

// No default printer: that none is installed, or, when `queues` (the installed printers) are
// there, that none is the default, naming them.
QString NoPrinterMessage(const QStringList &queues);
QString UnknownPrinterMessage(const QString &name);
QString NoRoomMessage();
QString CannotPrintMessage(const QString &target);
