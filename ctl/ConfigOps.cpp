/*
 * Carries out the command-line tool's profile, lighting and key commands directly on a
 * ConfigTarget. The target supplies the profile store, the writer, the keyboard's state and the
 * shipped and user file trees. Each command first turns a 1-based profile number into an index
 * with profileIndex() and validates its input. Lighting and key edits also require the active
 * profile, and every command that reaches the keyboard checks keyboardReady() before handing the
 * edit to the writer as a change or replace. Key commands work on the layout's keys from keysOf(),
 * cached per thread. Export and import inspect paths with lstat so that only a regular file or a
 * new name is written and only a readable profile file is read.
 */
#include "ConfigOps.h"

#include "HardwareDefinition.h"
#include "HardwareList.h"
#include "KeyCode.h"
#include "LightingRecord.h"
#include "DeviceBytes.h"
#include "KeyFunctions.h"
#include "KeyNames.h"
#include "MacroStore.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "RuntimeFiles.h"
#include "StoredValues.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <optional>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

QVariantList ConfigTarget::hardwareDefinition() const
{
    return readHwDefinition(shippedRoot(), layoutType());
}

namespace configops {
namespace {

constexpr int kPictures = LightingRecord::kPictures;
// Matrix slots: keys whose index falls outside 0 to 127 are dropped, and setKey builds 128 words,
// that is 256 bytes.
constexpr int kSlots = 128;

// The keys of the layout, in the hardware definition's order, with the
// functions their names are found by and the names they are reported by.
QList<keynames::Key> keysOf(const ConfigTarget &t)
{
    // The same for every call while the shipped tree, the layout and the key
    // names stay: a burst of reads (2000 pipelined GetKey) must not rebuild
    // them each time, the window waits meanwhile.
    struct Made {
        QString root;
        quint8 layout = 0;
        KeyNameMap names;
        QList<keynames::Key> keys;
    };
    // thread_local: each thread keeps its own cache of the last build, so no locking is needed.
    static thread_local std::optional<Made> made;
    const KeyNameMap names = t.keyNames();
    // Reused only when root, layout and key name map all equal those of the last build; a change
    // to any one rebuilds it.
    if (made && made->root == t.shippedRoot() && made->layout == t.layoutType() && made->names == names)
        return made->keys;
    QList<keynames::Key> keys;
    for (const HardwareList::Key &key : HardwareList::parseKeys(t.hardwareDefinition())) {
        // A key with a negative or too large matrix index has no slot and is left out.
        if (key.matrix >= 0 && key.matrix < kSlots) {
            keynames::Key k;
            k.label = key.name;
            k.matrix = key.matrix;
            // The definition's code is truncated to 16 bits as the key's default word.
            k.defaultWord = quint16(key.code);
            keys.append(k);
        }
    }
    // The cache holds the keys after keynames::named(), so a hit returns the same named list as a
    // fresh build.
    made = Made{t.shippedRoot(), t.layoutType(), names, keynames::named(keys, names)};
    return made->keys;
}

// The key of that name among keys, or NoSuchKey.
CtlError keyNamed(const QList<keynames::Key> &keys, const QString &name, int *index)
{
    *index = keynames::find(keys, name);
    if (*index < 0)
        return CtlError::of(ctlerr::kNoSuchKey, QStringLiteral("the keyboard has no key '%1' (korvanctl keys lists them)")
                                                    .arg(echoed(name)));
    return CtlError::none();
}

QVariantMap keyResult(const QList<keynames::Key> &keys, int key, int profileIndex, quint16 word,
                      const KeyNameMap &names, const keyfunc::MacroSlots &macros)
{
    // The profile is reported 1-based: index 0 is profile 1.
    return {{QStringLiteral("profile"), profileIndex + 1},
            {QStringLiteral("key"), keys.at(key).name},
            {QStringLiteral("matrix"), keys.at(key).matrix},
            {QStringLiteral("code"), int(word)},
            {QStringLiteral("function"), keyfunc::nameOf(word, names, macros)},
            {QStringLiteral("defaultCode"), int(keys.at(key).defaultWord)}};
}

keyfunc::MacroSlots macroSlots(const ConfigTarget &t)
{
    MacroStore store(t.userRoot());
    keyfunc::MacroSlots found;
    for (const QString &file : store.fileNames()) {
        // The last four characters of each file name are dropped to give the macro name.
        const QString name = file.chopped(4);
        const int slot = store.slotIndex(name);
        // The first file found for a name keeps its slot. Macros outside 0 to kMaxSendSlot are
        // left out, so they cannot be named as a key's function.
        if (slot >= 0 && slot <= MacroStore::kMaxSendSlot && !found.contains(name))
            found.insert(name, slot);
    }
    return found;
}

enum class Lookup { Found, Missing, Unreachable };

// What sits at path (lstat(), so a symbolic link is itself). A folder on the
// way that may not be searched hides whether it exists: said as such.
Lookup lookUp(const QString &path, struct stat *st, QString *why)
{
    if (::lstat(QFile::encodeName(path).constData(), st) == 0)
        return Lookup::Found;
    // errno is copied at once, before anything else can change it.
    const int error = errno;
    // Only ENOENT counts as missing. EACCES and every other error fill why and report Unreachable.
    if (error == ENOENT)
        return Lookup::Missing;
    *why = error == EACCES
               ? QStringLiteral("%1 cannot be reached: a folder on its way may not be entered (no search permission)")
                     .arg(echoed(path))
               : QStringLiteral("%1 cannot be reached: %2").arg(echoed(path), QString::fromLocal8Bit(std::strerror(error)));
    return Lookup::Unreachable;
}

// Why export may not write at path; empty when it may: a regular file to
// replace, or a new name in a folder that exists. Whatever else sits there
// (a device, a pipe, a socket, a folder, a symbolic link) is left alone.
QString exportTargetProblem(const QString &path)
{
    struct stat st {};
    QString why;
    switch (lookUp(path, &st, &why)) {
    case Lookup::Unreachable:
        return why;
    case Lookup::Found:
        if (S_ISLNK(st.st_mode))
            return QStringLiteral("%1 is a symbolic link; export writes only to a regular file or a new name")
                .arg(echoed(path));
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("%1 is no regular file (a folder, device, pipe or socket); it is left as it is")
                .arg(echoed(path));
        return QString();
    case Lookup::Missing:
        break;
    }
    // For a new name the containing folder must exist, e.g. /tmp/new/p.pf is refused when /tmp/new
    // is absent.
    const QString folder = QFileInfo(path).absolutePath();
    switch (lookUp(folder, &st, &why)) {
    case Lookup::Unreachable:
        return why;
    case Lookup::Missing:
        return QStringLiteral("the folder %1 does not exist").arg(echoed(folder));
    case Lookup::Found:
        break;
    }
    // lstat may have found a link; stat follows it, so a link to a folder is accepted and a link
    // to anything else refused.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is no folder").arg(echoed(folder));
    return QString();
}

quint16 wordOf(const QVariantList &pair)
{
    return quint16(KeyCode::fromPair(pair));
}

CtlError activeOnly(const ConfigTarget &t, int index)
{
    // Both numbers in the message are 1-based: index 2 with active index 0 reads "profile 3 ...
    // (1)".
    if (index != activeIndex(t))
        return CtlError::of(ctlerr::kNotActive,
                            QStringLiteral("profile %1 is not the active profile (%2): the keyboard "
                                           "takes changes only for the active one")
                                .arg(index + 1)
                                .arg(activeIndex(t) + 1));
    return CtlError::none();
}

CtlError absolutePath(const QString &path)
{
    // An empty or relative path is refused before anything on disk is looked at.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return CtlError::of(ctlerr::kBadValue, QStringLiteral("'%1' is no absolute path").arg(echoed(path)));
    return CtlError::none();
}

bool byteList(const QVariant &value, int n)
{
    // Each entry must parse, after trimming, as an integer 0 to 255, and the count must equal n
    // exactly, e.g. 21 for the colour table.
    const QVariantList list = settingsList(value);
    if (list.size() != n)
        return false;
    for (const QVariant &v : list) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok || i < 0 || i > 255)
            return false;
    }
    return true;
}

} // namespace

CtlError keyboardReady(const ConfigTarget &t)
{
    const KeyboardStatus k = t.keyboard();
    switch (k.state) {
    case KeyboardStatus::State::Connected:
        return CtlError::none();
    case KeyboardStatus::State::NotAccessible:
        return CtlError::of(ctlerr::kNotAccessible, k.text());
    // Any state besides Connected and NotAccessible is reported as not connected.
    default:
        return CtlError::of(ctlerr::kNotConnected, QStringLiteral("Keyboard not found."));
    }
}

int activeIndex(const ConfigTarget &t)
{
    return int(t.profiles()->currentIndex());
}

CtlError profileIndex(const ConfigTarget &t, uint number, bool activeAllowed, int *index)
{
    const int count = t.profiles()->count();
    // Number 0 means the active profile, only where activeAllowed holds, and fails if the active
    // index is not below the count. Without activeAllowed, 0 falls through to the error. Numbers 1
    // to count map to indexes 0 to count-1, e.g. 3 gives 2.
    if (number == 0 && activeAllowed) {
        *index = activeIndex(t);
        if (*index < count)
            return CtlError::none();
    } else if (number >= 1 && number <= uint(count)) {
        *index = int(number) - 1;
        return CtlError::none();
    }
    return CtlError::of(ctlerr::kNoSuchProfile,
                        QStringLiteral("no profile %1 (the keyboard has profiles 1 to %2)").arg(number).arg(count));
}

CtlError setActiveProfile(ConfigTarget &t, uint number)
{
    int index = 0;
    // false here: switching to "the active profile" is refused, so the target must be named.
    if (CtlError e = profileIndex(t, number, false, &index); e.isError())
        return e;
    if (CtlError e = keyboardReady(t); e.isError())
        return e;
    t.selectProfile(index);
    return CtlError::none();
}

CtlError exportProfile(ConfigTarget &t, uint number, const QString &path)
{
    int index = 0;
    if (CtlError e = profileIndex(t, number, true, &index); e.isError())
        return e;
    if (CtlError e = absolutePath(path); e.isError())
        return e;
    if (const QString problem = exportTargetProblem(path); !problem.isEmpty())
        return CtlError::of(ctlerr::kBadFile, problem);
    if (!t.profiles()->exportTo(index, path))
        return CtlError::of(ctlerr::kFailed, QStringLiteral("cannot write %1").arg(echoed(path)));
    return CtlError::none();
}

QString profileFileProblem(const QString &path)
{
    struct stat st {};
    QString why;
    switch (lookUp(path, &st, &why)) {
    case Lookup::Unreachable:
        return why;
    case Lookup::Missing:
        return QStringLiteral("%1 does not exist").arg(echoed(path));
    case Lookup::Found:
        break;
    }
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("%1 is no readable file").arg(echoed(path));
    // The damage check runs before QSettings parses the file, so a damaged file gets its own
    // reason.
    const FileCheck check = checkSettingsFile(path);
    if (check.damaged)
        return QStringLiteral("%1 is damaged: %2").arg(echoed(path), check.reason);
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return QStringLiteral("%1 cannot be read as a profile").arg(echoed(path));
    bool ours = false;
    // One of these groups is enough to count as a profile. Names match exactly, except that any
    // group starting with keydefine counts.
    for (const QString &group : file.childGroups()) {
        if (group == QLatin1String("color") || group == QLatin1String("userPicture")
            || group == QLatin1String("combokey") || group.startsWith(QLatin1String("keydefine"))
            || group == QLatin1String("sensor"))
            ours = true;
    }
    if (!ours)
        return QStringLiteral("%1 holds no profile settings").arg(echoed(path));
    const struct {
        const char *key;
        int n;
    } lists[] = {{"color/ledType", 7}, {"color/color", 21}};
    for (const auto &l : lists) {
        const QString key = QString::fromLatin1(l.key);
        if (file.contains(key) && !byteList(file.value(key), l.n))
            return QStringLiteral("%1: %2 must be %3 values 0 to 255").arg(echoed(path), key).arg(l.n);
    }
    return QString();
}

CtlError importProfile(ConfigTarget &t, uint number, const QString &path)
{
    int index = 0;
    if (CtlError e = profileIndex(t, number, true, &index); e.isError())
        return e;
    if (CtlError e = absolutePath(path); e.isError())
        return e;
    // The message adds that the profile is unchanged, since nothing has been touched yet.
    const QString problem = profileFileProblem(path);
    if (!problem.isEmpty())
        return CtlError::of(ctlerr::kBadFile, problem + QStringLiteral("; profile %1 is unchanged").arg(index + 1));
    // Refused before anything changes: the keyboard's copy of the profile
    // must not drift from its file.
    if (CtlError e = keyboardReady(t); e.isError())
        return e;
    // The writer's outcome is not inspected here; outcomeError() turns a WriteOutcome into the
    // reported error.
    t.writer().replace(index, path, ChangeKind::Replace);
    return CtlError::none();
}

CtlError resetProfile(ConfigTarget &t, uint number)
{
    int index = 0;
    if (CtlError e = profileIndex(t, number, true, &index); e.isError())
        return e;
    if (CtlError e = keyboardReady(t); e.isError())
        return e;
    t.writer().replace(index, t.profiles()->defaultFilePath(), ChangeKind::Reset);
    return CtlError::none();
}

CtlError outcomeError(const WriteOutcome &o, KeyboardStatus::State keyboard)
{
    const QString profile = ProfileStore::nameOf(o.profile);
    // Checked in order: refused, then not saved, then not delivered. A change that is saved and
    // delivered is success.
    if (o.refused) {
        if (o.kind == ChangeKind::Reset)
            return CtlError::of(ctlerr::kFailed,
                                QStringLiteral("the default profile cannot be read; profile %1 is unchanged").arg(o.profile + 1));
        return CtlError::of(ctlerr::kFailed,
                            QStringLiteral("profile %1 could not be replaced; it is unchanged").arg(o.profile + 1));
    }
    if (!o.saved)
        return CtlError::of(ctlerr::kFailed, o.delivered
                                ? QStringLiteral("sent to the keyboard, but not saved to %1: %2 cannot be written")
                                      .arg(profile, o.notSaved)
                                : QStringLiteral("not saved to %1 (%2 cannot be written), and the keyboard did not take it")
                                      .arg(profile, o.notSaved));
    if (o.delivered)
        return CtlError::none();
    const QString owed = QStringLiteral("; the change is saved in %1 and goes to the keyboard at its next connection")
                             .arg(profile);
    // For a change saved but not sent, the keyboard state picks the reason: not found, not
    // accessible, busy, or else a timeout. Each reason adds that the change is owed.
    if (keyboard == KeyboardStatus::State::NotFound)
        return CtlError::of(ctlerr::kNotConnected, QStringLiteral("Keyboard not found") + owed);
    if (keyboard == KeyboardStatus::State::NotAccessible)
        return CtlError::of(ctlerr::kNotAccessible, QStringLiteral("the keyboard cannot be opened") + owed);
    if (o.busy)
        return CtlError::of(ctlerr::kBusy, QStringLiteral("the keyboard was busy") + owed);
    return CtlError::of(ctlerr::kBusy, QStringLiteral("the keyboard did not take the request in time") + owed);
}

CtlError getLighting(ConfigTarget &t, uint number, QVariantMap *out)
{
    int index = 0;
    if (CtlError e = profileIndex(t, number, true, &index); e.isError())
        return e;
    // normalised() puts record and palette into one state before describe() renders it.
    const ProfileStore *p = t.profiles();
    *out = lighting::describe(lighting::normalised(p->ledTypeOf(index), p->paletteOf(index)));
    out->insert(QStringLiteral("profile"), index + 1);
    return CtlError::none();
}

CtlError setLighting(ConfigTarget &t, uint number, const QVariantMap &change, QVariantMap *out)
{
    int index = 0;
    if (CtlError e = profileIndex(t, number, true, &index); e.isError())
        return e;
    ProfileStore *p = t.profiles();
    lighting::State state = lighting::normalised(p->ledTypeOf(index), p->paletteOf(index));
    // The change is applied to a state built from the store. A bad change returns before the
    // active profile or the keyboard is checked, and before anything is written.
    if (CtlError e = lighting::apply(state, change); e.isError())
        return e;
    if (CtlError e = activeOnly(t, index); e.isError())
        return e;
    if (CtlError e = keyboardReady(t); e.isError())
        return e;
    const int type = state.record.value(0).toInt();
    // A type inside the picture range selects picture type minus kFirstPicture, so kFirstPicture+2
    // gives picture 2. Any other type gives -1 and no picture area.
    const int picture = type >= LightingRecord::kFirstPicture && type < LightingRecord::kFirstPicture + kPictures
        ? type - LightingRecord::kFirstPicture : -1;
    // The colour page's Apply: table, the user picture the record shows, record.
    QStringList areas{QStringLiteral("palette"), QStringLiteral("lighting")};
    if (picture >= 0)
        areas << QStringLiteral("picture%1").arg(picture);
    // The shown picture is written back as held, or as zeros through userPictureOrZeros(), so its
    // area has content to go with the record.
    t.writer().change(index, areas, [&] {
        p->setPaletteOf(index, state.palette);
        if (picture >= 0)
            p->setUserPictureOf(index, picture, userPictureOrZeros(p->userPictureOf(index, picture)));
        p->setLedTypeOf(index, state.record);
    });
    t.lightingChanged();
    *out = lighting::describe(state);
    out->insert(QStringLiteral("profile"), index + 1);
    return CtlError::none();
}

CtlError getKey(ConfigTarget &t, uint number, const QString &keyName, QVariantMap *out)
{
    int index = 0;
    if (CtlError e = profileIndex(t, number, true, &index); e.isError())
        return e;
    const QList<keynames::Key> keys = keysOf(t);
    int key = -1;
    if (CtlError e = keyNamed(keys, keyName, &key); e.isError())
        return e;
    // The stored pair for the key's matrix slot becomes one 16-bit word.
    const quint16 word = wordOf(t.profiles()->keyDefineOf(index, t.layoutType(), keys.at(key).matrix));
    const KeyNameMap names = t.keyNames();
    // The macro files are read only to name a macro: a burst of reads of
    // other keys costs no file access.
    const keyfunc::MacroSlots macros = KeyCode::kind(word) == KeyCode::Macro ? macroSlots(t) : keyfunc::MacroSlots();
    *out = keyResult(keys, key, index, word, names, macros);
    return CtlError::none();
}

CtlError setKey(ConfigTarget &t, uint number, const QString &keyName, const QString &function,
                QVariantMap *out)
{
    int index = 0;
    if (CtlError e = profileIndex(t, number, true, &index); e.isError())
        return e;
    const QList<keynames::Key> keys = keysOf(t);
    int key = -1;
    if (CtlError e = keyNamed(keys, keyName, &key); e.isError())
        return e;
    const KeyNameMap names = t.keyNames();
    const keyfunc::MacroSlots macros = macroSlots(t);
    quint16 word = 0;
    // A function that does not resolve returns its error before the active profile or the keyboard
    // is checked.
    if (CtlError e = keyfunc::resolve(function, names, macros, keys.at(key).defaultWord, &word); e.isError())
        return e;
    if (CtlError e = activeOnly(t, index); e.isError())
        return e;
    if (CtlError e = keyboardReady(t); e.isError())
        return e;

    // The whole matrix as the page sends it: every key as the profile holds
    // it, slots without a key 0, and the one key changed.
    QVector<quint16> words(kSlots, 0);
    // Slots without a key keep 0.
    for (const keynames::Key &k : keys)
        words[k.matrix] = wordOf(t.profiles()->keyDefineOf(index, t.layoutType(), k.matrix));
    words[keys.at(key).matrix] = word;
    QVariantList src256;
    // Each word is split low byte first: 0x1234 gives 0x34, then 0x12, so 128 words give 256
    // values.
    for (quint16 w : words)
        src256 << int(w & 0xFF) << int(w >> 8);

    // A macro goes to its slot before the key points at it, as on the page.
    if (KeyCode::kind(word) == KeyCode::Macro) {
        // The loop stops at the first macro whose slot matches the word. If none matches, nothing
        // is sent and the key still points at the slot.
        for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
            if (it.value() == KeyCode::macroSlot(word)) {
                t.sendMacro(it.value(), it.key());
                break;
            }
        }
    }
    t.writer().change(index, {QStringLiteral("keys%1").arg(t.layoutType())},
                      [&] { t.profiles()->setKeyDefinesOf(index, t.layoutType(), src256); });
    t.keysChanged();
    *out = keyResult(keys, key, index, word, names, macros);
    return CtlError::none();
}

QList<QVariantMap> listKeys(const ConfigTarget &t)
{
    QList<QVariantMap> out;
    for (const keynames::Key &k : keysOf(t))
        out.append(keynames::toMap(k));
    return out;
}

QList<QVariantMap> listFunctions(const ConfigTarget &t)
{
    QList<QVariantMap> out;
    for (const keyfunc::Function &f : keyfunc::all(t.keyNames(), macroSlots(t)))
        out.append(keyfunc::toMap(f));
    return out;
}

QList<QVariantMap> listMacros(const ConfigTarget &t)
{
    MacroStore store(t.userRoot());
    QList<QVariantMap> out;
    for (const QString &file : store.fileNames()) {
        const QString name = file.chopped(4);
        // The slot is listed as slotIndex() gives it, unlike macroSlots(), which drops those
        // outside 0 to kMaxSendSlot. Steps counts the macro's stored lines.
        out.append({{QStringLiteral("name"), name},
                    {QStringLiteral("slot"), store.slotIndex(name)},
                    {QStringLiteral("repeat"), store.repeat(name)},
                    {QStringLiteral("steps"), int(store.lines(name).size())}});
    }
    return out;
}

} // namespace configops
