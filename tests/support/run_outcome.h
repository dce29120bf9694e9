// A check run and a list file's reading written out whole as text, with the token readers'
// fast paths on or off, so that the two ways compare byte for byte. Shared by the tests and
// the fuzzer.
#pragma once

#include "checker/bitvector_list.h"
#include "checker/check_area.h"
#include "checker/check_report.h"
#include "checker/in_place_tokens.h"

#include <string>
#include <string_view>

namespace zq {

// The report, every field of every finding and every fact of a run over `bytes`.
inline std::string Run_outcome(bool inPlace, std::string_view bytes, const BitvectorList &constants)
{
    setInPlaceReaders(inPlace);
    AreaFacts facts;
    const CheckResult result = Check_area_text(bytes, constants, &facts);
    setInPlaceReaders(true);
    const auto number = [](auto value) { return std::to_string(static_cast<long long>(value)); };
    std::string text = result.report;
    for (const Finding &finding : result.findings) {
        text += "\n[" + std::string(finding.reader) + "|" + number(finding.kind) + "|"
            + number(finding.line) + "|" + std::string(finding.message) + "]";
    }
    for (const DefinedVnum &defined : facts.definitions)
        text +=
            "\nD " + number(defined.kind) + " " + number(defined.vnum) + " " + number(defined.line);
    for (const ExitFact &exit : facts.exits)
        text += "\nX " + number(exit.room) + " " + number(exit.direction) + " "
            + number(exit.target) + " " + number(exit.line);
    for (const ResetReference &reset : facts.resets)
        text += "\nR " + std::string(1, reset.command) + " " + number(reset.kind) + " "
            + number(reset.vnum) + " " + number(reset.loads) + " " + number(reset.line);
    for (const Attachment &attachment : facts.attachments)
        text += "\nA " + number(attachment.section) + " " + number(attachment.kind) + " "
            + number(attachment.vnum) + " " + number(attachment.line);
    return text;
}

// The messages and the entries of a list file with these bytes; the list is left in `list`.
inline std::string List_outcome(bool inPlace, std::string_view bytes, BitvectorList &list)
{
    setInPlaceReaders(inPlace);
    CheckReport report;
    Load_bitvector_text(list, std::string(bytes), report);
    setInPlaceReaders(true);
    std::string text = report.text();
    for (const BitvectorEntry &entry : list.entries())
        text += "\n" + entry.name + "=" + std::to_string(entry.value);
    return text;
}

inline std::string List_outcome(bool inPlace, std::string_view bytes)
{
    BitvectorList list;
    return List_outcome(inPlace, bytes, list);
}

}  // namespace zq
