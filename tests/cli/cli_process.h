#pragma once
// Runs zqcheck-cli in a folder of its own, as a builder's script does.

#include "../support/test_files.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zq::cli {

struct CliOutput {
    std::string text;    // standard output
    std::string errors;  // standard error
    int status = -1;
};

// Runs the program with `arguments` (already quoted for the shell) in `folder`, so that no
// list file of the machine is picked up, with `input` on standard input. When `outputTo` is
// given, standard output goes to that file instead and `text` stays empty.
inline CliOutput Run_cli(const std::string &folder, const std::string &arguments,
                         const std::string &input = "", const std::string &outputTo = "")
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "zqcheck-cli-run-XXXXXX").string();
    CliOutput output;
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "no folder for the program's output";
        return output;
    }
    const fs::path capture = pattern;
    const std::string in = (capture / "in").string(), out = (capture / "out").string(),
                      err = (capture / "err").string();
    WriteTestFile(in, input);
    const std::string command = "cd '" + folder + "' && '" ZQ_CLI_PATH "' " + arguments + " < '"
        + in + "' > '" + (outputTo.empty() ? out : outputTo) + "' 2> '" + err + "'";
    const int status = std::system(command.c_str());
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output.text = outputTo.empty() ? ReadTestFile(out) : "";
    output.errors = ReadTestFile(err);
    fs::remove_all(capture);
    return output;
}

}  // namespace zq::cli
