/*
 * Moves around an area by what the checker read in it: jumps to definitions, lists uses, explains
 * what the mouse rests on, completes constant names and inserts record skeletons. Keys and
 * tooltips arrive through eventFilter, commands through the handlers set in RegisterCommands.
 * Places are byte offsets of a reading, which m_reading converts to and from text positions, so
 * the commands call Map() before they convert the caret. Vnums are sought in the open area first,
 * then in the other areas, whose readings m_worldMaps keeps. The completion range and the
 * placeholders last from one key to the next.
 */
#include "workbench/area_navigator.h"

#include "checker/check_area.h"
#include "checker/map_lookup.h"
#include "doc/zqcheck_doc.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/text_codecs.h"
#include "view/zqcheck_view.h"
#include "workbench/area_reading.h"
#include "workbench/checker_lines.h"
#include "workbench/finding_list.h"
#include "workbench/findings_panel.h"
#include "workbench/go_to_line.h"
#include "workbench/outline_pane.h"
#include "workbench/workbench_commands.h"
#include "workbench/world_findings.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

namespace {

namespace fs = std::filesystem;

QString FromFile(std::string_view bytes)
{
    return zq::DecodeText(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                          zq::TextEncoding::Ansi);
}

// What a use is, for its row: "exit of room 3050", "reset M", "shop keeper".
QString UseText(const zq::MapReference &reference, const zq::ReadingMap &map)
{
    // A negative record means the use belongs to no known record; the row then says just "exit",
    // without a room.
    const auto room = [&] {
        return reference.record >= 0
            ? QStringLiteral(" of room %1").arg(map.records()[std::size_t(reference.record)].vnum)
            : QString();
    };
    switch (reference.kind) {
    case zq::ReferenceKind::Exit:
        return QObject::tr("exit") + room();
    case zq::ReferenceKind::Key:
        return QObject::tr("key of an exit") + room();
    case zq::ReferenceKind::Reset:
        return QObject::tr("reset %1").arg(QChar(reference.command));
    case zq::ReferenceKind::Container:
        return QObject::tr("container of reset %1").arg(QChar(reference.command));
    case zq::ReferenceKind::Shop:
        return QObject::tr("shop keeper");
    case zq::ReferenceKind::Repair:
        return QObject::tr("repair shop keeper");
    case zq::ReferenceKind::Special:
        return QObject::tr("special");
    case zq::ReferenceKind::Program:
        break;
    }
    return QObject::tr("program");
}

// The roles whose range a chosen completion replaces. Beside a token of another role the name goes
// in at the caret.
bool IsTerm(zq::TokenRole role)
{
    return role == zq::TokenRole::NamedConstant || role == zq::TokenRole::UnknownName
        || role == zq::TokenRole::Number;
}

// Up to this size the outline follows the text as it is typed.
constexpr int kOutlineFollowsTypingCharacters = 1 << 20;

}  // namespace

// The navigator is a child of the view, so Qt deletes it along with the view. The uses list
// becomes a page of the panel and belongs to the panel's widgets.
CAreaNavigator::CAreaNavigator(CZQCheckView &view, CAreaReading &reading,
                               const CCheckerLines &lines, const CFindingList &findings,
                               CFindingsPanel &panel)
    : QObject(&view)
    , m_view(view)
    , m_lines(lines)
    , m_findings(findings)
    , m_panel(panel)
    , m_reading(&reading)
{
    m_uses = new QTreeWidget(&panel);
    m_uses->setObjectName(QStringLiteral("UsesList"));
    m_uses->setRootIsDecorated(false);
    m_uses->setUniformRowHeights(true);
    m_uses->setHeaderLabels({tr("File"), tr("Line"), tr("Use")});
    m_uses->header()->setStretchLastSection(true);
    panel.Pages()->addTab(m_uses, tr("Uses"));
    // Row n of the list belongs to m_usePlaces[n]. FindUses fills both in step, and the list is
    // not sorted here, since a sort would part the rows from their places.
    connect(m_uses, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int row = m_uses->indexOfTopLevelItem(item);
        if (row >= 0 && std::size_t(row) < m_usePlaces.size() && GoTo(m_usePlaces[size_t(row)]))
            m_view.setFocus();
    });

    m_completions = new QStandardItemModel(this);
    m_completer = new QCompleter(m_completions, this);
    m_completer->setWidget(&view);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Each item shows a name with its value but keeps the bare name under UserRole. Matching on
    // that role compares what is typed with the name alone.
    m_completer->setCompletionRole(Qt::UserRole);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) {
                InsertCompletion(index.data(Qt::UserRole).toString());
            });

    // Ahead of the completer's own filter, which would pass the keys that choose on to the text.
    m_completer->popup()->installEventFilter(this);
    // The view's filter is for key presses, the viewport's for tooltips, which Qt sends to the
    // widget under the mouse.
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    // The outline of a large area is filled again only when it is checked: its tree of tens
    // of thousands of records is too long to build at each pause in typing.
    connect(m_reading, &CAreaReading::MapChanged, this, [this] {
        if (m_view.document()->characterCount() <= kOutlineFollowsTypingCharacters)
            RefreshOutline();
    });
    // Findings come in slices; the outline counts them once a slice or a move is over.
    m_recount = new QTimer(this);
    // Each signal starts the 100 ms again, so slices that follow one another faster than that cost
    // a single refresh, after the last of them.
    m_recount->setSingleShot(true);
    m_recount->setInterval(100);
    connect(m_recount, &QTimer::timeout, this, &CAreaNavigator::RefreshOutline);
    for (const auto signal : {&CFindingList::FindingsChanged, &CFindingList::FindingsAdded,
                              &CFindingList::PositionsChanged})
        connect(&findings, signal, m_recount, qOverload<>(&QTimer::start));
    connect(&view, &QTextEdit::cursorPositionChanged, this, [this] {
        // While the text has changed since its last reading the outline waits for the next.
        if (m_outline && m_outline->isVisible() && !m_reading->IsStale())
            m_outline->FollowCaret(m_reading->OffsetOf(m_view.textCursor().position()));
    });
    RegisterCommands();
}

CAreaNavigator::~CAreaNavigator() = default;

void CAreaNavigator::RegisterCommands()
{
    // Greys the commands out for other documents. The methods test IsAreaDocument() again
    // themselves, as they can be called without a command.
    const auto onArea = [this](CCmdUI &ui) { ui.Enable(m_view.IsAreaDocument()); };
    OnCommand(ID_EDIT_GOTO_VNUM, [this] { AskAndGoToVnum(); });
    OnUpdateCommand(ID_EDIT_GOTO_VNUM, onArea);
    OnCommand(ID_GOTO_DEFINITION, [this] { GoToDefinition(); });
    OnUpdateCommand(ID_GOTO_DEFINITION, onArea);
    OnCommand(ID_FIND_USES, [this] { FindUses(); });
    OnUpdateCommand(ID_FIND_USES, onArea);
    OnCommand(ID_COMPLETE_NAME, [this] { Complete(); });
    OnUpdateCommand(ID_COMPLETE_NAME, onArea);
    const std::pair<int, zq::RecordTemplate> templates[] = {
        {ID_INSERT_ROOM, zq::RecordTemplate::Room},
        {ID_INSERT_MOBILE, zq::RecordTemplate::Mobile},
        {ID_INSERT_OBJECT, zq::RecordTemplate::Object},
        {ID_INSERT_RESET, zq::RecordTemplate::Reset},
        {ID_INSERT_EXIT, zq::RecordTemplate::Exit},
    };
    for (const auto &[id, kind] : templates) {
        // The init capture copies the template kind into the handler. The loop variable is gone by
        // the time the command runs, and C++17 does not allow a structured binding to be captured
        // by its plain name.
        OnCommand(id, [this, kind = kind] { InsertTemplate(kind); });
        OnUpdateCommand(id, onArea);
    }
}

void CAreaNavigator::SetOutlinePane(COutlinePane *pane)
{
    m_outline = pane;
    if (!pane)
        return;
    connect(pane, &COutlinePane::PlaceActivated, this, [this](std::size_t offset) {
        ShowPosition(m_reading->PositionOf(offset));
        m_view.setFocus();
    });
    // RefreshOutline does nothing while the pane is hidden, so whatever changed in that time is
    // caught up with here when the pane appears.
    connect(pane, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown)
            RefreshOutline();
    });
    RefreshOutline();
}

// Fills the outline from the last reading and the findings' present lines, then moves its
// selection to the caret. It uses ShownMap() and so does not call for a new reading with Map().
void CAreaNavigator::RefreshOutline()
{
    if (!m_outline || !m_outline->isVisible())
        return;
    if (!m_view.IsAreaDocument()) {
        m_outline->SetContents(zq::ReadingMap(), {});
        return;
    }
    std::vector<COutlinePane::FindingLine> lines;
    // Entry n is the line where finding n stands now. Findings with a line of 0 or less have no
    // place in the text and are left out of the outline.
    const std::vector<int> current = m_findings.CurrentLines();
    for (int index = 0; index < m_findings.Count(); ++index) {
        const int line = current[std::size_t(index)];
        if (line > 0)
            lines.push_back(
                {zq::LineNumber(line), m_findings.At(index).kind == zq::FindingKind::Error});
    }
    // The findings stand in file order, so their lines are usually in order already.
    const auto byLine = [](const auto &a, const auto &b) { return a.line < b.line; };
    if (!std::is_sorted(lines.begin(), lines.end(), byLine))
        std::sort(lines.begin(), lines.end(), byLine);
    m_outline->SetContents(m_reading->ShownMap(), lines);
    m_outline->FollowCaret(m_reading->OffsetOf(m_view.textCursor().position()));
}

// The document's path in the file system's own encoding, the form WorldAreaPaths and SameAreaFile
// are given. When it is empty, OtherAreas returns no areas.
std::string CAreaNavigator::DocumentPath() const
{
    return QFile::encodeName(m_view.GetZQCheckDoc()->GetPathName()).toStdString();
}

// Readings of the other areas of the world, from the cache where it still holds. The map pointers
// lead into m_worldMaps, so use them at once and don't keep them: a later call may read an area
// again into the same entry.
std::vector<CAreaNavigator::OtherArea> CAreaNavigator::OtherAreas()
{
    std::vector<OtherArea> areas;
    const std::string path = DocumentPath();
    if (path.empty())
        return areas;
    // The world is read with the open area's names.
    const std::shared_ptr<const zq::BitvectorList> constants = m_reading->Constants();
    for (const std::string &area : WorldAreaPaths(path)) {
        // The open area is left out because callers search its reading in the editor, which has
        // the unsaved edits that the file on disk lacks.
        if (SameAreaFile(area, path))
            continue;
        std::error_code error;
        // With an error code this call does not throw. A file whose time cannot be had gets the
        // fixed value file_time_type::min(), which is compared like any other time, so the file is
        // not read again on each call.
        const fs::file_time_type written = fs::last_write_time(area, error);
        auto found = m_worldMaps.find(area);
        // An area is read again when it is new to the cache, its file time differs in either
        // direction, or the constants are another list. The lists are compared by pointer; the
        // shared pointer kept in the entry keeps the old list alive, so a new one cannot turn up
        // at the same address.
        if (found == m_worldMaps.end() || found->second.written != written
            || found->second.constants != constants) {
            ReadArea &read = m_worldMaps[area];
            read.written = written;
            read.constants = constants;
            // The call is made for the map it fills in; its result is dropped, so findings in
            // other areas are not reported from here.
            zq::Check_area_file(area, *constants, nullptr, &read.map);
            found = m_worldMaps.find(area);
        }
        areas.push_back({area, &found->second.map});
    }
    return areas;
}

std::optional<CAreaNavigator::Place>
CAreaNavigator::Definition(zq::VnumKind kind, std::int32_t vnum, const std::string **name)
{
    // The open area wins over the others, and they are not even looked at when it defines the
    // vnum. An empty path in the Place stands for the open text. `name`, when given, is set to
    // point into the reading it was found in, and is left untouched when no area has the vnum.
    if (const zq::MapRecord *record = m_reading->ShownMap().definition(kind, vnum)) {
        if (name)
            *name = &record->name;
        return Place{std::string(), record->begin, record->line};
    }
    for (const OtherArea &area : OtherAreas()) {
        if (const zq::MapRecord *record = area.map->definition(kind, vnum)) {
            if (name)
                *name = &record->name;
            return Place{area.path, record->begin, record->line};
        }
    }
    return std::nullopt;
}

void CAreaNavigator::ShowPosition(int position)
{
    m_view.setTextCursor(QTextCursor(m_view.document()->findBlock(position)));
    QTextCursor caret = m_view.textCursor();
    caret.setPosition(position);
    m_view.setTextCursor(caret);
    // The place comes to the middle of the window, as a finding gone to does.
    QScrollBar *scroll = m_view.verticalScrollBar();
    // cursorRect() is relative to the viewport, so the difference is how far the caret is from the
    // middle. With the caret's centre at 500 in a viewport 400 high, the text scrolls on by 300.
    // Near either end of the document the scroll bar stops at its limit, and the caret stays off
    // the middle.
    scroll->setValue(scroll->value() + m_view.cursorRect().center().y()
                     - m_view.viewport()->height() / 2);
    m_view.ensureCursorVisible();
}

bool CAreaNavigator::OpenAtLine(const std::string &path, zq::LineNumber line)
{
    // Offset 0 together with a line makes GoTo go by the line, since the offset is not known here.
    if (GoTo(Place{path, 0, line})) {
        m_view.setFocus();
        return true;
    }
    return false;
}

// True means the place is shown or its file was opened; in a file that is still loading, the caret
// moves later. False means that the file was not opened, and the caret stays where it was.
bool CAreaNavigator::GoTo(const Place &place)
{
    const auto show = [this, place] {
        if (place.path.empty() || place.offset > 0 || place.line == 0)
            ShowPosition(m_reading->PositionOf(place.offset));
        else
            ShowPosition(m_lines.FirstBlockOfLine(int(place.line)).position());
    };
    if (place.path.empty() || SameAreaFile(place.path, DocumentPath())) {
        show();
        return true;
    }
    if (!m_openFile || !m_openFile(QFile::decodeName(place.path.c_str())))
        return false;
    // The place is one of the file's reading, which the text just opened waits for; a large
    // one loads first, the window answering.
    m_view.RunWhenLoaded([this, show] {
        // Offsets can be converted only against a reading of the newly opened text, so Map() has
        // to come before show().
        m_reading->Map();
        show();
    });
    return true;
}

void CAreaNavigator::ShowStatus(const QString &text) const
{
    // Without a main window around the view there is no status bar, and the message is dropped.
    // Otherwise it stays for five seconds.
    if (auto *frame = qobject_cast<QMainWindow *>(m_view.window()))
        frame->statusBar()->showMessage(text, 5000);
}

// Without a kind, the first of room, mobile and object that has a definition is taken: a vnum
// defined as both a mobile and an object leads to the mobile. False when nothing defines it or its
// file was not opened.
bool CAreaNavigator::GoToVnum(std::int32_t vnum, std::optional<zq::VnumKind> kind)
{
    for (const zq::VnumKind candidate :
         {zq::VnumKind::Room, zq::VnumKind::Mobile, zq::VnumKind::Object}) {
        if (kind && *kind != candidate)
            continue;
        if (const std::optional<Place> place = Definition(candidate, vnum))
            return GoTo(*place);
    }
    return false;
}

bool CAreaNavigator::AskAndGoToVnum()
{
    if (!m_view.IsAreaDocument())
        return false;
    QInputDialog dialog(m_view.window());
    dialog.setWindowTitle(tr("Go to Vnum"));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setLabelText(tr("&Vnum:"));
    // Set before the value below, because the dialog limits a value to the range it has at that
    // time.
    dialog.setIntRange(INT32_MIN, INT32_MAX);
    const zq::ReadingMap &map = m_reading->Map();
    if (const auto spot = zq::Vnum_at(map, m_reading->OffsetOf(m_view.textCursor().position())))
        dialog.setIntValue(spot->vnum);
    if (zq::ModalDialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    const std::int32_t vnum = dialog.intValue();
    // The kinds some area of the world defines it as; the builder picks one of several.
    std::vector<zq::VnumKind> kinds;
    for (const zq::VnumKind kind :
         {zq::VnumKind::Room, zq::VnumKind::Mobile, zq::VnumKind::Object}) {
        if (Definition(kind, vnum))
            kinds.push_back(kind);
    }
    if (kinds.empty()) {
        zq::AfxMessageBox(tr("No area defines vnum %1.").arg(vnum), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    zq::VnumKind kind = kinds.front();
    if (kinds.size() > 1) {
        QStringList names;
        for (const zq::VnumKind each : kinds)
            names << QString::fromLatin1(zq::Vnum_kind_name(each));
        QInputDialog choice(m_view.window());
        choice.setWindowTitle(tr("Go to Vnum"));
        choice.setLabelText(tr("Vnum %1 is defined as more than one kind. &Go to the:").arg(vnum));
        choice.setComboBoxItems(names);
        choice.setComboBoxEditable(false);
        if (zq::ModalDialogs().Exec(choice) != QDialog::Accepted)
            return false;
        // `names` and `kinds` run in parallel, so the index of the chosen name picks the kind.
        // Should the name not be found, indexOf gives -1 and the max turns that into the first
        // kind.
        kind = kinds[std::size_t(std::max<qsizetype>(0, names.indexOf(choice.textValue())))];
    }
    return GoToVnum(vnum, kind);
}

bool CAreaNavigator::GoToDefinition()
{
    if (!m_view.IsAreaDocument())
        return false;
    // The map first: the caret's offset is one of the text it was read from.
    const zq::ReadingMap &map = m_reading->Map();
    const auto spot = zq::Vnum_at(map, m_reading->OffsetOf(m_view.textCursor().position()));
    if (!spot) {
        ShowStatus(tr("The caret is on no vnum."));
        return false;
    }
    if (const std::optional<Place> place = Definition(spot->kind, spot->vnum))
        return GoTo(*place);
    // No area defines the vnum: the description, made without a name, goes to the status bar, and
    // the caret stays.
    ShowStatus(QString::fromStdString(zq::Describe_vnum(spot->kind, spot->vnum, nullptr)));
    return false;
}

// Returns the number of uses listed, or -1 when there is no vnum to look for. A vnum without uses
// gives 0 and still brings up the emptied list.
int CAreaNavigator::FindUses()
{
    if (!m_view.IsAreaDocument())
        return -1;
    // The map first: the caret's offset is one of the text it was read from.
    const zq::ReadingMap &reading = m_reading->Map();
    const auto spot = zq::Vnum_at(reading, m_reading->OffsetOf(m_view.textCursor().position()));
    if (!spot) {
        ShowStatus(tr("The caret is on no vnum."));
        return -1;
    }
    // Both are emptied together to keep rows and places in step. This happens only once a vnum is
    // found, so a caret on no vnum leaves the earlier results standing.
    m_uses->clear();
    m_usePlaces.clear();
    const auto addUses = [this, &spot](const zq::ReadingMap &map, const std::string &path,
                                       const QString &file) {
        for (const std::size_t index : map.referencesTo(spot->kind, spot->vnum)) {
            const zq::MapReference &reference = map.references()[index];
            new QTreeWidgetItem(m_uses,
                                {file, QString::number(reference.line), UseText(reference, map)});
            m_usePlaces.push_back({path, reference.offset, reference.line});
        }
    };
    const QString own = QFileInfo(m_view.GetZQCheckDoc()->GetPathName()).fileName();
    // An empty path makes GoTo stay in the open text, which also works for a document without a
    // file name.
    addUses(reading, std::string(), own.isEmpty() ? tr("(this area)") : own);
    for (const OtherArea &area : OtherAreas())
        addUses(*area.map, area.path, QFileInfo(QFile::decodeName(area.path.c_str())).fileName());
    const int count = m_uses->topLevelItemCount();
    m_panel.Pages()->setTabText(
        m_panel.Pages()->indexOf(m_uses),
        tr("Uses of %1 %2 (%3)").arg(zq::Vnum_kind_name(spot->kind)).arg(spot->vnum).arg(count));
    m_panel.Pages()->setCurrentWidget(m_uses);
    m_panel.show();
    m_panel.raise();
    return count;
}

QString CAreaNavigator::HoverText(int position)
{
    if (!m_view.IsAreaDocument())
        return QString();
    // The last reading, with the edits since: resting the mouse waits for a reading only
    // when the text has none yet, and never for the rest of a load.
    if (m_reading->Shown() == nullptr) {
        if (m_view.IsLoading())
            return QString();
        m_reading->Map();
    }
    // Fetched again, since Map() may just have supplied the first reading. OffsetOf's SIZE_MAX is
    // taken to mean that the position has no offset in the reading, and no text is given for it.
    const CAreaText *text = m_reading->Shown();
    const std::size_t offset = m_reading->OffsetOf(position);
    if (text == nullptr || offset == SIZE_MAX)
        return QString();
    const zq::ReadingMap &map = text->map;
    const std::optional<zq::MapToken> token = map.tokenAt(offset);
    if (!token)
        return QString();
    const std::string_view bytes(text->bytes.constData(), std::size_t(text->bytes.size()));
    // The role decides what `extra` holds: the constant's value here, an index into references()
    // for a vnum reference below.
    if (token->role == zq::TokenRole::NamedConstant) {
        const std::string_view name(bytes.data() + token->offset, token->length);
        QString text =
            QStringLiteral("%1 = %2").arg(FromFile(name),
                                          QString::fromStdString(zq::Describe_constant_value(
                                              static_cast<std::int32_t>(token->extra))));
        if (const zq::ConstantFamily *family = zq::Family_of_constant(name))
            text +=
                QStringLiteral("\n") + tr("%1 (%2...)").arg(family->description, family->prefix);
        return text;
    }
    if (token->role == zq::TokenRole::VnumReference) {
        const zq::MapReference &reference = map.references()[token->extra];
        // Stays null when no area defines the vnum, and Describe_vnum is then called without a
        // name.
        const std::string *name = nullptr;
        Definition(reference.target, reference.vnum, &name);
        return FromFile(zq::Describe_vnum(reference.target, reference.vnum, name));
    }
    return QString();
}

// Finds the names that fit the field at `position` and the text range a choice replaces. No names
// means that nothing can be completed there. With no term at the caret the range is empty, so a
// choice is inserted and replaces nothing.
CAreaNavigator::Completions CAreaNavigator::CompletionsAt(int position)
{
    Completions found;
    found.from = found.to = position;
    if (!m_view.IsAreaDocument())
        return found;
    const zq::ReadingMap &map = m_reading->Map();
    const std::string_view bytes = m_reading->Bytes();
    const std::size_t offset = m_reading->OffsetOf(position);
    const zq::ConstantFamily *family = zq::Field_family_at(map, bytes, offset);
    if (family == nullptr)
        return found;
    found.names = zq::Constants_of_family(*m_reading->Constants(), *family);
    found.description = QString::fromLatin1(family->description);
    // The term the caret is in or just after is what a choice replaces.
    std::optional<zq::MapToken> term = map.tokenAt(offset);
    // A token's end is exclusive. For a term at offset 10 with length 5, a caret just after it is
    // at 15 and misses it, while 14 finds it. The test for offset > 0 keeps the subtraction from
    // wrapping around at the start of the text.
    if ((!term || !IsTerm(term->role)) && offset > 0)
        term = map.tokenAt(offset - 1);
    if (term && IsTerm(term->role)) {
        found.from = m_reading->PositionOf(term->offset);
        found.to = m_reading->PositionOf(std::size_t(term->offset) + term->length);
    }
    return found;
}

bool CAreaNavigator::Complete()
{
    const Completions found = CompletionsAt(m_view.textCursor().position());
    if (found.names.empty())
        return false;
    m_completions->clear();
    for (const zq::BitvectorEntry &entry : found.names) {
        const QString name = FromFile(entry.name);
        auto *item = new QStandardItem(
            QStringLiteral("%1    %2")
                .arg(name, QString::fromStdString(zq::Describe_constant_value(entry.value))));
        item->setData(name, Qt::UserRole);
        item->setToolTip(found.description);
        m_completions->appendRow(item);
    }
    m_completeFrom = found.from;
    // The term's end moves on with what is typed into it while the list shows.
    m_completeEnd = QTextCursor(m_view.document());
    m_completeEnd.setPosition(found.to);
    QTextCursor typed = m_view.textCursor();
    typed.setPosition(found.from);
    // Only the part before the caret filters the list, yet a choice replaces the whole term: with
    // the caret after three letters of a seven-letter name, three are matched and seven replaced.
    typed.setPosition(m_view.textCursor().position(), QTextCursor::KeepAnchor);
    m_completer->setCompletionPrefix(typed.selectedText());
    ShowCompletions();
    return true;
}

void CAreaNavigator::InsertCompletion(const QString &name)
{
    QTextCursor cursor = m_view.textCursor();
    // The later of the term's end and the caret is taken, so text typed past the old end is
    // replaced too and none of it is left behind the inserted name.
    const int end = std::max(m_completeEnd.isNull() ? 0 : m_completeEnd.position(),
                             m_view.textCursor().position());
    cursor.setPosition(m_completeFrom);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(name);
    m_view.setTextCursor(cursor);
}

// Handles a key while the list shows; true keeps it from going any further. `inList` says whether
// the list itself received the key or the view did.
bool CAreaNavigator::CompletionKey(const QKeyEvent &key, bool inList)
{
    QAbstractItemView *popup = m_completer->popup();
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        const QModelIndex chosen = popup->currentIndex();
        popup->hide();
        // Without a chosen row the key just closes the list; it still does not reach the text as a
        // line break or tab.
        if (chosen.isValid())
            InsertCompletion(chosen.data(Qt::UserRole).toString());
        return true;
    }
    case Qt::Key_Escape:
        popup->hide();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // The list already has the key and moves by itself; sending a copy as well would move it
        // twice.
        if (inList)
            return false;
        // The list may not hold the keyboard (a desktop without a window manager).
        QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text());
        QCoreApplication::sendEvent(popup, &copy);
        return true;
    }
    default:
        // The key goes into the text (from the list the completer hands it on); the list then
        // narrows to what the term has become.
        QTimer::singleShot(0, this, &CAreaNavigator::NarrowCompletions);
        return false;
    }
}

// Runs after a key has changed the text and matches the list against what now stands between the
// term's start and the caret. The list closes when the caret has gone before that start or no name
// fits any more.
void CAreaNavigator::NarrowCompletions()
{
    const int caret = m_view.textCursor().position();
    if (caret < m_completeFrom) {
        m_completer->popup()->hide();
        return;
    }
    QTextCursor typed = m_view.textCursor();
    typed.setPosition(m_completeFrom);
    typed.setPosition(caret, QTextCursor::KeepAnchor);
    m_completer->setCompletionPrefix(typed.selectedText());
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    ShowCompletions();
}

void CAreaNavigator::ShowCompletions()
{
    QRect place = m_view.cursorRect();
    // QCompleter gives its popup the width of this rectangle. The caret's own width would be far
    // too narrow, so it is widened to the longest row plus the scroll bar.
    place.setWidth(m_completer->popup()->sizeHintForColumn(0)
                   + m_completer->popup()->verticalScrollBar()->sizeHint().width());
    m_completer->complete(place);
    // The best fit is chosen, so Enter or Tab takes it without a move through the list.
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
}

// Inserts a record skeleton where Insert_record_template says it belongs, which need not be at the
// caret. On failure the reason is shown and the text is left unchanged.
bool CAreaNavigator::InsertTemplate(zq::RecordTemplate kind)
{
    if (!m_view.IsAreaDocument())
        return false;
    const zq::ReadingMap &map = m_reading->Map();
    const std::size_t caret = m_reading->OffsetOf(m_view.textCursor().position());
    const zq::TemplateInsertion insertion =
        zq::Insert_record_template(map, m_reading->Bytes(), caret, kind);
    if (!insertion.failure.empty()) {
        zq::AfxMessageBox(QString::fromStdString(insertion.failure), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Each byte of the text is one character, each line end one block break.
    const int start = m_reading->PositionOf(insertion.offset);
    QTextCursor cursor(m_view.document());
    cursor.setPosition(start);
    cursor.insertText(QString::fromLatin1(insertion.text.data(), qsizetype(insertion.text.size())));
    m_placeholders.clear();
    for (const zq::TemplateField &field : insertion.fields) {
        // Cursors on the document move with later edits, so filling in one field keeps the others
        // on theirs. They can be set only after the insertion: with the skeleton at 200, a field
        // at offset 6 with length 4 selects 206 to 210.
        QTextCursor placeholder(m_view.document());
        placeholder.setPosition(start + int(field.offset));
        placeholder.setPosition(start + int(field.offset + field.length), QTextCursor::KeepAnchor);
        m_placeholders.push_back(placeholder);
    }
    // The whole skeleton comes into the window, its first placeholder selected.
    ShowPosition(start);
    NextPlaceholder();
    return true;
}

// Selects the next placeholder and takes it off the list, so each is visited once. False when none
// is left, which tells a caller that it did nothing.
bool CAreaNavigator::NextPlaceholder()
{
    if (m_placeholders.empty())
        return false;
    const QTextCursor next = m_placeholders.front();
    m_placeholders.erase(m_placeholders.begin());
    m_view.setTextCursor(next);
    m_view.ensureCursorVisible();
    return true;
}

bool CAreaNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // Only the types looked at below: the view sends others while it is being destroyed.
    if (event->type() != QEvent::ToolTip && event->type() != QEvent::KeyPress)
        return false;
    if (watched == m_view.viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The event was sent to the viewport, so its position is already in the coordinates
        // cursorForPosition expects.
        const QString text = HoverText(m_view.cursorForPosition(help->pos()).position());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, m_view.viewport());
        // Handled even without a text; an earlier tip has then been hidden.
        return true;
    }
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress)
        return CompletionKey(*static_cast<QKeyEvent *>(event), true);
    if (watched == &m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // While the list shows, its keys come before the placeholders: Tab takes the chosen name
        // and does not jump to the next field.
        if (m_completer->popup()->isVisible())
            return CompletionKey(*key, false);
        // Tab steps through the fields of an inserted skeleton. After the last one, or with a
        // modifier held, it goes to the text as usual.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier
            && !m_placeholders.empty())
            return NextPlaceholder();
        // Escape gives up the remaining fields, so Tab types again. The key is not swallowed and
        // still reaches the view.
        if (key->key() == Qt::Key_Escape)
            m_placeholders.clear();
        // A '|' in a field that takes named constants offers them once it is in; a '|'
        // typed during a load is in once the load is.
        if (key->text() == QStringLiteral("|") && m_view.IsAreaDocument())
            QTimer::singleShot(0, this, [this] { m_view.RunWhenLoaded([this] { Complete(); }); });
    }
    return false;
}
