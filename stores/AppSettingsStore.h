#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The application settings <root>/setting/apConfig.bin: the settings list that
// only the settings page interprets, the window title and the device names.
// Held open for the view's life; reset replaces it by <root>/setting/apConfigD.bin.
class AppSettingsStore
{
public:
    // root holds apConfig.bin; defaultsRoot the shipped apConfigD.bin (root when empty).
    explicit AppSettingsStore(const QString &root, const QString &defaultsRoot = QString());
    ~AppSettingsStore();

    // More entries than this are never read: a damaged "common/total" must not
    // turn one load into millions of lookups.
    static constexpr int kMaxEntries = 1024;

    QString filePath() const;
    QString defaultFilePath() const;

    // "common/total" := size, "common/<i>" := list[i]; longer earlier lists keep
    // their surplus keys. Written to disk at once.
    void save(const QVariantList &list);
    // Entries 0 .. total-1, a missing one as 0; empty without a file or a total.
    QVariantList load() const;
    // Replaces the file by a copy of the default, once the copy is complete;
    // false (old file and object kept) when the default cannot be copied.
    bool resetToDefault();

    QString windowTitle() const;        // "common/name"
    QStringList productNames() const;   // "common/product_name"

    QSettings *settings() const { return file.get(); }

private:
    QString root;
    QString defaultsRoot;
    std::unique_ptr<QSettings> file;
};
