/*
 * Builds the translated messages for printing that cannot start or go on; it shows none itself, so
 * the caller picks the message box.
 */
#include "view/print_messages.h"

#include <QCoreApplication>

QString NoPrinterMessage(const QStringList &queues)
{
    if (queues.isEmpty())
        return QCoreApplication::translate(
            "CZQCheckView",
            "No printer is installed. To print to a PDF file, choose Print from the File menu.");
    // Reached with at least one queue, so the list put into %1 is never empty.
    return QCoreApplication::translate(
               "CZQCheckView",
               "No printer is the default. The printers are: %1. Choose one with Print from "
               "the File menu, or make one the default (lpoptions -d NAME).")
        .arg(queues.join(QStringLiteral(", ")));
}

QString UnknownPrinterMessage(const QString &name)
{
    return QCoreApplication::translate("CZQCheckView", "There is no printer named \"%1\".")
        .arg(name);
}

QString NoRoomMessage()
{
    return QCoreApplication::translate(
        "CZQCheckView",
        "The page margins leave no room for the text. Choose smaller margins with Page Setup.");
}

// The target is put in as given, so it can be a printer's name or an output file's.
QString CannotPrintMessage(const QString &target)
{
    return QCoreApplication::translate("CZQCheckView", "The document could not be printed on %1.")
        .arg(target);
}
