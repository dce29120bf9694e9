// zqcheck-lsp: the area checker as a language server over standard input and output.

#include "checker/bitvector_list.h"
#include "checker/check_report.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Both a wrong argument and an unreadable --constants file end with this status; kHelp promises it
// under "Exit status", so the two change together.
constexpr int kUsageError = 2;

// ZQCHECK_VERSION has to be a string literal, since it is joined to its neighbours by literal
// concatenation.
constexpr const char *kVersion = "zqcheck-lsp " ZQCHECK_VERSION "\n";

// The default of 30 for --debounce and the exit statuses are written out by hand here, so a change
// to Options::debounce or to main's return values needs the same change in this text.
constexpr const char *kHelp =
    "Usage: zqcheck-lsp [OPTION]...\n"
    "\n"
    "A language server for ZQMUD area files: it speaks the Language Server Protocol over\n"
    "standard input and output, so any editor with a client for it checks areas as you type.\n"
    "Start it from the editor's client; it is not meant to be run by hand.\n"
    "\n"
    "Each open area is checked the way the server's loader reads it, a moment after each\n"
    "change; its errors and warnings come back as diagnostics, each with the message kind and\n"
    "a link to its help page. When an AREA.LST in the file's folder or the workspace's folder\n"
    "names the file, the world's cross-checks are shown as warnings too.\n"
    "\n"
    "What the loader read also gives the editor its highlighting (semantic tokens), the\n"
    "outline, folds, a symbol search over the world, go to definition and find references of\n"
    "vnums, hovers and completion of named constants.\n"
    "\n"
    "A project file .zqcheck in the area's folder or a parent chooses what counts, as for\n"
    "zqcheck-cli (see zqcheck-cli --help): its disable and severity keys leave findings out,\n"
    "constants names the list file (unless --constants is given) and world the area list in\n"
    "place of an AREA.LST. A mistake in it is shown as a message, and every finding counts\n"
    "until it is mended.\n"
    "\n"
    "Named constants come from the list file ZQBIT.LST, else KXBIT.LST, in the working\n"
    "directory, else from the built-in list of 1575 names.\n"
    "\n"
    "Options:\n"
    "  --constants LISTFILE  read the named constants from LISTFILE instead; it is an error\n"
    "                        when LISTFILE cannot be read\n"
    "  --debounce MS         check a document once it has been unchanged for MS milliseconds\n"
    "                        (default 30)\n"
    "  --stdio               talk over standard input and output (the only way; accepted\n"
    "                        because clients pass it)\n"
    "  -h, --help            show this text\n"
    "  --version             show the program's version\n"
    "\n"
    "Exit status:\n"
    "  0  the client sent shutdown, then exit\n"
    "  1  exit without shutdown, or the input ended before shutdown\n"
    "  2  wrong arguments or a list file that cannot be read\n";

struct Options {
    // Unset means that the list file is looked for; main also tells the server whether it was set.
    std::optional<std::string> constantsFile;
    // In milliseconds; the command line accepts 0 to 60000.
    int debounce = 30;
};

// Returns the exit status, so that main can report and leave in one statement.
int usageError(const std::string &message)
{
    std::fprintf(stderr, "zqcheck-lsp: %s\nTry 'zqcheck-lsp --help'.\n", message.c_str());
    return kUsageError;
}

// The value of an option given as "--name=value" or "--name value"; advances `i` past it.
std::optional<std::string> optionValue(std::string_view name, int argc, char **argv, int &i)
{
    const std::string_view argument = argv[i];
    // The size is compared first, so that the index of '=' is inside the argument. "--debounce=50"
    // gives "50", and "--constants=" gives an empty string, not nullopt.
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name
        && argument[name.size()] == '=')
        return std::string(argument.substr(name.size() + 1));
    // Moving `i` here makes main's own ++i step over the value, which would otherwise be taken for
    // the next option. A name that is the last argument has no value and ends as nullopt.
    if (argument == name && i + 1 < argc)
        return std::string(argv[++i]);
    return std::nullopt;
}

// The help pages beside the installed program, else in the build tree's copy beside it.
std::string findHelpFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    // On Linux this link names the running executable, so the result depends neither on the
    // working directory nor on argv[0].
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // The installed folder comes first, so it wins when both exist.
    for (const fs::path &candidate : {program.parent_path() / ZQ_LSP_INSTALLED_HELP,
                                      program.parent_path() / "help" / "messages"}) {
        // With an error code passed in, a missing folder is a plain false and not an exception,
        // and the search goes on to the next candidate.
        if (fs::is_directory(candidate, error))
            return fs::weakly_canonical(candidate, error).string();
    }
    return {};
}

// Returns true once every byte is written; an empty view succeeds without a call to write.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than it was offered: if 60 of 100 go out, the view shrinks to
        // the remaining 40 and the loop goes round again.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since going on without progress could loop for ever.
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    Options options;
    // Arguments are handled from left to right, so --help or --version leaves at once and whatever
    // follows it is not looked at.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::fputs(kVersion, stdout);
            return 0;
        }
        if (argument == "--stdio")
            continue;
        // The prefix test lets both "--constants FILE" and "--constants=FILE" in; a longer name
        // such as "--constantsX" fits neither form in optionValue and ends as a usage error.
        if (argument.starts_with("--constants")) {
            const auto file = optionValue("--constants", argc, argv, i);
            if (!file || file->empty())
                return usageError("--constants needs a list file");
            options.constantsFile = *file;
        } else if (argument.starts_with("--debounce")) {
            const auto value = optionValue("--debounce", argc, argv, i);
            // from_chars leaves the number alone when it finds no digits or the value does not fit
            // an int, so -1 survives and the range test below refuses it.
            int milliseconds = -1;
            if (value)
                std::from_chars(value->data(), value->data() + value->size(), milliseconds);
            if (milliseconds < 0 || milliseconds > 60000)
                return usageError("--debounce needs a number of milliseconds up to 60000");
            options.debounce = milliseconds;
        } else {
            return usageError("unknown argument '" + std::string(argument) + "'");
        }
    }

    zq::BitvectorList constants;
    zq::CheckReport loaderMessages;  // as in the editor, a run never shows them
    // Names the list in use for the server; replaced below when a file supplies the constants.
    std::string constantsSource = "the built-in list";
    if (options.constantsFile) {
        constantsSource = *options.constantsFile;
        // A file the user named must load, so a failure ends the program, while files found by the
        // search are merely reported when passed over. Reports go to stderr because stdout carries
        // the protocol.
        if (const auto failure =
                zq::Load_bitvector_file(constants, *options.constantsFile, loaderMessages)) {
            std::fprintf(stderr, "zqcheck-lsp: %s: %s\n", options.constantsFile->c_str(),
                         failure->c_str());
            return kUsageError;
        }
    } else {
        const zq::BitvectorListSource source = zq::Load_bitvector_list(constants, loaderMessages);
        for (const auto &file : source.passedOver)
            std::fprintf(stderr, "zqcheck-lsp: %s: %s; list file passed over\n", file.name.c_str(),
                         file.reason.c_str());
        if (!source.file.empty())
            constantsSource = source.file;
    }

    // A client that goes away shows as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // A byte written to this pipe makes the poll below return, so that finished work is collected
    // in the main loop.
    int wakePipe[2];
    if (::pipe(wakePipe) != 0) {
        std::fprintf(stderr, "zqcheck-lsp: %s\n", std::strerror(errno));
        return 1;
    }
    bool outputFailed = false;
    // Text that is not valid UTF-8 is replaced in the dump, which would throw otherwise. The
    // header counts the bytes of the dumped body: "{}" is sent with a length of 2.
    const auto send = [&](const nlohmann::json &message) {
        const std::string body =
            message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        // After a failed write later messages are dropped, because the client could no longer tell
        // where a message begins; the main loop ends on the same flag.
        if (!outputFailed && !(writeAll(STDOUT_FILENO, header) && writeAll(STDOUT_FILENO, body)))
            outputFailed = true;
    };
    const auto wake = [&] {
        const char byte = 1;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    };
    // The two callbacks refer to locals of main, which must be declared before the server so that
    // they are destroyed after it.
    zq::lsp::Server server(constants,
                           {std::chrono::milliseconds(options.debounce), findHelpFolder(),
                            constantsSource, options.constantsFile.has_value()},
                           send, wake);
    zq::lsp::MessageReader reader;
    // A body still short of its length after this long is looked at for a lie.
    constexpr auto kQuiet = std::chrono::milliseconds(500);
    // Set once the reader has been told of the current silence. Without it the quiet time left
    // would stay at 0 and poll would return at once, over and over, until more input came.
    bool idleSeen = false;
    auto lastInput = zq::lsp::Clock::now();
    std::string chunk(64 * 1024, '\0');
    while (!server.exited() && !outputFailed) {
        const auto now = zq::lsp::Clock::now();
        const std::optional<zq::lsp::Clock::time_point> due = server.startDueChecks(now);
        // For poll, -1 means to wait without a limit.
        int timeout = -1;
        // Rounded up, so that poll does not wake a fraction of a millisecond early and spin until
        // the check is due: 2.3 ms becomes 3.
        if (due)
            timeout = int(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count());
        if (reader.inMessage() && !idleSeen) {
            // `now - now` is a zero of the clock's own duration type and keeps the wait from going
            // negative. With the last input 200 ms ago, 300 ms are left.
            const int quiet = int(std::chrono::ceil<std::chrono::milliseconds>(
                                      std::max(lastInput + kQuiet - now, now - now))
                                      .count());
            // A timeout of -1 is replaced and not compared, since std::min would keep it and the
            // wait would have no end.
            timeout = timeout < 0 ? quiet : std::min(timeout, quiet);
        }
        // Built afresh each round, so revents starts at 0 and an interrupted poll leads into
        // neither branch below.
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        // The pipe is read before collect: a wake-up that arrives in between leaves its byte
        // behind and brings another round, where the other order could swallow it. One read clears
        // up to 64 wake-ups.
        if (fds[1].revents & POLLIN) {
            char drained[64];
            [[maybe_unused]] const ssize_t read = ::read(wakePipe[0], drained, sizeof drained);
            server.collect();
        }
        // The time is taken again because poll may have slept since `now`. A message that idle()
        // completes is handled by the loop at the end of this same round.
        if (reader.inMessage() && !idleSeen && zq::lsp::Clock::now() - lastInput >= kQuiet) {
            idleSeen = true;
            reader.idle();
        }
        // A closed input may show as POLLHUP without POLLIN; reading then returns 0, which ends
        // the loop.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t count = ::read(STDIN_FILENO, chunk.data(), chunk.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            idleSeen = false;
            lastInput = zq::lsp::Clock::now();
            reader.feed(std::string_view(chunk.data(), std::size_t(count)));
        }
        // One read can complete several messages, so the reader is emptied before the next poll,
        // which would not report bytes already taken in. Messages queued behind an exit are not
        // handled.
        while (auto message = reader.next()) {
            server.handle(std::move(*message));
            if (server.exited())
                break;
        }
    }
    // The input ended without exit: after shutdown that is a clean end, else not.
    return server.exited() ? server.exitStatus() : (server.shutDown() ? 0 : 1);
}
