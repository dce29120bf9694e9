#include "workbench/project_check.h"

#include "project/constants_cache.h"
#include "project/project_file.h"
#include "workbench/finding_list.h"
#include "workbench/world_findings.h"

#include <filesystem>
#include <iterator>

CZQCheckView::CheckPlan ProjectCheckPlan(const std::string &path,
                                         const zq::BitvectorList &constants,
                                         const std::shared_ptr<zq::ConstantsCache> &cache)
{
    std::string mistake;
    zq::ProjectFile project;
    if (const std::optional<std::string> found =
            zq::Find_project_file(std::filesystem::path(path).parent_path().string())) {
        if (std::optional<zq::ProjectFile> read = zq::Read_project_file(*found, mistake))
            project = std::move(*read);
    }
    CZQCheckView::CheckPlan plan;
    if (project.constants) {
        plan.constants = cache->list(*project.constants, mistake);
        if (!plan.constants)
            mistake += " (the constants of " + project.path + ")";
    }
    // The plan holds the list it hands the world's checks.
    const zq::BitvectorList *used = plan.constants ? plan.constants.get() : &constants;
    plan.findings = [path, used, held = plan.constants, choice = project.choice,
                     mistake](std::vector<zq::Finding> &found) {
        std::vector<zq::Finding> world = WorldFindings(path, *used);
        found.insert(found.end(), std::make_move_iterator(world.begin()),
                     std::make_move_iterator(world.end()));
        choice.apply(found);
        if (!mistake.empty())
            found.push_back({"Project file",
                             zq::FindingKind::Warning,
                             mistake + "; every finding is shown until it is mended",
                             0,
                             {}});
        CFindingList::PutInFileOrder(found);
    };
    return plan;
}
