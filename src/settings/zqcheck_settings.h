#pragma once
// Everything the program remembers per user between runs: options, the main window's place,
// the page margins, the per-type records and the recent files. Read once at start, written
// once at exit; in between this object is the only copy.

#include "settings/recent_file_list.h"
#include "settings/type_options.h"

#include <QList>
#include <QMargins>
#include <QRect>

#include <array>

class QLocale;
class QSettings;

class CZQCheckSettings {
public:
    CZQCheckSettings();

    // Reads every value from `store`. A missing value, one that is not a number, a byte string
    // that is not 16 bytes long and a unit index outside 0 to 3 give the default; a window
    // rectangle that overlaps none of `screens` by 10 by 10 pixels is dropped (left empty).
    void LoadSettings(const QSettings &store, const QLocale &locale, const QList<QRect> &screens);
    // Writes every value into `store`; the caller syncs it.
    void SaveSettings(QSettings &store) const;

    // The record that serves a document type code.
    CTypeOptions &GetTypeOptions(int code);
    // Its bar layout of the main frame (`main`) or of the container's frames.
    QByteArray &GetTypeDockState(int code, bool main);

    bool m_bAutoWordSelect = true;
    int m_nUnitIndex = 0;  // row of the measurement-unit table
    bool m_bFrameMaximized = false;
    QRect m_rcMainWindow;                                 // screen pixels; empty: default place
    QMargins m_rcDefaultMargins{1800, 1440, 1800, 1440};  // twips: left, top, right, bottom
    bool m_bCheckReportBox = true;  // the check command also shows its report in a box
    CRecentFileList m_recentFiles;

private:
    // In the order "Text" (5, 6), "Text" (2), "RTF", "Word6", "Write", "IP", and the record of
    // every other code, which is never stored.
    std::array<CTypeOptions, 7> m_typeOptions;
};

// The unit index a first run gets: inches (0) where the US measurement system is used,
// centimetres (1) everywhere else.
int DefaultUnitIndex(const QLocale &locale);

// `rectangle`, or an empty one when its overlap with every screen is narrower or lower than
// 10 pixels, so the window cannot come back out of reach.
QRect KeepOnScreens(const QRect &rectangle, const QList<QRect> &screens);
