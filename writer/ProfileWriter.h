#pragma once

#include <QMap>
#include <QPair>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Hid_Thread;
class ProfileHistory;
class ProfileStore;
class UnsentAreas;

// What a change of a profile was, for the sentence that reports it.
enum class ChangeKind { Apply, Replace, Reset, Undo, Owed, Switch };

// How one operation of the writer ended.
struct WriteOutcome
{
    quint64 id = 0;
    ChangeKind kind = ChangeKind::Apply;
    int profile = 0;          // the profile changed (or made active)
    QString source;           // Replace: the file's name
    QStringList areas;        // what was to reach the keyboard, in sending order
    // Replace and Undo: which pages' settings differ ("color",
    // "backlighting", "keys"), for the sentence that names them.
    QStringList pages;
    bool refused = false;     // nothing changed: the file could not be replaced
    bool delivered = false;   // every command reached the keyboard
    bool busy = false;        // a command never got the link
    bool saved = true;        // the profile files hold the change
    QString notSaved;         // why not: the file that could not be written
    QList<int> profilesSent;  // the profiles whose areas went out, in order
};

// The one owner of "store an area of profile p, send it, judge the outcome".
// The window's pages, "ALL SAVE", RESET and LOAD, undo, the areas owed since
// the keyboard was away, the session interface and korvanctl all write
// through it. A change carries its profile: the one the window shows goes out
// as it is; another one inside a 21H p ... 21H back bracket, so the keyboard
// stays where the user put it. The changes of one click form one operation:
// one step to take back, one outcome, told once the link has settled (no
// polling). What did not reach the keyboard is owed, and goes out on the next
// connection.
class ProfileWriter : public QObject
{
    Q_OBJECT
public:
    // link may be null (no keyboard side at all: everything is owed).
    ProfileWriter(ProfileStore &profiles, UnsentAreas &unsent, ProfileHistory &history, Hid_Thread *link,
                  QObject *parent = nullptr);
    ~ProfileWriter() override;

    // The link the commands go through (null: none, everything is owed).
    void setLink(Hid_Thread *link);

    // The key layout whose matrix a profile's "keys" area is.
    void setLayout(quint8 layout) { keyLayout = layout; }
    quint8 layout() const { return keyLayout; }

    // Stores a change of `profile` (store() writes it into the profile file)
    // and sends `areas` as the file then holds them. Joins the operation in
    // progress. Returns the operation's id.
    quint64 change(int profile, const QStringList &areas, const std::function<void()> &store);
    // The whole file of `profile` replaced by `source` (LOAD, import, RESET),
    // then what differs sent. When the file cannot be replaced it is kept as it
    // was and the outcome is refused.
    quint64 replace(int profile, const QString &source, ChangeKind kind);
    // Takes back the newest change of any profile: its file as it was, and the
    // areas that differ sent. 0 when there is nothing to take back.
    quint64 undo();
    // Makes `profile` the active one on the keyboard (21H) and in the window.
    quint64 activate(int profile);
    // Sends what earlier operations owe, each profile in its own bracket.
    quint64 deliverOwed();
    // The last switch the user asked for did not reach the keyboard: on the
    // next connection it is sent again rather than the keyboard's own
    // profile taken.
    bool switchOwed() const { return owedSwitch; }

    // An operation is open: its commands have not all ended yet.
    bool inProgress() const { return open; }
    // The open operation's id (0: none), and how many changes, replacements,
    // undos, switches and deliveries were asked for so far.
    quint64 currentId() const { return open ? outcome.id : 0; }
    quint64 changeCount() const { return changes; }
    // Waits (blocking) for the link and ends the open operation now; for a
    // process without an event loop (korvanctl) and for shutting down.
    void settleNow();
    bool canUndo() const;

    // What a profile file holds for one area, as the keyboard gets it (a
    // short list goes out with zeros for the rest).
    QVariantList storedArea(int profile, const QString &area) const;
    // Whether the file can give the area back as the keyboard must have it:
    // never a record that is not whole, a layout the keyboard does not have,
    // or a key matrix the profile holds no keys for (zeros would disable
    // every key).
    bool sendable(int profile, const QString &area) const;
    // Every area of a profile by name.
    QMap<QString, QVariantList> areaValues(int profile) const;
    // The areas in the order an apply sends them: colours before the
    // pictures and the record that use them, then the keys.
    static QStringList inSendingOrder(QStringList areas);
    // The pages whose settings differ between two sets of area values.
    static QStringList pagesChanged(const QMap<QString, QVariantList> &before,
                                    const QMap<QString, QVariantList> &after);

signals:
    void finished(const WriteOutcome &outcome);
    void inProgressChanged(bool inProgress);
    void undoAvailableChanged();
    // A profile's file was replaced whole (LOAD, RESET, undo): what shows it
    // reads it again.
    void profileReplaced(int profile);
    // The active profile changed (a switch, or the keyboard's own report).
    void activeProfileChanged(int profile);

private:
    quint64 openOperation(ChangeKind kind, int profile);
    // Keeps the file's content before the operation's first change of it.
    void snapshot(int profile);
    // The same with the content read by the caller (before a replacement).
    void keepForUndo(int profile, const QByteArray &content);
    void send(int profile, const QStringList &areas);
    // Sends what differs after a whole file was replaced.
    void sendDifferences(int profile, const QMap<QString, QVariantList> &before);
    void sendArea(int profile, const QString &area);
    void onLinkSettled();
    void close();

    ProfileStore &profiles;
    UnsentAreas &unsent;
    ProfileHistory &history;
    Hid_Thread *link = nullptr;
    quint8 keyLayout = 0;

    bool open = false;
    quint64 nextId = 1;
    quint64 changes = 0;
    WriteOutcome outcome;
    quint64 failedBefore = 0;
    quint64 busyBefore = 0;
    QList<QPair<int, QStringList>> sent;   // per profile, what the operation sent
    QSet<int> snapshotted;                 // profiles kept for undo in this operation
    bool switched = false;                 // the operation holds a switch
    bool owedSwitch = false;
};
