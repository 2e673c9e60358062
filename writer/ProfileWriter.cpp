/*
 * Groups profile edits into operations and delivers them to the keyboard. Each public call
 * (change, replace, undo, activate, deliverOwed) opens an operation through openOperation, or
 * joins the one still open, then stores to the profile file and sends the affected areas over the
 * Hid_Thread link. The first time an operation touches a profile, that profile's file content is
 * pushed to ProfileHistory for undo. Areas sent are collected per profile in `sent`. When the link
 * settles, close compares the link's failure counters with those taken at opening, syncs the
 * touched files, moves the sent areas out of or into UnsentAreas for deliverOwed to resend, and
 * emits one WriteOutcome.
 */
#include "ProfileWriter.h"

#include "DeviceBytes.h"
#include "Hid_Thread.h"
#include "ProfileHistory.h"
#include "ProfileStore.h"
#include "UnsentAreas.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>

namespace {

const QString kLighting = QStringLiteral("lighting");
const QString kPalette = QStringLiteral("palette");
const QString kCombo = QStringLiteral("combo");
const QString kPicture = QStringLiteral("picture");
const QString kKeys = QStringLiteral("keys");
constexpr int kPictures = 5;

// Ranks areas for sending: palette 0, picture n gets 1 + n, lighting 6, keys 7, anything else (the
// combination table) 8. For example, "picture3" ranks 4. A picture name with no number reads as 0,
// so it ranks 1.
int sendingRank(const QString &area)
{
    if (area == kPalette)
        return 0;
    if (area.startsWith(kPicture))
        return 1 + area.mid(kPicture.size()).toInt();
    if (area == kLighting)
        return 1 + kPictures;
    if (area.startsWith(kKeys))
        return 2 + kPictures;
    return 3 + kPictures;   // the combination table
}

// A file that cannot be opened gives an empty array, which undo later writes back as an empty
// profile.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    // A profile with no file yet is taken back to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only keys present in `after` are checked. A key missing from `before` is compared against an
// empty list, so it counts as changed unless its new list is empty too.
QStringList differing(const QMap<QString, QVariantList> &before, const QMap<QString, QVariantList> &after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

// The lighting record's first five values are the colour page's, the last
// two the backlighting page's.
constexpr int kKeyPartValues = 5;

} // namespace

ProfileWriter::ProfileWriter(ProfileStore &p, UnsentAreas &u, ProfileHistory &h, Hid_Thread *l, QObject *parent)
    : QObject(parent), profiles(p), unsent(u), history(h)
{
    setLink(l);
}

ProfileWriter::~ProfileWriter() = default;

// Returns early for the same link so transfersEnded is never connected twice. The old link is
// disconnected so its signals stop closing operations here.
void ProfileWriter::setLink(Hid_Thread *l)
{
    if (l == link)
        return;
    if (link)
        disconnect(link, nullptr, this, nullptr);
    link = l;
    if (link)
        connect(link, &Hid_Thread::transfersEnded, this, &ProfileWriter::onLinkSettled);
}

// Stable, so areas of equal rank keep the caller's order. ["combo", "lighting", "picture2",
// "palette"] becomes palette, picture2, lighting, combo.
QStringList ProfileWriter::inSendingOrder(QStringList areas)
{
    std::stable_sort(areas.begin(), areas.end(),
                     [](const QString &a, const QString &b) { return sendingRank(a) < sendingRank(b); });
    return areas;
}

// Maps changed areas to page names, always in the order color, backlighting, keys. A changed
// lighting record is split: a difference in its first five values marks color, a difference in the
// rest marks backlighting. Palette and pictures mark color, and every other area, the combination
// table included, marks keys.
QStringList ProfileWriter::pagesChanged(const QMap<QString, QVariantList> &before,
                                        const QMap<QString, QVariantList> &after)
{
    bool color = false, back = false, keys = false;
    for (const QString &area : differing(before, after)) {
        if (area == kLighting) {
            const QVariantList a = before.value(area), b = after.value(area);
            color = color || a.mid(0, kKeyPartValues) != b.mid(0, kKeyPartValues);
            back = back || a.mid(kKeyPartValues) != b.mid(kKeyPartValues);
        } else if (area == kPalette || area.startsWith(kPicture)) {
            color = true;
        } else {
            keys = true;
        }
    }
    QStringList pages;
    if (color)
        pages << QStringLiteral("color");
    if (back)
        pages << QStringLiteral("backlighting");
    if (keys)
        pages << QStringLiteral("keys");
    return pages;
}

// Adds the changed pages to the outcome without duplicates and sends only the areas whose values
// differ. profileReplaced is emitted even when nothing differed.
void ProfileWriter::sendDifferences(int profile, const QMap<QString, QVariantList> &before)
{
    const QMap<QString, QVariantList> after = areaValues(profile);
    for (const QString &page : pagesChanged(before, after)) {
        if (!outcome.pages.contains(page))
            outcome.pages << page;
    }
    send(profile, differing(before, after));
    emit profileReplaced(profile);
}

bool ProfileWriter::canUndo() const
{
    return !history.isEmpty();
}

// Every call bumps `changes`, but a call made while an operation is open joins it and returns its
// id. The failure counters are taken here so close can tell whether this operation's transfers
// failed. The queued call closes the operation on the next event-loop pass if the link has already
// settled; otherwise transfersEnded closes it later.
quint64 ProfileWriter::openOperation(ChangeKind kind, int profile)
{
    ++changes;
    if (open)
        return outcome.id;
    open = true;
    outcome = WriteOutcome{};
    outcome.id = nextId++;
    outcome.kind = kind;
    outcome.profile = profile;
    failedBefore = link ? link->failedTransfers() : 0;
    busyBefore = link ? link->busyFailures() : 0;
    sent.clear();
    snapshotted.clear();
    switched = false;
    emit inProgressChanged(true);
    // Ends once the link has settled; an operation that sends nothing is
    // told from the event loop like any other.
    QMetaObject::invokeMethod(this, &ProfileWriter::onLinkSettled, Qt::QueuedConnection);
    return outcome.id;
}

// At most once per profile per operation. The sync comes first so the bytes read from disk include
// writes still held in memory.
void ProfileWriter::snapshot(int profile)
{
    if (snapshotted.contains(profile) || !profiles.at(profile))
        return;
    profiles.at(profile)->sync();
    keepForUndo(profile, fileContent(profiles.filePath(profile)));
}

void ProfileWriter::keepForUndo(int profile, const QByteArray &content)
{
    if (snapshotted.contains(profile))
        return;
    snapshotted.insert(profile);
    history.push(profile, content);
    emit undoAvailableChanged();
}

// The store callback runs after the snapshot, so the history keeps the content from before the
// change. The areas are sent as given, without comparing old and new values.
quint64 ProfileWriter::change(int profile, const QStringList &areas, const std::function<void()> &store)
{
    const quint64 id = openOperation(ChangeKind::Apply, profile);
    if (!profiles.at(profile))
        return id;   // no such profile: nothing is kept, nothing is sent
    snapshot(profile);
    store();
    send(profile, areas);
    return id;
}

// The old content and area values are read before replaceFrom. The undo step is kept only after
// replaceFrom succeeds, so a refused import leaves no step behind.
quint64 ProfileWriter::replace(int profile, const QString &source, ChangeKind kind)
{
    const quint64 id = openOperation(kind, profile);
    if (kind == ChangeKind::Replace)
        outcome.source = QFileInfo(source).fileName();
    QSettings *file = profiles.at(profile);
    if (!file) {
        outcome.refused = true;
        return id;
    }
    file->sync();
    const QByteArray content = fileContent(profiles.filePath(profile));
    const QMap<QString, QVariantList> old = areaValues(profile);
    if (!profiles.replaceFrom(profile, source)) {
        outcome.refused = true;
        return id;
    }
    keepForUndo(profile, content);
    sendDifferences(profile, old);
    return id;
}

// The step is taken from the history before anything is checked. If its profile no longer exists,
// the step is dropped and 0 is returned without opening an operation.
quint64 ProfileWriter::undo()
{
    auto step = history.takeLast();
    if (!step)
        return 0;
    emit undoAvailableChanged();
    const auto &[profile, content] = *step;
    if (!profiles.at(profile))
        return 0;
    const quint64 id = openOperation(ChangeKind::Undo, profile);
    // Taking back is no step of its own to take back.
    snapshotted.insert(profile);
    const QMap<QString, QVariantList> old = areaValues(profile);
    // Through a whole file beside the profile, as an import is; named as the
    // start's clean-up knows temporaries, should the program die meanwhile.
    QTemporaryFile kept(profiles.filePath(profile) + QStringLiteral(".XXXXXX"));
    // A short write, a failed flush or a refused replace puts the step back on the history and
    // marks the outcome refused.
    if (!kept.open() || kept.write(content) != content.size() || !kept.flush()
        || !profiles.replaceFrom(profile, kept.fileName())) {
        qWarning().noquote() << QStringLiteral("Undo: %1 could not be put back").arg(ProfileStore::nameOf(profile));
        history.push(profile, content);
        emit undoAvailableChanged();
        outcome.refused = true;
        return id;
    }
    kept.close();
    sendDifferences(profile, old);
    return id;
}

// `switched` makes close record whether the switch still has to be sent again, in owedSwitch.
quint64 ProfileWriter::activate(int profile)
{
    const quint64 id = openOperation(ChangeKind::Switch, profile);
    switched = true;
    // Set first: what follows belongs to the new profile even if the
    // keyboard does not take the switch now.
    profiles.setCurrentIndex(quint8(profile));
    if (link)
        link->hid_21H_SetCurrentProfile(uchar(profile));
    emit activeProfileChanged(profile);
    return id;
}

// Returns 0 without opening an operation when nothing is owed. Profiles that no longer exist are
// not sent, so they never reach `sent`, and close leaves their owed areas in UnsentAreas.
quint64 ProfileWriter::deliverOwed()
{
    if (unsent.isEmpty())
        return 0;
    const quint64 id = openOperation(ChangeKind::Owed, profiles.currentIndex());
    const QMap<int, QStringList> owed = unsent.all();
    const Hid_Thread::Operation operation(link);
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
        // The keyboard has fewer profiles now: kept for a later one.
        if (profiles.at(it.key()))
            send(it.key(), it.value());
    }
    return id;
}

// Areas are recorded in `sent` and in the outcome even without a link. close then finds `sent`
// non-empty, counts the operation as undelivered and keeps the areas owed.
void ProfileWriter::send(int profile, const QStringList &areas)
{
    QStringList ordered;
    for (const QString &area : inSendingOrder(areas)) {
        if (!sendable(profile, area))
            continue;
        ordered << area;
        if (!outcome.areas.contains(area))
            outcome.areas << area;
    }
    if (ordered.isEmpty())
        return;
    // Repeated sends to one profile within an operation merge into a single entry without
    // duplicate areas.
    auto at = std::find_if(sent.begin(), sent.end(), [profile](const auto &p) { return p.first == profile; });
    if (at == sent.end())
        sent.append({profile, ordered});
    else
        for (const QString &area : ordered)
            if (!at->second.contains(area))
                at->second << area;
    if (!link)
        return;
    const Hid_Thread::Operation operation(link);
    const int active = profiles.currentIndex();
    // A profile other than the active one is made current on the keyboard for the transfer and
    // switched back afterwards.
    const bool bracket = profile != active;
    if (bracket)
        link->hid_21H_SetCurrentProfile(uchar(profile));
    for (const QString &area : ordered)
        sendArea(profile, area);
    if (bracket) {
        // Back to where the user put it, even after a failure above.
        const Hid_Thread::Regardless always(link);
        link->hid_21H_SetCurrentProfile(uchar(active));
    }
}

// Builds the device payload for one area and calls the matching command. Lighting sends the low
// byte of each of seven values. The key and combination blocks go out in two calls, the second
// starting at offset 128. A picture goes out as four planes under the index taken from its name.
void ProfileWriter::sendArea(int profile, const QString &area)
{
    const QVariantList values = storedArea(profile, area);
    if (area == kLighting) {
        auto b = [&values](int i) { return uchar(listInt(values, i) & 0xFF); };
        link->hid_08H_SetLEDType(b(0), b(1), b(2), b(3), b(4), b(5), b(6));
    } else if (area == kPalette) {
        PaletteBlock block = paletteBlock(values);
        link->hid_30H_SetSevenColor(block.data());
    } else if (area == kCombo) {
        KeyMatrixBlock table = keyMatrixBlock(values);
        link->hid_1CH_SetKeyMatrix_1(table.data());
        link->hid_1DH_SetKeyMatrix_2(table.data() + 128);
    } else if (area.startsWith(kPicture)) {
        PicturePlanes planes = picturePlanes(values);
        const uchar index = uchar(area.mid(kPicture.size()).toInt());
        for (int p = 0; p < 4; ++p)
            link->hid_12H_SetUserPicture(index, uchar(p), planes[size_t(p)].data());
    } else if (area.startsWith(kKeys)) {
        KeyMatrixBlock block = keyMatrixBlock(values);
        link->hid_0CH_SetKeyMatrix_1(block.data());
        link->hid_0DH_SetKeyMatrix_2(block.data() + 128);
    }
}

// A key area gives 128 slots of two values each, with 0 for any missing value, so 256 values in
// all. The combination table gives its bytes as ints. An unknown area, or a missing profile, gives
// an empty list.
QVariantList ProfileWriter::storedArea(int profile, const QString &area) const
{
    if (!profiles.at(profile))
        return {};
    if (area == kLighting)
        return profiles.ledTypeOf(profile);
    if (area == kPalette)
        return profiles.paletteOf(profile);
    if (area.startsWith(kPicture))
        return profiles.userPictureOf(profile, area.mid(kPicture.size()).toInt());
    QVariantList values;
    if (area.startsWith(kKeys)) {
        const quint8 layout = quint8(area.mid(kKeys.size()).toInt());
        values.reserve(256);
        for (int slot = 0; slot < 128; ++slot) {
            const QVariantList pair = profiles.keyDefineOf(profile, layout, slot);
            values << pair.value(0, 0) << pair.value(1, 0);
        }
    } else if (area == kCombo) {
        for (quint8 b : profiles.comboKeysOf(profile).bytes)
            values << int(b);
    }
    return values;
}

// The combination table is always sendable. Pictures are sendable only for index 0 to 4, and
// lighting only when it holds exactly kLedTypeValues values.
bool ProfileWriter::sendable(int profile, const QString &area) const
{
    if (!profiles.at(profile))
        return false;
    if (area == kLighting)
        return profiles.ledTypeOf(profile).size() == kLedTypeValues;
    if (area == kPalette)
        return !profiles.paletteOf(profile).isEmpty();
    if (area == kCombo)
        return true;
    if (area.startsWith(kPicture)) {
        // A picture never stored goes out dark, as the page shows it.
        bool ok = false;
        const int index = area.mid(kPicture.size()).toInt(&ok);
        return ok && index >= 0 && index < kPictures;
    }
    if (area.startsWith(kKeys)) {
        // Only the layout the keyboard has, and only a matrix the profile
        // holds keys for: zeros would disable every key.
        bool ok = false;
        const int layout = area.mid(kKeys.size()).toInt(&ok);
        if (!ok || layout != keyLayout)
            return false;
        // One stored slot in any of the 128 is enough to send the whole matrix.
        for (int slot = 0; slot < 128; ++slot) {
            if (!profiles.keyDefineOf(profile, quint8(layout), slot).isEmpty())
                return true;
        }
    }
    return false;
}

// Only the current keyLayout's key area is included, so edits to other layouts never show up as
// differences.
QMap<QString, QVariantList> ProfileWriter::areaValues(int profile) const
{
    QStringList names{kLighting, kPalette, kCombo, kKeys + QString::number(keyLayout)};
    for (int n = 0; n < kPictures; ++n)
        names << kPicture + QString::number(n);
    QMap<QString, QVariantList> values;
    for (const QString &name : names)
        values.insert(name, storedArea(profile, name));
    return values;
}

void ProfileWriter::onLinkSettled()
{
    if (open && (!link || link->settled()))
        close();
}

// Waits for the link to finish its transfer, then closes whether or not the link reports settled.
void ProfileWriter::settleNow()
{
    if (link)
        link->finishTransfer();
    if (open)
        close();
}

// Ends the open operation. An operation with no link counts as delivered only if it neither sent
// areas nor switched profiles.
void ProfileWriter::close()
{
    open = false;
    // A failure anywhere on the link meanwhile counts against this
    // operation too: at worst its areas go out once more.
    // Without a link only an operation that had nothing to send is done.
    const bool delivered = link ? link->failedTransfers() == failedBefore : sent.isEmpty() && !switched;
    outcome.busy = link && link->busyFailures() != busyBefore;
    outcome.delivered = !outcome.refused && delivered;
    // What was stored is on disk before anyone reads the files, and a
    // folder that takes no writes is said, not hidden.
    QSet<int> touched = snapshotted;
    for (const auto &[profile, areas] : sent)
        touched.insert(profile);
    // Each profile that was snapshotted or sent to is synced. Only the first file that fails is
    // named, because `saved` is cleared at that point.
    for (int profile : touched) {
        QSettings *file = profiles.at(profile);
        if (!file)
            continue;
        file->sync();
        if (file->status() != QSettings::NoError && outcome.saved) {
            outcome.saved = false;
            outcome.notSaved = file->fileName();
        }
    }
    // Delivered areas are cleared from UnsentAreas; undelivered ones are added, so deliverOwed
    // resends them later.
    for (const auto &[profile, areas] : sent) {
        outcome.profilesSent << profile;
        if (delivered)
            unsent.remove(profile, areas);
        else
            unsent.add(profile, areas);
    }
    if (switched)
        owedSwitch = !delivered;
    // The outcome is copied before the signals go out, so a slot that opens a new operation cannot
    // change what finished reports.
    const WriteOutcome done = outcome;
    emit inProgressChanged(false);
    emit finished(done);
}
