// The desktop entry's text: the program path as an Exec word, and a user's entry brought up
// to date without losing their edits.

#include "app/freedesktop/desktop_entry.h"

#include "../platform/test_application.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads the template compiled into the program's resources, so the tests merge against the text
// that is shipped. It uses EXPECT because ASSERT cannot be used in a function that returns a
// value; a failed open is reported here and then shows up again as a wrong entry.
QByteArray BuiltInTemplate()
{
    QFile file(QStringLiteral(":/desktop/zqcheck.desktop"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// This path has no reserved character, so it appears bare in the expected entries below.
const QString kProgram = QStringLiteral("/opt/zq/zqcheck");

TEST(DesktopExecProgramTest, QuotesAndEscapesWhatTheExecRulesReserve)
{
    struct Case {
        const char *path;
        const char *word;  // as the file holds it
    };
    // Two layers of escaping add up. Quoting puts one backslash before a dollar sign, quote,
    // backtick or backslash, and the file's own string escaping then doubles each backslash. So
    // a$b is held with two backslashes, and a single backslash in the path becomes four. A blank
    // or an apostrophe needs the quotes alone, a percent sign is doubled without quotes, and a
    // newline or tab makes the path impossible to name, which gives an empty word.
    const Case cases[] = {
        {"/usr/bin/zqcheck", "/usr/bin/zqcheck"},
        {"/opt/area tools/zqcheck", "\"/opt/area tools/zqcheck\""},
        {"/opt/a$b/zqcheck", "\"/opt/a\\\\$b/zqcheck\""},
        {"/opt/say \"hi\"/zqcheck", "\"/opt/say \\\\\"hi\\\\\"/zqcheck\""},
        {"/opt/back\\slash/zqcheck", "\"/opt/back\\\\\\\\slash/zqcheck\""},
        {"/opt/it's/zqcheck", "\"/opt/it's/zqcheck\""},
        {"/opt/100%/zqcheck", "/opt/100%%/zqcheck"},
        {"/opt/tick`/zqcheck", "\"/opt/tick\\\\`/zqcheck\""},
        {"/opt/caf\xc3\xa9/zqcheck", "/opt/caf\xc3\xa9/zqcheck"},
        {"/opt/two\nlines/zqcheck", ""},
        {"/opt/tab\there/zqcheck", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zq::DesktopExecProgram(QString::fromUtf8(c.path)).toUtf8(), c.word) << c.path;
}

TEST(RegisteredDesktopEntryTest, NoEntryGivesTheTemplateNamingTheProgram)
{
    EnsureApplication();
    // An empty entry means the user has none yet. The program's path goes into TryExec and into
    // all three Exec lines, while the arguments after it, such as /p for printing, come from the
    // template.
    EXPECT_EQ(zq::RegisteredDesktopEntry({}, BuiltInTemplate(), kProgram),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=ZQCheck\n"
              "GenericName=Area File Editor\n"
              "Comment=Edit ZQMUD area files and check their syntax\n"
              "Icon=zqcheck\n"
              "Exec=/opt/zq/zqcheck %f\n"
              "TryExec=/opt/zq/zqcheck\n"
              "Terminal=false\n"
              "MimeType=text/x-zq-area;\n"
              "Categories=Utility;TextEditor;Qt;\n"
              "Keywords=ZQMUD;area;MUD;checker;\n"
              "Actions=open;print;\n"
              "\n"
              "[Desktop Action open]\n"
              "Name=Open\n"
              "Exec=/opt/zq/zqcheck %f\n"
              "\n"
              "[Desktop Action print]\n"
              "Name=Print\n"
              "Exec=/opt/zq/zqcheck /p %f\n");
    // A path with a newline gives no entry at all rather than one with a broken Exec line.
    EXPECT_TRUE(zq::RegisteredDesktopEntry({}, BuiltInTemplate(), "/opt/a\nb").isEmpty());
}

// Merges by key and by group. A key the user has keeps its place and value, apart from the program
// in Exec; a missing or empty one is filled from the template.
TEST(RegisteredDesktopEntryTest, UserEditsStayAndOnlyTheProgramPathIsRewritten)
{
    EnsureApplication();
    struct Case {
        const char *name;
        const char *entry;
        const char *expected;
    };
    // In the first case the missing keys are added at the end of the main group in template order,
    // and the empty Comment is filled where it stands. Actions lists just "open", so no print
    // group is added. In Exec the program word alone changes: the argument t and the env prefix
    // stay, and the old quotes go because the new path needs none. In the second case the open
    // quote leaves no readable program word, and the line ends up as the template has it. The
    // listed print action gets its missing group back.
    const Case cases[] = {
        {"renamed, extended, one action taken out, the comment emptied",
         "# my own\n"
         "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=My Areas\n"
         "Name[de]=Meine Gebiete\n"
         "Exec=/old/place/zqcheck t %f\n"
         "X-Note = kept\n"
         "Actions=open;\n"
         "Comment=\n"
         "[Desktop Action open]\n"
         "Name=Edit here\n"
         "Exec=env QT_SCALE_FACTOR=2 \"/old place/zqcheck\" %f\n",
         "# my own\n"
         "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=My Areas\n"
         "Name[de]=Meine Gebiete\n"
         "Exec=/opt/zq/zqcheck t %f\n"
         "X-Note = kept\n"
         "Actions=open;\n"
         "Comment=Edit ZQMUD area files and check their syntax\n"
         "GenericName=Area File Editor\n"
         "Icon=zqcheck\n"
         "TryExec=/opt/zq/zqcheck\n"
         "Terminal=false\n"
         "MimeType=text/x-zq-area;\n"
         "Categories=Utility;TextEditor;Qt;\n"
         "Keywords=ZQMUD;area;MUD;checker;\n"
         "[Desktop Action open]\n"
         "Name=Edit here\n"
         "Exec=env QT_SCALE_FACTOR=2 /opt/zq/zqcheck %f\n"},
        {"an action listed whose group is gone, an Exec with a quote left open",
         "[Desktop Entry]\n"
         "Name=ZQ\n"
         "Exec=\"/old/zqcheck %f\n"
         "Actions=print;\n",
         "[Desktop Entry]\n"
         "Name=ZQ\n"
         "Exec=/opt/zq/zqcheck %f\n"
         "Actions=print;\n"
         "Type=Application\n"
         "GenericName=Area File Editor\n"
         "Comment=Edit ZQMUD area files and check their syntax\n"
         "Icon=zqcheck\n"
         "TryExec=/opt/zq/zqcheck\n"
         "Terminal=false\n"
         "MimeType=text/x-zq-area;\n"
         "Categories=Utility;TextEditor;Qt;\n"
         "Keywords=ZQMUD;area;MUD;checker;\n"
         "\n"
         "[Desktop Action print]\n"
         "Name=Print\n"
         "Exec=/opt/zq/zqcheck /p %f\n"},
    };
    for (const Case &c : cases) {
        // The comparison covers the whole text, so a lost comment line, a changed blank or a moved
        // key fails as well as a wrong value.
        EXPECT_EQ(zq::RegisteredDesktopEntry(c.entry, BuiltInTemplate(), kProgram), c.expected)
            << c.name;
    }
}

}  // namespace
