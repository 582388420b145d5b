/*
 * Keeps a list of file paths, latest first and capped at a capacity, and stores it in QSettings as
 * keys File1, File2 and so on in the "Recent File List" group. Load replaces the list from
 * settings. Add and Remove change it only in memory, so a change reaches the settings only through
 * a later Save.
 */
#include "app/recent_file_list.h"

#include <QSettings>

namespace tavi {
namespace {

constexpr QLatin1String kSection("Recent File List");

QString EntryKey(int index)
{
    // Keys count from one: index 0 is File1 and index 3 is File4.
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

RecentFileList::RecentFileList(int capacity) : capacity_(capacity) {}

void RecentFileList::Load(QSettings& settings)
{
    entries_.clear();
    settings.beginGroup(kSection);
    for (int i = 0; i < capacity_; ++i) {
        const QString path = settings.value(EntryKey(i)).toString();
        // Empty keys and repeated paths are skipped, so a gap in the stored keys closes up instead
        // of leaving a hole in the list.
        if (!path.isEmpty() && !entries_.contains(path)) {
            entries_.append(path);
        }
    }
    settings.endGroup();
}

void RecentFileList::Save(QSettings& settings) const
{
    settings.beginGroup(kSection);
    // Keys past the list's end are removed so a shorter list leaves no old paths behind: with two
    // entries and capacity four, File1 and File2 are written and File3 and File4 are removed.
    for (int i = 0; i < capacity_; ++i) {
        if (i < entries_.size()) {
            settings.setValue(EntryKey(i), entries_[i]);
        } else {
            settings.remove(EntryKey(i));
        }
    }
    settings.endGroup();
    settings.sync();
}

void RecentFileList::Add(const QString& path)
{
    // Removing the path first keeps it unique, so a path already listed moves to the front.
    entries_.removeAll(path);
    entries_.prepend(path);
    while (entries_.size() > capacity_) {
        entries_.removeLast();
    }
}

void RecentFileList::Remove(const QString& path)
{
    entries_.removeAll(path);
}

} // namespace tavi
