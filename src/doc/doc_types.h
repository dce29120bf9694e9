// Document type codes, the type table and the file-dialog filter lists built from it.
#pragma once

#include "doc/converter_library.h"
#include "platform/file_dialog.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

constexpr int DOCTYPE_WORD2 = 0;
constexpr int DOCTYPE_WORD6 = 1;
constexpr int DOCTYPE_AREA = 2;
constexpr int DOCTYPE_WRITE = 3;
constexpr int DOCTYPE_RTF = 4;
constexpr int DOCTYPE_TEXT = 5;
constexpr int DOCTYPE_OEMTEXT = 6;
constexpr int DOCTYPE_ALL = 7;
constexpr int DOCTYPE_EXE = 8;
constexpr int DOCTYPE_EMBEDDED = 9;
constexpr int DOCTYPE_COUNT = 10;

struct DocTypeRow {
    int nCode;
    int idsDescription;  // 0 for none
    bool bCanOpen;
    bool bCanSave;
    bool bHidden;
    const char *pszConverterFile;  // nullptr for none
};

// The ten rows in code order; the read and write flags change only through Probe.
class DocTypeTable {
public:
    DocTypeTable();

    // Gives each row with a converter file what its library offers (a missing library offers
    // nothing, and its row can be neither opened nor saved) and, on a double-byte system,
    // disables the MS-DOS text row.
    void Probe(const std::function<zq::ConverterAbilities(const QString &)> &converter,
               bool doubleByteSystem);

    // The row of code; codes outside 0 to 9 give the embedded row, which takes part nowhere.
    const DocTypeRow &Row(int code) const;

    std::vector<zq::FileFilter> BuildFilterString(bool open) const;
    // The 0-based position of code in the open or save list, or -1.
    int TypeToFilterIndex(int code, bool open) const;
    // The code at 0-based position index of the open or save list, or -1.
    int FilterIndexToType(int index, bool open) const;

private:
    static bool TakesPart(const DocTypeRow &row, bool open);

    std::array<DocTypeRow, DOCTYPE_COUNT> m_rows;
};

extern DocTypeTable g_typeTable;

// Adjusts g_typeTable once per run; later calls return at once.
void ProbeConverters();

bool IsPlainTextCode(int code);

// Field of the code's description string (0 name, 1 filter text, 2 pattern, 3 new-document
// name); empty when the code has no description or the field is absent.
QString GetTypeDescriptionField(int code, int field);

// The code's default extension with its dot (".txt"); empty when its pattern is empty.
QString GetDocTypeExt(int code);

// These probe the converters first and then read g_typeTable.
std::vector<zq::FileFilter> BuildFilterString(bool open);
int TypeToFilterIndex(int code, bool open);
int FilterIndexToType(int index, bool open);
