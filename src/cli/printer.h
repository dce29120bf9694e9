#pragma once
// The one way the results of a run reach the user: through its format to standard output,
// a file that could not be read said on standard error, and the exit status of it all.

#include "exit_status.h"
#include "formatter.h"
#include "output.h"

#include "project/finding_choice.h"

#include <string>

namespace zq::cli {

// Prints the format's header at once, each file's result as it is given, and the footer at
// finish(). Findings that the run's choice leaves out are taken away in file() and finish(),
// before the status and the format see them; the report's text stays whole.
class Printer {
public:
    Printer(Formatter &formatter, const RunInfo &run, Failing failing, Output &output);

    void file(CheckedFile file, const FindingChoice &choice);
    // Prints the footer, with the world's cross-checks that `choice` counts when the run
    // checked a world, and returns the exit status.
    int finish(const WorldResult *world, const FindingChoice &choice);

private:
    void flush();

    Formatter &m_formatter;
    ExitStatus m_status;
    Output &m_output;
    std::string m_text;
};

}  // namespace zq::cli
