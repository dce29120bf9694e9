#include "check_area.h"

#include "check_run.h"
#include "file_bytes.h"
#include "section_readers.h"
#include "token_reader.h"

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
    return {run.report.releaseText(), run.report.releaseFindings(), opened, {}};
}

}  // namespace

CheckResult Check_run(CheckRun &run)
{
    run.report.appendPlain(kBanner);
    fillBitValues(run);
    readSections(run);
    return finish(run, true);
}

CheckResult Check_area_text(std::string_view bytes, const BitvectorList &constants,
                            AreaFacts *facts)
{
    auto run = std::make_unique<CheckRun>(BorrowedBytes{bytes}, constants);
    run->facts = facts;
    return Check_run(*run);
}

CheckResult Check_file_bytes(const FileBytes &file, const std::string &name,
                             const BitvectorList &constants, AreaFacts *facts)
{
    if (file.read())
        return Check_area_text(file.bytes, constants, facts);
    // A report with only the banner would read as a clean run, so the reason goes in it too.
    CheckRun run(std::string(), constants);
    run.report.appendPlain(kBanner);
    run.report.appendFailure("Boot_db: cannot open " + name + ": " + file.failure + "\n");
    CheckResult result = finish(run, false);
    result.failure = file.failure;
    return result;
}

CheckResult Check_area_file(const std::string &path, const BitvectorList &constants,
                            AreaFacts *facts)
{
    return Check_file_bytes(Read_file_bytes(path), path, constants, facts);
}

CheckResult Check_area_stream(std::FILE *stream, const std::string &name,
                              const BitvectorList &constants)
{
    return Check_file_bytes(Read_stream_bytes(stream), name, constants, nullptr);
}

}  // namespace zq
