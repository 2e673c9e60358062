#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The per-profile settings files p1.bin .. pN.bin under <root>/setting/,
// one QSettings object each, and the current profile index.
class ProfileStore
{
public:
    // root is the "modules" folder; opens p1.bin .. p<count>.bin (count at most 10).
    // defaultsRoot holds the shipped pD.bin (root when empty).
    ProfileStore(const QString &root, int count, const QString &defaultsRoot = QString());
    ~ProfileStore();

    int count() const;
    quint8 currentIndex() const;
    void setCurrentIndex(quint8 index);

    // Settings of the current profile, or nullptr when the index is outside the list.
    QSettings *current() const;
    QSettings *at(int index) const;
    QString filePath(int index) const;   // "<root>/setting/p<index+1>.bin"
    QString defaultFilePath() const;     // "<root>/setting/pD.bin"

    // Replaces the file of slot index by a copy of source, only once the copy is
    // complete; on failure the old file and its settings object stay. True on success.
    // A settings object taken from at()/current() before a replacement is gone after it.
    bool replaceFrom(int index, const QString &source);
    // Copies slot index's file to dest, replacing dest. True on success.
    bool exportTo(int index, const QString &dest) const;
    // Value of key in the default profile "<root>/setting/pD.bin"; invalid when missing.
    QVariant defaultValue(const QString &key) const;

private:
    QString root;
    QString defaultsRoot;
    std::vector<std::unique_ptr<QSettings>> profiles;
    quint8 currentProfile = 0;
};
