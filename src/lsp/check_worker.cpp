/*
 * Runs check jobs one after another on a background thread and keeps their outcomes until they are
 * collected. Jobs go in through submit, work takes them off the queue and runs them without
 * holding the lock, and take empties the finished ones after the `done` callback. The queue, the
 * running document's name, the outcomes and the stop flag are shared between threads and guarded
 * by one mutex. For a document with a path, a run also looks for the area list that names it and
 * checks all the listed areas together, using open documents' facts before those read from disk.
 */
#include "lsp/check_worker.h"

#include "checker/area_list.h"
#include "project/project_file.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace zq::lsp {
namespace {

namespace fs = std::filesystem;

std::string upper(std::string text)
{
    // Only ASCII letters change, whatever the locale, so the other bytes of a file name stay as
    // they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

// The lists named AREA.LST, whatever their case, in `folder`.
std::vector<fs::path> listsIn(const fs::path &folder)
{
    std::vector<fs::path> lists;
    std::error_code error;
    // The error_code forms do not throw for a folder that is missing or unreadable; such a folder
    // just yields no lists.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (upper(entry->path().filename().string()) == "AREA.LST")
            lists.push_back(entry->path());
    }
    // Directory order is unspecified; sorting makes the same list win each time when AREA.LST and
    // area.lst are both present.
    std::sort(lists.begin(), lists.end());
    return lists;
}

// A file's modification stamp and size, to see that it changed; -1 and 0 when it is gone.
std::pair<std::int64_t, std::uintmax_t> stampOf(const std::string &path)
{
    std::error_code error;
    const auto modified = fs::last_write_time(path, error);
    const std::int64_t stamp = error ? -1 : modified.time_since_epoch().count();
    const std::uintmax_t size = error ? 0 : fs::file_size(path, error);
    return {stamp, error ? 0 : size};
}

// The files of the list at `list`, canonical, when it names `self`.
std::optional<WorldList> listNaming(const fs::path &list, const std::string &self)
{
    // The reason is dropped: a list that cannot be read counts as one that does not name the file,
    // and the search goes on.
    std::string reason;
    std::optional<std::vector<std::string>> files = Read_area_list(list.string(), reason);
    if (!files)
        return std::nullopt;
    // The entries are compared with `self` as strings, so both must have gone through
    // Canonical_path.
    for (std::string &file : *files)
        file = Canonical_path(file);
    if (std::find(files->begin(), files->end(), self) == files->end())
        return std::nullopt;
    return WorldList{Canonical_path(list.parent_path().string()), std::move(*files)};
}

}  // namespace

std::string Canonical_path(const std::string &path)
{
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, such as a document not saved
    // so far.
    const fs::path canonical = fs::weakly_canonical(fs::path(path), error);
    return error ? fs::path(path).lexically_normal().string() : canonical.string();
}

std::optional<WorldList> World_list_of(const std::string &path,
                                       const std::vector<std::string> &roots,
                                       const std::optional<std::string> &projectWorld)
{
    const std::string self = Canonical_path(path);
    // A project list that does not name the file is no dead end: the search falls through to the
    // file's own folder, then the roots in order, and the first list naming it wins.
    if (projectWorld) {
        if (std::optional<WorldList> world = listNaming(*projectWorld, self))
            return world;
    }
    std::vector<fs::path> folders{fs::path(self).parent_path()};
    for (const std::string &root : roots)
        folders.emplace_back(root);
    for (const fs::path &folder : folders) {
        for (const fs::path &list : listsIn(folder)) {
            if (std::optional<WorldList> world = listNaming(list, self))
                return world;
        }
    }
    return std::nullopt;
}

// The thread is the last member declared, so the queue, lock and caches exist before work() starts
// using them. `constants` is held by reference and must outlive the worker.
CheckWorker::CheckWorker(const BitvectorList &constants, bool constantsGiven,
                         std::function<void()> done)
    : m_constants(constants)
    , m_constantsGiven(constantsGiven)
    , m_done(std::move(done))
    , m_thread([this] { work(); })
{ }

// Waits for the job being run, whose `done` call can still come during the join; jobs still queued
// are dropped.
CheckWorker::~CheckWorker()
{
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and falling asleep.
        const std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CheckWorker::submit(CheckJob job)
{
    {
        const std::lock_guard lock(m_lock);
        // The replacement keeps the old job's place in the queue. A job already running is no
        // longer in m_jobs, so a newer one for the same document waits behind it and both outcomes
        // appear.
        const auto queued = std::find_if(m_jobs.begin(), m_jobs.end(),
                                         [&](const CheckJob &j) { return j.uri == job.uri; });
        if (queued != m_jobs.end())
            *queued = std::move(job);
        else
            m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

std::vector<CheckOutcome> CheckWorker::take()
{
    const std::lock_guard lock(m_lock);
    return std::exchange(m_outcomes, {});
}

bool CheckWorker::busyWith(const std::string &uri) const
{
    const std::lock_guard lock(m_lock);
    return m_running == uri || std::any_of(m_jobs.begin(), m_jobs.end(), [&](const CheckJob &job) {
               return job.uri == uri;
           });
}

void CheckWorker::work()
{
    for (;;) {
        CheckJob job;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
            // Leaving the queue and becoming m_running happen under one lock, so busyWith sees no
            // gap between them.
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_running = job.uri;
        }
        CheckOutcome outcome = run(job);
        {
            const std::lock_guard lock(m_lock);
            // Stored in the same locked step that clears m_running: once the document is no longer
            // busy, its outcome can be taken.
            m_outcomes.push_back(std::move(outcome));
            m_running.clear();
        }
        // Called without the lock, so the callback may itself call take() or submit().
        m_done();
    }
}

CheckOutcome CheckWorker::run(CheckJob &job)
{
    CheckOutcome outcome;
    outcome.uri = job.uri;
    outcome.revision = job.revision;
    auto text = std::make_shared<CheckerText>(job.text);
    // The encoded copy is all that is needed from here on, so the job's text is released before
    // the check.
    job.text = std::string();
    // A project file with a mistake chooses nothing: every finding shows until it is mended.
    ProjectFile project;
    if (!job.path.empty()) {
        if (std::optional<std::string> found =
                Find_project_file(fs::path(job.path).parent_path().string())) {
            outcome.projectFile = *found;
            if (std::optional<ProjectFile> read = Read_project_file(*found, outcome.projectError))
                project = std::move(*read);
        }
    }
    // The server's own list, held by nobody: it outlives the worker.
    std::shared_ptr<const BitvectorList> constants(std::shared_ptr<void>(), &m_constants);
    if (project.constants && !m_constantsGiven) {
        std::string error;
        // On failure `constants` still points to the server's list, so the check has one either
        // way.
        if (auto named = m_projectConstants.list(*project.constants, error)) {
            constants = std::move(named);
            outcome.constantsFile = *project.constants;
        } else
            outcome.projectError = error + " (the constants of " + project.path + ")";
    }
    auto facts = std::make_shared<AreaFacts>();
    auto map = std::make_shared<ReadingMap>();
    outcome.result = Check_area_text(text->bytes(), *constants, facts.get(), map.get());
    project.choice.apply(outcome.result.findings);
    outcome.constants = constants;
    outcome.map = std::move(map);
    outcome.text = std::move(text);
    outcome.facts = facts;
    if (job.path.empty())
        return outcome;
    std::optional<WorldList> list = World_list_of(job.path, job.roots, project.world);
    if (!list)
        return outcome;
    const std::vector<std::string> &paths = list->paths;
    const std::string self = Canonical_path(job.path);
    WorldOutcome world;
    std::vector<WorldArea> areas;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const std::string &path = paths[index];
        std::shared_ptr<const AreaFacts> areaFacts;
        if (path == self) {
            world.self = index;
            areaFacts = facts;
        } else if (const auto open = job.openFacts.find(path); open != job.openFacts.end()) {
            areaFacts = open->second;
        } else {
            areaFacts = diskFacts(path, constants);
        }
        // This shared ownership keeps the raw pointers in `areas` valid through Check_world.
        world.facts.push_back(areaFacts);
        areas.push_back(
            {fs::path(path).lexically_relative(list->folder).string(), areaFacts.get()});
    }
    world.findings = Check_world(areas);
    // A world is one project: the checked document's.
    project.choice.apply(world.findings);
    // `paths` refers to this vector, so it may be moved out only after the loop has finished with
    // it.
    world.paths = std::move(list->paths);
    outcome.world = std::make_shared<const WorldOutcome>(std::move(world));
    return outcome;
}

std::shared_ptr<const AreaFacts>
CheckWorker::diskFacts(const std::string &path,
                       const std::shared_ptr<const BitvectorList> &constants)
{
    // Taken before the file is read, so a change made during the check leaves an old stamp behind
    // and the next call reads the file again.
    const auto [stamp, size] = stampOf(path);
    DiskFacts &cached = m_diskFacts[path];
    // The constants are compared by address, not content. The entry shares ownership of a
    // project's list, so that address cannot be reused for another list meanwhile.
    if (cached.facts && cached.modified == stamp && cached.size == size
        && cached.constants == constants)
        return cached.facts;
    auto facts = std::make_shared<AreaFacts>();
    Check_area_file(path, *constants, facts.get());
    cached = {stamp, size, constants, facts};
    return facts;
}

}  // namespace zq::lsp
