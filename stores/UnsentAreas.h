#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The areas of each profile that were stored but did not reach the keyboard
// (it was unplugged, busy or silent when applied): "lighting", "palette",
// "combo", "picture0".."picture4" and "keys<layout>". The next connection
// sends them before anything is read back from the keyboard. Kept in one
// small INI file beside the profiles, replaced whole on every change and
// removed when nothing is owed, so a restart in between loses nothing.
class UnsentAreas
{
public:
    // Reads the file. Anything in it this program did not write (a damaged
    // file, another version, names it does not know) makes the whole file
    // foreign: nothing of it is owed, and setAsideIfForeign() keeps it aside.
    explicit UnsentAreas(const QString &filePath);

    // An area the profile files cannot give back whole (holds() false) makes
    // the file foreign too: its keys would go out as zeros. A foreign file is
    // moved to "<file>.damaged" (replacing an older one) and nothing of it is
    // sent. Returns why it was set aside; empty when it was not.
    using Holds = std::function<bool(int profile, const QString &area)>;
    QString setAsideIfForeign(const Holds &holds);

    bool isEmpty() const { return owed.isEmpty(); }
    // Profile index (0-based) to its areas, sorted.
    QMap<int, QStringList> all() const;
    // The profile still owes this area to the keyboard: what the keyboard
    // holds of it is older than the file.
    bool owes(int profile, const QString &area) const { return owed.value(profile).contains(area); }

    void add(int profile, const QStringList &areas);
    void remove(int profile, const QStringList &areas);

    static bool isArea(const QString &name);
    QString filePath() const { return path; }

private:
    void save() const;

    QString path;
    QMap<int, QSet<QString>> owed;
    QString foreign;   // why the file is not one of ours

};
