#pragma once
// Runs zqcheck-cli in a folder of its own, as a builder's script does.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zq::cli {

struct CliOutput {
    std::string text;  // standard output
    int status = -1;
};

// Runs the program with `arguments` (already quoted for the shell) in `folder`, so that no
// list file of the machine is picked up; standard error is dropped unless `withErrors`.
inline CliOutput Run_cli(const std::string &folder, const std::string &arguments,
                         bool withErrors = false)
{
    const std::string command = "cd '" + folder + "' && '" ZQ_CLI_PATH "' " + arguments
        + (withErrors ? " 2>&1" : " 2>/dev/null");
    CliOutput output;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    std::size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.text.append(buffer, count);
    const int status = pclose(pipe);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

} // namespace zq::cli
