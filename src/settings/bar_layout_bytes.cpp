/*
 * Encodes a bar layout with QDataStream, decodes it again, and answers or changes a single bar's
 * visibility on the encoded form. composeBarLayout and parseBarLayout mirror each other field by
 * field, so a change to the order or types in one needs the same change in the other. The two
 * functions that take stored bytes both decode first and drop the partial result when that fails.
 */
#include "settings/bar_layout_bytes.h"

#include <QDataStream>
#include <QIODevice>

namespace {

const QByteArray kTag("ZQCheckBars");
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// The control ID at the end of a bar's name ("ToolBar59392" is 59392); 0 for none.
int controlIdOfName(const QString &name)
{
    // "Bar2Tool" gives 0, since only digits at the very end count; toInt also turns an empty tail
    // or a number too large for int into 0.
    qsizetype start = name.size();
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    return name.mid(start).toInt();
}

}  // namespace

QByteArray composeBarLayout(const BarLayoutBytes &layout)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Both directions pin the same stream version, because Qt's default encoding can change
    // between releases.
    out.setVersion(kStreamVersion);
    out << kTag << quint32(kBarLayoutVersion) << layout.state << quint32(layout.bars.size());
    for (const auto &[name, visible] : layout.bars)
        out << name << visible;
    return bytes;
}

bool parseBarLayout(const QByteArray &bytes, BarLayoutBytes &parsed)
{
    if (bytes.isEmpty())
        return false;
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QByteArray tag;
    quint32 version = 0;
    quint32 count = 0;
    in >> tag >> version >> parsed.state >> count;
    if (in.status() != QDataStream::Ok || tag != kTag || version != quint32(kBarLayoutVersion))
        return false;
    // The count comes from the bytes, so a failed read also ends the loop. Entries are appended,
    // so `parsed` must start with no bars.
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        QString name;
        bool visible = false;
        in >> name >> visible;
        parsed.bars.append({name, visible});
    }
    return in.status() == QDataStream::Ok;
}

QList<std::pair<int, bool>> layoutBarEntries(const QByteArray &layout)
{
    BarLayoutBytes parsed;
    QList<std::pair<int, bool>> entries;
    if (!parseBarLayout(layout, parsed))
        return entries;
    for (const auto &[name, visible] : parsed.bars)
        entries.append({controlIdOfName(name), visible});
    return entries;
}

QByteArray setLayoutBarShown(const QByteArray &layout, int controlId, bool shown)
{
    BarLayoutBytes parsed;
    if (!parseBarLayout(layout, parsed) || parsed.bars.isEmpty())
        return layout;
    for (auto &[name, visible] : parsed.bars) {
        if (controlIdOfName(name) == controlId)
            visible = shown;
    }
    return composeBarLayout(parsed);
}
