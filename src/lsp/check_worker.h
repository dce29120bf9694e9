#pragma once
// Check runs off the thread that talks to the client: one document's text at a time, with
// the world of areas it belongs to when an AREA.LST names it, and with the choices of the
// project file (.zqcheck) of its folder or a parent.

#include "checker/area_facts.h"
#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/reading_map.h"
#include "checker/world_check.h"
#include "lsp/checker_text.h"
#include "project/constants_cache.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zq::lsp {

struct CheckJob {
    std::string uri;
    std::uint64_t revision = 0;      // of the document's text, to find a result that came late
    std::string path;                // the file the document is, or empty
    std::string text;                // UTF-8, as the client holds it
    std::vector<std::string> roots;  // the workspace's folders, where an AREA.LST may be
    // What the other open documents last said about the world, by their files' paths:
    // their text, not the file on disk, is what the builder sees.
    std::map<std::string, std::shared_ptr<const AreaFacts>> openFacts;
};

// The areas of a world and its warnings; `self` is the checked document's index. The
// warnings name files as the list does, relative to its folder.
struct WorldOutcome {
    std::vector<std::string> paths;                       // canonical
    std::vector<std::shared_ptr<const AreaFacts>> facts;  // of each area, as checked
    std::size_t self = 0;
    std::vector<WorldFinding> findings;
};

struct CheckOutcome {
    std::string uri;
    // The project file the document's findings were chosen by ("" for none), and what is
    // wrong with it ("PATH:LINE: what"; "" when nothing), in which case every finding counts.
    std::string projectFile;
    std::string projectError;
    std::uint64_t revision = 0;
    std::shared_ptr<const CheckerText> text;
    CheckResult result;
    std::shared_ptr<const AreaFacts> facts;
    std::shared_ptr<const ReadingMap> map;
    // The named constants the check resolved names with, and the list file a project file
    // named for them (empty: the server's own).
    std::shared_ptr<const BitvectorList> constants;
    std::string constantsFile;
    std::shared_ptr<const WorldOutcome> world;
};

// The files of a world (canonical paths) and the folder of the list that names them.
struct WorldList {
    std::string folder;
    std::vector<std::string> paths;
};

// The world `path` belongs to: that of the area list a project file's "world" names, else of
// an AREA.LST, whatever its case, in the file's folder or in one of `roots`, that names the
// file. Nullopt when none does.
std::optional<WorldList> World_list_of(const std::string &path,
                                       const std::vector<std::string> &roots,
                                       const std::optional<std::string> &projectWorld = {});

// The path by which two names of one file compare equal.
std::string Canonical_path(const std::string &path);

class CheckWorker {
public:
    // `done` is called on the worker's thread after each outcome is ready to be taken. A
    // project file's "constants" replaces `constants` unless `constantsGiven` (the server's
    // --constants goes over it).
    CheckWorker(const BitvectorList &constants, bool constantsGiven, std::function<void()> done);
    ~CheckWorker();

    // Queues a job; a queued job for the same document is replaced by it.
    void submit(CheckJob job);
    std::vector<CheckOutcome> take();
    // Whether a job of this document is queued or running.
    bool busyWith(const std::string &uri) const;

private:
    void work();
    CheckOutcome run(CheckJob &job);
    std::shared_ptr<const AreaFacts>
    diskFacts(const std::string &path, const std::shared_ptr<const BitvectorList> &constants);

    const BitvectorList &m_constants;
    bool m_constantsGiven;
    std::function<void()> m_done;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<CheckJob> m_jobs;
    std::string m_running;  // the uri of the job being run
    std::vector<CheckOutcome> m_outcomes;
    bool m_stop = false;

    // Facts of world files that are not open, read from disk, kept while the file is unchanged.
    struct DiskFacts {
        std::int64_t modified = 0;
        std::uintmax_t size = 0;
        std::shared_ptr<const BitvectorList> constants;  // what they were read with
        std::shared_ptr<const AreaFacts> facts;
    };
    std::map<std::string, DiskFacts> m_diskFacts;  // only the worker's thread touches it
    ConstantsCache m_projectConstants;             // the lists project files name
    std::thread m_thread;
};

}  // namespace zq::lsp
