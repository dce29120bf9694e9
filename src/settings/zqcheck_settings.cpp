#include "settings/zqcheck_settings.h"

#include <QLocale>
#include <QSettings>
#include <QtEndian>

namespace {

constexpr int kRectangleBytes = 16;
constexpr int kUnitCount = 4;  // the units the options sheet offers
constexpr int kWrapModes = 3;
constexpr int kMinimumOverlap = 10;

// The stored section of each loaded record, in record order; the last record has none.
const char *const kTypeSections[] = {"Text", "Text", "RTF", "Word6", "Write", "IP"};

QString Key(const char *section, const char *value)
{
    return QString::fromLatin1(section) + u'/' + QString::fromLatin1(value);
}

// An absent or non-numeric value gives the fallback. A number outside the caller's range still
// comes back, so a caller with a range has to test it.
int ReadInt(const QSettings &store, const QString &key, int fallback)
{
    bool ok = false;
    const int value = store.value(key).toInt(&ok);
    return ok ? value : fallback;
}

// Four 32-bit little-endian signed integers: left, top, right, bottom. False when the value
// is absent or not 16 bytes long.
bool ReadEdges(const QSettings &store, const QString &key, std::array<qint32, 4> &edges)
{
    const QVariant value = store.value(key);
    if (!value.isValid())
        return false;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() != kRectangleBytes)
        return false;
    for (int index = 0; index < 4; ++index)
        edges[index] = qFromLittleEndian<qint32>(bytes.constData() + 4 * index);
    return true;
}

void WriteEdges(QSettings &store, const QString &key, const std::array<qint32, 4> &edges)
{
    QByteArray bytes(kRectangleBytes, '\0');
    for (int index = 0; index < 4; ++index)
        qToLittleEndian<qint32>(edges[index], bytes.data() + 4 * index);
    store.setValue(key, bytes);
}

// A window rectangle keeps the right and bottom edges outside it, as the stored form does.
std::array<qint32, 4> EdgesOf(const QRect &rectangle)
{
    // Four zeros stand for "no rectangle"; RectangleOf turns them back into a null QRect.
    if (rectangle.isEmpty())
        return {0, 0, 0, 0};
    // QRect::right() is left + width - 1, so the outer edges are computed from the size: 640 by
    // 480 at (100, 50) is stored as 100, 50, 740, 530.
    return {rectangle.left(), rectangle.top(), rectangle.left() + rectangle.width(),
            rectangle.top() + rectangle.height()};
}

QRect RectangleOf(const std::array<qint32, 4> &edges)
{
    // The stored edges can be any 32-bit values, and their difference may not fit an int, so it is
    // taken in 64 bits and tested before narrowing.
    const qint64 width = qint64(edges[2]) - edges[0];
    const qint64 height = qint64(edges[3]) - edges[1];
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return QRect();
    return QRect(edges[0], edges[1], int(width), int(height));
}

}  // namespace

CZQCheckSettings::CZQCheckSettings()
    // Plain text and area files print with a header and page numbers unless the user says
    // otherwise; documents that make their own pages print as they are. The builder's tools
    // (Check Results, outline, line numbers) belong to area files; plain text gets them too,
    // since it is checked like an area file and shares the area file's stored section.
    : m_typeOptions{CTypeOptions(0, true, true),   CTypeOptions(0, true, true),
                    CTypeOptions(1, false, false), CTypeOptions(2, false, false),
                    CTypeOptions(2, false, false), CTypeOptions(2, false, false),
                    CTypeOptions(0, false, false)}
{ }

// Only the US system gives 0; metric and British imperial locales both give 1.
int DefaultUnitIndex(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? 0 : 1;
}

// Keeps the rectangle unchanged if a single screen shows at least 10 by 10 pixels of it; parts on
// two screens are not added up. With a screen 1920 wide starting at 0, a window whose left edge is
// at 1910 still overlaps by 10 and stays, but at 1911 it overlaps by 9 and is dropped. A null
// rectangle or an empty screen list gives a null result.
QRect KeepOnScreens(const QRect &rectangle, const QList<QRect> &screens)
{
    for (const QRect &screen : screens) {
        const QRect overlap = rectangle.intersected(screen);
        if (overlap.width() >= kMinimumOverlap && overlap.height() >= kMinimumOverlap)
            return rectangle;
    }
    return QRect();
}

void CZQCheckSettings::LoadSettings(const QSettings &store, const QLocale &locale,
                                    const QList<QRect> &screens)
{
    m_bAutoWordSelect = ReadInt(store, Key("Options", "WordSel"), 1) != 0;

    const int defaultUnit = DefaultUnitIndex(locale);
    m_nUnitIndex = ReadInt(store, Key("Options", "Units"), defaultUnit);
    if (m_nUnitIndex < 0 || m_nUnitIndex >= kUnitCount)
        m_nUnitIndex = defaultUnit;

    m_bFrameMaximized = ReadInt(store, Key("Options", "Maximized"), 0) != 0;
    m_bCheckReportBox = ReadInt(store, Key("Options", "CheckReportBox"), 1) != 0;

    std::array<qint32, 4> edges{};
    m_rcMainWindow =
        ReadEdges(store, Key("Options", "FrameRect"), edges) ? RectangleOf(edges) : QRect();
    m_rcMainWindow = KeepOnScreens(m_rcMainWindow, screens);

    if (ReadEdges(store, Key("Options", "PageMargin"), edges))
        m_rcDefaultMargins = QMargins(edges[0], edges[1], edges[2], edges[3]);
    else
        m_rcDefaultMargins = QMargins(1800, 1440, 1800, 1440);

    for (size_t record = 0; record < std::size(kTypeSections); ++record) {
        CTypeOptions &options = m_typeOptions[record];
        const char *section = kTypeSections[record];
        // An absent layout leaves the record's layout as it is.
        const QVariant main = store.value(Key(section, "Layout2"));
        if (main.isValid())
            options.m_dockMain = main.toByteArray();
        const QVariant aux = store.value(Key(section, "LayoutAux2"));
        if (aux.isValid())
            options.m_dockAux = aux.toByteArray();
        options.m_nWrapMode = ReadInt(store, Key(section, "Wrap"), options.m_nWrapDefault);
        if (options.m_nWrapMode < 0 || options.m_nWrapMode >= kWrapModes)
            options.m_nWrapMode = options.m_nWrapDefault;
        options.m_bHighlight = ReadInt(store, Key(section, "Highlight"), 1) != 0;
        options.m_bLineNumbers =
            ReadInt(store, Key(section, "LineNumbers"), options.m_bAreaToolsDefault) != 0;
        options.m_bPrintHeaders =
            ReadInt(store, Key(section, "PrintHeaders"), options.m_bPrintHeadersDefault) != 0;
    }

    m_recentFiles.ReadList(store);
}

void CZQCheckSettings::SaveSettings(QSettings &store) const
{
    store.setValue(Key("Options", "WordSel"), m_bAutoWordSelect ? 1 : 0);
    store.setValue(Key("Options", "Units"), m_nUnitIndex);
    store.setValue(Key("Options", "Maximized"), m_bFrameMaximized ? 1 : 0);
    store.setValue(Key("Options", "CheckReportBox"), m_bCheckReportBox ? 1 : 0);
    WriteEdges(store, Key("Options", "FrameRect"), EdgesOf(m_rcMainWindow));
    WriteEdges(store, Key("Options", "PageMargin"),
               {m_rcDefaultMargins.left(), m_rcDefaultMargins.top(), m_rcDefaultMargins.right(),
                m_rcDefaultMargins.bottom()});

    // Both "Text" records are written, the area record last, so its values remain.
    for (size_t record = 0; record < std::size(kTypeSections); ++record) {
        const CTypeOptions &options = m_typeOptions[record];
        const char *section = kTypeSections[record];
        store.setValue(Key(section, "Layout2"), options.m_dockMain);
        store.setValue(Key(section, "LayoutAux2"), options.m_dockAux);
        store.setValue(Key(section, "Wrap"), options.m_nWrapMode);
        store.setValue(Key(section, "Highlight"), options.m_bHighlight ? 1 : 0);
        store.setValue(Key(section, "LineNumbers"), options.m_bLineNumbers ? 1 : 0);
        store.setValue(Key(section, "PrintHeaders"), options.m_bPrintHeaders ? 1 : 0);
    }

    m_recentFiles.WriteList(store);
}

CTypeOptions &CZQCheckSettings::GetTypeOptions(int code)
{
    switch (code) {
    case 1:
        return m_typeOptions[3];
    case 2:
        return m_typeOptions[1];
    case 3:
        return m_typeOptions[4];
    case 4:
        return m_typeOptions[2];
    case 5:
    case 6:
        return m_typeOptions[0];
    case 9:
        return m_typeOptions[5];
    default:
        return m_typeOptions[6];
    }
}

QByteArray &CZQCheckSettings::GetTypeDockState(int code, bool main)
{
    CTypeOptions &options = GetTypeOptions(code);
    return main ? options.m_dockMain : options.m_dockAux;
}
