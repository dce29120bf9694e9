#pragma once
// What one area file says about the world beyond itself: the vnums it defines, where its
// exits lead, what its resets name, and the mobiles and objects its line sections name.
// A run records them beside its report, for the cross-checks of a world of areas; they never
// change the report.

#include "check_report.h"

#include <cstdint>
#include <vector>

namespace zq {

struct CheckRun;

enum class VnumKind { Mobile, Object, Room };

// "mobile", "object" or "room", as messages and outputs name a kind.
const char *Vnum_kind_name(VnumKind kind);

// A mobile, object or room record, at the line of its vnum.
struct DefinedVnum {
    VnumKind kind;
    std::int32_t vnum;
    LineNumber line;
};

// An exit of a room: its direction and the room it leads to, at the line of that vnum.
struct ExitFact {
    std::int32_t room;
    std::int32_t direction;
    std::int32_t target;
    LineNumber line;
};

// A vnum a reset names, at the line of its command letter. `loads` is set where the reset
// brings the mobile or object into the game (M, O, E, G and P), not where it only acts on one.
struct ResetReference {
    char command;
    VnumKind kind;
    std::int32_t vnum;
    bool loads;
    LineNumber line;
};

// A SHOPS or REPAIRS keeper, a MUDPROGS or SPECIALS line: what it names, at its line.
enum class AttachmentSection { Shops, Repairs, Mudprogs, Specials };

struct Attachment {
    AttachmentSection section;
    VnumKind kind;
    std::int32_t vnum;
    LineNumber line;
};

struct AreaFacts {
    std::vector<DefinedVnum> definitions;
    std::vector<ExitFact> exits;
    std::vector<ResetReference> resets;
    std::vector<Attachment> attachments;
};

// The readers' calls: each does nothing when the run records no facts.
void Record_definition(CheckRun &run, VnumKind kind, std::int32_t vnum);
void Record_exit(CheckRun &run, std::int32_t room, std::int32_t direction, std::int32_t target);
void Record_reset(CheckRun &run, char command, VnumKind kind, std::int32_t vnum, bool loads,
                  LineNumber line);
void Record_attachment(CheckRun &run, AttachmentSection section, VnumKind kind, std::int32_t vnum);

// The line at the stream's position, for a fact recorded later; 0 when no facts are recorded.
LineNumber Fact_line(CheckRun &run);

}  // namespace zq
