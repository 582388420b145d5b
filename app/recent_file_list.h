#pragma once
// The recent-file list of the File menu: four paths at most, the latest first,
// kept in the program's settings under "Recent File List".

#include <QString>
#include <QStringList>

class QSettings;

namespace tavi {

class RecentFileList {
public:
    explicit RecentFileList(int capacity);

    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

    // Puts the path first (moving it when it is already listed).
    void Add(const QString& path);
    void Remove(const QString& path);

    const QStringList& Entries() const { return entries_; }

private:
    int capacity_;
    QStringList entries_;
};

} // namespace tavi
