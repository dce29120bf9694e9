/*
 * Appends what the readers find to the run's facts and passes it on for the run's map. Facts and
 * map are independent, so each recorder tests the facts pointer itself before appending. Except
 * for resets, a fact's line is that of the stream's position at the call, so a reader must record
 * before reading on.
 */
#include "area_facts.h"

#include "check_run.h"
#include "map_recording.h"

namespace zq {

const char *Vnum_kind_name(VnumKind kind)
{
    switch (kind) {
    case VnumKind::Mobile:
        return "mobile";
    case VnumKind::Object:
        return "object";
    case VnumKind::Room:
        break;
    }
    return "room";
}

LineNumber Fact_line(CheckRun &run)
{
    return run.facts ? run.factLines.lineAt(run.stream.bytes(), run.stream.position()) : 0;
}

void Record_definition(CheckRun &run, VnumKind kind, std::int32_t vnum)
{
    if (run.facts)
        run.facts->definitions.push_back({kind, vnum, Fact_line(run)});
    if (run.map)
        MapRecording::definition(run, kind, vnum);
}

void Record_exit(CheckRun &run, std::int32_t room, std::int32_t direction, std::int32_t target)
{
    if (run.facts)
        run.facts->exits.push_back({room, direction, target, Fact_line(run)});
    mapReference(run, ReferenceKind::Exit, VnumKind::Room, target);
}

// The caller passes the line, taken earlier with Fact_line, because the stream may have moved past
// the command letter by now.
void Record_reset(CheckRun &run, char command, VnumKind kind, std::int32_t vnum, bool loads,
                  LineNumber line)
{
    if (run.facts)
        run.facts->resets.push_back({command, kind, vnum, loads, line});
}

void Record_attachment(CheckRun &run, AttachmentSection section, VnumKind kind, std::int32_t vnum)
{
    if (run.facts)
        run.facts->attachments.push_back({section, kind, vnum, Fact_line(run)});
    // Indexed by the section's numeric value, so the order must follow AttachmentSection: Mudprogs
    // is 2 and gives Program.
    constexpr ReferenceKind kReferenceKinds[] = {ReferenceKind::Shop, ReferenceKind::Repair,
                                                 ReferenceKind::Program, ReferenceKind::Special};
    mapReference(run, kReferenceKinds[static_cast<int>(section)], kind, vnum);
}

}  // namespace zq
