// The first group of each match of a regular expression, for tests that read back an output.
#pragma once

#include <regex>
#include <string>
#include <vector>

inline std::vector<std::string> Regex_captures(const std::string &text, const std::string &pattern)
{
    std::vector<std::string> out;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}
