/*
 * Checks the table that ties document type codes to the rows of the Open and Save As filter lists.
 * Most tests probe a fresh table with a made-up converter answer, then compare the lists and the
 * index maps in both directions. The last one probes the shared g_typeTable and reads it through
 * the free functions.
 */
#include "doc/doc_types.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QStringList Texts(const std::vector<zq::FileFilter> &filters)
{
    QStringList texts;
    for (const zq::FileFilter &filter : filters)
        texts << filter.text;
    return texts;
}

// Reads the type codes in row order by asking for index 0, 1, 2 and so on. The first -1 ends the
// list, so this depends on the table giving -1 just past its last row.
std::vector<int> Types(const DocTypeTable &table, bool open)
{
    std::vector<int> types;
    for (int index = 0; table.FilterIndexToType(index, open) != -1; ++index)
        types.push_back(table.FilterIndexToType(index, open));
    return types;
}

// The first value says whether the converter can read its format, the second whether it can write
// it.
constexpr zq::ConverterAbilities kMissing{false, false};
constexpr zq::ConverterAbilities kReading{true, false};
constexpr zq::ConverterAbilities kReadingAndWriting{true, true};

DocTypeTable ProbedTable(zq::ConverterAbilities converters, bool doubleByteSystem)
{
    DocTypeTable table;
    // Every converter asked about gets the same answer, whatever its name.
    table.Probe([converters](const QString &) { return converters; }, doubleByteSystem);
    return table;
}

TEST(DocTypes, PlainTextCodesAreAreaTextAndMsDosText)
{
    // The loop also takes one code below the range and DOCTYPE_COUNT itself, which must be refused
    // like the other types.
    for (int code = -1; code <= DOCTYPE_COUNT; ++code) {
        const bool plain = code == DOCTYPE_AREA || code == DOCTYPE_TEXT || code == DOCTYPE_OEMTEXT;
        EXPECT_EQ(IsPlainTextCode(code), plain) << code;
    }
}

TEST(DocTypes, DescriptionFieldsAndExtensions)
{
    struct Case {
        int code;
        const char *name;
        const char *filter;
        const char *extension;
    };
    const Case cases[] = {
        {DOCTYPE_WORD2, "Word for Windows 2.0", "Word for Windows 2.0 (*.doc)", ".doc"},
        {DOCTYPE_WORD6, "Word for Windows 6.0", "Word for Windows 6.0 (*.doc)", ".doc"},
        {DOCTYPE_AREA, "ZQ Area File", "ZQ Area File (*.are)", ".are"},
        {DOCTYPE_WRITE, "Windows Write", "Windows Write (*.wri)", ".wri"},
        {DOCTYPE_RTF, "Rich Text Format (RTF)", "Rich Text Format (*.rtf)", ".rtf"},
        {DOCTYPE_TEXT, "Text Document", "Text Documents (*.txt)", ".txt"},
        {DOCTYPE_OEMTEXT, "Text Document - MS-DOS Format", "Text Documents - MS-DOS Format (*.txt)",
         ".txt"},
        {DOCTYPE_ALL, "All", "All Documents (*.*)", ".*"},
        {DOCTYPE_EXE, "Executable", "Executable (*.exe)", ".exe"},
        {DOCTYPE_EMBEDDED, "", "", ""},
    };
    // Field 0 is the type's name and field 1 its filter text. The embedded type has neither, and
    // no extension, so all three come back empty.
    for (const Case &c : cases) {
        EXPECT_EQ(GetTypeDescriptionField(c.code, 0), QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(GetTypeDescriptionField(c.code, 1), QString::fromUtf8(c.filter)) << c.code;
        EXPECT_EQ(GetDocTypeExt(c.code), QString::fromUtf8(c.extension)) << c.code;
    }
    // Field 3 is filled for the area type but empty for DOCTYPE_ALL. A field number as high as 7
    // gives an empty string too.
    EXPECT_EQ(GetTypeDescriptionField(DOCTYPE_AREA, 3), QStringLiteral("ZQ Area File"));
    EXPECT_EQ(GetTypeDescriptionField(DOCTYPE_ALL, 3), QString());
    EXPECT_EQ(GetTypeDescriptionField(DOCTYPE_RTF, 7), QString());
}

TEST(DocTypes, FilterListsWithBothConvertersPresent)
{
    const DocTypeTable table = ProbedTable(kReading, false);
    EXPECT_EQ(Texts(table.BuildFilterString(true)),
              QStringList({"ZQ Area File (*.are)", "Windows Write (*.wri)",
                           "Rich Text Format (*.rtf)", "Text Documents (*.txt)",
                           "Text Documents - MS-DOS Format (*.txt)", "All Documents (*.*)"}));
    // In row order the codes are 2 area, 3 Write, 4 RTF, 5 text, 6 MS-DOS text and 7 all
    // documents. The converters only read here, so 3 is missing from the Save As codes below, as
    // is 7.
    EXPECT_EQ(Types(table, true), std::vector<int>({2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Texts(table.BuildFilterString(false)),
              QStringList({"ZQ Area File (*.are)", "Rich Text Format (*.rtf)",
                           "Text Documents (*.txt)", "Text Documents - MS-DOS Format (*.txt)"}));
    EXPECT_EQ(Types(table, false), std::vector<int>({2, 4, 5, 6}));
    EXPECT_EQ(table.BuildFilterString(true).front().pattern, QStringLiteral("*.are"));
}

TEST(DocTypes, MissingConvertersAndDoubleByteSystemsRemoveRows)
{
    struct Case {
        zq::ConverterAbilities converters;
        bool doubleByte;
        std::vector<int> open;
        std::vector<int> save;
    };
    // A converter that cannot read takes row 3 out of the Open list, and one that cannot write
    // takes it out of Save As. A double-byte system loses row 6 from both. The last case writes
    // without reading, so 3 appears in Save As alone.
    const Case cases[] = {
        {kMissing, false, {2, 4, 5, 6, 7}, {2, 4, 5, 6}},
        {kReading, true, {2, 3, 4, 5, 7}, {2, 4, 5}},
        {kMissing, true, {2, 4, 5, 7}, {2, 4, 5}},
        // A converter that writes its format puts it in the Save As list.
        {kReadingAndWriting, false, {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6}},
        {{false, true}, false, {2, 4, 5, 6, 7}, {2, 3, 4, 5, 6}},
    };
    for (const Case &c : cases) {
        const DocTypeTable table = ProbedTable(c.converters, c.doubleByte);
        EXPECT_EQ(Types(table, true), c.open) << c.converters.canRead << c.doubleByte;
        EXPECT_EQ(Types(table, false), c.save) << c.converters.canWrite << c.doubleByte;
    }
}

TEST(DocTypes, IndexMapsAgreeAndRefuseTypesNotListed)
{
    const DocTypeTable table = ProbedTable(kReading, false);
    for (bool open : {true, false}) {
        for (int index = 0; index < static_cast<int>(table.BuildFilterString(open).size());
             ++index) {
            // Going from index to type and back must give the same index for each row of either
            // list.
            EXPECT_EQ(table.TypeToFilterIndex(table.FilterIndexToType(index, open), open), index);
        }
        EXPECT_EQ(table.FilterIndexToType(-1, open), -1);
        EXPECT_EQ(table.FilterIndexToType(99, open), -1);
        // Both Word types are refused even though the converters can read, as are codes outside
        // the table such as -1 and 10.
        for (int code : {DOCTYPE_WORD2, DOCTYPE_WORD6, DOCTYPE_EXE, DOCTYPE_EMBEDDED, -1, 10})
            EXPECT_EQ(table.TypeToFilterIndex(code, open), -1) << code;
    }
    // The same type sits at different indexes: area, Write, RTF makes it 2 for Open, while Save As
    // has no Write row and makes it 1. An index is therefore only valid together with its open
    // flag.
    EXPECT_EQ(table.TypeToFilterIndex(DOCTYPE_RTF, true), 2);
    EXPECT_EQ(table.TypeToFilterIndex(DOCTYPE_RTF, false), 1);
    EXPECT_EQ(table.TypeToFilterIndex(DOCTYPE_ALL, false), -1);
    EXPECT_EQ(table.TypeToFilterIndex(DOCTYPE_WRITE, false), -1);
}

TEST(DocTypes, ProbeConvertersDisablesBothConverterTypesOnce)
{
    ProbeConverters();
    for (int code : {DOCTYPE_WORD6, DOCTYPE_WRITE}) {
        EXPECT_FALSE(g_typeTable.Row(code).bCanOpen) << code;
        EXPECT_FALSE(g_typeTable.Row(code).bCanSave) << code;
    }
    EXPECT_TRUE(g_typeTable.Row(DOCTYPE_OEMTEXT).bCanOpen);
    // With Write gone the Open list is area, RTF, text, MS-DOS text, all documents, which puts RTF
    // at 1 and all documents at 4.
    EXPECT_EQ(TypeToFilterIndex(DOCTYPE_RTF, true), 1);
    EXPECT_EQ(FilterIndexToType(4, true), DOCTYPE_ALL);
    EXPECT_EQ(BuildFilterString(false).size(), 4u);
}

}  // namespace
