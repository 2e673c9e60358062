#pragma once

#include <QString>

#include <memory>

class QSettings;

// Copies source to dest through a temporary file beside dest, so dest is only
// ever the old file or the complete copy. False (and dest untouched) when the
// source is no regular file, is larger than maxBytes, cannot be read, or the
// copy cannot be written.
bool copyFileReplacing(const QString &source, const QString &dest,
                       qint64 maxBytes = 64 * 1024 * 1024);

// copyFileReplacing for a file that QSettings reads: QSettings shares one
// cache per file in the process and skips re-reading a file whose size and
// modification time are unchanged, so a copy landing within the same
// millisecond gets its time moved on.
bool copySettingsFileReplacing(const QString &source, const QString &dest,
                               qint64 maxBytes = 64 * 1024 * 1024);

// Replaces the INI file that settings is open on by a copy of source and reopens
// it. The old object is synced first and released only after the new file is in
// place, so its state never lands in the new file. On failure nothing changes.
bool replaceSettingsFile(std::unique_ptr<QSettings> &settings, const QString &source);
