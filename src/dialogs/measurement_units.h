// Measurement units: lengths are held in twips (1/1440 inch) and shown and typed in the
// user's unit. The table's abbreviations come from the string table (LoadUnitNames).
#pragma once

#include <QString>

#include <array>
#include <climits>

struct MeasurementUnit {
    int twipsPerUnit;
    int smallDivision;   // twips between the short ruler ticks
    int mediumDivision;  // twips between the longer ruler ticks
    int largeDivision;   // twips between the ruler numbers
    int minimumMove;     // twips to which dragged ruler markers snap
    int abbreviationId;  // string holding the abbreviation
    bool spaceBeforeAbbreviation;
    QString abbreviation;  // empty until LoadUnitNames
};

inline constexpr int kUnitCount = 7;
// Rows 0 to 3 are the units a user can choose; 4 to 6 only spell inches when typed.
inline constexpr int kChoosableUnitCount = 4;
// The value of an empty measurement field.
inline constexpr int kEmptyMeasurement = INT_MAX;

// The seven rows: inches ("), centimetres, points, picas, and inches as "in", "inch", "inches".
const std::array<MeasurementUnit, kUnitCount> &MeasurementUnits();
// Loads each row's abbreviation from its string; done once at start-up.
void LoadUnitNames();

// A usable current-unit index: `index` when it is 0 to 3, otherwise the locale's default
// (inches where the US measurement system is used, centimetres elsewhere).
int ValidUnitIndex(int index);
// The current unit's row; an index outside 0 to 3 gives the locale's default row.
const MeasurementUnit &CurrentUnit(int currentUnit);

// Reads a length: a number, optionally followed by blanks and a unit abbreviation (any case,
// nothing after it); without an abbreviation the number is in the current unit. Returns
// false for empty text, an unknown abbreviation, or a length outside the 32-bit range.
bool MeasurementFromText(const QString &text, int &twips, int currentUnit);
// `twips` in the current unit with up to `decimals` decimals, trailing zeros dropped where
// the value allows, and the unit's abbreviation.
QString MeasurementToText(int twips, int decimals, int currentUnit);
