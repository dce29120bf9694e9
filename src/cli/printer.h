#pragma once
// The one way the results of a run reach the user: through its format to standard output,
// a file that could not be read said on standard error, and the exit status of it all.

#include "exit_status.h"
#include "formatter.h"
#include "output.h"

#include <string>

namespace zq::cli {

// Prints the format's header at once, each file's result as it is given, and the footer at
// finish(). A filter of findings or a change of their severity belongs in file(), before
// the status and the format see them.
class Printer {
public:
    Printer(Formatter &formatter, const RunInfo &run, Failing failing, Output &output);

    void file(const CheckedFile &file);
    // Prints the footer, with the world's cross-checks when the run checked a world, and
    // returns the exit status.
    int finish(const WorldResult *world);

private:
    void flush();

    Formatter &m_formatter;
    ExitStatus m_status;
    Output &m_output;
    std::string m_text;
};

}  // namespace zq::cli
