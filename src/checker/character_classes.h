#pragma once
// The classes of bytes the area readers tell apart, in one table: every reader asks it, so
// the character rule and the fast paths cannot disagree about what a blank or a digit is.

#include <array>

namespace zq {

enum CharacterClass : unsigned char {
    kWhiteSpace = 1,     // the C library's white space: blank, tab, LF, VT, FF, CR
    kBlank = 2,          // what the nonblank reader passes over: blank, CR, LF
    kLineEnd = 4,        // CR, LF
    kNameCharacter = 8,  // A to Z and underscore: the characters of a symbolic name
    kDigit = 16,
    kUpper = 32,
};

inline constexpr std::array<unsigned char, 256> kCharacterClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        classes[c] |= kWhiteSpace;
    for (const unsigned char c : {' ', '\n', '\r'})
        classes[c] |= kBlank;
    classes['\n'] |= kLineEnd;
    classes['\r'] |= kLineEnd;
    for (unsigned char c = 'A'; c <= 'Z'; ++c)
        classes[c] |= kNameCharacter | kUpper;
    classes['_'] |= kNameCharacter;
    for (unsigned char c = '0'; c <= '9'; ++c)
        classes[c] |= kDigit;
    return classes;
}();

// Whether `c`, a byte value or AreaStream::kEndOfFile, is of the class; the end of the file
// is of none.
constexpr bool isOf(int c, CharacterClass characterClass)
{
    return c >= 0 && c <= 255
        && (kCharacterClasses[static_cast<unsigned char>(c)] & characterClass);
}

// The same for a byte held in a char.
constexpr bool isOf(char c, CharacterClass characterClass)
{
    return kCharacterClasses[static_cast<unsigned char>(c)] & characterClass;
}

}  // namespace zq
