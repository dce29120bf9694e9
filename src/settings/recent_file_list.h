#pragma once
// The File menu's list of the last four documents opened or saved, most recent first.

#include <QStringList>

class QSettings;

class CRecentFileList {
public:
    static constexpr int kSize = 4;

    // Puts `path` first; the same path further down goes, the fifth name drops off.
    void Add(const QString &path);
    void Remove(int index);
    const QStringList &Names() const { return m_names; }

    // Reads "File1" to "File4" of the section "Recent File List"; empty names are skipped.
    void ReadList(const QSettings &store);
    void WriteList(QSettings &store) const;

private:
    QStringList m_names;
};
