#pragma once
// The numbers of the area format that several readers and the world check share.

#include <cstdint>

namespace zq {

// Vnums below this belong to the server's built-in limbo area.
constexpr std::int32_t kFirstAreaVnum = 300;
// Exit directions run from 0 to kLastDirection; the last has no bit in a room's exit mask.
constexpr int kLastMaskedDirection = 9;
constexpr int kLastDirection = 10;

}  // namespace zq
