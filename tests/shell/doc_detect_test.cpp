/*
 * Checks how a file's type is found from its first bytes and its name, and how a file that cannot
 * be opened is reported. Each test writes small files into its own temporary folder and passes
 * their paths, or an open file, to the detection functions. A known signature decides first; the
 * name counts only for empty files and for content without one.
 */
#include "../platform/test_application.h"
#include "doc/doc_detect.h"
#include "doc/doc_types.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DocDetect : public ::testing::Test {
protected:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        WriteTestFile(path, bytes);
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(DocDetect, EveryNameAndSignatureCase)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int type;
    };
    // The length of 13 is the eight signature bytes and the five characters of " rest".
    const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13);
    // "{\rt" is one letter short of the signature, so four.rtf is plain text, and its name does
    // not help because the file is not empty. Three bytes are enough for word2_short.doc: the
    // fourth signature byte is zero, which agrees with the zero padding tested for MatchesHeader
    // below. Where the bytes contain a zero, as in word2.doc, the length is given, since the array
    // would otherwise end there.
    const Case cases[] = {
        // Empty files: the name alone decides.
        {"empty.are", "", DOCTYPE_AREA},
        {"EMPTY.ARE", "", DOCTYPE_AREA},
        {"Mixed.aRe", "", DOCTYPE_AREA},
        {".are", "", DOCTYPE_AREA},
        {"empty.rtf", "", DOCTYPE_RTF},
        {"empty.RTF", "", DOCTYPE_RTF},
        {"empty.txt", "", DOCTYPE_TEXT},
        {"no_extension", "", DOCTYPE_TEXT},
        {"short.rt", "", DOCTYPE_TEXT},
        {"empty.area", "", DOCTYPE_TEXT},
        // Signatures win over the name.
        {"text.txt", "{\\rtf1\\ansi }", DOCTYPE_RTF},
        {"area.are", "{\\rtf1\\ansi }", DOCTYPE_RTF},
        {"four.rtf", "{\\rt", DOCTYPE_TEXT},
        {"word2.doc", QByteArray("\xDB\xA5\x2D\x00more", 8), DOCTYPE_WORD2},
        {"word2_short.doc", QByteArray("\xDB\xA5\x2D", 3), DOCTYPE_WORD2},
        {"program.exe", "MZ", DOCTYPE_EXE},
        {"program.are", "MZ\x90", DOCTYPE_EXE},
        // Without the converters, Write and compound files are shown as their bytes.
        {"write1.wri", "\x31\xBE\x00\x00", DOCTYPE_TEXT},
        {"write2.wri", "\x32\xBE", DOCTYPE_TEXT},
        {"word6.doc", compound, DOCTYPE_TEXT},
        // Plain text is an area document under an area name, and only there.
        {"midgaard.are", "#AREA Midgaard~\n", DOCTYPE_AREA},
        {"MIDGAARD.ARE", "#AREA Midgaard~\n", DOCTYPE_AREA},
        {"write.are", "\x31\xBE", DOCTYPE_AREA},
        {"midgaard.txt", "#AREA Midgaard~\n", DOCTYPE_TEXT},
        {"fake.rtf", "plain words", DOCTYPE_TEXT},
        {"midgaard.are.bak", "#AREA Midgaard~\n", DOCTYPE_TEXT},
    };
    for (const Case &c : cases) {
        const QString path = Write(QString::fromUtf8(c.name), c.bytes);
        CFileException error;
        EXPECT_EQ(DetectDocType(path, &error), c.type) << c.name;
    }
}

TEST_F(DocDetect, AShortRelativeNameIsTakenWhole)
{
    // The name is shorter than an extension such as ".are", so comparing its last four characters
    // would reach before its start.
    Write(QStringLiteral("re"), QByteArray());
    const QString previous = QDir::currentPath();
    // Only a relative path keeps the name at two characters, so the folder has to become the
    // current one.
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    EXPECT_EQ(DetectDocType(QStringLiteral("re"), nullptr), DOCTYPE_TEXT);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previous);
}

TEST_F(DocDetect, AFileThatCannotBeOpenedGivesMinusOneWithTheCause)
{
    CFileException error;
    // The result -1 is no document type; the reason is in error, which the second call reuses.
    EXPECT_EQ(DetectDocType(m_folder.filePath(QStringLiteral("missing.are")), &error), -1);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(DetectDocType(m_folder.filePath(QStringLiteral("no/such/folder.are")), &error), -1);
    // Either cause is accepted when a folder on the way is missing.
    EXPECT_TRUE(error.m_cause == CFileException::fileNotFound
                || error.m_cause == CFileException::badPath);
}

TEST_F(DocDetect, MatchesHeaderPadsShortFilesWithZeroAndRereadsFromTheStart)
{
    CFile file;
    ASSERT_TRUE(file.Open(Write(QStringLiteral("ab"), "AB"), CFile::modeRead));
    // The file has two bytes and four are compared: the missing ones count as zero, so "AB\0\0"
    // matches and "AB\0C" fails at its last byte.
    EXPECT_TRUE(MatchesHeader(file, "AB\0\0", 4));
    EXPECT_FALSE(MatchesHeader(file, "AB\0C", 4));
    // The earlier calls have already read to the end, so "A" matches only if each call goes back
    // to the start; "B" fails for the same reason.
    EXPECT_TRUE(MatchesHeader(file, "A", 1));
    EXPECT_FALSE(MatchesHeader(file, "B", 1));
}

TEST_F(DocDetect, NoConverterAcceptsAFile)
{
    // These bytes open the Write samples in the table above, which come out as text or area
    // because no converter takes them.
    const QString path = Write(QStringLiteral("w.wri"), "\x31\xBE");
    EXPECT_FALSE(ConverterAccepts(QStringLiteral("WRITE32.WPC"), path));
    EXPECT_FALSE(ConverterAccepts(QStringLiteral("MSWRD632.WPC"), path));
}

}  // namespace
