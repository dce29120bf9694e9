// Rules of the source tree that the compiler does not check: which folder may include which,
// and where string numbers are named.

#include "../support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder of src and the folders it may include besides itself: the libraries without
// Qt first, then the shell from the platform up to the application, so every include points
// down and no two folders include each other.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"charset", {}},
    {"checker", {"charset"}},
    {"map", {"charset", "checker"}},
    {"project", {"charset", "checker"}},
    {"cli", {"charset", "checker", "map", "project"}},
    {"lsp", {"charset", "checker", "map", "project", "cli"}},
    {"platform", {"charset"}},
    {"settings", {"charset", "platform"}},
    {"doc", {"charset", "checker", "map", "platform", "settings"}},
    {"dialogs", {"charset", "checker", "map", "platform", "settings", "doc"}},
    {"view", {"charset", "checker", "map", "platform", "settings", "doc", "dialogs"}},
    {"workbench",
     {"charset", "checker", "map", "project", "platform", "settings", "doc", "dialogs", "view"}},
    {"frame",
     {"charset", "checker", "map", "project", "platform", "settings", "doc", "dialogs", "view",
      "workbench"}},
    {"app",
     {"charset", "checker", "map", "project", "platform", "settings", "doc", "dialogs", "view",
      "workbench", "frame"}},
};

// Folders that build without Qt.
const std::set<std::string> kWithoutQt = {"charset", "checker", "map", "project", "cli", "lsp"};

// The file that names every string number.
const fs::path kStringTable = fs::path("platform") / "strings.h";

// The match is exact and case-sensitive, so a source with another ending, such as .hpp, is never
// read by the rules.
bool isSource(const fs::path &path)
{
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// The folder of src that an include names, `folder` itself for a header of its own.
std::string includedFolder(const fs::path &src, const fs::path &file, const std::string &folder,
                           const std::string &header)
{
    // A quoted include is looked up beside the including file first, and lexically_normal folds
    // any ".." in the text. From checker/b.cpp, "../view/zqcheck_view.h" gives view/zqcheck_view.h
    // under `src`.
    fs::path target = (file.parent_path() / header).lexically_normal();
    // Nothing beside the file, so the header is taken as a path from `src`: "frame/main_frame.h"
    // in app/a.cpp first gives app/frame/main_frame.h, then frame/main_frame.h.
    if (!fs::exists(target))
        target = (src / header).lexically_normal();
    // This compares path text only. `target` is normalized and `src` is used as given, so `src`
    // must already be in normal form, or headers inside it would seem to lie outside.
    const fs::path relative = target.lexically_relative(src);
    // No set in kMayInclude holds "..", so the caller reports a header that resolves outside `src`
    // as a break.
    if (relative.empty() || *relative.begin() == "..")
        return "..";
    // A header of no folder of src is one the build makes for the including folder.
    if (std::distance(relative.begin(), relative.end()) == 1 || !fs::exists(target))
        return kMayInclude.contains(relative.begin()->string()) ? relative.begin()->string()
                                                                : folder;
    // However deep an existing header lies, its topmost folder counts: "rtf/rtf_reader.h" in
    // platform/a.cpp resolves to platform/rtf/rtf_reader.h and yields "platform".
    return relative.begin()->string();
}

bool isQtHeader(const std::string &header)
{
    // The lower-case form needs the ".h" ending because the standard header <queue> also starts
    // with q; <qglobal.h> is still caught.
    return header.starts_with('Q') || (header.starts_with('q') && header.ends_with(".h"));
}

// Every break of the rules in the sources under `src`, one line each ("doc/a.cpp:3: ...").
std::vector<std::string> ruleBreaks(const fs::path &src)
{
    // Group 1 is the opening quote or bracket, group 2 the header name. The anchor lets only
    // blanks stand before the #, so an include behind // does not match.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // Only a digit right after the equals sign counts as naming a number. IDS_TEXT = 183 matches;
    // a comparison with == does not, nor does a value taken from another name.
    static const std::regex stringNumber(R"(\bID[SP]_[A-Z0-9_]+\s*=\s*[0-9])");
    std::vector<std::string> breaks;
    // Folders already reported, so that an unplaced folder gives one line and not one for each of
    // its sources.
    std::set<std::string> unplaced;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || !isSource(entry.path()))
            continue;
        const fs::path relative = entry.path().lexically_relative(src);
        // A file directly in `src` has one path component and belongs to no folder, so no rule
        // applies to it.
        if (std::distance(relative.begin(), relative.end()) < 2)
            continue;
        const std::string folder = relative.begin()->string();
        // This check has to come before the includes are read: kMayInclude.at(folder) below throws
        // for a folder that is not a key.
        if (!kMayInclude.contains(folder)) {
            if (unplaced.insert(folder).second)
                breaks.push_back(folder + ": a folder the layer order does not place");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string where = relative.generic_string() + ":" + std::to_string(number);
            std::smatch match;
            // The path is compared whole, so a strings.h in any other folder is still reported.
            // The search for an include below reuses `match`.
            if (std::regex_search(line, match, stringNumber) && relative != kStringTable)
                breaks.push_back(where + ": a string number named outside "
                                 + kStringTable.generic_string());
            if (!std::regex_search(line, match, include))
                continue;
            // `match` holds iterators into `line`, so the name is copied out as a string of its
            // own.
            const std::string header = match[2];
            // Bracketed includes are held to the Qt rule alone; the layer order is checked for
            // quoted ones only.
            if (match[1] == "<") {
                if (kWithoutQt.contains(folder) && isQtHeader(header))
                    breaks.push_back(where + ": " + folder + " builds without Qt, includes <"
                                     + header + ">");
                continue;
            }
            const std::string target = includedFolder(src, entry.path(), folder, header);
            // kMayInclude does not list a folder under itself, hence the separate test for
            // `target` being `folder`.
            if (target != folder && !kMayInclude.at(folder).contains(target))
                breaks.push_back(where + ": " + folder + " may not include " + target + " ("
                                 + header + ")");
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable. The
    // order is that of text: "a.cpp:10" comes before "a.cpp:2".
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

std::string joined(const std::vector<std::string> &lines)
{
    // No lines give an empty string, which is what the test of the real tree expects; otherwise
    // the failure message shows every break at once.
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

TEST(SourceRules, TheSourcesKeepEveryRule)
{
    // The directory iterator throws if the folder does not exist, so a wrong path fails the test
    // instead of passing with nothing read.
    EXPECT_EQ(joined(ruleBreaks(fs::path(ZQ_SOURCE_DIR) / "src")), "");
}

TEST(SourceRules, EachBrokenRuleIsFound)
{
    struct Case {
        const char *file;
        const char *text;
        const char *found;  // the break reported, "" for none
    };
    // All cases share one tree and one run, so each needs a path of its own and may cause at most
    // one break.
    const Case cases[] = {
        // Includes that point down, or stay in their folder, are fine.
        {"app/a.cpp", "#include \"frame/main_frame.h\"\n", ""},
        {"view/a.cpp", "#include \"dialogs/choice_dialog.h\"\n", ""},
        {"platform/a.cpp", "#include \"rtf/rtf_reader.h\"\n", ""},
        {"checker/a.cpp", "#include \"area_stream.h\"\n#include <queue>\n", ""},
        {"cli/a.cpp", "#include \"checker/area_stream.h\"\n#include \"version.h\"\n", ""},
        {"doc/a.cpp", "// #include \"app/zqcheck_app.h\" is not an include\n", ""},
        {"platform/strings.h", "inline constexpr int IDS_TEXT = 183;\n", ""},
        // Includes that run back up.
        {"platform/b.cpp", "#include \"doc/zqcheck_doc.h\"\n",
         "platform/b.cpp:1: platform may not include doc (doc/zqcheck_doc.h)"},
        {"checker/b.cpp", "#include \"../view/zqcheck_view.h\"\n",
         "checker/b.cpp:1: checker may not include view (../view/zqcheck_view.h)"},
        {"checker/c.cpp", "#include <vector>\n  #  include <QString>\n",
         "checker/c.cpp:2: checker builds without Qt, includes <QString>"},
        {"cli/b.cpp", "#include <qglobal.h>\n",
         "cli/b.cpp:1: cli builds without Qt, includes <qglobal.h>"},
        {"doc/b.cpp", "#include \"app/zqcheck_app.h\"\n",
         "doc/b.cpp:1: doc may not include app (app/zqcheck_app.h)"},
        {"workbench/b.cpp", "#include \"app/zqcheck_app.h\"\n",
         "workbench/b.cpp:1: workbench may not include app (app/zqcheck_app.h)"},
        {"dialogs/b.cpp", "#include \"frame/bar_layout.h\"\n",
         "dialogs/b.cpp:1: dialogs may not include frame (frame/bar_layout.h)"},
        {"view/b.cpp", "#include \"workbench/workbench.h\"\n",
         "view/b.cpp:1: view may not include workbench (workbench/workbench.h)"},
        {"newfolder/a.cpp", "#include \"checker/area_stream.h\"\n",
         "newfolder: a folder the layer order does not place"},
        // String numbers.
        {"view/c.cpp", "constexpr int IDS_FORMATTING = 115;\n",
         "view/c.cpp:1: a string number named outside platform/strings.h"},
    };
    const fs::path src = fs::path(testing::TempDir()) / "source_rules" / "src";
    // Files left by an earlier run would be read as sources too and could add breaks that no case
    // expects.
    fs::remove_all(src.parent_path());
    // includedFolder asks the disk whether a header exists. Without view/zqcheck_view.h, the
    // include in checker/b.cpp would resolve outside `src` and be reported as ".." instead of
    // view. "version.h" is not created, so it counts as cli's own.
    const char *headers[] = {
        "frame/main_frame.h",    "dialogs/choice_dialog.h", "platform/rtf/rtf_reader.h",
        "checker/area_stream.h", "doc/zqcheck_doc.h",       "view/zqcheck_view.h",
        "app/zqcheck_app.h",     "frame/bar_layout.h",      "workbench/workbench.h"};
    for (const char *header : headers) {
        fs::create_directories((src / header).parent_path());
        WriteTestFile((src / header).string(), "");
    }
    std::vector<std::string> expected;
    for (const Case &one : cases) {
        fs::create_directories((src / one.file).parent_path());
        WriteTestFile((src / one.file).string(), one.text);
        if (*one.found)
            expected.push_back(one.found);
    }
    // ruleBreaks returns sorted lines, so the expected ones are put in the same order, leaving the
    // order of the cases free.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(joined(ruleBreaks(src)), joined(expected));
}

}  // namespace
