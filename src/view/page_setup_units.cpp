/*
 * Converts page margins between twips and the page setup's integer units, then between those and
 * the fractional lengths of a QPageLayout. The factor from PageSetupFactor picks the unit system,
 * so one factor must serve a whole trip there and back. Rounding to tens makes the trip inexact:
 * with factor 2540, 1800 twips become 3175, shown as 3180 (31.8 mm), which comes back as 1803.
 */
#include "view/page_setup_units.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kCentimetres = 1;
constexpr int kTwipsPerInch = 1440;

// Layout units in one page-setup unit: a thousandth of an inch, a hundredth of a millimetre.
qreal LayoutUnitsPer(int factor)
{
    return factor == kHundredthsOfMillimetrePerInch ? 100.0 : 1000.0;
}

}  // namespace

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    // The product needs 64 bits, since two ints multiplied can pass the range of int.
    const std::int64_t product = std::int64_t(number) * numerator;
    // Half the divisor is added to the magnitude before the truncating division, and the sign is
    // put back last: -3 × 1 / 2 gives (3 + 1) / 2 = 2, so -2.
    const std::int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return int(negative ? -magnitude : magnitude);
}

int RoundToMultipleOf10(int value)
{
    // The remainder takes the sign of the value, hence a test for each side: -15 leaves -5 and
    // goes to -20.
    const int remainder = value % 10;
    if (remainder > 4)
        return value - remainder + 10;
    if (remainder < -4)
        return value - remainder - 10;
    return value - remainder;
}

int PageSetupFactor(int currentUnit)
{
    return currentUnit == kCentimetres ? kHundredthsOfMillimetrePerInch : kThousandthsPerInch;
}

QMargins ToPageSetupMargins(const QMargins &twips, int factor)
{
    const auto shown = [factor](int value) {
        return RoundToMultipleOf10(MulDiv(value, factor, kTwipsPerInch));
    };
    return QMargins(shown(twips.left()), shown(twips.top()), shown(twips.right()),
                    shown(twips.bottom()));
}

QMargins FromPageSetupMargins(const QMargins &shown, int factor)
{
    const auto twips = [factor](int value) {
        return MulDiv(RoundToMultipleOf10(value), kTwipsPerInch, factor);
    };
    return QMargins(twips(shown.left()), twips(shown.top()), twips(shown.right()),
                    twips(shown.bottom()));
}

QPageLayout::Unit PageSetupLayoutUnit(int factor)
{
    return factor == kHundredthsOfMillimetrePerInch ? QPageLayout::Millimeter : QPageLayout::Inch;
}

QMarginsF ToLayoutMargins(const QMargins &shown, int factor)
{
    const qreal per = LayoutUnitsPer(factor);
    return QMarginsF(shown.left() / per, shown.top() / per, shown.right() / per,
                     shown.bottom() / per);
}

QMargins FromLayoutMargins(const QMarginsF &layout, int factor)
{
    const qreal per = LayoutUnitsPer(factor);
    // Rounding, not truncating, absorbs floating-point error, so 31.8 mm comes back as 3180.
    return QMargins(qRound(layout.left() * per), qRound(layout.top() * per),
                    qRound(layout.right() * per), qRound(layout.bottom() * per));
}
