#pragma once
// The view's default formats and the comparisons that tell whether text still has them.

#include "platform/rich_formats.h"

// Mask of the default character formats: size, colour, offset, face, the four effects and
// protection.
inline constexpr std::uint32_t kDefaultCharMask = 0xF000001F;

// A default character format: automatic colour, 10 points, the face from string `faceStringId`
// cut to 31 characters.
CCharFormat MakeDefaultCharFormat(int faceStringId);

// Equal in mask, effects, height, offset, colour, pitch and family and face name (exact case);
// the character set is not compared.
bool CharFormatEquals(const CCharFormat &first, const CCharFormat &second);

// Equal in every paragraph field but alignment, the effects word and the outline level,
// the first tab-count tab positions included.
bool ParaFormatEquals(const CParaFormat &first, const CParaFormat &second);
