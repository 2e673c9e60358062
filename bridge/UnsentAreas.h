#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The areas of each profile that were stored but did not reach the keyboard
// (it was unplugged, busy or silent when applied): "lighting", "palette",
// "combo", "picture0".."picture4" and "keys<layout>". The next connection
// sends them before anything is read back from the keyboard. Kept in one
// small INI file beside the profiles, replaced whole on every change and
// removed when nothing is owed, so a restart in between loses nothing.
class UnsentAreas
{
public:
    // Reads the file; one that cannot be read, or names it does not know,
    // count as nothing owed for those entries.
    explicit UnsentAreas(const QString &filePath);

    bool isEmpty() const { return owed.isEmpty(); }
    // Profile index (0-based) to its areas, sorted.
    QMap<int, QStringList> all() const;

    void add(int profile, const QStringList &areas);
    void remove(int profile, const QStringList &areas);

    static bool isArea(const QString &name);
    QString filePath() const { return path; }

private:
    void save() const;

    QString path;
    QMap<int, QSet<QString>> owed;
};
