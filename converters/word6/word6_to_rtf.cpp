// zqcheck-word6: reads a Word for Windows 6.0 or 95 document with libwv and prints it as RTF.
// "zqcheck-word6 --check FILE" only says, by its exit status, whether FILE is such a document.
// It runs as a program of its own so that a document that breaks the library ends this
// program, never the editor.
#include <wv.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kAccepted = 0;
constexpr int kNotWord6 = 1;
constexpr int kUsage = 2;
constexpr int kConversionFailed = 3;

struct Output {
    std::string body;
    int fieldDepth = 0;        // inside a field
    bool inFieldCode = false;  // between a field's start and its result
};

Output &Out(wvParseStruct *ps)
{
    return *static_cast<Output *>(ps->userData);
}

void AppendNumber(std::string &out, const char *word, long value)
{
    out += word;
    out += std::to_string(value);
}

void AppendCharacter(std::string &out, unsigned code)
{
    static constexpr char hex[] = "0123456789abcdef";
    if (code == '\\' || code == '{' || code == '}') {
        out += '\\';
        out += static_cast<char>(code);
    } else if (code >= 0x20 && code < 0x80) {
        out += static_cast<char>(code);
    } else if (code >= 0x80 && code < 0x100) {
        out += "\\'";
        out += hex[code >> 4];
        out += hex[code & 15];
    } else if (code >= 0x100) {
        AppendNumber(out, "\\u", code > 0x7FFF ? static_cast<long>(code) - 0x10000 : code);
        out += '?';
    }
}

int CharacterHandler(wvParseStruct *ps, U16 character, U8 chartype, U16)
{
    Output &out = Out(ps);
    // Fields: the code between 0x13 and 0x14 is skipped, the result up to 0x15 is text.
    switch (character) {
    case 0x13:
        ++out.fieldDepth;
        out.inFieldCode = true;
        return 0;
    case 0x14:
        out.inFieldCode = false;
        return 0;
    case 0x15:
        if (out.fieldDepth > 0)
            --out.fieldDepth;
        out.inFieldCode = false;
        return 0;
    default:
        break;
    }
    if (out.inFieldCode)
        return 0;
    switch (character) {
    case 13:
        return 0;  // the paragraph's end comes as an element
    case 7:
    case 9:
        out.body += "\\tab ";
        return 0;
    case 11:
        out.body += "\\line ";
        return 0;
    case 12:
        out.body += "\\page ";
        return 0;
    case 30:
        out.body += "\\_";
        return 0;
    case 31:
        out.body += "\\-";
        return 0;
    case 160:
        out.body += "\\~";
        return 0;
    default:
        break;
    }
    // Eight-bit characters are in the document's Windows code page; others are Unicode.
    AppendCharacter(out.body, chartype == 0 ? static_cast<unsigned char>(character) : character);
    return 0;
}

int SpecialCharacterHandler(wvParseStruct *, U16, CHP *)
{
    return 0;  // pictures, footnote marks and other objects carry no text here
}

void AppendParagraph(std::string &out, const PAP &pap)
{
    out += "\\pard";
    static const char *const alignments[] = {"", "\\qc", "\\qr", "\\qj"};
    out += alignments[pap.jc & 3];
    if (pap.dxaLeft != 0)
        AppendNumber(out, "\\li", pap.dxaLeft);
    if (pap.dxaRight != 0)
        AppendNumber(out, "\\ri", pap.dxaRight);
    if (pap.dxaLeft1 != 0)
        AppendNumber(out, "\\fi", pap.dxaLeft1);
    if (pap.dyaBefore != 0)
        AppendNumber(out, "\\sb", static_cast<long>(pap.dyaBefore));
    if (pap.dyaAfter != 0)
        AppendNumber(out, "\\sa", static_cast<long>(pap.dyaAfter));
    if (pap.lspd.dyaLine != 0 && pap.lspd.dyaLine != 240) {
        AppendNumber(out, "\\sl", pap.lspd.dyaLine);
        AppendNumber(out, "\\slmult", pap.lspd.fMultLinespace ? 1 : 0);
    }
    if (pap.fPageBreakBefore)
        out += "\\pagebb";
    for (int tab = 0; tab < pap.itbdMac && tab < itbdMax; ++tab) {
        static const char *const kinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
        if (pap.rgtbd[tab].jc < 4)
            out += kinds[pap.rgtbd[tab].jc];
        AppendNumber(out, "\\tx", pap.rgdxaTab[tab]);
    }
    out += ' ';
}

// Formats are written flat, without groups: the library's begin and end events need not nest
// the way groups must.
void AppendCharacterFormat(std::string &out, const CHP &chp)
{
    out += "\\plain";
    AppendNumber(out, "\\f", chp.ftcAscii);
    AppendNumber(out, "\\fs", chp.hps);
    if (chp.fBold)
        out += "\\b";
    if (chp.fItalic)
        out += "\\i";
    if (chp.kul != 0)
        out += "\\ul";
    if (chp.fStrike)
        out += "\\strike";
    if (chp.iss == 1)
        out += "\\super";
    else if (chp.iss == 2)
        out += "\\sub";
    out += ' ';
}

int ElementHandler(wvParseStruct *ps, wvTag tag, void *props, int)
{
    Output &out = Out(ps);
    switch (tag) {
    case PARABEGIN:
        AppendParagraph(out.body, *static_cast<PAP *>(props));
        break;
    case PARAEND:
        out.body += "\\par\n";
        break;
    case CHARPROPBEGIN:
        AppendCharacterFormat(out.body, *static_cast<CHP *>(props));
        break;
    default:
        break;
    }
    return 0;
}

// The library reads any block that has a version number; a Word document says it is one.
constexpr U16 kWordIdent = 0xA5EC;

bool IsWord6(wvParseStruct &ps)
{
    if (ps.fib.wIdent != kWordIdent)
        return false;
    int reason = 0;
    const wvVersion version = wvQuerySupported(&ps.fib, &reason);
    return version == WORD6 || version == WORD7;
}

std::string FontTable(wvParseStruct &ps)
{
    std::string table = "{\\fonttbl";
    for (int font = 0; font < ps.fonts.nostrings && ps.fonts.ffn != nullptr; ++font) {
        AppendNumber(table, "{\\f", font);
        table += "\\fnil ";
        const XCHAR *name = ps.fonts.ffn[font].xszFfn;
        for (int i = 0; i < 65 && name[i] != 0 && name[i] != ';'; ++i)
            AppendCharacter(table, name[i]);
        table += ";}";
    }
    return table + "}";
}

}  // namespace

int main(int argc, char **argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check)
        return kUsage;
    char *path = argv[argc - 1];
    wvInit();
    wvParseStruct ps;
    std::memset(&ps, 0, sizeof ps);
    if (wvInitParser(&ps, path) != 0) {
        wvShutdown();
        return kNotWord6;
    }
    if (!IsWord6(ps)) {
        wvOLEFree(&ps);
        wvShutdown();
        return kNotWord6;
    }
    if (check) {
        wvOLEFree(&ps);
        wvShutdown();
        return kAccepted;
    }
    Output out;
    ps.userData = &out;
    wvSetCharHandler(&ps, CharacterHandler);
    wvSetSpecialCharHandler(&ps, SpecialCharacterHandler);
    wvSetElementHandler(&ps, ElementHandler);
    const int result = wvText(&ps);
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0" + FontTable(ps) + "\n" + out.body + "}";
    wvOLEFree(&ps);
    wvShutdown();
    if (result != 0)
        return kConversionFailed;
    return std::fwrite(rtf.data(), 1, rtf.size(), stdout) == rtf.size() && std::fflush(stdout) == 0
        ? kAccepted
        : kConversionFailed;
}
