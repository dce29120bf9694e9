/*
 * Turns the arguments into a shell command, a file name and printer names, kept in public members.
 * Arguments are classed as flag or name and handled in order, so a name's meaning depends on those
 * before it. Whether to open the file is settled at the last argument.
 */
#include "app/startup_command_line.h"

#include <QFileInfo>

namespace {

// "-x" is always a flag. "/x" is one too unless it names a file: absolute paths here begin
// with "/", so "/home/builder/zone.are" (a second "/", or an existing file) is a file name.
bool IsFlag(const QString &argument)
{
    if (argument.startsWith(u'-'))
        return true;
    // So "/p" is a flag unless the root folder holds a file "p", and "/zone.are" is a name only
    // when it exists.
    return argument.startsWith(u'/') && argument.indexOf(u'/', 1) == -1
        && !QFileInfo::exists(argument);
}

}  // namespace

void CStartupCommandLine::ParseCommandLine(const QStringList &arguments)
{
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        QString param = arguments.at(index);
        const bool isFlag = IsFlag(param);
        if (isFlag)
            param.remove(0, 1);
        ParseParam(param, isFlag, index + 1 == arguments.size());
    }
}

void CStartupCommandLine::ParseParam(const QString &param, bool isFlag, bool isLast)
{
    if (isFlag && param == QStringLiteral("t")) {
        m_bTextOnly = true;
        // In "zone.are -t" this flag comes last; without this call the command would stay FileNew.
        ParseLast(isLast);
        return;
    }
    ParseBaseParam(param, isFlag, isLast);
}

void CStartupCommandLine::ParseBaseParam(const QString &param, bool isFlag, bool isLast)
{
    if (isFlag)
        ParseFlag(param);
    else
        ParseNotFlag(param);
    ParseLast(isLast);
}

void CStartupCommandLine::ParseFlag(const QString &flag)
{
    if (flag.compare(QStringLiteral("pt"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = ShellCommand::FilePrintTo;
    } else if (flag.compare(QStringLiteral("p"), Qt::CaseInsensitive) == 0) {
        m_nShellCommand = ShellCommand::FilePrint;
    } else if (flag.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0) {
        m_bRunEmbedded = true;
        m_bShowSplash = false;
    } else if (flag.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0) {
        m_bRunAutomated = true;
        m_bShowSplash = false;
    }
}

void CStartupCommandLine::ParseNotFlag(const QString &param)
{
    // The first name is the file. Later ones count only after "/pt", so "zone.are Laser /pt" loses
    // the printer.
    if (m_strFileName.isEmpty()) {
        m_strFileName = param;
    } else if (m_nShellCommand == ShellCommand::FilePrintTo) {
        // After the file, a print-to request names the printer, the driver and the port.
        if (m_strPrinterName.isEmpty())
            m_strPrinterName = param;
        else if (m_strDriverName.isEmpty())
            m_strDriverName = param;
        else if (m_strPortName.isEmpty())
            m_strPortName = param;
    }
}

void CStartupCommandLine::ParseLast(bool isLast)
{
    // A print command set earlier is kept: "/p zone.are" stays FilePrint.
    if (isLast && m_nShellCommand == ShellCommand::FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = ShellCommand::FileOpen;
}
