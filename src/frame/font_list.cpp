/*
 * Turns the faces of a font source into the items of the name and size boxes, and converts between
 * size text and twips, which are twentieths of a point. BuildFontItems works on a list its caller
 * fetched, while BuildSizeItems asks the source itself on each call with a face name. Bitmap sizes
 * become item text through TwipsToPointText, and SizeTextToTwips reads such text back.
 */
#include "frame/font_list.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint8_t FIXED_PITCH = 1;
constexpr std::uint8_t VARIABLE_PITCH = 2;

constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The scripts that have a character set of their own, with the names the list shows.
struct Script {
    QFontDatabase::WritingSystem system;
    std::uint8_t charSet;
    const char *name;
};
constexpr Script kScripts[] = {
    {QFontDatabase::Latin, ANSI_CHARSET, "Western"},
    {QFontDatabase::Symbol, 2, "Symbol"},
    {QFontDatabase::Japanese, 128, "Japanese"},
    {QFontDatabase::Korean, 129, "Korean"},
    {QFontDatabase::SimplifiedChinese, 134, "Simplified Chinese"},
    {QFontDatabase::TraditionalChinese, 136, "Traditional Chinese"},
    {QFontDatabase::Greek, 161, "Greek"},
    {QFontDatabase::Vietnamese, 163, "Vietnamese"},
    {QFontDatabase::Hebrew, 177, "Hebrew"},
    {QFontDatabase::Arabic, 178, "Arabic"},
    {QFontDatabase::Cyrillic, 204, "Cyrillic"},
    {QFontDatabase::Thai, 222, "Thai"},
};

// Holds no state: each call walks the font database again.
class SystemFontSource : public FontSource {
public:
    QList<Face> Faces() const override
    {
        QList<Face> faces;
        for (const QString &family : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            Face face;
            face.family = family;
            face.outline =
                QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isScalable(family);
            face.fixedPitch = QFontDatabase::isFixedPitch(family);
            const QList<QFontDatabase::WritingSystem> systems =
                QFontDatabase::writingSystems(family);
            // Character set and script name are added in pairs, which keeps the two lists parallel
            // as BuildFontItems expects.
            for (const Script &script : kScripts) {
                if (systems.contains(script.system)) {
                    face.charSets << script.charSet;
                    face.scriptNames << QString::fromLatin1(script.name);
                }
            }
            if (!face.outline) {
                // The database gives points and the list holds twips, so 12 points is stored as
                // 240.
                for (const int points : QFontDatabase::pointSizes(family))
                    face.bitmapSizesTwips << points * 20;
            }
            faces << face;
        }
        return faces;
    }
};

}  // namespace

std::unique_ptr<FontSource> SystemFonts()
{
    return std::make_unique<SystemFontSource>();
}

QList<FontItem> BuildFontItems(const QList<FontSource::Face> &faces)
{
    QList<FontListEntry> entries;
    for (const FontSource::Face &face : faces) {
        // Raster faces look poor at most sizes and never print as shown.
        if (!face.outline)
            continue;
        FontListEntry entry;
        entry.faceName = face.family;
        entry.pitchAndFamily = face.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
        entry.fontKind = kFontTrueType;
        // A face without scripts still gets one entry, which keeps DEFAULT_CHARSET and an empty
        // script.
        if (face.charSets.isEmpty()) {
            entries << entry;
            continue;
        }
        for (qsizetype index = 0; index < face.charSets.size(); ++index) {
            entry.charSet = face.charSets.at(index);
            // value() gives an empty name when the names run out before the character sets.
            entry.script = face.scriptNames.value(index);
            entries << entry;
        }
    }

    // Counting comes before naming, because the first entry of a face must already know whether
    // others follow. A face with Western and Greek becomes "Arial (Western)" and "Arial (Greek)";
    // with Western alone it stays "Arial".
    QHash<QString, int> seen;
    for (const FontListEntry &entry : entries)
        ++seen[entry.faceName];
    QList<FontItem> items;
    for (const FontListEntry &entry : entries) {
        QString text = entry.faceName;
        if (seen.value(entry.faceName) > 1 && !entry.script.isEmpty())
            text += QStringLiteral(" (") + entry.script + u')';
        items << FontItem{text, entry};
    }
    // The stable sort leaves entries with equal text in the order the source gave them.
    std::stable_sort(items.begin(), items.end(), [](const FontItem &left, const FontItem &right) {
        return QString::localeAwareCompare(left.text, right.text) < 0;
    });
    return items;
}

QList<SizeItem> BuildSizeItems(const FontSource &source, const QString &face)
{
    QList<SizeItem> items;
    if (face.isEmpty())
        return items;
    for (const FontSource::Face &candidate : source.Faces()) {
        // The family must match exactly, case included, so callers pass an entry's face name and
        // not the item text with its script.
        if (candidate.family != face)
            continue;
        if (candidate.outline) {
            for (const int points : kStandardSizes)
                items << SizeItem{QString::number(points), 0};
            return items;
        }
        for (const int twips : candidate.bitmapSizesTwips) {
            const QString text = TwipsToPointText(twips);
            // Duplicates are judged by the text shown, not by the twips: 238 and 240 both read
            // "12", and the first one met is kept.
            if (std::any_of(items.begin(), items.end(),
                            [&text](const SizeItem &item) { return item.text == text; }))
                continue;
            const auto place =
                std::find_if(items.begin(), items.end(), [twips](const SizeItem &item) {
                    // Inserting before the first larger size keeps the list ascending whatever
                    // order the source uses. The unsigned comparison puts a negative size last.
                    return unsigned(item.twips) > unsigned(twips);
                });
            items.insert(place, SizeItem{text, twips});
        }
        return items;
    }
    return items;
}

QString TwipsToPointText(int twips)
{
    if (twips < 0)
        return QString();
    // Rounds to the nearest half point: 210 gives 21 halves and reads "10.5", 240 gives 24 and
    // reads "12".
    const int halfPoints = (twips + 5) / 10;
    if (halfPoints % 2 == 0)
        return QString::number(halfPoints / 2);
    // The same decimal separator the size box reads back.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", halfPoints / 2.0);
    return QString::fromLocal8Bit(text);
}

int SizeTextToTwips(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    const char *start = bytes.constData();
    while (*start == ' ' || *start == '\t')
        ++start;
    if (*start == '\0')
        return -1;
    char *end = nullptr;
    const double points = std::strtod(start, &end);
    // strtod also accepts words such as "inf" and "nan", which are refused here along with text
    // that has no number.
    if (end == start || !std::isfinite(points))
        return -2;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Only blanks may follow the number, so "12 " is read as 240 twips and "12pt" is refused.
    if (*end != '\0')
        return -2;
    // Negative input becomes 0 because -1 and -2 already carry meanings of their own;
    // IsValidSizeTwips then rejects the 0.
    if (points < 0)
        return 0;
    // A number too large for the type is simply too large, never a wrapped value.
    const double twips = points * 20;
    // The limit is checked on the double, since converting an out-of-range double to int is
    // undefined.
    return twips >= double(INT_MAX) ? INT_MAX : int(twips);
}
