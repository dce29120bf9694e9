#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zq::rtf {

// One lexical unit of RTF.
struct Token {
    enum class Type {
        GroupStart,     // {
        GroupEnd,       // }
        ControlWord,    // \word or \wordN: name in `word`, number in `parameter`
        ControlSymbol,  // \ followed by one non-letter: the character in `symbol`
        HexByte,        // \'hh: the byte in `parameter`
        Text,           // a run of plain bytes in `data`, line ends removed
        Binary,         // the N raw bytes after \binN, in `data`
        End             // no more input
    };

    Type type = Type::End;
    QByteArray word;
    bool hasParameter = false;
    int parameter = 0;
    char symbol = 0;
    QByteArray data;
};

// Splits RTF bytes into tokens. Never fails: malformed input (a lone backslash at the end, a
// \' without two hex digits, an overlong number) gives the most sensible token and goes on.
// The data must outlive the tokenizer.
class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView data);

    // Returns the next token, or a token of type End once the input is used up.
    Token next();

    // Byte offset of the next unread byte.
    qsizetype position() const { return m_position; }

private:
    Token readControl();
    Token readText();

    QByteArrayView m_data;
    qsizetype m_position = 0;
};

}  // namespace zq::rtf
