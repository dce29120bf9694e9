/*
 * Checks searching and replacing in CRichEditView, both through direct FindText calls and through
 * the signals of the find and replace box. SearchView records the reports and progress that the
 * view gives through its virtual methods. A search started from the box may run in slices between
 * events, so those tests start it, let RunUntilIdle process events until the view is no longer
 * busy, and only then read the selection. Tables of cases run with a large slice and with the
 * smallest one, and both must give the same results. The later tests step into a running search
 * with a key, an edit or a new text.
 */
#include "platform/find_replace_dialog.h"
#include "platform/rich_edit_view.h"
#include "test_application.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A view that records each search that ended without a match and the progress it showed.
class SearchView : public CRichEditView {
public:
    void OnTextNotFound(const QString &text) override { notFound.push_back(text); }
    // Receives 0 at the start of a sliced search, then rising percentages, and -1 when the search
    // ends.
    void ShowSearchProgress(int percent) override { progress.push_back(percent); }
    QStringList notFound;
    std::vector<int> progress;
};

// Slices of the search: 0 looks at one line a slice (and Replace All makes one replacement a
// slice), between events where the search runs from the find box.
constexpr int kSlices[] = {1 << 22, 0};

// Lets a search that runs between events end; false when it did not.
bool RunUntilIdle(CRichEditView &view)
{
    // The limit turns a search that never ends into a failed test instead of a hang.
    for (int pass = 0; pass < 100000 && view.IsBusy(); ++pass)
        QCoreApplication::processEvents();
    return !view.IsBusy();
}

// Sets the fields of the view's open find or replace box.
FindReplaceDialog *FillDialog(CRichEditView &view, const QString &findWhat, bool matchCase,
                              bool wholeWord, bool forward, const QString &replaceWith = {})
{
    // The box is found as a child of the view, so it must have been opened with OnEditFind or
    // OnEditReplace first; otherwise the result is null.
    auto *dialog = view.findChild<FindReplaceDialog *>();
    if (dialog == nullptr)
        return nullptr;
    // Relies on the order of the fields: the text sought comes first and the replacement second. A
    // box with a single field ignores replaceWith.
    const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
    fields[0]->setText(findWhat);
    if (fields.size() > 1)
        fields[1]->setText(replaceWith);
    // Boxes are told apart by their labels: the one that mentions "whole" gets wholeWord, any
    // other gets matchCase.
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (box->text().contains(u"whole"))
            box->setChecked(wholeWord);
        else
            box->setChecked(matchCase);
    }
    for (QRadioButton *button : dialog->findChildren<QRadioButton *>()) {
        if (button->text().contains(u"Down"))
            button->setChecked(forward);
        else
            button->setChecked(!forward);
    }
    return dialog;
}

class RichEditFind : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

// Each case: a text with a selection, one search repeated; each repeat gives the start of the
// match it selects or -1 where it reports the end of the search.
struct SearchCase {
    const char *name;
    const char16_t *text;
    // Equal start and end put a plain caret there; otherwise the range is selected before the
    // first search.
    int selectionStart;
    int selectionEnd;
    const char16_t *pattern;
    bool matchCase;
    bool wholeWord;
    bool forward;
    // Its length also sets how often the search is repeated, so a final -1 is needed to check that
    // the search ends.
    std::vector<int> starts;
};

// A search goes on from the selection, wraps once and stops at its origin: in "ab ab ab" backwards
// from 3 it gives 0, then 6 and 3, then -1. A match is a whole word when no letter or digit
// touches it, so in "x1 x x_ x-x 1x" those at 0 and 13 drop out. A candidate that fails this is
// passed together with the character after it: in "xa-a- a-" the one at 1 fails, the search goes
// on at 4, and the match at 3 is never tried.
const SearchCase kSearches[] = {
    {"once round the text, then again from the caret",
     u"Load_rooms load_ROOMS xload_rooms",
     10,
     10,
     u"load_rooms",
     false,
     true,
     true,
     {11, 0, -1, 11}},
    {"case and part words, backwards",
     u"Load_rooms load_ROOMS xload_rooms",
     33,
     33,
     u"load_rooms",
     true,
     false,
     false,
     {23, -1, 23}},
    {"any case, part words, backwards round the end",
     u"ab AB xab",
     4,
     4,
     u"ab",
     false,
     false,
     false,
     {3, 0, 7, -1}},
    {"backwards wraps to the end and stops at the origin",
     u"ab ab ab",
     3,
     3,
     u"ab",
     true,
     false,
     false,
     {0, 6, 3, -1}},
    {"overlapping matches go on after the match",
     u"aaaa",
     0,
     0,
     u"aa",
     true,
     false,
     true,
     {0, 2, -1}},
    {"a backward search starts before the selection",
     u"aaa",
     1,
     3,
     u"aa",
     true,
     false,
     false,
     {0, 1, -1}},
    {"forward starts after the selection", u"ab ab", 0, 2, u"ab", true, false, true, {3, 0, -1}},
    {"whole words: letters and digits join, signs and _ part",
     u"x1 x x_ x-x 1x",
     0,
     0,
     u"x",
     true,
     true,
     true,
     {3, 5, 8, 10, -1}},
    {"whole words of signs", u"xa-a- a-", 0, 0, u"a-", true, true, true, {6, -1}},
    {"lines are searched one at a time",
     u"one\ntwo\nthree",
     0,
     0,
     u"o\nt",
     false,
     false,
     true,
     {-1}},
    {"a word at a line's start and end",
     u"two\ntwo\nxtwo",
     9,
     9,
     u"two",
     false,
     true,
     true,
     {0, 4, -1}},
    {"backwards across lines and empty ones",
     u"two\n\n\ntwo x",
     11,
     11,
     u"two",
     true,
     true,
     false,
     {6, 0, -1}},
    {"case of letters beyond ASCII",
     u"\u00c4bc \u00e4BC \u00e4bc",
     0,
     0,
     u"\u00e4bc",
     false,
     false,
     true,
     {0, 4, 8, -1}},
    {"matching case beyond ASCII",
     u"\u00c4bc \u00e4BC \u00e4bc",
     0,
     0,
     u"\u00e4bc",
     true,
     false,
     true,
     {8, -1}},
    {"a no-break space matches a space",
     u"a\u00a0b a b",
     0,
     0,
     u"a b",
     true,
     false,
     true,
     {0, 4, -1}},
    {"a line separator parts words", u"cat\u2028cat", 0, 0, u"cat", true, true, true, {0, 4, -1}},
    {"no match at all", u"north south", 5, 5, u"east", false, false, true, {-1, -1}},
    {"longer than the text", u"ab", 0, 0, u"abc", false, false, false, {-1}},
};

// Repeats the same FindText call and relies on the view to know it as a continuation: the origin
// of the first call decides when the round is over.
std::vector<int> SearchWithFindText(const SearchCase &entry, int slice)
{
    SearchView view;
    view.SetSearchSlice(slice);
    view.setPlainText(QString::fromUtf16(entry.text));
    view.SetSel(entry.selectionStart, entry.selectionEnd);
    std::vector<int> starts;
    for (size_t i = 0; i < entry.starts.size(); ++i) {
        const bool found = view.FindText(QString::fromUtf16(entry.pattern), entry.matchCase,
                                         entry.wholeWord, entry.forward);
        const QTextCursor cursor = view.textCursor();
        // A correct start with a wrong length would otherwise go unnoticed. No case expects -2, so
        // it always shows up as a difference.
        if (found
            && cursor.selectedText().size()
                != qsizetype(std::char_traits<char16_t>::length(entry.pattern)))
            starts.push_back(-2);  // a selection of the wrong length
        else
            starts.push_back(found ? cursor.selectionStart() : -1);
    }
    return starts;
}

// Makes the same searches by way of the find box, where the result comes later and there is no
// return value to read.
std::vector<int> SearchWithTheDialog(const SearchCase &entry, int slice)
{
    SearchView view;
    view.SetSearchSlice(slice);
    view.setPlainText(QString::fromUtf16(entry.text));
    view.SetSel(entry.selectionStart, entry.selectionEnd);
    view.OnEditFind();
    FindReplaceDialog *dialog = FillDialog(view, QString::fromUtf16(entry.pattern), entry.matchCase,
                                           entry.wholeWord, entry.forward);
    // No case has an empty list of starts, so returning an empty one here or below fails the
    // comparison.
    if (dialog == nullptr)
        return {};
    std::vector<int> starts;
    for (size_t i = 0; i < entry.starts.size(); ++i) {
        // A grown list of reports is the only sign that the search ended without a match, since
        // the selection can still show the earlier one.
        const qsizetype notFound = view.notFound.size();
        emit dialog->FindNextRequested();
        if (!RunUntilIdle(view))
            return {};
        starts.push_back(view.notFound.size() > notFound ? -1 : view.textCursor().selectionStart());
    }
    return starts;
}

TEST_F(RichEditFind, SearchesGiveTheirMatchesInTurn)
{
    // Each case runs four times, through both ways of searching with both slices, against the same
    // expected starts.
    for (const int slice : kSlices) {
        for (const SearchCase &entry : kSearches) {
            EXPECT_EQ(SearchWithFindText(entry, slice), entry.starts)
                << entry.name << ", FindText, slice " << slice;
            EXPECT_EQ(SearchWithTheDialog(entry, slice), entry.starts)
                << entry.name << ", the dialog, slice " << slice;
        }
    }
}

TEST_F(RichEditFind, AnEmptySearchFindsNothingAndReportsNothing)
{
    SearchView view;
    view.setPlainText(QStringLiteral("text"));
    // An empty pattern gives false without a report, and the repeat after it must stay silent as
    // well.
    EXPECT_FALSE(view.FindText(QString(), false, false));
    view.OnEditRepeat();
    EXPECT_TRUE(view.notFound.isEmpty());
}

TEST_F(RichEditFind, ReplaceAllIsOneUndoStep)
{
    const char16_t *const words = u"cat Cat concat\nCAT\n\ncat-cat";
    // Replacing changes the neighbours of later matches. In "-- -" the first sign becomes x, the
    // second now touches a letter and is no whole word, and the third is replaced, giving "x- x".
    // With an empty replacement the second sign has no letter beside it and goes too, leaving one
    // space.
    const struct {
        const char *name;
        const char16_t *text;
        const char16_t *find;
        const char16_t *replace;
        bool matchCase;
        bool wholeWord;
        const char16_t *expected;
        int notFound;
    } cases[] = {
        {"any case, whole words", words, u"cat", u"dog", false, true,
         u"dog dog concat\ndog\n\ndog-dog", 0},
        {"matching case, part words", words, u"cat", u"dog", true, false,
         u"dog Cat condog\nCAT\n\ndog-dog", 0},
        {"a replacement holding the word", words, u"cat", u"cats", false, true,
         u"cats cats concat\ncats\n\ncats-cats", 0},
        {"a replacement that empties", words, u"cat", u"", false, false, u"  con\n\n\n-", 0},
        {"nothing to replace", words, u"bird", u"dog", false, false, words, 1},
        // The search goes on after each replacement, which is the next word's neighbour.
        {"a replaced sign joins the next one's word", u"-- -", u"-", u"x", true, true, u"x- x", 0},
        {"an emptied word leaves its neighbour's", u"-- -", u"-", u"", true, true, u" ", 0},
        {"a candidate not whole is passed with the character after it", u"x--x -", u"-", u"y", true,
         true, u"x--x y", 0},
    };
    for (const int slice : kSlices) {
        for (const auto &entry : cases) {
            SearchView view;
            // With slice 0 each replacement gets a slice of its own, so the work is spread over
            // many events; the other run keeps the view's normal number.
            view.SetSearchSlice(slice, slice == 0 ? 1 : CRichEditView::kReplacementsASlice);
            const QString original = QString::fromUtf16(entry.text);
            view.setPlainText(original);
            view.OnEditReplace();
            FindReplaceDialog *dialog =
                FillDialog(view, QString::fromUtf16(entry.find), entry.matchCase, entry.wholeWord,
                           true, QString::fromUtf16(entry.replace));
            ASSERT_NE(dialog, nullptr);
            emit dialog->ReplaceAllRequested();
            ASSERT_TRUE(RunUntilIdle(view));
            EXPECT_EQ(view.toPlainText(), QString::fromUtf16(entry.expected))
                << entry.name << ", slice " << slice;
            // The end is reported only when nothing was replaced at all.
            EXPECT_EQ(view.notFound.size(), entry.notFound) << entry.name << ", slice " << slice;
            // One undo must bring back the whole text, even where the replacements were made in
            // separate slices.
            view.undo();
            EXPECT_EQ(view.toPlainText(), original)
                << entry.name << ", slice " << slice << ": one undo takes it back";
        }
    }
}

TEST_F(RichEditFind, ASlicedSearchShowsProgressAndKeysWaitForIt)
{
    SearchView view;
    view.SetSearchSlice(0);
    QString text;
    // At one line a slice, 40 lines ahead of the match keep the search busy over many events,
    // which leaves time to send a key meanwhile.
    for (int line = 0; line < 40; ++line)
        text += QStringLiteral("a line of the text\n");
    text += QStringLiteral("the end");
    view.setPlainText(text);
    view.SetSel(0, 0);
    view.OnEditFind();
    ASSERT_NE(FillDialog(view, QStringLiteral("END"), false, true, true), nullptr);
    emit view.findChild<FindReplaceDialog *>()->FindNextRequested();
    ASSERT_TRUE(view.IsBusy());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The key arrives while the search runs. It must neither change the text now nor get lost: it
    // is applied after the match is selected and so replaces "end" with x.
    QCoreApplication::sendEvent(&view, &key);
    EXPECT_TRUE(view.textCursor().selectedText().isEmpty()) << "the key waits";
    ASSERT_TRUE(RunUntilIdle(view));
    // The search may end in the last pass of RunUntilIdle, so one more pass lets the waiting key
    // through.
    QCoreApplication::processEvents();
    // The key replaced the match once it was selected.
    EXPECT_TRUE(view.toPlainText().endsWith(QStringLiteral("the x")));
    // At least three entries are needed for the first, the last percentage and the closing -1 to
    // be separate ones.
    ASSERT_GE(view.progress.size(), 3u);
    EXPECT_EQ(view.progress.front(), 0);
    // Leaves out the closing -1, which would break the rising order.
    EXPECT_TRUE(std::is_sorted(view.progress.begin(), view.progress.end() - 1));
    EXPECT_GT(view.progress.end()[-2], 90);
    EXPECT_EQ(view.progress.back(), -1);
    EXPECT_TRUE(view.notFound.isEmpty());
}

TEST_F(RichEditFind, AChangeOfTheTextByCodeStartsASlicedSearchAgain)
{
    SearchView view;
    view.SetSearchSlice(0);
    view.setPlainText(QStringLiteral("line\n").repeated(40) + QStringLiteral("target"));
    view.SetSel(0, 0);
    view.OnEditFind();
    FillDialog(view, QStringLiteral("target"), true, true, true);
    emit view.findChild<FindReplaceDialog *>()->FindNextRequested();
    // Five passes take the search past the first lines but nowhere near the end of the 40.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    ASSERT_TRUE(view.IsBusy());
    // Puts a match at 0, behind the point the search has reached. Without a new start it would
    // find only the old target, pushed from 200 to 207.
    QTextCursor(view.document()).insertText(QStringLiteral("target\n"));
    ASSERT_TRUE(RunUntilIdle(view));
    EXPECT_EQ(view.textCursor().selectionStart(), 0);
    EXPECT_EQ(view.textCursor().selectedText(), QStringLiteral("target"));
}

TEST_F(RichEditFind, ReplacingTheTextEndsASlicedSearch)
{
    SearchView view;
    view.SetSearchSlice(0);
    view.setPlainText(QStringLiteral("one\ntwo\nthree\nfour\nfive"));
    view.OnEditReplace();
    FillDialog(view, QStringLiteral("nowhere"), false, false, true, QStringLiteral("x"));
    emit view.findChild<FindReplaceDialog *>()->ReplaceAllRequested();
    ASSERT_TRUE(view.IsBusy());
    // Ends the search within the call itself: no event runs before the checks, which also make
    // sure the view can be edited again and the progress display is closed.
    view.SetTextBytes("new text", SF_TEXT);
    EXPECT_FALSE(view.IsBusy());
    EXPECT_FALSE(view.isReadOnly());
    EXPECT_EQ(view.progress.back(), -1);
    // An event left over from the ended search would run here, and it must not report anything
    // about the new text.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.notFound.isEmpty()) << "a search of the text that went reports nothing";
}

TEST_F(RichEditFind, ReplaceChangesTheMatchSelectedThenFindsTheNext)
{
    SearchView view;
    view.setPlainText(QStringLiteral("cat dog cat"));
    view.SetSel(4, 7);  // a selection that is not the word sought stays
    view.OnEditReplace();
    FindReplaceDialog *dialog =
        FillDialog(view, QStringLiteral("CAT"), false, false, true, QStringLiteral("cow"));
    ASSERT_NE(dialog, nullptr);
    // The selected "dog" is not the word sought, so nothing is replaced and the search goes on
    // from 7 to the match at 8.
    emit dialog->ReplaceRequested();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("cat dog cat"));
    EXPECT_EQ(view.textCursor().selectionStart(), 8);
    // The selection is now "cat", which equals "CAT" when case is ignored, so it is replaced. The
    // search for the next match then wraps to 0.
    emit dialog->ReplaceRequested();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("cat dog cow"));
    EXPECT_EQ(view.textCursor().selectionStart(), 0) << "round the end to the first";
    // Replaces the last "cat". None is left to find, which gives the only report of the test.
    emit dialog->ReplaceRequested();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("cow dog cow"));
    EXPECT_EQ(view.notFound, QStringList{QStringLiteral("CAT")});
}

}  // namespace
