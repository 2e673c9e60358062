#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// The INI files under modules/ as they can be found after a crash, a full disk
// or a hand edit: what counts as damaged, how a damaged file is kept before
// anything is written over it, and the temporaries a killed save leaves behind.

// No run-time file comes anywhere near this; a larger one is not read at all,
// so a runaway file cannot cost memory.
constexpr qint64 kMaxRuntimeFileBytes = 1024 * 1024;

struct FileCheck {
    bool exists = false;
    bool damaged = false;
    QString reason;   // why it is damaged
};

// Missing files are not damaged. Damaged: larger than kMaxRuntimeFileBytes,
// not a regular file, unreadable, NUL bytes, invalid UTF-8, or lines the INI
// reader rejects.
FileCheck checkSettingsFile(const QString &path);

// True when QSettings may read the file (missing or sound). A damaged file is
// logged with what it will read as.
bool settingsReadable(const QString &path, const char *readsAs = "its defaults");

// For a file that is about to be opened for writing: a damaged file is moved
// to "<path>.damaged" (replacing an older one) and logged, so its bytes survive
// whatever is written next. With leaveEmpty an empty file takes its place, so
// "the file exists" stays true. True when a damaged file was set aside.
bool setAsideIfDamaged(const QString &path, bool leaveEmpty = false);

// Removes "<name>.bin.XXXXXX" files under root/setting and root/macro that a
// save killed half-way left behind, unless a running process still holds
// them open, and the "<name>.bin.lock" files of QSettings whose holder is
// gone (lockAbandoned). Returns how many were removed.
int removeLeftoverTemporaries(const QString &root);

// Whether the lock file a QLockFile wrote at path has no live holder: its
// holder keeps flock() on it while it runs, so a file nobody holds that is
// empty (killed between creating and writing it), names no pid, a pid that
// does not run, or dates from before this boot is abandoned. Without a pid,
// a file younger than youngMs may still be being written and is not.
bool lockAbandoned(const QString &path, qint64 youngMs = 100);

class QLockFile;
// lock.tryLock() that takes over an abandoned lock at once instead of
// waiting for it to grow stale; waits up to timeoutMs for a live holder.
bool takeLockFile(QLockFile &lock, int timeoutMs);

// The list, or an empty list when it holds more than maxItems values: a
// damaged value reads as missing rather than reaching the scene whole.
QVariantList boundedList(const QVariantList &list, int maxItems);
