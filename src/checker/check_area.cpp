#include "check_area.h"

#include "check_run.h"
#include "section_readers.h"
#include "token_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace zq {
namespace {

constexpr const char *kBanner = "Area Syntax Checker v2.0       ZQMUD v2.0\n";
constexpr const char *kFinished = "Finished.\n";
constexpr std::size_t kKeywordLimit = 199;

void readSections(CheckRun &run)
{
    for (;;) {
        if (Fread_nonblank(run) != '#') {
            Check_log(run, "Boot_db: # not found.\n");
            Log_line_number(run);
            return;
        }
        const std::optional<std::string_view> word = Fread_word(run);
        if (word && word->starts_with('$'))
            return;
        // A word too long for the keyword buffer can name no section.
        const std::string_view keyword =
            word && word->size() <= kKeywordLimit ? *word : std::string_view();
        const SectionReader *reader = nullptr;
        for (const SectionReader &candidate : Section_readers()) {
            if (candidate.keyword == keyword) {
                reader = &candidate;
                break;
            }
        }
        if (!reader) {
            Check_log(run, "Boot_db: bad section name.\n");
            Log_line_number(run);
            return;
        }
        reader->read(run);
    }
}

CheckResult finish(CheckRun &run, bool opened)
{
    run.report.appendPlain(kFinished);
    return {run.report.releaseText(), run.report.releaseFindings(), opened};
}

} // namespace

CheckResult Check_area_text(std::string bytes, const BitvectorList &constants)
{
    auto run = std::make_unique<CheckRun>(std::move(bytes), constants);
    run->report.appendPlain(kBanner);
    Fill_bit_values(*run);
    readSections(*run);
    return finish(*run, true);
}

CheckResult Check_area_file(const std::string &path, const BitvectorList &constants)
{
    std::string bytes;
    int failure = 0;
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        // Reading in chunks into a buffer of the file's size keeps the peak near the file's.
        std::error_code unknownSize;
        const auto size = std::filesystem::file_size(path, unknownSize);
        if (!unknownSize)
            bytes.reserve(static_cast<std::size_t>(size));
        char chunk[1 << 16];
        std::size_t count;
        while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, count);
        if (std::ferror(file))
            failure = errno ? errno : EIO;
        std::fclose(file);
    } else {
        failure = errno ? errno : ENOENT;
    }
    if (failure == 0)
        return Check_area_text(std::move(bytes), constants);

    // A report with only the banner would read as a clean run, so the reason goes in it too.
    const char *reason = std::strerror(failure);
    std::fprintf(stderr, "%s\n", reason);
    CheckRun run(std::string(), constants);
    run.report.appendPlain(kBanner);
    run.report.appendFailure("Boot_db: cannot open " + path + ": " + reason + "\n");
    return finish(run, false);
}

} // namespace zq
