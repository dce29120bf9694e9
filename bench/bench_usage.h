#pragma once
// What a benchmark does with its command line first: --help (or -h) prints its usage, and a
// word starting with '-' that is none of its options is refused with the usage, so that no
// folder is made of a mistyped option.

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace bench {

// The exit status when the command line was answered here; nothing when the benchmark goes
// on. `options` are the options the benchmark takes.
inline std::optional<int> answerUsage(int argc, char **argv, const char *name, const char *usage,
                                      std::initializer_list<std::string_view> options = {})
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argument.size() > 1 && argument[0] == '-'
            && std::find(options.begin(), options.end(), argument) == options.end()) {
            std::fprintf(stderr, "%s: unknown option '%s'\n%s", name, argv[i], usage);
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace bench
