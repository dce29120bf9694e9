/*
 * Names a file the editor cannot read by its first bytes and words the advice on getting at its
 * text. RecogniseUnreadableFormat tries one signature after another and returns at the first
 * match. A ZIP head goes on to ZipFormat, which tells document packages from other archives by the
 * first member that FirstMemberOf cuts out.
 */
#include "doc/unreadable_formats.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("UnreadableFormat", text);
}

// A ZIP archive's first member: its name and the first bytes of its data, as the local
// header holds them (OpenDocument files store "mimetype" first, uncompressed).
struct FirstMember {
    QByteArray name;
    QByteArray data;
};

FirstMember FirstMemberOf(const QByteArray &head)
{
    constexpr int kHeaderSize = 30;
    // A head too short for the fixed header gives an empty name, which ZipFormat reports as a
    // plain ZIP archive.
    if (head.size() < kHeaderSize)
        return {};
    // Reads two bytes, low byte first: 08 00 is 8. The casts keep a byte above 7F from counting as
    // negative.
    const auto field = [&head](int offset) {
        return static_cast<unsigned char>(head.at(offset))
            | static_cast<unsigned char>(head.at(offset + 1)) << 8;
    };
    const int nameSize = field(26);
    const int extraSize = field(28);
    // The extra field lies between name and data. With "mimetype" and no extra field, the name is
    // bytes 30 to 37 and the data starts at 38. Lengths that reach past the head only make the
    // parts shorter or empty, since mid stops at the end.
    return {head.mid(kHeaderSize, nameSize), head.mid(kHeaderSize + nameSize + extraSize)};
}

std::optional<UnreadableFormat> ZipFormat(const QByteArray &head)
{
    const FirstMember member = FirstMemberOf(head);
    const QString convert =
        Tr("Save it as Rich Text Format (.rtf) or as text in the program that made it, or "
           "convert it with LibreOffice: soffice --headless --convert-to rtf FILE.");
    if (member.name == "mimetype" && member.data.startsWith("application/vnd.oasis.opendocument"))
        return UnreadableFormat{Tr("an OpenDocument file (LibreOffice, .odt, .ods)"), convert};
    if (member.name == "[Content_Types].xml" || member.name.startsWith("word/")
        || member.name == "_rels/.rels")
        return UnreadableFormat{Tr("a Word 2007 or later document (.docx) or another Office "
                                   "Open XML file"),
                                convert};
    return UnreadableFormat{Tr("a ZIP archive"),
                            Tr("Unpack it first (unzip FILE) and open the files it holds.")};
}

}  // namespace

std::optional<UnreadableFormat> RecogniseUnreadableFormat(const QByteArray &head)
{
    const auto image = [] { return Tr("It is a picture and holds no text to edit."); };
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return UnreadableFormat{
            Tr("a Word 97 or later document (or another compound file of Microsoft Office)"),
            Tr("The editor reads Word for Windows 6.0 and 95 documents only. Save it as Rich "
               "Text Format (.rtf) in the program that made it, or convert it: soffice "
               "--headless --convert-to rtf FILE (LibreOffice), or antiword FILE > FILE.txt.")};
    if (head.startsWith("%PDF-"))
        return UnreadableFormat{Tr("a PDF document"),
                                Tr("pdftotext FILE.pdf writes its text to FILE.txt.")};
    if (head.startsWith("PK\x03\x04"))
        return ZipFormat(head);
    if (head.startsWith("PK\x05\x06"))
        return UnreadableFormat{Tr("an empty ZIP archive"), Tr("It holds no files.")};
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return UnreadableFormat{Tr("a PNG image"), image()};
    if (head.startsWith("\xFF\xD8\xFF"))
        return UnreadableFormat{Tr("a JPEG image"), image()};
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return UnreadableFormat{Tr("a GIF image"), image()};
    // The explicit length 4 keeps the zero byte in the signature; as a plain C string the second
    // one would end after "MM" and match ordinary text.
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return UnreadableFormat{Tr("a TIFF image"), image()};
    // Other formats share the RIFF container, so the kind at bytes 8 to 11 decides; the size in
    // bytes 4 to 7 is skipped.
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return UnreadableFormat{Tr("a WebP image"), image()};
    return std::nullopt;
}
