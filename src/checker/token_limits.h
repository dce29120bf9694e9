#pragma once
// The sizes of the token readers' working buffers, as characters they may store.

#include <cstddef>

namespace zq {

constexpr std::size_t kLineLimit = 79999;    // stored characters that end a line as too long
constexpr std::size_t kWordLimit = 20000;    // a word this long is refused
constexpr std::size_t kStringLimit = 79999;  // stored characters of one string
constexpr std::size_t kNameLimit = 99;       // characters of one symbolic name

}  // namespace zq
