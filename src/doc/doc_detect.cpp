/*
 * Types a file by its size first: an empty one by its name, any other by comparing its first bytes
 * with known signatures in a fixed order. Where a signature alone is not enough, the file is
 * closed and a converter library is asked about the path. The area name is applied last, and only
 * to a result of plain text, so a recognised signature outranks the name.
 */
#include "doc/doc_detect.h"

#include "doc/doc_types.h"
#include "doc/foreign_converter.h"
#include "platform/file.h"

#include <QByteArray>

namespace {

constexpr char kRtfSignature[] = "{\\rtf";
// Ends in a zero byte that belongs to the signature, so its length is passed as 4 and not measured
// as a string.
constexpr char kWord2Signature[] = "\xDB\xA5\x2D\x00";
constexpr char kExeSignature[] = "MZ";
constexpr char kWriteSignature1[] = "\x31\xBE";
constexpr char kWriteSignature2[] = "\x32\xBE";
constexpr char kCompoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

bool EndsWithAreaExtension(const QString &path)
{
    return path.right(4).compare(QStringLiteral(".are"), Qt::CaseInsensitive) == 0;
}

// An empty file is typed by the last four characters of its name alone.
int TypeOfEmptyFile(const QString &path)
{
    // "x.html" gives "html", which has no leading dot and so counts as text.
    const QString ending = path.right(4);
    if (!ending.startsWith(QLatin1Char('.')))
        return DOCTYPE_TEXT;
    if (ending.compare(QStringLiteral(".are"), Qt::CaseInsensitive) == 0)
        return DOCTYPE_AREA;
    if (ending.compare(QStringLiteral(".rtf"), Qt::CaseInsensitive) == 0)
        return DOCTYPE_RTF;
    return DOCTYPE_TEXT;
}

// The checks may follow one another freely because MatchesHeader rewinds the file each time.
int TypeBySignature(CFile &file, const QString &path)
{
    if (MatchesHeader(file, kRtfSignature, 5))
        return DOCTYPE_RTF;
    if (MatchesHeader(file, kWord2Signature, 4))
        return DOCTYPE_WORD2;
    if (MatchesHeader(file, kExeSignature, 2))
        return DOCTYPE_EXE;
    if (MatchesHeader(file, kWriteSignature1, 2) || MatchesHeader(file, kWriteSignature2, 2)) {
        // The converter works from the path, so this handle is given up first.
        file.Abort();
        return ConverterAccepts(QStringLiteral("WRITE32.WPC"), path) ? DOCTYPE_WRITE : DOCTYPE_TEXT;
    }
    if (MatchesHeader(file, kCompoundSignature, 8)) {
        file.Abort();
        // A compound file is only worth a closer look when the Word 6 converter takes it.
        return ConverterAccepts(QStringLiteral("MSWRD632.WPC"), path) ? DOCTYPE_WORD6
                                                                      : DOCTYPE_TEXT;
    }
    return DOCTYPE_TEXT;
}

}  // namespace

int DetectDocType(const QString &path, CFileException *error)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, error))
        return -1;
    int type = DOCTYPE_TEXT;
    try {
        type = file.GetLength() == 0 ? TypeOfEmptyFile(path) : TypeBySignature(file, path);
    } catch (const CFileException &) {
        // A length that cannot be read is not an error to the caller; the name can still make the
        // result an area document.
        type = DOCTYPE_TEXT;
    }
    // Area files are plain text, so plain text under an area name is an area document.
    if (type == DOCTYPE_TEXT && EndsWithAreaExtension(path))
        type = DOCTYPE_AREA;
    return type;
}

bool MatchesHeader(CFile &file, const char *bytes, int n)
{
    QByteArray header(n, '\0');
    try {
        file.SeekToBegin();
        std::uint32_t filled = 0;
        // Read may deliver less than was asked, so it is repeated until n bytes are in or it
        // returns 0 at the end.
        while (filled < static_cast<std::uint32_t>(n)) {
            const std::uint32_t read =
                file.Read(header.data() + filled, static_cast<std::uint32_t>(n) - filled);
            if (read == 0)
                break;
            filled += read;
        }
    } catch (const CFileException &) {
        return false;
    }
    // Compares all n bytes, zeros included. A file holding only DB A5 2D therefore matches the
    // four-byte Word 2 signature.
    return header == QByteArray(bytes, n);
}

bool ConverterAccepts(const QString &converter, const QString &path)
{
    CForeignConverter file(converter, nullptr);
    return file.AcceptsFile(path);
}
