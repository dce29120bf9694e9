#include "frame/bar_layout.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QMainWindow>

namespace {

const QByteArray kTag("ZQCheckBars");
constexpr quint32 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

}  // namespace

QByteArray SaveBarLayout(QMainWindow &frame, const QList<QWidget *> &bars)
{
    QByteArray layout;
    QDataStream out(&layout, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kTag << kVersion << frame.saveState(int(kVersion)) << quint32(bars.size());
    for (const QWidget *bar : bars)
        out << bar->objectName() << !bar->isHidden();
    return layout;
}

namespace {

struct ParsedLayout {
    QByteArray state;
    QList<std::pair<QString, bool>> bars;
};

bool ParseLayout(const QByteArray &layout, ParsedLayout &parsed)
{
    if (layout.isEmpty())
        return false;
    QDataStream in(layout);
    in.setVersion(kStreamVersion);
    QByteArray tag;
    quint32 version = 0;
    quint32 count = 0;
    in >> tag >> version >> parsed.state >> count;
    if (in.status() != QDataStream::Ok || tag != kTag || version != kVersion)
        return false;
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        QString name;
        bool visible = false;
        in >> name >> visible;
        parsed.bars.append({name, visible});
    }
    return in.status() == QDataStream::Ok;
}

// The control ID at the end of a bar's name ("ToolBar59392" is 59392); 0 for none.
int ControlIdOfName(const QString &name)
{
    qsizetype start = name.size();
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    return name.mid(start).toInt();
}

}  // namespace

bool RestoreBarLayout(QMainWindow &frame, const QList<QWidget *> &bars, const QByteArray &layout)
{
    ParsedLayout parsed;
    if (!ParseLayout(layout, parsed) || !frame.restoreState(parsed.state, int(kVersion)))
        return false;
    QHash<QString, bool> shown;
    for (const auto &[name, visible] : parsed.bars)
        shown.insert(name, visible);
    for (QWidget *bar : bars) {
        const auto it = shown.constFind(bar->objectName());
        if (it != shown.constEnd())
            bar->setVisible(it.value());
    }
    return true;
}

QList<std::pair<int, bool>> LayoutBarEntries(const QByteArray &layout)
{
    ParsedLayout parsed;
    QList<std::pair<int, bool>> entries;
    if (!ParseLayout(layout, parsed))
        return entries;
    for (const auto &[name, visible] : parsed.bars)
        entries.append({ControlIdOfName(name), visible});
    return entries;
}

QByteArray SetLayoutBarShown(const QByteArray &layout, int controlId, bool shown)
{
    ParsedLayout parsed;
    if (!ParseLayout(layout, parsed) || parsed.bars.isEmpty())
        return layout;
    QByteArray changed;
    QDataStream out(&changed, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kTag << kVersion << parsed.state << quint32(parsed.bars.size());
    for (const auto &[name, visible] : parsed.bars)
        out << name << (ControlIdOfName(name) == controlId ? shown : visible);
    return changed;
}
