#pragma once
// Moving through an area by what the checker read in it: Go to Vnum, F12 to what a vnum
// names (in another area of the world when an AREA.LST beside the file names both), Shift+F12
// for a vnum's uses in the "Uses" page of the Check Results bar, hovers on named constants and
// vnums, completion of named constants, record templates with their placeholders, and the
// Outline bar kept up to date.

#include "checker/area_facts.h"
#include "checker/bitvector_list.h"
#include "checker/reading_map.h"
#include "checker/record_templates.h"
#include "platform/command_routing.h"

#include <QObject>
#include <QTextCursor>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CAreaReading;
class CCheckerLines;
class CFindingList;
class CFindingsPanel;
class COutlinePane;
class CZQCheckView;
class QCompleter;
class QKeyEvent;
class QStandardItemModel;
class QTimer;
class QTreeWidget;

class CAreaNavigator : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    // Finds its way by `reading`, which outlives it.
    CAreaNavigator(CZQCheckView &view, CAreaReading &reading, const CCheckerLines &lines,
                   const CFindingList &findings, CFindingsPanel &panel);
    ~CAreaNavigator() override;

    // The bar that shows the outline; null for none. Not owned.
    void SetOutlinePane(COutlinePane *pane);
    // How another area of the world is opened; false when it was not (the user kept the
    // document, or the file could not be read).
    void SetOpenFile(std::function<bool(const QString &path)> open)
    {
        m_openFile = std::move(open);
    }

    CAreaReading &Reading() const { return *m_reading; }
    QTreeWidget &UsesList() const { return *m_uses; }

    // Opens the file at `path` as another area is opened and puts the caret at the start of
    // its line `line` (its top for 0); false when it was not opened.
    bool OpenAtLine(const std::string &path, zq::LineNumber line);
    // Goes to the definition of `vnum` as `kind` (any kind when nullopt) in this area, else in
    // the world; false when no area defines it.
    bool GoToVnum(std::int32_t vnum, std::optional<zq::VnumKind> kind);
    // Asks for a vnum (and its kind when the world defines it as more than one) and goes there.
    bool AskAndGoToVnum();
    // F12: the definition of the vnum the caret is on. False when it is on none or nothing
    // defines it (the status bar says which).
    bool GoToDefinition();
    // Shift+F12: fills the Uses page with the uses of the vnum the caret is on, shows it and
    // returns how many rows it has; -1 when the caret is on no vnum.
    int FindUses();
    // What a hover at the text's `position` shows: a named constant's value, bits and family,
    // or what a vnum reference names. Empty for anything else.
    QString HoverText(int position);

    // The named constants that fit the field at `position`, and the text they replace there
    // (the term being written, as [from, to) of the text).
    struct Completions {
        std::vector<zq::BitvectorEntry> names;
        QString description;  // the family's, e.g. "a room's sector"
        int from = 0;
        int to = 0;
    };
    Completions CompletionsAt(int position);
    // Ctrl+Space: offers the names that fit the caret's field; false when it is in none.
    bool Complete();
    // Puts `name` in place of the completed term.
    void InsertCompletion(const QString &name);

    // Inserts the skeleton of `kind` and selects its first placeholder; Tab selects the next.
    // False (and a message says why) when it has no place.
    bool InsertTemplate(zq::RecordTemplate kind);
    // Selects the next placeholder of the last template; false when none is left.
    bool NextPlaceholder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Place {
        std::string path;  // empty for the open document
        std::size_t offset = 0;
        zq::LineNumber line = 0;
    };
    // The maps of the world's other areas, read from their files, with their paths.
    struct OtherArea {
        std::string path;
        const zq::ReadingMap *map;
    };

    void RegisterCommands();
    std::string DocumentPath() const;
    std::vector<OtherArea> OtherAreas();
    std::optional<Place> Definition(zq::VnumKind kind, std::int32_t vnum,
                                    const std::string **name = nullptr);
    bool GoTo(const Place &place);
    void ShowPosition(int position);
    void RefreshOutline();
    void ShowStatus(const QString &text) const;
    // A key typed while the completion list shows, in the list or in the text; true when it
    // was used here.
    bool CompletionKey(const QKeyEvent &key, bool inList);
    void NarrowCompletions();
    void ShowCompletions();

    CZQCheckView &m_view;
    const CCheckerLines &m_lines;
    const CFindingList &m_findings;
    CFindingsPanel &m_panel;
    CAreaReading *m_reading;
    COutlinePane *m_outline = nullptr;
    QTimer *m_recount = nullptr;
    QTreeWidget *m_uses = nullptr;
    std::vector<Place> m_usePlaces;
    QCompleter *m_completer = nullptr;
    QStandardItemModel *m_completions = nullptr;
    int m_completeFrom = 0;
    QTextCursor m_completeEnd;
    std::vector<QTextCursor> m_placeholders;
    std::function<bool(const QString &)> m_openFile;
    struct ReadArea {
        std::filesystem::file_time_type written;
        std::shared_ptr<const zq::BitvectorList> constants;  // it was read with
        zq::ReadingMap map;
    };
    std::map<std::string, ReadArea> m_worldMaps;
};
