#include "dialogs/measurement_units.h"

#include "platform/strings.h"
#include "settings/zqcheck_settings.h"

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kMaxDecimals = 9;

std::array<MeasurementUnit, kUnitCount> &Table()
{
    // A centimetre is 568 twips here, not 567, so that the ruler's ticks fall on whole twips.
    static std::array<MeasurementUnit, kUnitCount> table{{
        {1440, 180, 720, 1440, 90, 169, false, QString()},
        {568, 142, 284, 568, 142, 173, true, QString()},
        {20, 120, 720, 720, 100, 174, true, QString()},
        {240, 240, 1440, 1440, 120, 175, true, QString()},
        {1440, 180, 720, 1440, 90, 170, false, QString()},
        {1440, 180, 720, 1440, 90, 171, false, QString()},
        {1440, 180, 720, 1440, 90, 172, false, QString()},
    }};
    return table;
}

}  // namespace

const std::array<MeasurementUnit, kUnitCount> &MeasurementUnits()
{
    return Table();
}

void LoadUnitNames()
{
    for (MeasurementUnit &unit : Table())
        unit.abbreviation = zq::LoadString(unit.abbreviationId);
}

int ValidUnitIndex(int index)
{
    if (index >= 0 && index < kChoosableUnitCount)
        return index;
    return DefaultUnitIndex(QLocale::system());
}

const MeasurementUnit &CurrentUnit(int currentUnit)
{
    return Table()[std::size_t(ValidUnitIndex(currentUnit))];
}

bool MeasurementFromText(const QString &text, int &twips, int currentUnit)
{
    if (text.isEmpty())
        return false;
    // The C library reads the number so that the user's decimal separator applies.
    const QByteArray bytes = text.toLocal8Bit();
    const char *start = bytes.constData();
    char *end = nullptr;
    const float number = std::strtof(start, &end);
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;

    const MeasurementUnit *unit = &CurrentUnit(currentUnit);
    if (*end != '\0') {
        unit = nullptr;
        for (const MeasurementUnit &row : MeasurementUnits()) {
            const QByteArray abbreviation = row.abbreviation.toLocal8Bit();
            if (!abbreviation.isEmpty() && strcasecmp(end, abbreviation.constData()) == 0) {
                unit = &row;
                break;
            }
        }
        if (unit == nullptr)
            return false;
    }
    // The product is taken in single precision like the number itself, then rounded half
    // away from zero.
    const double scaled = double(float(unit->twipsPerUnit) * number);
    const double rounded = std::trunc(number >= 0 ? scaled + 0.5 : scaled - 0.5);
    // Not-a-number, infinity and lengths beyond 32 bits are no measurement.
    if (!std::isfinite(rounded) || rounded < double(INT_MIN) || rounded > double(INT_MAX))
        return false;
    twips = int(rounded);
    return true;
}

QString MeasurementToText(int twips, int decimals, int currentUnit)
{
    const MeasurementUnit &unit = CurrentUnit(currentUnit);
    const int places = std::clamp(decimals, 0, kMaxDecimals);
    const long long perUnit = unit.twipsPerUnit;
    long long rest = std::llabs(static_cast<long long>(twips));
    long long digits[kMaxDecimals + 1];
    for (int index = 0; index <= places; ++index) {
        digits[index] = rest / perUnit;
        rest = (rest % perUnit) * 10;
    }
    // Ten times the remainder against half a unit: the last decimal is raised already when
    // the rest is a twentieth of it.
    if (rest >= perUnit / 2)
        ++digits[places];
    for (int index = places; index > 0 && digits[index] == 10; --index) {
        digits[index] = 0;
        ++digits[index - 1];
    }
    int shown = places;
    while (shown > 0 && digits[shown] == 0)
        --shown;

    char number[64];
    std::snprintf(number, sizeof number, "%.*f", shown, double(twips) / double(perUnit));
    QString result = QString::fromLocal8Bit(number);
    if (unit.spaceBeforeAbbreviation)
        result += QLatin1Char(' ');
    return result + unit.abbreviation;
}
