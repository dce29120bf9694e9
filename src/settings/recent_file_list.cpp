/*
 * Keeps recent paths in one list without duplicates and mirrors it in numbered settings keys,
 * where File1 is the most recent.
 */
#include "settings/recent_file_list.h"

#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index)
{
    return kSection + QStringLiteral("/File%1").arg(index + 1);
}

}  // namespace

void CRecentFileList::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    // Removing the old entry first makes a repeated path move to the front. Paths are compared as
    // exact text, so a difference in case makes another entry.
    m_names.removeAll(path);
    m_names.prepend(path);
    while (m_names.size() > kSize)
        m_names.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_names.size())
        m_names.removeAt(index);
}

void CRecentFileList::ReadList(const QSettings &store)
{
    m_names.clear();
    for (int index = 0; index < kSize; ++index) {
        const QString name = store.value(EntryKey(index)).toString();
        if (!name.isEmpty() && !m_names.contains(name))
            m_names.append(name);
    }
}

void CRecentFileList::WriteList(QSettings &store) const
{
    // Visits all kSize keys, so a list that has shrunk to two names also clears File3 and File4.
    for (int index = 0; index < kSize; ++index) {
        if (index < m_names.size())
            store.setValue(EntryKey(index), m_names.at(index));
        else
            store.remove(EntryKey(index));
    }
}
