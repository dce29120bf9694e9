// Files the editor cannot read: each is named for what it is, with a way to its text, and
// opens as text only when the user says so.
#include "doc_fixture.h"

#include "doc/doc_types.h"
#include "doc/unreadable_formats.h"
#include "platform/message_box.h"

namespace {

// A ZIP archive's local header for a first member `name` stored with `data`.
QByteArray ZipWithFirstMember(const QByteArray &name, const QByteArray &data)
{
    QByteArray header("PK\x03\x04", 4);
    header += QByteArray(22, '\0');
    header += static_cast<char>(name.size());
    header += '\0';
    header += QByteArray(2, '\0');
    return header + name + data;
}

TEST(UnreadableFormat, KnownByTheFirstBytes)
{
    struct Case {
        QByteArray head;
        const char *name;  // the beginning of the name given; nullptr: a file to read
    };
    const Case cases[] = {
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(40, '\0'),
         "a Word 97 or later document"},
        {"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", "a PDF document"},
        {ZipWithFirstMember("mimetype", "application/vnd.oasis.opendocument.text"),
         "an OpenDocument file"},
        {ZipWithFirstMember("[Content_Types].xml", "<?xml"), "a Word 2007 or later document"},
        {ZipWithFirstMember("zone.are", "#AREA"), "a ZIP archive"},
        {QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "an empty ZIP archive"},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR", "a PNG image"},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF", "a JPEG image"},
        {"GIF89a\x01\0\x01\0", "a GIF image"},
        {QByteArray("II*\0\x08\0\0\0", 8), "a TIFF image"},
        {QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16), "a WebP image"},
        // Text, even text that begins like a signature's first letters.
        {"#AREA Docks~\n#$\n", nullptr},
        {"PK is the vnum prefix here\n", nullptr},
        {"%PD file notes\n", nullptr},
        {"GIF8 is not enough\n", nullptr},
        {"RIFF raff~\n", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head.left(16).toHex(' ').toStdString());
        const std::optional<UnreadableFormat> format = RecogniseUnreadableFormat(c.head);
        if (c.name == nullptr) {
            EXPECT_FALSE(format) << format->name.toStdString();
            continue;
        }
        ASSERT_TRUE(format);
        EXPECT_TRUE(format->name.startsWith(QString::fromLatin1(c.name)))
            << format->name.toStdString();
        EXPECT_FALSE(format->advice.isEmpty());
    }
}

using DocUnreadable = DocumentTest;

// Opening one names it and asks; No leaves the open document as it was, Yes opens the bytes as
// text. The "t" flag (text whatever the type) asks nothing.
TEST_F(DocUnreadable, OpeningOneAsksWhetherToOpenItAsText)
{
    const QByteArray word97 =
        QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0') + "WordDocument";
    const QByteArray pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
    const QString area = Write(QStringLiteral("docks.are"), "#AREA Docks~\n#$\n");
    for (const auto &[name, bytes, what] :
         {std::tuple{"letter.doc", word97, "a Word 97 or later document"},
          std::tuple{"manual.pdf", pdf, "a PDF document"},
          std::tuple{"zone.are", pdf, "a PDF document"}}) {
        SCOPED_TRACE(name);
        const QString path = Write(QString::fromLatin1(name), bytes);
        ASSERT_TRUE(Open(area));
        const size_t before = Boxes().Messages().size();
        Boxes().QueueAnswer(IDNO);
        EXPECT_FALSE(Open(path));
        ASSERT_EQ(Boxes().Messages().size(), before + 1);
        const zq::MessageBoxRequest &question = Boxes().Messages().back();
        EXPECT_TRUE(question.text.contains(QString::fromLatin1(name)))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QString::fromLatin1(what)))
            << question.text.toStdString();
        EXPECT_EQ(question.type & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(question.type & MB_DEFMASK, MB_DEFBUTTON2);
        EXPECT_EQ(m_doc.GetPathName(), area);
        EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), QByteArray("#AREA Docks~\n#$\n"));

        Boxes().QueueAnswer(IDYES);
        ASSERT_TRUE(Open(path));
        EXPECT_EQ(Boxes().Messages().size(), before + 2);
        EXPECT_TRUE(IsPlainTextCode(m_doc.m_nType) || m_doc.m_nType == DOCTYPE_AREA);
        EXPECT_EQ(m_view->GetTextBytes(SF_TEXT), bytes);
    }

    const size_t asked = Boxes().Messages().size();
    m_host.m_bTextOnly = true;
    ASSERT_TRUE(Open(Write(QStringLiteral("forced.pdf"), pdf)));
    EXPECT_EQ(Boxes().Messages().size(), asked);
}

}  // namespace
