// Measures the editor on generated areas through the shell's own application, frame, view and
// document: the resident memory an area takes per byte of file (in a process of its own),
// opening a file (its first screen drawn, the longest time the window does not answer while
// the text loads and is read in the background, the whole text in place, read and laid out; then
// again with keys pressed during the load, which must act at once or once the text is whole),
// a search for a word the text lacks, Replace All of a word it holds once a room and its undo,
// single keystrokes at the start, the middle and the end of the text, scrolling to the end,
// and saving, which must give back the file's bytes with the typed text in place, and bursts
// of keys with pauses in which the text is read again in the background. Then checks a 10 MB
// area and areas
// made of nothing but faulty resets (200,000 and 1,300,000 findings): the longest time the window
// does not answer from the check command until the Check Results bar is full and in the
// second after, the whole time, the heap each finding holds, the same for the same check run
// again, what stays after the document is closed, and the time the report box takes to show
// (a modal box: the slices that run inside its own event loop count as part of that pause).
//
//   editor_bench [--checks-only] [--megabytes 1,10,50] [FOLDER]
//       writes the areas to FOLDER (default: the system's temp folder); --checks-only measures
//       the checks only, --megabytes the sizes of the areas opened (the check is of 10 MB)
//   editor_bench --memory-of FILE [FOLDER]   the memory measure alone, as the above runs it
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise, with default settings
// kept in FOLDER.

#include "area_generator.h"
#include "bench_usage.h"

#include "app/zqcheck_app.h"
#include "doc/zqcheck_doc.h"
#include "frame/main_frame.h"
#include "platform/command_ids.h"
#include "platform/find_replace_dialog.h"
#include "platform/message_box.h"
#include "settings/zqcheck_settings.h"
#include "view/zqcheck_view.h"
#include "workbench/area_reading.h"
#include "workbench/findings_panel.h"
#include "workbench/workbench.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

constexpr int kKeystrokes = 200;
constexpr char kTyped[] = "the dock guard nods at you ";

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's resident memory now (VmRSS) or at its peak (VmHWM), in bytes; 0 when the
// system does not say.
double residentBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toDouble()
                * 1024;
    }
    return 0;
}

Qt::Key keyFor(char c)
{
    if (c == ' ')
        return Qt::Key_Space;
    return static_cast<Qt::Key>(Qt::Key_A + (c - 'a'));
}

// One key press and release as the window system delivers them, with the event processing
// (layout, scroll bars, painting) that follows before the next key.
double pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const auto start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
    return millisecondsSince(start);
}

// Types kKeystrokes characters at `position`; `expected` gets the same bytes at the same place.
void typeAt(CZQCheckView &view, int position, const char *where, QByteArray &expected)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(position);
    view.setTextCursor(cursor);
    QApplication::processEvents();

    std::vector<double> latencies;
    QByteArray typed;
    for (int i = 0; i < kKeystrokes; ++i) {
        const char c = kTyped[static_cast<size_t>(i) % (sizeof kTyped - 1)];
        latencies.push_back(pressKey(&view, keyFor(c), Qt::NoModifier, QString(QChar(c))));
        typed += c;
    }
    expected.insert(position, typed);
    std::sort(latencies.begin(), latencies.end());
    std::printf("  typing at the %-6s median %7.2f ms  worst %7.2f ms  (%d keystrokes)\n", where,
                latencies[latencies.size() / 2], latencies.back(), kKeystrokes);
}

// Types bursts of keys in the middle of the text with a pause after each, long enough for the
// text to be read again in the background: the keys' times, the longest time the window did
// not answer during the pauses (the text handed to the reading, the reading put in place), and
// how long after the last key of a burst the colours were those of the text as typed.
void typeWithRecheck(CZQCheckView &view, QByteArray &expected)
{
    constexpr int kBursts = 8;
    constexpr int kKeysABurst = 12;
    CAreaReading &reading = view.findChild<CWorkbench *>()->Reading();
    const int position = view.document()->characterCount() / 3;
    QTextCursor cursor(view.document());
    cursor.setPosition(position);
    view.setTextCursor(cursor);
    while (reading.IsStale())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    std::vector<double> keys;
    std::vector<double> current;
    double longestPause = 0;
    QByteArray typed;
    for (int burst = 0; burst < kBursts; ++burst) {
        for (int i = 0; i < kKeysABurst; ++i) {
            const char c = kTyped[typed.size() % qsizetype(sizeof kTyped - 1)];
            keys.push_back(pressKey(&view, keyFor(c), Qt::NoModifier, QString(QChar(c))));
            typed += c;
        }
        const auto lastKey = Clock::now();
        // One pass of the event loop at a time: a pass that runs long is a pause the user
        // sees (a pass given time to spend would count all the work between events as one).
        while (reading.IsStale()) {
            const auto passStart = Clock::now();
            QApplication::processEvents();
            longestPause = std::max(longestPause, millisecondsSince(passStart));
        }
        current.push_back(millisecondsSince(lastKey));
    }
    expected.insert(position, typed);
    std::sort(keys.begin(), keys.end());
    std::sort(current.begin(), current.end());
    std::printf("  typing with the background re-check: median %.2f ms  worst %.2f ms  (%zu "
                "keystrokes)\n",
                keys[keys.size() / 2], keys.back(), keys.size());
    std::printf("    between keys the window did not answer for at most %.1f ms; colours of the "
                "typed text after %.0f ms (median), %.0f ms (worst)\n",
                longestPause, current[current.size() / 2], current.back());
}

bool reportBoxes(const zq::ScriptedMessageBoxService &boxes)
{
    for (const zq::MessageBoxRequest &message : boxes.Messages())
        std::printf("  unexpected message box: %s\n", qPrintable(message.text));
    for (const zq::ChoiceRequest &choice : boxes.Choices())
        std::printf("  unexpected choice box: %s\n", qPrintable(choice.text));
    return boxes.Messages().empty() && boxes.Choices().empty();
}

// Opens, types into, scrolls and saves one area; false when the saved bytes are wrong or a
// box had to be answered.
// The characters the document holds once the whole of `bytes` is in: a line end is one
// character, and the text has one more at its end.
int loadedCharacterCount(const QByteArray &bytes)
{
    return int(bytes.size() - bytes.count("\r\n") + 1);
}

// Opens `path` the way the Open command does and reports the first screen, the longest pause
// of the event loop until the text is complete and read in the background, and the whole load. With
// `keysDuringLoad`, keys that move through the part loaded (Down, Page Down) and then ones that
// need the whole text (Ctrl+End, Save) are pressed while the rest loads: the moves must act at
// once, the others once the text is whole. False when it did not open or a key did not act.
bool measureOpen(CZQCheckApp &app, const QString &path, const QByteArray &original,
                 bool keysDuringLoad)
{
    const auto openStart = Clock::now();
    if (!app.OpenDocumentFile(path)) {
        std::printf("  the file did not open\n");
        return false;
    }
    double longestPause = millisecondsSince(openStart);
    CZQCheckView &view = *app.GetView();
    view.viewport()->repaint();
    const double firstScreen = millisecondsSince(openStart);
    longestPause = std::max(longestPause, firstScreen);
    bool acted = true;
    if (keysDuringLoad) {
        const double down = pressKey(&view, Qt::Key_Down, Qt::NoModifier, QString());
        const double page = pressKey(&view, Qt::Key_PageDown, Qt::NoModifier, QString());
        const int caretLine = view.textCursor().blockNumber() + 1;
        const bool moved = caretLine > 2 && view.IsLoading();
        const double end = pressKey(&view, Qt::Key_End, Qt::ControlModifier, QString());
        const auto saveStart = Clock::now();
        app.GetMainFrame()->Router().Execute(ID_FILE_SAVE);
        const double save = millisecondsSince(saveStart);
        std::printf("  keys during the load: Down %.0f ms, Page Down %.0f ms (caret on line %d, "
                    "%s), Ctrl+End %.0f ms, Save %.0f ms\n",
                    down, page, caretLine,
                    moved ? "the load still running" : "THE CARET DID NOT MOVE AT ONCE", end, save);
        longestPause = std::max({longestPause, down, page, end, save});
        acted = moved;
    }
    // The window answers between two passes of the event loop; a pass that runs long is a
    // pause the user sees. What waited for the text runs in the pass after the last piece.
    const int complete = loadedCharacterCount(original);
    double lastPiece = 0;
    while (view.document()->characterCount() < complete || view.IsBusy()) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        longestPause = std::max(longestPause, millisecondsSince(passStart));
        lastPiece = millisecondsSince(openStart);
    }
    // Then the whole text is read in the background for its colours.
    const CAreaReading &reading = view.findChild<CWorkbench *>()->Reading();
    for (int pass = 0; pass < 3 || reading.IsStale(); ++pass) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        longestPause = std::max(longestPause, millisecondsSince(passStart));
    }
    const double read = millisecondsSince(openStart);
    view.document()->documentLayout()->documentSize();
    QApplication::processEvents();
    const double fullLoad = millisecondsSince(openStart);
    std::printf("  open: first screen %.0f ms, longest pause %.0f ms, text whole after %.0f ms, "
                "read after %.0f ms, full load %.0f ms\n",
                firstScreen, longestPause, lastPiece, read, fullLoad);
    if (keysDuringLoad) {
        const bool atEnd = view.textCursor().atEnd();
        QFile file(path);
        const bool saved = file.open(QIODevice::ReadOnly) && file.readAll() == original
            && !app.GetDocument()->IsModified();
        std::printf("  then: Ctrl+End %s, the save %s\n",
                    atEnd ? "put the caret at the end" : "DID NOT REACH THE END",
                    saved ? "wrote the whole text" : "DID NOT WRITE THE WHOLE TEXT");
        acted = acted && atEnd && saved;
    }
    return acted;
}

// Find Next of a word the text lacks, given in the find box as the user gives it: the whole
// time and the longest pass of the event loop until the end of the search is reported. False
// when it was not reported once or the selection moved.
bool measureFindNotFound(CZQCheckView &view)
{
    zq::ScopedMessageBoxScript boxes;
    const QTextCursor before = view.textCursor();
    view.OnEditFind();
    auto *dialog = view.findChild<FindReplaceDialog *>();
    if (dialog == nullptr)
        return false;
    dialog->findChild<QLineEdit *>()->setText(QStringLiteral("nowhere_in_the_text"));
    QApplication::processEvents();
    const auto start = Clock::now();
    emit dialog->FindNextRequested();
    double longestPause = millisecondsSince(start);
    while (view.IsBusy()
           || (boxes.Script().Messages().empty() && millisecondsSince(start) < 60000)) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        longestPause = std::max(longestPause, millisecondsSince(passStart));
    }
    const double whole = millisecondsSince(start);
    const bool reported = boxes.Script().Messages().size() == 1
        && view.textCursor().position() == before.position()
        && view.textCursor().anchor() == before.anchor();
    std::printf("  find a word not in the text: whole %.0f ms, longest pause %.0f ms, %s\n", whole,
                longestPause,
                reported ? "reported once, the selection where it was"
                         : "NOT REPORTED ONCE OR THE SELECTION MOVED");
    dialog->close();
    QApplication::processEvents();
    return reported;
}

// Replace All of a word the text holds many times, given in the replace box, and then one
// undo: the whole time and the longest pass of the event loop of each. False when nothing
// was replaced or the undo did not give back the text's length.
bool measureReplaceAll(CZQCheckView &view)
{
    zq::ScopedMessageBoxScript boxes;
    const int characters = view.document()->characterCount();
    view.OnEditReplace();
    auto *dialog = view.findChild<FindReplaceDialog *>();
    if (dialog == nullptr)
        return false;
    const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
    fields[0]->setText(QStringLiteral("Gulls"));
    fields[1]->setText(QStringLiteral("Gull"));
    QApplication::processEvents();
    const auto start = Clock::now();
    emit dialog->ReplaceAllRequested();
    double longestPause = millisecondsSince(start);
    while (view.IsBusy()) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        longestPause = std::max(longestPause, millisecondsSince(passStart));
    }
    const double whole = millisecondsSince(start);
    const int replaced = characters - view.document()->characterCount();
    const auto undoStart = Clock::now();
    view.undo();
    QApplication::processEvents();
    const double undo = millisecondsSince(undoStart);
    const bool restored = view.document()->characterCount() == characters;
    std::printf("  replace all (%d replaced): whole %.0f ms, longest pause %.0f ms; one "
                "undo %.0f ms, %s\n",
                replaced, whole, longestPause, undo,
                restored ? "the text back as it was" : "THE UNDO DID NOT GIVE THE TEXT BACK");
    dialog->close();
    QApplication::processEvents();
    return replaced > 0 && restored && boxes.Script().Messages().empty();
}

bool measureArea(const QString &path, const QString &settingsPath, const QByteArray &original)
{
    std::printf("%s: %.2f MB, %lld lines\n", qPrintable(QDir::toNativeSeparators(path)),
                original.size() / double(1 << 20), static_cast<long long>(original.count('\n')));
    zq::ScopedMessageBoxScript boxes;
    CZQCheckApp app;
    // The defaults, in a settings file of the benchmark's own: the user's recent files and
    // window places are left alone.
    QFile::remove(settingsPath);
    app.SetSettingsLocation({settingsPath, QSettings::IniFormat});
    // No data folder: the benchmark registers nothing with the user's desktop.
    app.SetRegistrationPlaces({});
    if (!app.InitInstance({})) {
        std::printf("  the application did not start\n");
        return false;
    }
    QApplication::processEvents();

    if (!measureOpen(app, path, original, false))
        return false;
    CZQCheckView &view = *app.GetView();
    const bool findReported = measureFindNotFound(view) && measureReplaceAll(view);

    const double scroll = pressKey(&view, Qt::Key_End, Qt::ControlModifier, QString());
    std::printf("  scroll to the end: %.1f ms (scroll bar at %d of %d)\n", scroll,
                view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());

    QByteArray expected = original;
    typeAt(view, 0, "start", expected);
    typeAt(view, view.document()->characterCount() / 2, "middle", expected);
    typeAt(view, view.document()->characterCount() - 1, "end", expected);
    typeWithRecheck(view, expected);

    const auto saveStart = Clock::now();
    const bool saved = app.GetDocument()->DoFileSave();
    const double save = millisecondsSince(saveStart);
    QFile file(path);
    const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const bool exact = saved && written == expected;
    std::printf("  save: %.0f ms, %s\n", save,
                exact ? "the file holds the original and the typed text byte for byte"
                      : "THE SAVED FILE DIFFERS from the original and the typed text");
    // The Save command, as the user gives it, with a key pressed at once: a large text is
    // taken between events, and the key must land after the saved bytes.
    const int characters = view.document()->characterCount();
    const auto commandStart = Clock::now();
    app.GetMainFrame()->Router().Execute(ID_FILE_SAVE);
    double commandPause = millisecondsSince(commandStart);
    const bool tookInSlices = view.IsBusy();
    commandPause =
        std::max(commandPause, pressKey(&view, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    while (view.IsBusy() || view.document()->characterCount() == characters) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        commandPause = std::max(commandPause, millisecondsSince(passStart));
    }
    const double command = millisecondsSince(commandStart);
    QFile commandFile(path);
    const bool commandExact = commandFile.open(QIODevice::ReadOnly)
        && commandFile.readAll() == written && app.GetDocument()->IsModified();
    std::printf("  save command with a key pressed during it: whole %.0f ms, longest pause %.0f ms "
                "(%s), %s\n",
                command, commandPause, tookInSlices ? "the text taken in slices" : "in one pass",
                commandExact ? "the file holds the text before the key, the key is in the text"
                             : "THE SAVED FILE OR THE KEY IS WRONG");
    const bool quiet = reportBoxes(boxes.Script());
    // Open again, with a key during the load.
    app.GetDocument()->OnNewDocument();
    QApplication::processEvents();
    const bool keysActed = measureOpen(app, path, written, true);
    app.ExitInstance();
    QFile::remove(settingsPath);
    return exact && commandExact && quiet && keysActed && findReported;
}

// In a process of its own, started for this alone: opens `path` in a started editor, lets the
// load and the text's reading end, saves once, and prints the resident memory above that of the
// editor before the open, once the text is in and at the peak, per byte of the file.
int measureMemoryAlone(const QString &path, const QString &settingsPath)
{
    zq::ScopedMessageBoxScript boxes;
    CZQCheckApp app;
    QFile::remove(settingsPath);
    app.SetSettingsLocation({settingsPath, QSettings::IniFormat});
    app.SetRegistrationPlaces({});
    if (!app.InitInstance({}))
        return 1;
    for (int pass = 0; pass < 20; ++pass)
        QApplication::processEvents();
    const double started = residentBytes("VmHWM:");
    if (!app.OpenDocumentFile(path))
        return 1;
    while (app.GetView()->IsLoading())
        QApplication::processEvents();
    // The text's reading in the background, which the colours and the outline show, is part
    // of what an open area holds.
    const CAreaReading &reading = app.GetView()->findChild<CWorkbench *>()->Reading();
    while (reading.IsStale())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (int pass = 0; pass < 20; ++pass)
        QApplication::processEvents();
    const double loaded = residentBytes("VmRSS:");
    const double loadPeak = residentBytes("VmHWM:");
    if (!app.GetDocument()->DoSave(path))
        return 1;
    const double size = double(QFileInfo(path).size());
    std::printf("  memory: %.1f bytes a byte of file once loaded, %.1f at the peak of the load, "
                "%.1f at the peak with a save (%.0f MB peak, %.0f MB before the open)\n",
                (loaded - started) / size, (loadPeak - started) / size,
                (residentBytes("VmHWM:") - started) / size, residentBytes("VmHWM:") / (1 << 20),
                started / (1 << 20));
    app.ExitInstance();
    QFile::remove(settingsPath);
    return 0;
}

// The memory `path` takes in the editor, measured by this program started anew.
void measureMemory(const QString &path, const QString &settingsPath)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QApplication::applicationFilePath(),
                {QStringLiteral("--memory-of"), path, QFileInfo(settingsPath).absolutePath()});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        std::printf("  memory: the measuring process failed\n");
    std::fputs(child.readAllStandardOutput().constData(), stdout);
}

// The heap in use, in bytes.
double heapInUse()
{
    return double(mallinfo2().uordblks);
}

// Shows each message box as the program does and closes it as soon as it is on screen, so the
// time a box takes to show is measured with everything else.
class ClosingMessageBoxes : public zq::MessageBoxService {
public:
    int ShowMessage(const zq::MessageBoxRequest &request) override
    {
        const auto start = Clock::now();
        QTimer::singleShot(0, [this, start] {
            m_shown = millisecondsSince(start);
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        return zq::WidgetMessageBoxes().ShowMessage(request);
    }
    int ShowChoice(const zq::ChoiceRequest &) override { return 0; }
    double m_shown = 0;
};

// True once a check's rows are all in the bar: its title holds the counts and nothing more.
bool barIsFull(const CFindingsPanel &panel)
{
    const QString title = panel.windowTitle();
    return title.startsWith(QStringLiteral("Check Results - ")) && title.endsWith(u's')
        && !title.contains(u'(');
}

// Checks `path` through the check command and reports the pauses, times and memory.
bool measureCheck(const QString &path, const QString &settingsPath, bool reportBox)
{
    QFile::remove(settingsPath);
    CZQCheckApp app;
    app.SetSettingsLocation({settingsPath, QSettings::IniFormat});
    app.SetRegistrationPlaces({});
    if (!app.InitInstance({}) || !app.OpenDocumentFile(path)) {
        std::printf("  the file did not open\n");
        return false;
    }
    app.GetView()->CompleteLoad();
    app.Settings().m_bCheckReportBox = reportBox;
    QApplication::processEvents();
    CFindingsPanel &panel = *app.GetMainFrame()->FindingsPanel();
    auto boxes = std::make_unique<ClosingMessageBoxes>();
    ClosingMessageBoxes *shownBoxes = boxes.get();
    auto previous = zq::InstallMessageBoxService(std::move(boxes));

    const double heapBefore = heapInUse();
    const auto start = Clock::now();
    app.GetMainFrame()->Router().Execute(ID_INSERT_DATE_TIME);
    double longestPause = millisecondsSince(start);
    while (!barIsFull(panel)) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        longestPause = std::max(longestPause, millisecondsSince(passStart));
    }
    const double whole = millisecondsSince(start);
    // What follows the full bar (the outline counting the findings, the colours) holds the
    // window too: the pauses are measured until a second after it.
    double pauseAfter = 0;
    for (const auto full = Clock::now(); millisecondsSince(full) < 1000;) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        pauseAfter = std::max(pauseAfter, millisecondsSince(passStart));
    }
    const int rows = panel.Table()->model()->rowCount();
    const double heapChecked = heapInUse();
    std::printf("  check%s: longest pause %.0f ms, bar full after %.0f ms, longest pause in "
                "the second after %.0f ms, %d rows, %.0f bytes of heap per row (%s)\n",
                reportBox ? " with the report box" : "", longestPause, whole, pauseAfter, rows,
                rows > 0 ? (heapChecked - heapBefore) / rows : 0.0,
                qPrintable(panel.windowTitle()));
    if (reportBox)
        std::printf("  report box on screen after %.0f ms\n", shownBoxes->m_shown);
    // The same check again: its findings replace those of the first.
    const auto again = Clock::now();
    app.GetMainFrame()->Router().Execute(ID_INSERT_DATE_TIME);
    double pauseAgain = millisecondsSince(again);
    for (const auto full = Clock::now(); millisecondsSince(full) < 1000 || !barIsFull(panel);) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        pauseAgain = std::max(pauseAgain, millisecondsSince(passStart));
    }
    std::printf("  the same check again: longest pause %.0f ms until a second after its bar is "
                "full\n",
                pauseAgain);
    app.GetDocument()->OnNewDocument();
    // What the findings held goes back in slices.
    for (const auto closed = Clock::now(); millisecondsSince(closed) < 1000;)
        QApplication::processEvents();
    const double heapClosed = heapInUse();
    std::printf("  closing the document gives back %.0f bytes a row; %.1f MB of the check's "
                "heap stay\n",
                rows > 0 ? (heapChecked - heapClosed) / rows : 0.0,
                std::max(0.0, heapClosed - heapBefore) / (1 << 20));
    zq::InstallMessageBoxService(std::move(previous));
    app.ExitInstance();
    QFile::remove(settingsPath);
    return true;
}

// An area whose resets are all of a command the server does not know: one error a line.
QByteArray faultyResets(int lines)
{
    QByteArray area = "#AREA Faults~\n#RESETS\n";
    area.reserve(area.size() + lines * 8 + 8);
    for (int line = 0; line < lines; ++line)
        area += "Z 0 0 0\n";
    return area + "S\n#$\n";
}

}  // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> status = bench::answerUsage(
            argc, argv, "editor_bench",
            "usage: editor_bench [--checks-only] [--megabytes 1,10,50] [FOLDER]\n"
            "       editor_bench --memory-of FILE [FOLDER]\n",
            {"--checks-only", "--megabytes", "--memory-of"}))
        return *status;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool checksOnly = arguments.removeAll(QStringLiteral("--checks-only")) > 0;
    std::vector<int> sizes = {1, 10, 50};
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--megabytes"));
        at >= 0 && at + 1 < arguments.size()) {
        sizes.clear();
        for (const QString &size : arguments[at + 1].split(u','))
            sizes.push_back(size.toInt());
        arguments.remove(at, 2);
    }
    QString memoryOf;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--memory-of"));
        at >= 0 && at + 1 < arguments.size()) {
        memoryOf = arguments[at + 1];
        arguments.remove(at, 2);
    }
    const QDir folder(arguments.isEmpty() ? QDir::tempPath() : arguments.first());
    const QString settings = folder.filePath(QStringLiteral("editor_bench.conf"));
    if (!memoryOf.isEmpty())
        return measureMemoryAlone(memoryOf, settings);
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            return true;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    };

    bool allExact = true;
    for (const int megabytes : sizes) {
        const std::string area = bench::generateArea(std::size_t(megabytes) << 20, false);
        const QByteArray bytes(area.data(), qsizetype(area.size()));
        const QString path =
            folder.filePath(QStringLiteral("editor_bench_%1mb.are").arg(megabytes));
        if (!write(path, bytes))
            return 1;
        if (!checksOnly) {
            std::printf("%s: %.2f MB, opened by an editor of its own\n",
                        qPrintable(QDir::toNativeSeparators(path)), bytes.size() / double(1 << 20));
            measureMemory(path, settings);
            allExact = measureArea(path, settings, bytes) && allExact;
        }
        if (megabytes == 10) {
            std::printf("%s: check\n", qPrintable(QDir::toNativeSeparators(path)));
            measureCheck(path, settings, false);
            // Without its resets every mobile and object is one the world never loads.
            const qsizetype resets = bytes.indexOf("#RESETS");
            const QByteArray unreset = bytes.left(resets) + "#$\n";
            if (!write(path, unreset))
                return 1;
            std::printf("%s: %.2f MB without its resets: check\n",
                        qPrintable(QDir::toNativeSeparators(path)),
                        unreset.size() / double(1 << 20));
            measureCheck(path, settings, false);
        }
        QFile::remove(path);
    }
    for (const int lines : {200000, 1300000}) {
        const QString path = folder.filePath(QStringLiteral("editor_bench_faults.are"));
        const QByteArray bytes = faultyResets(lines);
        if (!write(path, bytes))
            return 1;
        std::printf("%s: %.2f MB, %d faulty resets\n", qPrintable(QDir::toNativeSeparators(path)),
                    bytes.size() / double(1 << 20), lines);
        for (const bool reportBox : {false, true})
            measureCheck(path, settings, reportBox);
        QFile::remove(path);
    }
    return allExact ? 0 : 1;
}
