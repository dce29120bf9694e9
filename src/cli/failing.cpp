/*
 * Picks the rule ExitStatus applies; symbols mode is tested first and overrides warningsAreErrors.
 */
#include "commands.h"
#include "exit_status.h"

namespace zq::cli {

Failing Failing_of(const Options &options)
{
    if (options.mode == Mode::Symbols)
        return Failing::Nothing;
    return options.warningsAreErrors ? Failing::ErrorsAndWarnings : Failing::Errors;
}

}  // namespace zq::cli
