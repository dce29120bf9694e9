// Objects of other programs in RTF: kept byte for byte through a read and a write, shown as
// their result picture or their class name, and damaged groups kept as far as they read.
#include "rtf_test_support.h"

#include "../support/rtf_object_groups.h"
#include "../support/test_files.h"

#include "platform/rtf/rtf_object.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace zq::rtf {
namespace {

QByteArray Fixture()
{
    return QByteArray::fromStdString(
        ReadTestFile(std::string(ZQ_TEST_DATA_DIR) + "/rtf/objects.rtf"));
}

// The objects of the document in text order.
QList<EmbeddedObject> Objects(const QTextDocument &document)
{
    // Neighbouring characters with equal formats form one fragment, so a fragment of length 2
    // stands for two objects. Counting fragments instead of characters would lose the copies.
    QList<EmbeddedObject> objects;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (isObjectFormat(it.fragment().charFormat())) {
                for (int copy = 0; copy < it.fragment().length(); ++copy)
                    objects.append(objectOf(it.fragment().charFormat()));
            }
        }
    }
    return objects;
}

class RtfObjects : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureApplication(); }
};

// The groups are cut out of the raw file and out of the written one by the same helper, so equal
// lists prove both the bytes and the order. The text check pins each object to a single U+FFFC at
// its place in the sentence.
TEST_F(RtfObjects, EveryObjectGroupOfAFileComesBackByteForByte)
{
    const QByteArray original = Fixture();
    const QList<QByteArray> groups = ObjectGroups(original);
    // Without this count the later comparison could pass with two empty lists.
    ASSERT_EQ(groups.size(), 6);
    QTextDocument document;
    ASSERT_TRUE(Reader().read(original, &document));
    EXPECT_EQ(document.toPlainText().toStdString(),
              QStringLiteral("The harbour map: \uFFFC and the tide table \uFFFC\n"
                             "Linked chart \uFFFC and photo \uFFFC\n"
                             "A sound \uFFFC and one that says nothing \uFFFC")
                  .toStdString());
    const QByteArray written = Writer().write(document);
    EXPECT_EQ(ObjectGroups(written), groups);
    // And again through a second reading, as a file saved twice.
    QTextDocument again;
    ASSERT_TRUE(Reader().read(written, &again));
    EXPECT_EQ(ObjectGroups(Writer().write(again)), groups);
}

TEST_F(RtfObjects, AnObjectShowsItsResultPictureOrItsClassName)
{
    // One row for each object of the file, in text order. The picture's own pixels and its size on
    // the page are separate: the chart's bitmap is 4 by 2 pixels but is shown at 40 by 20.
    struct Expected {
        const char *className;
        QSize picture;  // empty: no picture Qt can draw
        QRgb corner;    // the picture's top-left pixel
        QSizeF size;    // on the page, in pixels
    };
    const Expected expected[] = {
        {"Paint.Picture", {16, 16}, qRgb(220, 30, 30), {16, 16}},  // PNG, \picwgoal
        {"Equation.3", {}, 0, {192, 48}},                          // metafile, \objw
        {"Chart.Sheet", {4, 2}, qRgb(40, 160, 40), {40, 20}},      // bitmap without header
        {"Photo.Image", {8, 8}, qRgb(32, 64, 192), {8, 8}},        // JPEG in \shppict
        {"SoundRec", {}, 0, {32, 32}},                             // a result of text
        {"", {}, 0, {}},                                           // nothing but data
    };
    QTextDocument document;
    ASSERT_TRUE(Reader().read(Fixture(), &document));
    const QList<EmbeddedObject> objects = Objects(document);
    // The loop below indexes both lists together, so unequal lengths have to stop the test here.
    ASSERT_EQ(objects.size(), std::size(expected));
    for (qsizetype index = 0; index < objects.size(); ++index) {
        const EmbeddedObject &object = objects[index];
        const Expected &want = expected[index];
        EXPECT_EQ(object.className.toStdString(), want.className) << index;
        EXPECT_EQ(object.picture.isNull(), want.picture.isEmpty()) << index;
        if (!object.picture.isNull()) {
            EXPECT_EQ(object.picture.size(), want.picture) << index;
        }
        // An empty entry is Qt's default size of -1 by -1, not 0 by 0, so the object that holds
        // nothing but data must report an unset size.
        EXPECT_EQ(object.size, want.size) << index;
        if (!want.picture.isEmpty()) {
            const QColor corner = object.picture.pixelColor(0, 0);
            // JPEG is lossy: a few steps either way.
            EXPECT_NEAR(corner.red(), qRed(want.corner), 8) << index;
            EXPECT_NEAR(corner.green(), qGreen(want.corner), 8) << index;
            EXPECT_NEAR(corner.blue(), qBlue(want.corner), 8) << index;
        }
    }
}

// A group cut off by the end of the file is kept with the missing braces added. For the first case
// that is two, one for \objdata and one for \object; the cut picture needs three. Groups that are
// complete but hold nothing usable must come back unchanged.
TEST_F(RtfObjects, BrokenObjectGroupsAreKeptAsFarAsTheyReadAndTheFileStaysWhole)
{
    struct Case {
        const char *name;
        QByteArray rtf;
        QByteArray keptGroup;  // how the object's group is written back
    };
    // Far more levels than the reader follows. The group must still be copied whole, because its
    // closing brace can be found only by counting through all of them.
    const QByteArray deep = QByteArray(3000, '{') + "x" + QByteArray(3000, '}');
    const Case cases[] = {
        {"cut in its data", "{\\rtf1 a{\\object{\\*\\objdata 0102",
         "{\\object{\\*\\objdata 0102}}"},
        {"cut in its picture", "{\\rtf1 a{\\object{\\result{\\pict\\pngblip 8950",
         "{\\object{\\result{\\pict\\pngblip 8950}}}"},
        {"nothing but the word", "{\\rtf1 a{\\object}b}", "{\\object}"},
        {"pictures no one can read",
         "{\\rtf1 a{\\object{\\result{\\pict\\pngblip zz}{\\pict\\dibitmap0 0100}}}b}",
         "{\\object{\\result{\\pict\\pngblip zz}{\\pict\\dibitmap0 0100}}}"},
        {"nested past the reader's depth", "{\\rtf1 a{\\object" + deep + "}b}",
         "{\\object" + deep + "}"},
        {"an object in its result",
         "{\\rtf1 a{\\object{\\result{\\object{\\result{\\pict\\pngblip 00}}}}}b}",
         "{\\object{\\result{\\object{\\result{\\pict\\pngblip 00}}}}}"},
    };
    for (const Case &c : cases) {
        QTextDocument document;
        // The result is not checked, because the cases that are cut short count as failed reads
        // even though their content is kept.
        Reader().read(c.rtf, &document);
        // Only the start is compared: the cut files have no "b" after the object.
        EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("a\uFFFC"))) << c.name;
        const QList<EmbeddedObject> objects = Objects(document);
        ASSERT_EQ(objects.size(), 1) << c.name;
        EXPECT_EQ(objects.front().group.toStdString(), c.keptGroup.toStdString()) << c.name;
        EXPECT_TRUE(objects.front().picture.isNull()) << c.name;
        // What is written reads again to the end, with the same object in it.
        const QByteArray written = Writer().write(document);
        QTextDocument again;
        // The written file has to be complete even when the first one was not, so this second read
        // must succeed.
        EXPECT_TRUE(Reader().read(written, &again)) << c.name;
        ASSERT_EQ(Objects(again).size(), 1) << c.name;
        EXPECT_EQ(Objects(again).front().group, c.keptGroup) << c.name;
    }
}

// A 4 by 2 picture of one colour in `format` ("PNG", "JPEG", "BMP" without its file header).
QByteArray PictureHex(const char *format, QColor colour)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // A BMP file opens with a 14-byte file header, while the data of \dibitmap starts at the
    // bitmap info header that follows it.
    if (qstrcmp(format, "BMP") == 0)
        bytes.remove(0, 14);
    return bytes.toHex();
}

TEST_F(RtfObjects, APictureInTheTextIsKeptByteForByteAndShown)
{
    struct Case {
        const char *name;
        QByteArray group;
        QColor colour;  // invalid: no picture Qt can draw
    };
    const QColor red(200, 20, 20);
    // The goal sizes are in twips and differ from the pixels on purpose: 120 by 60 twips are 8 by
    // 4 pixels on the page, for an image of 4 by 2. The last check of this test relies on that.
    const QByteArray png =
        "{\\pict\\picwgoal120\\pichgoal60\\pngblip " + PictureHex("PNG", red) + "}";
    // The group to keep is everything from the first brace to the last, line breaks included.
    // Where \shppict is followed by its \nonshppict fallback, both groups and the line break
    // between them count as one object, so the text gets one character and not two.
    const Case cases[] = {
        {"PNG", png, red},
        {"JPEG", "{\\pict\\jpegblip\n" + PictureHex("JPEG", red) + "\n}", red},
        {"bitmap", "{\\pict\\dibitmap0 " + PictureHex("BMP", red) + "}", red},
        {"metafile", "{\\pict\\wmetafile8 0100090000}", QColor()},
        {"with its fallback",
         "{\\*\\shppict" + png + "}\r\n{\\nonshppict{\\pict\\wmetafile8 0100090000}}", red},
        {"fallback alone", "{\\nonshppict" + png + "}", red},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = "{\\rtf1 a" + c.group + "b}";
        QTextDocument document;
        ASSERT_TRUE(Reader().read(rtf, &document));
        EXPECT_EQ(document.toPlainText(), QStringLiteral("a\uFFFCb"));
        const QList<EmbeddedObject> objects = Objects(document);
        ASSERT_EQ(objects.size(), 1);
        EXPECT_EQ(objects.front().group.toStdString(), c.group.toStdString());
        EXPECT_EQ(objects.front().picture.isNull(), !c.colour.isValid());
        if (c.colour.isValid()) {
            EXPECT_EQ(objects.front().picture.size(), QSize(4, 2));
            EXPECT_NEAR(objects.front().picture.pixelColor(0, 0).red(), c.colour.red(), 8);
        }
        // Saved and read twice, the group stays as it was.
        const QByteArray written = Writer().write(document);
        // Finding the group in the output shows that its bytes, line breaks and all, were not
        // wrapped or reformatted on the way out.
        EXPECT_TRUE(written.contains(c.group));
        QTextDocument again;
        ASSERT_TRUE(Reader().read(written, &again));
        ASSERT_EQ(Objects(again).size(), 1);
        EXPECT_EQ(Objects(again).front().group, c.group);
        // Writing has to settle after one round, or a file would change each time it is saved.
        EXPECT_EQ(Writer().write(again), written);
    }
    QTextDocument sized;
    ASSERT_TRUE(Reader().read("{\\rtf1 " + png + "}", &sized));
    EXPECT_EQ(Objects(sized).front().size, QSizeF(8, 4)) << "the size the file asks for";
}

TEST_F(RtfObjects, APictureAndAFallbackApartStayApart)
{
    const QByteArray picture = "{\\*\\shppict{\\pict\\pngblip " + PictureHex("PNG", Qt::red) + "}}";
    const QByteArray fallback = "{\\nonshppict{\\pict\\wmetafile8 0100}}";
    QTextDocument document;
    // What stands between the groups here is the control word \r, not a line break, so the
    // fallback does not belong to the picture before it and the two make two objects.
    ASSERT_TRUE(Reader().read("{\\rtf1 " + picture + "\\r" + fallback + "}", &document));
    ASSERT_EQ(Objects(document).size(), 2);
    const QByteArray written = Writer().write(document);
    QTextDocument again;
    ASSERT_TRUE(Reader().read(written, &again));
    // Written back to back, the two groups could be taken for one picture with its fallback. The
    // second read must still find two, so the output has to keep them apart.
    const QList<EmbeddedObject> objects = Objects(again);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].group, picture);
    EXPECT_EQ(objects[1].group, fallback);
    EXPECT_EQ(Writer().write(again), written);
}

// The word must match exactly and come first in its group. \objects and \objectx are unknown words
// whose text is kept, and an \object after text is ignored. In the third case the inner group does
// start with the word, so one object follows "Hello". With \* in front, the group is a destination
// to skip, and its text goes with it.
TEST_F(RtfObjects, OnlyAGroupWhoseFirstWordIsObjectIsOne)
{
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"{\\rtf1 A{\\objects Hello\\object}B}", "AHelloB"},
        {"{\\rtf1 A{\\objectx Hello\\object}B}", "AHelloB"},
        {"{\\rtf1 A{\\objectr Hello{\\object}}B}", "AHello\uFFFCB"},
        {"{\\rtf1 A{Hello\\object}B}", "AHelloB"},
        {"{\\rtf1 A{\\*\\object Hello}B}", "AB"},
    };
    for (const Case &c : cases) {
        QTextDocument document;
        ASSERT_TRUE(Reader().read(c.rtf, &document)) << c.rtf.constData();
        EXPECT_EQ(document.toPlainText(), c.text) << c.rtf.constData();
        // Saved twice, the text neither grows nor changes.
        const QByteArray written = Writer().write(document);
        QTextDocument again;
        ASSERT_TRUE(Reader().read(written, &again)) << c.rtf.constData();
        EXPECT_EQ(again.toPlainText(), c.text) << c.rtf.constData();
        EXPECT_EQ(Writer().write(again), written) << c.rtf.constData();
    }
}

// A \bin count that runs past the file is rewritten to the bytes left. In the first case "xy}}}b}"
// follows the count, so 999 becomes 7, those braces and the "b" are data, and three new braces
// close \pict, \result and \object. With the old count kept, the next read would swallow the added
// braces and the rest of the file.
TEST_F(RtfObjects, BinaryDataCutShortClaimsTheBytesThereAreSoTheClosingBracesStayBraces)
{
    struct Case {
        const char *name;
        QByteArray rtf;
        QByteArray keptGroup;
    };
    // A space after the count separates it from the data and is not counted. In the third case the
    // digits run straight into "ffc0", so there is no space to keep and the data is "ffc0}}}", 7
    // bytes. In the last case the two bytes are "x" and a backslash; being data, that backslash
    // does not escape the brace after it.
    const Case cases[] = {
        {"a count past the end", "{\\rtf1 a{\\object{\\result{\\pict\\bin999 xy}}}b}",
         "{\\object{\\result{\\pict\\bin7 xy}}}b}}}}"},
        {"a count beyond any number",
         "{\\rtf1 a{\\object{\\result{\\pict\\pngblip 8950\\bin40000010000000100802 0d}}}}",
         "{\\object{\\result{\\pict\\pngblip 8950\\bin6 0d}}}}}}}"},
        {"a count run into the data",
         "{\\rtf1 a{\\object{\\result{\\pict\\jpegblip\\bin40000000000046593132ffc0}}}",
         "{\\object{\\result{\\pict\\jpegblip\\bin7ffc0}}}}}}"},
        {"in an object's data", "{\\rtf1 a{\\object{\\*\\objdata\\bin40000000ew;}}b}",
         "{\\object{\\*\\objdata\\bin7ew;}}b}}}"},
        {"nothing after the count", "{\\rtf1 a{\\object{\\result{\\pict\\bin4",
         "{\\object{\\result{\\pict\\bin0}}}"},
        {"data ending in a backslash", "{\\rtf1 a{\\object{\\*\\objdata\\bin2 x\\",
         "{\\object{\\*\\objdata\\bin2 x\\}}"},
    };
    for (const Case &c : cases) {
        QTextDocument document;
        Reader().read(c.rtf, &document);
        ASSERT_EQ(Objects(document).size(), 1) << c.name;
        EXPECT_EQ(Objects(document).front().group.toStdString(), c.keptGroup.toStdString())
            << c.name;
        QTextDocument again;
        EXPECT_TRUE(Reader().read(Writer().write(document), &again)) << c.name;
        // The raw text also has to match, so neither the braces nor the "b" taken as data may turn
        // up as text after the second read.
        EXPECT_EQ(again.toRawText(), document.toRawText()) << c.name;
        ASSERT_EQ(Objects(again).size(), 1) << c.name;
        EXPECT_EQ(Objects(again).front().group.toStdString(), c.keptGroup.toStdString()) << c.name;
    }
}

TEST_F(RtfObjects, EachCopyOfAnObjectIsWrittenOnce)
{
    EmbeddedObject object;
    object.group = "{\\object\\objemb{\\*\\objclass Paint.Picture}}";
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("a"));
    // Both characters carry the same format and so end up in one fragment. The writer has to put
    // out the group once for each character, not once for the fragment.
    cursor.insertText(QString(2, QChar::ObjectReplacementCharacter), objectFormat(object));
    cursor.insertText(QStringLiteral("b"));
    EXPECT_EQ(ObjectGroups(Writer().write(document)),
              (QList<QByteArray>{object.group, object.group}));
}

}  // namespace
}  // namespace zq::rtf
