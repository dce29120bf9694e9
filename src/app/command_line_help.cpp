/*
 * Looks through the arguments for a help or version request and returns the matching fixed text,
 * leaving the printing to the caller.
 */
#include "app/command_line_help.h"

#include <string_view>

namespace {

// The pieces join into one string at compile time, so each line needs its own \n.
constexpr const char *kHelp =
    "Usage: zqcheck [-t] [FILE]\n"
    "  or:  zqcheck /p FILE\n"
    "  or:  zqcheck /pt FILE QUEUE [DRIVER PORT]\n"
    "\n"
    "Opens FILE in the ZQCheck editor: an area file of the ZQMUD game server, a text, MS-DOS\n"
    "text or rich text file, a Windows Write file or a Word for Windows 6.0 or 95 document.\n"
    "Without FILE it starts with a new document. Insert > Check Area (F7) saves the area and\n"
    "checks it the way the server's loader reads it. When another copy of the editor already\n"
    "shows FILE, that window comes to the front instead.\n"
    "\n"
    "Commands:\n"
    "  /p FILE              print FILE on the default printer, then end\n"
    "  /pt FILE QUEUE [DRIVER PORT]\n"
    "                       print FILE on the print queue QUEUE, then end; DRIVER and PORT\n"
    "                       mean nothing on this system and may be left out\n"
    "  /Embedding, /Automation\n"
    "                       not available on this system: say so and end\n"
    "\n"
    "Options:\n"
    "  -t, /t               open FILE as plain text, whatever its type\n"
    "  -h, --help           show this text and end\n"
    "  --version            show the program's version and end\n"
    "\n"
    "Named constants (symbolic numbers such as ACT_SENTINEL) come from the list file\n"
    "ZQBIT.LST, else KXBIT.LST, in the working directory, else from the built-in list.\n"
    "\n"
    "Exit status:\n"
    "  0  the editor ended normally, a print finished, or another copy took FILE\n"
    "  1  the start failed (/Embedding, /Automation), or a print from the command line\n"
    "     failed: the file could not be opened, no printer or no such queue, or the print\n"
    "     was cancelled\n";

// ZQCHECK_VERSION has to expand to a string literal, or the pieces would not join.
constexpr const char *kVersion = "zqcheck " ZQCHECK_VERSION "\n";

}  // namespace

std::optional<std::string> CommandLineInformation(int argc, const char *const *argv)
{
    // Index 0 is the program's own name. The other arguments are compared wherever they stand, so
    // "/p FILE --help" gives the help text, and "--version -h" gives the version.
    for (int index = 1; index < argc; ++index) {
        // The view makes == compare characters instead of pointers, and the whole argument must
        // match: "--help=x" does not.
        const std::string_view argument = argv[index];
        if (argument == "--help" || argument == "-h")
            return kHelp;
        if (argument == "--version")
            return kVersion;
    }
    return std::nullopt;
}
