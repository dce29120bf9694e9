// zqcheck-cli --explain KIND and --list-kinds: the help pages of the message kinds, as text.

#include "commands.h"
#include "exit_status.h"
#include "explain.h"

namespace zq::cli {

int Explain_command(const Options &options, Output &output)
{
    const std::optional<std::string> page = Explanation(options.kind);
    if (!page)
        return Usage_error("no message kind '" + options.kind
                           + "' (zqcheck-cli --list-kinds lists them)");
    output.write(*page);
    return kClean;
}

int List_kinds_command(const Options &, Output &output)
{
    output.write(Kind_list());
    return kClean;
}

}  // namespace zq::cli
