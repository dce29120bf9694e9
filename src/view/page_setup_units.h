// Page margins between twips and the system page setup's units: thousandths of an inch, or
// hundredths of a millimetre when the user measures in centimetres.
#pragma once

#include <QMargins>
#include <QMarginsF>
#include <QPageLayout>

inline constexpr int kThousandthsPerInch = 1000;
inline constexpr int kHundredthsOfMillimetrePerInch = 2540;

// number × numerator / denominator, rounded to the nearest, halves away from zero; 0 for a
// zero denominator.
int MulDiv(int number, int numerator, int denominator);
// The nearest multiple of 10, halves away from zero: 15 gives 20, -15 gives -20.
int RoundToMultipleOf10(int value);

// The page setup's units per inch for the current unit.
int PageSetupFactor(int currentUnit);
// Twips margins as the page setup shows them, each a multiple of 10.
QMargins ToPageSetupMargins(const QMargins &twips, int factor);
// The page setup's margins, each first rounded to a multiple of 10, in twips.
QMargins FromPageSetupMargins(const QMargins &shown, int factor);

// The page setup's units as a page layout holds them, and back.
QPageLayout::Unit PageSetupLayoutUnit(int factor);
QMarginsF ToLayoutMargins(const QMargins &shown, int factor);
QMargins FromLayoutMargins(const QMarginsF &layout, int factor);
