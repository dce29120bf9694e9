/*
 * Turns an area's project file into what a check needs: the constants to read names with, and a
 * function that completes the findings afterwards. ReadAreaProject collects the settings and any
 * mistake; ProjectCheckPlan moves them into the plan, so the function works from the project file
 * as it was when the plan was made.
 */
#include "workbench/project_check.h"

#include "project/constants_cache.h"
#include "workbench/finding_list.h"
#include "workbench/world_findings.h"

#include <filesystem>
#include <iterator>

CAreaProject ReadAreaProject(const std::string &path, const zq::BitvectorList &constants,
                             zq::ConstantsCache &cache)
{
    CAreaProject project;
    // The program's list, held by nobody: it outlives the project.
    project.constants =
        std::shared_ptr<const zq::BitvectorList>(std::shared_ptr<void>(), &constants);
    if (path.empty())
        return project;
    const std::optional<std::string> found =
        zq::Find_project_file(std::filesystem::path(path).parent_path().string());
    if (!found)
        return project;
    if (std::optional<zq::ProjectFile> read =
            zq::Read_project_file(*found, project.mistake, &project.mistakeLine))
        project.file = std::move(*read);
    if (project.file.constants) {
        // If the list cannot be read, the program's list set above stays in place.
        if (auto named = cache.list(*project.file.constants, project.mistake)) {
            project.constants = std::move(named);
        } else {
            project.mistake += " (the constants of " + project.file.path + ")";
            project.mistakeLine = project.file.constantsLine;
        }
    }
    return project;
}

CZQCheckView::CheckPlan ProjectCheckPlan(const std::string &path,
                                         const zq::BitvectorList &constants,
                                         const std::shared_ptr<zq::ConstantsCache> &cache)
{
    CAreaProject project = ReadAreaProject(path, constants, *cache);
    CZQCheckView::CheckPlan plan;
    // This copy must come before the capture below moves the pointer out; both then share one
    // list.
    plan.constants = project.constants;
    plan.findings = [path, used = std::move(project.constants), choice = project.file.choice,
                     mistake = std::move(project.mistake),
                     mistakeLine = project.mistakeLine](std::vector<zq::Finding> &found) {
        // The order matters: world findings go in before the choice so that it covers them too,
        // the mistake goes in after it so that it cannot be filtered out, and sorting comes last
        // to place them all.
        std::vector<zq::Finding> world = WorldFindings(path, *used);
        found.insert(found.end(), std::make_move_iterator(world.begin()),
                     std::make_move_iterator(world.end()));
        choice.apply(found);
        if (!mistake.empty())
            found.push_back(
                zq::Owning_finding(kProjectFileReader, zq::FindingKind::Warning,
                                   mistake + "; every finding is shown until it is mended",
                                   zq::LineNumber(mistakeLine), {}));
        CFindingList::PutInFileOrder(found);
    };
    return plan;
}
