/*
 * Answers questions about document types from one table whose row positions equal the type codes.
 * Probing the converter libraries corrects the open and save flags, and the filter functions at
 * the end make sure this has happened before they read the table. The filter list and both index
 * conversions walk the rows in the same order with the same TakesPart test, which is what keeps a
 * dialog position and a type code in step.
 */
#include "doc/doc_types.h"

#include "platform/strings.h"

namespace {

bool g_convertersProbed = false;

}  // namespace

DocTypeTable g_typeTable;

// The descriptions' strings: code 2 is the area file type, the others as named.
DocTypeTable::DocTypeTable()
    : m_rows{{
        {DOCTYPE_WORD2, 134, false, false, false, nullptr},
        {DOCTYPE_WORD6, 133, true, false, true, "MSWRD632.WPC"},
        {DOCTYPE_AREA, IDS_AREA_FILE, true, true, false, nullptr},
        {DOCTYPE_WRITE, 131, true, false, false, "WRITE32.WPC"},
        {DOCTYPE_RTF, 130, true, true, false, nullptr},
        {DOCTYPE_TEXT, 129, true, true, false, nullptr},
        {DOCTYPE_OEMTEXT, 137, true, true, false, nullptr},
        {DOCTYPE_ALL, 132, true, false, false, nullptr},
        {DOCTYPE_EXE, 135, false, false, false, nullptr},
        {DOCTYPE_EMBEDDED, 0, false, false, false, nullptr},
    }}
{ }

// Reading can only be withdrawn here, while saving is set to whatever the library offers. The
// Write row starts as open yes, save no: a library that reads and writes makes both true, a
// missing one makes both false.
void DocTypeTable::Probe(const std::function<zq::ConverterAbilities(const QString &)> &converter,
                         bool doubleByteSystem)
{
    for (DocTypeRow &row : m_rows) {
        if (row.pszConverterFile == nullptr || row.pszConverterFile[0] == '\0')
            continue;
        // A converter that exports the writing entry point saves its format; one that does
        // not answers that it cannot.
        const zq::ConverterAbilities abilities =
            converter(QString::fromLatin1(row.pszConverterFile));
        row.bCanOpen = row.bCanOpen && abilities.canRead;
        row.bCanSave = abilities.canWrite;
    }
    if (doubleByteSystem) {
        // Indexing by code relies on the constructor listing the rows in code order.
        m_rows[DOCTYPE_OEMTEXT].bCanOpen = false;
        m_rows[DOCTYPE_OEMTEXT].bCanSave = false;
    }
}

// The range check lets callers pass on a -1 from a failed lookup without reading outside the
// array.
const DocTypeRow &DocTypeTable::Row(int code) const
{
    if (code < 0 || code >= DOCTYPE_COUNT)
        return m_rows[DOCTYPE_EMBEDDED];
    return m_rows[static_cast<size_t>(code)];
}

// Hidden wins over both flags, so the Word 6 row stays out of the lists even when its converter
// can read and write.
bool DocTypeTable::TakesPart(const DocTypeRow &row, bool open)
{
    return !row.bHidden && (open ? row.bCanOpen : row.bCanSave);
}

std::vector<zq::FileFilter> DocTypeTable::BuildFilterString(bool open) const
{
    std::vector<zq::FileFilter> filters;
    for (const DocTypeRow &row : m_rows) {
        if (TakesPart(row, open)) {
            filters.push_back(
                {GetTypeDescriptionField(row.nCode, 1), GetTypeDescriptionField(row.nCode, 2)});
        }
    }
    return filters;
}

// Counts only the rows that take part, so a position depends on the probe and on the open flag. In
// the save list rich text is at 1 after the area type, or at 2 when the Write converter can save.
int DocTypeTable::TypeToFilterIndex(int code, bool open) const
{
    int position = 0;
    for (const DocTypeRow &row : m_rows) {
        if (!TakesPart(row, open))
            continue;
        if (row.nCode == code)
            return position;
        ++position;
    }
    return -1;
}

// The inverse of TypeToFilterIndex for the same open flag; a negative index or one past the list
// matches no row and gives -1.
int DocTypeTable::FilterIndexToType(int index, bool open) const
{
    int position = 0;
    for (const DocTypeRow &row : m_rows) {
        if (!TakesPart(row, open))
            continue;
        if (position == index)
            return row.nCode;
        ++position;
    }
    return -1;
}

void ProbeConverters()
{
    if (g_convertersProbed)
        return;
    // Text here is Unicode throughout: no double-byte code page narrows the OEM type.
    g_typeTable.Probe(zq::ProbeConverterLibrary, false);
    g_convertersProbed = true;
}

bool IsPlainTextCode(int code)
{
    return code == DOCTYPE_AREA || code == DOCTYPE_TEXT || code == DOCTYPE_OEMTEXT;
}

QString GetTypeDescriptionField(int code, int field)
{
    const int id = g_typeTable.Row(code).idsDescription;
    // The embedded row has no string, so unknown codes, which Row maps to it, also end here with
    // an empty result.
    if (id == 0)
        return {};
    return zq::ExtractSubString(zq::LoadString(id), field);
}

QString GetDocTypeExt(int code)
{
    const QString pattern = GetTypeDescriptionField(code, 2);
    // Drops the leading star: "*.txt" becomes ".txt".
    return pattern.isEmpty() ? pattern : pattern.mid(1);
}

std::vector<zq::FileFilter> BuildFilterString(bool open)
{
    ProbeConverters();
    return g_typeTable.BuildFilterString(open);
}

int TypeToFilterIndex(int code, bool open)
{
    ProbeConverters();
    return g_typeTable.TypeToFilterIndex(code, open);
}

int FilterIndexToType(int index, bool open)
{
    ProbeConverters();
    return g_typeTable.FilterIndexToType(index, open);
}
