/*
 * Checks the conversions between twips, pixels, points and half-points: fixed values, exact round
 * trips and rounding.
 */
#include "platform/rtf/rtf_units.h"

#include <gtest/gtest.h>

namespace {

using namespace zq::rtf;

TEST(RtfUnitsTest, InchPointAndPixelAgree)
{
    EXPECT_EQ(twipsToPixels(twipsPerInch), 96.0);
    EXPECT_EQ(twipsToPoints(twipsPerInch), 72.0);
    EXPECT_EQ(halfPointsToPoints(24), 12.0);
    EXPECT_EQ(halfPointsToPoints(21), 10.5);
    EXPECT_EQ(twipsToPixels(-360), -24.0);
    EXPECT_EQ(pointsToHalfPoints(10.5), 21);
    EXPECT_EQ(pixelsToTwips(-24.0), -360);
}

TEST(RtfUnitsTest, EveryTwipAndHalfPointComesBackExactly)
{
    // The range is 22 inches either way, at 1440 twips to the inch.
    for (int twips = -31680; twips <= 31680; ++twips)
        ASSERT_EQ(pixelsToTwips(twipsToPixels(twips)), twips);
    for (int halfPoints = 1; halfPoints <= 3276; ++halfPoints)
        ASSERT_EQ(pointsToHalfPoints(halfPointsToPoints(halfPoints)), halfPoints);
}

TEST(RtfUnitsTest, InBetweenValuesRoundToTheNearest)
{
    // At 15 twips to the pixel this is 0.6 twips, which rounds away from zero on both sides.
    EXPECT_EQ(pixelsToTwips(0.04), 1);
    EXPECT_EQ(pixelsToTwips(-0.04), -1);
    EXPECT_EQ(pointsToHalfPoints(11.3), 23);
    EXPECT_EQ(pointsToHalfPoints(11.2), 22);
}

}  // namespace
