// The Word for Windows 6.0 converter library: reads Word 6.0 and 95 documents into rich text
// by running the zqcheck-word6 program beside it, so that a document that breaks the reading
// library ends that program and only fails the conversion. It cannot save: it exports no
// RtfToForeign32.
#include "../converter_entry.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int32_t kSucceeded = 0;
constexpr int32_t kNoReader = 1;
constexpr int32_t kNotConverted = 2;
constexpr int32_t kStopped = 3;

using converter::FileName;

// The reading program: in this library's own folder.
std::string ReaderPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ReaderPath), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    if (slash == std::string::npos)
        return {};
    return library.substr(0, slash + 1) + "zqcheck-word6";
}

struct ReaderResult {
    bool succeeded = false;
    std::string output;
};

// Runs the reader with the arguments and collects what it prints; it succeeded when it ended
// by itself with status 0.
std::optional<ReaderResult> RunReader(std::vector<std::string> arguments)
{
    const std::string reader = ReaderPath();
    if (reader.empty() || access(reader.c_str(), X_OK) != 0)
        return std::nullopt;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char *> argv;
    arguments.insert(arguments.begin(), reader);
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, reader.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    ReaderResult result;
    char block[CONVERTER_BUFFER_SIZE];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], block, sizeof block);
        if (got > 0)
            result.output.append(block, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

}  // namespace

CONVERTER_EXPORT int32_t InitConverter32(void *, const char *)
{
    return 1;
}

CONVERTER_EXPORT int32_t IsFormatCorrect32(ConverterBlock *fileName, ConverterBlock *)
{
    const std::optional<ReaderResult> result = RunReader({"--check", FileName(fileName)});
    return result && result->succeeded ? 1 : 0;
}

CONVERTER_EXPORT int32_t ForeignToRtf32(ConverterBlock *fileName, void *, ConverterBlock *buffer,
                                        ConverterBlock *, ConverterBlock *,
                                        ConverterImportCallback callback)
{
    const std::optional<ReaderResult> result = RunReader({FileName(fileName)});
    if (!result)
        return kNoReader;
    if (!result->succeeded || result->output.empty())
        return kNotConverted;
    const std::string &rtf = result->output;
    return converter::SendRtf(rtf, buffer, callback) ? kSucceeded : kStopped;
}
