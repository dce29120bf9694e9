#pragma once
// The program's command line: a file name, print and print-to requests, embedding and
// automation, and the program's own flag "t" that forces plain text.

#include <QString>
#include <QStringList>

enum class ShellCommand {
    FileNew,      // no file named: start with a new document
    FileOpen,     // open the named file
    FilePrint,    // "/p": print the named file
    FilePrintTo,  // "/pt": print the named file on the given printer, driver and port
};

inline bool IsPrintCommand(ShellCommand command)
{
    return command == ShellCommand::FilePrint || command == ShellCommand::FilePrintTo;
}

class CStartupCommandLine {
public:
    // Reads every argument after the program's name. Unknown flags are ignored; an argument
    // that begins with "/" but is a path ("/home/builder/zone.are") is a file name.
    void ParseCommandLine(const QStringList &arguments);

    // One argument; `isFlag` when it began with "/" or "-" (which `param` no longer holds).
    // The flag "t", exactly and in lower case, sets m_bTextOnly and goes no further.
    void ParseParam(const QString &param, bool isFlag, bool isLast);

    bool m_bTextOnly = false;

    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    ShellCommand m_nShellCommand = ShellCommand::FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;

private:
    void ParseBaseParam(const QString &param, bool isFlag, bool isLast);
    void ParseFlag(const QString &flag);
    void ParseNotFlag(const QString &param);
    void ParseLast(bool isLast);
};
