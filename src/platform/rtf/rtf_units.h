#pragma once

// The one place where RTF's measures meet Qt's.
//
//   1 inch = 1440 twips = 72 points = 96 pixels
//   1 point = 20 twips = 2 half-points        (QTextCharFormat::fontPointSize is in points)
//   1 pixel = 15 twips                        (QTextBlockFormat margins, indents, spacing,
//                                              fixed line heights and QTextOption::Tab
//                                              positions are in pixels)
//   a line spacing of N/240 lines = N * 100 / 240 percent (QTextBlockFormat::ProportionalHeight)
//
// Pixels are the document's logical pixels at 96 per inch, whatever the screen. Every
// conversion below is exact in both directions for whole twips and whole half-points: a twip
// value turned into pixels and back gives the same integer.

#include <algorithm>
#include <climits>

namespace zq::rtf {

inline constexpr int twipsPerInch = 1440;
inline constexpr int twipsPerPoint = 20;
inline constexpr int twipsPerPixel = 15;
inline constexpr int pixelsPerInch = twipsPerInch / twipsPerPixel;
// Proportional line spacing (\slmult1) counts 240ths of a line; Qt counts percents.
inline constexpr int twipsPerLine = 240;

constexpr double twipsToPixels(int twips)
{
    return twips / double(twipsPerPixel);
}

// Rounds to the nearest twip, so a pixel value made by twipsToPixels comes back unchanged;
// beyond the range of int (a negated INT_MIN) it saturates.
constexpr int pixelsToTwips(double pixels)
{
    const double twips = pixels * twipsPerPixel;
    const double rounded = twips < 0 ? twips - 0.5 : twips + 0.5;
    return int(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

constexpr double halfPointsToPoints(int halfPoints)
{
    return halfPoints / 2.0;
}

// Rounds to the nearest half-point.
constexpr int pointsToHalfPoints(double points)
{
    const double halfPoints = points * 2;
    return int(halfPoints < 0 ? halfPoints - 0.5 : halfPoints + 0.5);
}

constexpr double twipsToPoints(int twips)
{
    return twips / double(twipsPerPoint);
}

}  // namespace zq::rtf
