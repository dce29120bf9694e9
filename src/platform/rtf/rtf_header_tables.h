#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zq::rtf {

// The \fonttbl group: each font's family name and code page. Takes the table's words and
// text in order; both the braced ({\f0 Arial;}) and the bare (\f0 Arial;) forms are read.
class FontTable {
public:
    void handleControlWord(const QByteArray &word, int parameter);
    void handleText(QByteArrayView bytes);
    // Decodes the names once the table is complete, in their charsets or else the document's.
    void finish(int documentCodePage);

    bool contains(int font) const { return m_fonts.contains(font); }
    QString family(int font) const { return m_fonts.value(font).family; }
    // The font's code page, or 0 when it has none of its own (or is not in the table).
    int codePage(int font) const { return m_fonts.value(font).codePage; }

private:
    struct Font {
        QByteArray nameBytes;
        bool nameComplete = false;
        int codePage = 0;
        QString family;
    };

    QHash<int, Font> m_fonts;
    int m_current = -1;
};

// The \colortbl group. Entry 0 is usually empty, the automatic colour.
class ColourTable {
public:
    void clear();
    void handleControlWord(const QByteArray &word, int parameter);
    void handleText(QByteArrayView bytes);

    // The colour of entry `index`; none for the automatic colour and unknown entries.
    std::optional<QColor> colour(int index) const;

private:
    QList<std::optional<QColor>> m_colours;
    std::optional<QColor> m_current;
};

}  // namespace zq::rtf
