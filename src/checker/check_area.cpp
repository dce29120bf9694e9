/*
 * Turns area bytes into a report by reading '#' sections one after another until an end mark or
 * the first thing that is no section. The entry points for a path, a stream and file bytes all
 * narrow down to one run over borrowed text, while a failed read takes a branch of its own that
 * builds the same kind of result without reading sections. Readers share the run's stream, so each
 * section starts where the reader before it stopped.
 */
#include "check_area.h"

#include "check_run.h"
#include "file_bytes.h"
#include "map_recording.h"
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
        const int letter = Fread_nonblank(run);
        if (letter != '#') {
            // The line number must follow the message directly: it is what raises the finding from
            // a warning to an error.
            Check_log(run, "Boot_db: # not found.\n");
            Log_line_number(run);
            if (run.map && letter == AreaStream::kEndOfFile)
                MapRecording::stop(run, run.stream.position(), StopReason::EndOfFile,
                                   "the file ends without #$");
            else if (run.map)
                MapRecording::stop(run, run.stream.position() - 1, StopReason::FatalError,
                                   "Boot_db: # not found.");
            return;
        }
        // The '#' has just been consumed, so its offset is one back; it is taken here because
        // reading the word moves the stream on.
        const std::size_t hash = run.stream.position() - 1;
        const std::optional<std::string_view> word = Fread_word(run);
        // Only the first character counts, so "#$" and "#$x" both end the run.
        if (word && word->starts_with('$')) {
            if (run.map)
                MapRecording::endMark(run, hash);
            return;
        }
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
            if (run.map)
                MapRecording::unknownSection(run, hash);
            return;
        }
        if (run.map)
            MapRecording::section(run, hash, reader->keyword);
        reader->read(run);
    }
}

// Empties the run's report into the result, so it comes last.
CheckResult finish(CheckRun &run, bool opened)
{
    run.report.appendPlain(kFinished);
    return {run.report.releaseText(), run.report.releaseFindings(), opened, {}};
}

}  // namespace

// The result counts as opened even when reading stopped early at a bad section name; that shows
// only in the findings.
CheckResult Check_run(CheckRun &run)
{
    if (run.map)
        MapRecording::start(*run.map, run.stream.bytes().size());
    run.report.appendPlain(kBanner);
    fillBitValues(run);
    readSections(run);
    if (run.map)
        MapRecording::finish(run);
    return finish(run, true);
}

CheckResult Check_area_text(std::string_view bytes, const BitvectorList &constants,
                            AreaFacts *facts, ReadingMap *map)
{
    // The run only borrows the bytes, but the findings keep copies of their text, so the result
    // may outlive them.
    auto run = std::make_unique<CheckRun>(BorrowedBytes{bytes}, constants);
    run->facts = facts;
    run->map = map;
    return Check_run(*run);
}

CheckResult Check_file_bytes(const FileBytes &file, const std::string &name,
                             const BitvectorList &constants, AreaFacts *facts, ReadingMap *map)
{
    if (file.read())
        return Check_area_text(file.bytes, constants, facts, map);
    // A report with only the banner would read as a clean run, so the reason goes in it too.
    CheckRun run(std::string(), constants);
    run.report.appendPlain(kBanner);
    const std::string failure = "Boot_db: cannot open " + name + ": " + file.failure;
    run.report.appendFailure(failure + "\n", "Boot_db.cannot-open");
    if (map) {
        run.map = map;
        MapRecording::start(*map, 0);
        MapRecording::stop(run, 0, StopReason::FatalError, failure);
        MapRecording::finish(run);
    }
    CheckResult result = finish(run, false);
    result.failure = file.failure;
    return result;
}

CheckResult Check_area_file(const std::string &path, const BitvectorList &constants,
                            AreaFacts *facts, ReadingMap *map)
{
    // The temporary holding the file's bytes lives until the call returns, which covers the whole
    // run.
    return Check_file_bytes(Read_file_bytes(path), path, constants, facts, map);
}

// The stream is read to its end but not closed.
CheckResult Check_area_stream(std::FILE *stream, const std::string &name,
                              const BitvectorList &constants)
{
    return Check_file_bytes(Read_stream_bytes(stream), name, constants, nullptr);
}

}  // namespace zq
