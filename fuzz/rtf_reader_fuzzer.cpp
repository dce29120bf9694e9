// Reads arbitrary bytes as RTF. No input may crash the reader, hang it or make it hold memory
// out of proportion (run.sh sets the time and memory limits); what it read, written back as
// RTF, must read again to the same text.
//
//   fuzz/run.sh rtf_reader [SECONDS]

#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) { }

// The text with every character below U+0020 or above U+007E as \uXXXX.
QByteArray escaped(const QString &text)
{
    QByteArray bytes;
    for (const QChar character : text) {
        if (character.unicode() >= 0x20 && character.unicode() < 0x7F)
            bytes += char(character.unicode());
        else
            bytes += "\\u" + QByteArray::number(character.unicode(), 16).rightJustified(4, '0');
    }
    return bytes;
}

[[noreturn]] void fail(const char *what, const QTextDocument &read, const QTextDocument &again)
{
    std::fprintf(stderr, "%s\n--- read ---\n%s\n--- read again ---\n%s\n--- end ---\n", what,
                 escaped(read.toRawText()).constData(), escaped(again.toRawText()).constData());
    std::abort();
}

}  // namespace

// Fonts need a GUI application; the offscreen platform needs no display.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessage);
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView rtf(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    if (!zq::rtf::Reader().read(rtf, &document) && document.isEmpty())
        return 0;
    const QByteArray written = zq::rtf::Writer().write(document);
    QTextDocument again;
    if (!zq::rtf::Reader().read(written, &again))
        fail("the written RTF does not read back", document, again);
    if (again.toRawText() != document.toRawText())
        fail("the written RTF reads back to another text", document, again);
    return 0;
}
