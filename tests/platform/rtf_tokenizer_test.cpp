/*
 * Feeds short byte strings to the tokenizer and compares the tokens it returns with a list of
 * expected ones. tokensOf pulls tokens until End and turns them into strings, so a row of the
 * table can state input and result side by side. A separate test calls next() by hand to check the
 * byte position and the behaviour at the end of input.
 */
#include "platform/rtf/rtf_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zq::rtf::Token;
using zq::rtf::Tokenizer;

// Every token of the input in a short written form: { } \word \word12 \'e9 sym:* "text" bin:N
std::vector<std::string> tokensOf(const QByteArray &rtf)
{
    std::vector<std::string> tokens;
    Tokenizer tokenizer(rtf);
    for (Token token = tokenizer.next(); token.type != Token::Type::End; token = tokenizer.next()) {
        switch (token.type) {
        case Token::Type::GroupStart:
            tokens.push_back("{");
            break;
        case Token::Type::GroupEnd:
            tokens.push_back("}");
            break;
        case Token::Type::ControlWord:
            // The number is added only when the input had one, so a bare \b and \b0 give different
            // strings.
            tokens.push_back("\\" + token.word.toStdString()
                             + (token.hasParameter ? std::to_string(token.parameter) : ""));
            break;
        case Token::Type::ControlSymbol:
            tokens.push_back(std::string("sym:") + token.symbol);
            break;
        case Token::Type::HexByte:
            // Hex digits come out in lower case whatever the input used, hence \'B7 is expected as
            // \'b7.
            tokens.push_back("\\'" + QByteArray::number(token.parameter, 16).toStdString());
            break;
        case Token::Type::Text:
            tokens.push_back('"' + token.data.toStdString() + '"');
            break;
        case Token::Type::Binary:
            tokens.push_back("bin:" + std::to_string(token.data.size()));
            break;
        case Token::Type::End:
            break;
        }
    }
    return tokens;
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
struct Case {
    const char *name;
    QByteArray rtf;
    std::vector<std::string> tokens;
};

// GoogleTest calls this to describe a parameter, which shows the name instead of a dump of the
// members.
void PrintTo(const Case &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class TokenizerTest : public testing::TestWithParam<Case> { };

TEST_P(TokenizerTest, GivesTheTokens)
{
    EXPECT_EQ(tokensOf(GetParam().rtf), GetParam().tokens);
}

// In BinarySkipsRawBytes the space after \bin4 is the delimiter and the next four bytes, }{\x, are
// data, so the following brace closes the group. In LineEndsAreDropped the line end after \b still
// ends the word, so the 1 is text and not a parameter. Too large a number stops at the greatest
// 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    testing::Values(
        Case{"Groups", "{a{b}}", {"{", "\"a\"", "{", "\"b\"", "}", "}"}},
        Case{"WordWithoutParameter", "\\b text", {"\\b", "\"text\""}},
        Case{"OneSpaceIsTheDelimiter", "\\b  two", {"\\b", "\" two\""}},
        Case{"NegativeParameter", "\\fi-360\\li720 x", {"\\fi-360", "\\li720", "\"x\""}},
        Case{"MinusWithoutDigitsIsText", "\\b-x", {"\\b", "\"-x\""}},
        Case{"ParameterEndsAtALetter", "\\f1Arial", {"\\f1", "\"Arial\""}},
        Case{"ControlSymbols", "\\*\\{\\}\\\\\\~", {"sym:*", "sym:{", "sym:}", "sym:\\", "sym:~"}},
        Case{"HexByte", "caf\\'e9!", {"\"caf\"", "\\'e9", "\"!\""}},
        Case{"UpperCaseHex", "\\'B7", {"\\'b7"}},
        Case{"BrokenHexIsASymbol", "\\'zz", {"sym:'", "\"zz\""}},
        Case{"LineEndsAreDropped", "ab\r\ncd\n\\b\r\n1", {"\"abcd\"", "\\b", "\"1\""}},
        Case{"BackslashLineEndIsPar", "a\\\nb", {"\"a\"", "\\par", "\"b\""}},
        Case{"LoneBackslashAtTheEnd", "a\\", {"\"a\""}},
        Case{"OverlongNumberIsClamped", "\\fs99999999999999 x", {"\\fs2147483647", "\"x\""}},
        Case{"BinarySkipsRawBytes", "{\\bin4 }{\\x}b", {"{", "bin:4", "}", "\"b\""}},
        Case{"BinaryCutAtTheEnd", "\\bin10 ab", {"bin:2"}},
        Case{"UnicodeWord", "\\u-3913?", {"\\u-3913", "\"?\""}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(TokenizerPositionTest, CountsBytesRead)
{
    Tokenizer tokenizer("{\\rtf1 ab}");
    EXPECT_EQ(tokenizer.next().type, Token::Type::GroupStart);
    EXPECT_EQ(tokenizer.position(), 1);
    const Token word = tokenizer.next();
    EXPECT_EQ(word.word, "rtf");
    // The opening brace is one byte and "\rtf1 " six, as the delimiting space is consumed with the
    // word.
    EXPECT_EQ(tokenizer.position(), 7);
    EXPECT_EQ(tokenizer.next().data, "ab");
    EXPECT_EQ(tokenizer.next().type, Token::Type::GroupEnd);
    EXPECT_EQ(tokenizer.next().type, Token::Type::End);
    // End can be asked for repeatedly.
    EXPECT_EQ(tokenizer.next().type, Token::Type::End);
}

}  // namespace
