/*
 * Cuts RTF bytes into braces, control words and symbols, hex bytes, binary data and runs of text,
 * one token for each call of next(). After a call the position stands just past the token, which
 * lets the reader cut whole groups out of the input by offset. Line ends outside control sequences
 * and binary data are dropped, and damaged input is read as some token instead of raising an
 * error.
 */
#include "platform/rtf/rtf_tokenizer.h"

#include <algorithm>
#include <climits>

namespace zq::rtf {

namespace {

// Longer names and numbers are not RTF; cutting them keeps the tokenizer on its feet.
constexpr int maximumWordLength = 32;
constexpr int maximumDigits = 10;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

Tokenizer::Tokenizer(QByteArrayView data)
    : m_data(data)
{ }

Token Tokenizer::next()
{
    while (m_position < m_data.size()) {
        const char c = m_data[m_position];
        if (c == '\r' || c == '\n') {
            ++m_position;
            continue;
        }
        Token token;
        if (c == '{') {
            ++m_position;
            token.type = Token::Type::GroupStart;
            return token;
        }
        if (c == '}') {
            ++m_position;
            token.type = Token::Type::GroupEnd;
            return token;
        }
        if (c == '\\')
            return readControl();
        return readText();
    }
    return Token();
}

Token Tokenizer::readText()
{
    Token token;
    token.type = Token::Type::Text;
    while (m_position < m_data.size()) {
        const char c = m_data[m_position];
        if (c == '\\' || c == '{' || c == '}')
            break;
        if (c != '\r' && c != '\n')
            token.data.append(c);
        ++m_position;
    }
    return token;
}

Token Tokenizer::readControl()
{
    ++m_position;  // the backslash
    Token token;
    // A backslash as the last byte gives the same token as the end of the input.
    if (m_position >= m_data.size())
        return token;

    const char first = m_data[m_position];
    if (!isLetter(first)) {
        ++m_position;
        if (first == '\'') {
            const int high = m_position < m_data.size() ? hexValue(m_data[m_position]) : -1;
            const int low = m_position + 1 < m_data.size() ? hexValue(m_data[m_position + 1]) : -1;
            // Without two hex digits nothing more is consumed: \'4g becomes the symbol ' and the
            // text "4g".
            if (high >= 0 && low >= 0) {
                m_position += 2;
                token.type = Token::Type::HexByte;
                token.hasParameter = true;
                token.parameter = high * 16 + low;
                return token;
            }
        }
        // A backslash before a line end stands for \par.
        if (first == '\r' || first == '\n') {
            token.type = Token::Type::ControlWord;
            token.word = "par";
            return token;
        }
        token.type = Token::Type::ControlSymbol;
        token.symbol = first;
        return token;
    }

    token.type = Token::Type::ControlWord;
    while (m_position < m_data.size() && isLetter(m_data[m_position])) {
        // Letters past the limit are still consumed, or the rest of the name would show up as
        // text.
        if (token.word.size() < maximumWordLength)
            token.word.append(m_data[m_position]);
        ++m_position;
    }

    bool negative = false;
    // A minus belongs to the number only when a digit follows; in "\b-x" it is text.
    if (m_position + 1 < m_data.size() && m_data[m_position] == '-'
        && isDigit(m_data[m_position + 1])) {
        negative = true;
        ++m_position;
    }
    long long value = 0;
    int digits = 0;
    while (m_position < m_data.size() && isDigit(m_data[m_position])) {
        // Ten digits fit a long long, so the sum cannot overflow before it is clamped: 99999999999
        // is cut to 9999999999 and ends as 2147483647.
        if (digits < maximumDigits)
            value = value * 10 + (m_data[m_position] - '0');
        ++digits;
        ++m_position;
    }
    if (digits > 0) {
        token.hasParameter = true;
        value = negative ? -value : value;
        value = std::clamp<long long>(value, INT_MIN, INT_MAX);
        token.parameter = int(value);
    }
    // One space ends the word and is part of it; a second one is text.
    if (m_position < m_data.size() && m_data[m_position] == ' ')
        ++m_position;

    if (token.word == "bin" && token.parameter > 0) {
        // A count larger than what is left takes the bytes there are, so the data can be shorter
        // than the number says. A \bin without a positive number stays a control word.
        const qsizetype length = std::min<qsizetype>(token.parameter, m_data.size() - m_position);
        token.type = Token::Type::Binary;
        token.data = m_data.sliced(m_position, length).toByteArray();
        m_position += length;
    }
    return token;
}

}  // namespace zq::rtf
