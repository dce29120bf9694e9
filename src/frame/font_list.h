#pragma once
// What the format bar's font boxes list: one entry per face and script the font source
// offers, the standard sizes of scalable fonts, and the size text of the size box.

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// Font kinds: where a face was enumerated and what it is made of.
inline constexpr std::uint32_t kFontOnPrinter = 0x100;
inline constexpr std::uint32_t kFontTrueType = 0x200;
inline constexpr std::uint32_t kFontPrinterDevice = 0x400;

inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;

struct FontListEntry {
    QString faceName;
    QString script;  // empty when the source names no script
    std::uint8_t charSet = DEFAULT_CHARSET;
    std::uint8_t pitchAndFamily = 0;
    std::uint32_t fontKind = 0;
};

// The faces a screen or printer offers.
class FontSource {
public:
    struct Face {
        QString family;
        bool outline = true;  // scalable outlines; false for bitmap (raster) faces
        bool fixedPitch = false;
        QList<std::uint8_t> charSets;  // one per script the face covers
        QList<QString> scriptNames;    // parallel to charSets
        QList<int> bitmapSizesTwips;   // the real sizes of a bitmap face
    };
    virtual ~FontSource() = default;
    virtual QList<Face> Faces() const = 0;
};

// The system's fonts as Qt's font database knows them.
std::unique_ptr<FontSource> SystemFonts();

// The font name box's items for `faces` enumerated on the screen: bitmap faces are left
// out; a face met in several scripts is listed once per script as "Face (Script)", a face
// met once by its name alone. Items are sorted by the locale's collation.
struct FontItem {
    QString text;
    FontListEntry entry;
};
QList<FontItem> BuildFontItems(const QList<FontSource::Face> &faces);

// The sizes offered for `face`: the 16 standard point sizes for an outline face, the real
// sizes (twips, ascending, no duplicates) for a bitmap face; empty for an unknown face.
struct SizeItem {
    QString text;
    int twips = 0;  // 0 for the standard sizes
};
QList<SizeItem> BuildSizeItems(const FontSource &source, const QString &face);

// Twips as the size box shows them: whole or half points ("12", "10.5"); empty when negative.
QString TwipsToPointText(int twips);

// The size typed into the size box in twips: -1 for blank text, -2 for text that is not a
// number alone, 0 for a negative number, else the number times 20 truncated.
int SizeTextToTwips(const QString &text);

// A twips size the box may apply: 20 to 32760 (1 to 1638 points).
inline bool IsValidSizeTwips(int twips)
{
    return twips >= 20 && twips <= 32760;
}
