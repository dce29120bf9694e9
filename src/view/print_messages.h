// The texts printing shows when it cannot go ahead.
#pragma once

#include <QString>

QString NoPrinterMessage();
QString UnknownPrinterMessage(const QString &name);
QString NoRoomMessage();
QString CannotPrintMessage(const QString &target);
