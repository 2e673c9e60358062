// The scene's device operations and the macro operations of the view. Each
// slot only forwards: bytes come from DeviceBytes/MacroCode, files from the
// stores, transfers from the worker.
#include "myQQuickView.h"

#include "DeviceBytes.h"
#include "DialogSeam.h"
#include "Hid_Thread.h"
#include "MacroCode.h"
#include "MacroStore.h"
#include "ProfileStore.h"
#include "UnsentAreas.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString desktopDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

// ---- device operations -------------------------------------------------

void myQQuickView::ui_01H_SetReportRate(uchar rate)
{
    // Only the second device model keeps a report rate.
    if (!worker || worker->currentDevice() != 1)
        return;
    profiles->setReportRate(int(rate));
}

void myQQuickView::ui_02H_SetKeyboardMode(uchar mode)
{
    if (!worker)
        return;
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    // One operation: nothing may land between the read and the write back.
    const Hid_Thread::Operation operation(worker);
    worker->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    worker->hid_02H_SetKeyboardoption(mode, byte2, byte3);
}

void myQQuickView::runAsOneOperation(const QJSValue &steps)
{
    if (!steps.isCallable())
        return;
    const Hid_Thread::Operation operation(worker);
    const QJSValue result = steps.call();
    if (result.isError())
        qWarning().noquote() << QStringLiteral("runAsOneOperation: %1").arg(result.toString());
}

void myQQuickView::ui_04H_SetButtonSensitivity(uchar sens1)
{
    if (worker)
        worker->hid_04H_SetButtonSensitivity(sens1);
}

void myQQuickView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                                     uchar color, uchar bl0, uchar bl1)
{
    noteChange(profiles->currentIndex());
    profiles->setLedType(QVariantList{int(type), int(brightness), int(speed), int(direction),
                                      int(color), int(bl0), int(bl1)});
    applyAreas({QStringLiteral("lighting")}, [=] {
        worker->hid_08H_SetLEDType(type, brightness, speed, direction, color, bl0, bl1);
    });
    emit lightingStored();
}

void myQQuickView::ui_0C0DH_SetKeyMatrix(QVariantList src256)
{
    // A short list stores (and sends) zeros for the slots it lacks.
    noteChange(profiles->currentIndex());
    profiles->setKeyDefines(kbLayoutType, src256);
    KeyMatrixBlock block = keyMatrixBlock(src256);
    applyAreas({QStringLiteral("keys%1").arg(kbLayoutType)}, [this, &block] {
        worker->hid_0CH_SetKeyMatrix_1(block.data());
        worker->hid_0DH_SetKeyMatrix_2(block.data() + 128);
    });
}

void myQQuickView::ui_AAAAH_SetComboKeyMatrix(uchar keyID, uchar combokeycode0, uchar combokeycode1,
                                              bool isSave)
{
    if (!isSave) {
        // The table has 128 entries; anything beyond is ignored.
        if (keyID >= 128)
            return;
        comboKeys.bytes[size_t(2 * keyID)] = combokeycode0;
        comboKeys.bytes[size_t(2 * keyID + 1)] = combokeycode1;
        return;
    }
    noteChange(profiles->currentIndex());
    profiles->setComboKeys(comboKeys);
    std::array<quint8, 256> table = comboKeys.bytes;
    applyAreas({QStringLiteral("combo")}, [this, &table] {
        worker->hid_1CH_SetKeyMatrix_1(table.data());
        worker->hid_1DH_SetKeyMatrix_2(table.data() + 128);
    });
}

void myQQuickView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    const QVariant repeat = getMacroRepeat(name);
    const QList<uchar> code = macroIncode(loadMacroIni(name), repeat);
    MacroSlotBlock block = macroSlotBlock(code);
    if (block.cut)
        dialogs->warning(tr("%1").arg(messages.value(0)), tr("%1").arg(messages.value(1)));
    if (worker)
        worker->hid_10H_SetMacroKey(uchar(macroId.toInt() & 0xFF), block.bytes.data());
}

void myQQuickView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384)
{
    noteChange(profiles->currentIndex());
    profiles->setUserPicture(index, src384);
    // 255: only stored (the scene saves every picture, shows one).
    if (option == 255)
        return;
    PicturePlanes planes = picturePlanes(src384);
    // An index past the five pictures is sent as the scene asks, never owed.
    applyAreas(index < 5 ? QStringList{QStringLiteral("picture%1").arg(index)} : QStringList{},
               [this, index, &planes] {
                   for (int p = 0; p < 4; ++p)
                       worker->hid_12H_SetUserPicture(index, uchar(p), planes[size_t(p)].data());
               });
}

void myQQuickView::ui_13H_SetRecoveryData()
{
    if (worker)
        worker->hid_13H_SetRecoveryData();
}

void myQQuickView::ui_21H_SetCurrentProfile(int profile)
{
    // Set first: later reads and writes go to the new profile even if the
    // command fails.
    profiles->setCurrentIndex(quint8(profile & 0xFF));
    if (worker)
        worker->hid_21H_SetCurrentProfile(uchar(profile & 0xFF));
    emit currentProfileChanged(profile & 0xFF);
}

void myQQuickView::ui_30H_SetColor(QVariantList src21)
{
    noteChange(profiles->currentIndex());
    profiles->setPalette(src21);
    PaletteBlock block = paletteBlock(src21);
    applyAreas({QStringLiteral("palette")}, [this, &block] { worker->hid_30H_SetSevenColor(block.data()); });
}

void myQQuickView::openBatch()
{
    if (batch.open)
        return;
    // The changes of one click (a page's ✓, "ALL SAVE", a reset) run in one
    // turn of the event loop: one step to take back, and one outcome told
    // once their transfers have ended.
    batch = ApplyBatch{};
    batch.open = true;
    batch.failedBefore = worker ? worker->failedTransfers() : 0;
    batch.busyBefore = worker ? worker->busyFailures() : 0;
    afterTransfers([this] { finishBatch(); });
}

void myQQuickView::noteChange(int profile)
{
    openBatch();
    if (batch.snapshotted.contains(profile) || !profiles->at(profile))
        return;
    batch.snapshotted.insert(profile);
    profiles->at(profile)->sync();
    QFile file(profiles->filePath(profile));
    // A profile with no file yet is taken back to an empty one.
    history.push(profile, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    emit undoAvailableChanged();
}

void myQQuickView::applyAreas(const QStringList &areas, const std::function<void()> &writes)
{
    const int profile = profiles->currentIndex();
    openBatch();
    batch.profile = profile;
    // A profile without a file keeps nothing, so nothing can be owed for it.
    if (profiles->current() && !areas.isEmpty())
        batch.areas.append({profile, areas});
    if (!worker)
        return;
    const Hid_Thread::Operation operation(worker);
    writes();
}

void myQQuickView::finishBatch()
{
    const ApplyBatch done = batch;
    batch = ApplyBatch{};
    // A failure anywhere on the link meanwhile counts against these areas
    // too: at worst they are sent once more on the next connection.
    const bool delivered = worker && worker->failedTransfers() == done.failedBefore;
    const bool busy = worker && worker->busyFailures() != done.busyBefore;
    for (const auto &[profile, areas] : done.areas) {
        if (delivered)
            unsent->remove(profile, areas);
        else
            unsent->add(profile, areas);
    }
    emit applyFinished(done.profile, delivered, busy);
}

void myQQuickView::afterTransfers(std::function<void()> then)
{
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll, then = std::move(then)] {
        // An operation waiting for the link runs timers: its writes are not
        // on the pool yet, and it may be the one being waited for.
        if (worker && (!worker->transfersIdle() || worker->inWait()))
            return;
        poll->deleteLater();
        then();
    });
    poll->start();
}

QVariantList myQQuickView::storedArea(int profile, const QString &area) const
{
    if (area == QLatin1String("lighting"))
        return profiles->ledTypeOf(profile);
    if (area == QLatin1String("palette"))
        return profiles->paletteOf(profile);
    if (area.startsWith(QLatin1String("picture")))
        return profiles->userPictureOf(profile, area.mid(7).toInt());
    QVariantList values;
    if (area.startsWith(QLatin1String("keys"))) {
        const quint8 layout = quint8(area.mid(4).toInt());
        values.reserve(256);
        for (int slot = 0; slot < 128; ++slot) {
            const QVariantList pair = profiles->keyDefineOf(profile, layout, slot);
            values << pair.value(0, 0) << pair.value(1, 0);
        }
    } else if (area == QLatin1String("combo")) {
        for (quint8 b : profiles->comboKeysOf(profile).bytes)
            values << int(b);
    }
    return values;
}

void myQQuickView::sendStoredArea(int profile, const QString &area)
{
    const QVariantList values = storedArea(profile, area);
    if (area == QLatin1String("lighting")) {
        if (values.size() == 7) {
            auto b = [&values](int i) { return uchar(values.at(i).toInt() & 0xFF); };
            worker->hid_08H_SetLEDType(b(0), b(1), b(2), b(3), b(4), b(5), b(6));
        }
    } else if (area == QLatin1String("palette")) {
        PaletteBlock block = paletteBlock(values);
        worker->hid_30H_SetSevenColor(block.data());
    } else if (area == QLatin1String("combo")) {
        std::array<quint8, 256> table{};
        for (int i = 0; i < values.size() && i < 256; ++i)
            table[size_t(i)] = quint8(values.at(i).toInt());
        worker->hid_1CH_SetKeyMatrix_1(table.data());
        worker->hid_1DH_SetKeyMatrix_2(table.data() + 128);
    } else if (area.startsWith(QLatin1String("picture"))) {
        const int index = area.mid(7).toInt();
        PicturePlanes planes = picturePlanes(values);
        for (int p = 0; p < 4; ++p)
            worker->hid_12H_SetUserPicture(uchar(index), uchar(p), planes[size_t(p)].data());
    } else if (area.startsWith(QLatin1String("keys"))) {
        KeyMatrixBlock block = keyMatrixBlock(values);
        worker->hid_0CH_SetKeyMatrix_1(block.data());
        worker->hid_0DH_SetKeyMatrix_2(block.data() + 128);
    }
}

QMap<int, QStringList> myQQuickView::sendStoredAreas(const QMap<int, QStringList> &areas, bool keyboardOnCurrent)
{
    QMap<int, QStringList> sent;
    const int current = profiles->currentIndex();
    bool switched = false;
    const Hid_Thread::Operation operation(worker);
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        if (!profiles->at(it.key()) || it.value().isEmpty())
            continue;   // the keyboard has fewer profiles now: kept for a later one
        if (!keyboardOnCurrent || it.key() != current) {
            worker->hid_21H_SetCurrentProfile(uchar(it.key()));
            switched = true;
        }
        for (const QString &area : it.value())
            sendStoredArea(it.key(), area);
        sent.insert(it.key(), it.value());
    }
    if (switched)
        worker->hid_21H_SetCurrentProfile(uchar(current));
    return sent;
}

QMap<QString, QVariantList> myQQuickView::areaValues(int profile) const
{
    QStringList names{QStringLiteral("lighting"), QStringLiteral("palette"), QStringLiteral("combo"),
                      QStringLiteral("keys%1").arg(kbLayoutType)};
    for (int n = 0; n < 5; ++n)
        names << QStringLiteral("picture%1").arg(n);
    QMap<QString, QVariantList> values;
    for (const QString &name : names)
        values.insert(name, storedArea(profile, name));
    return values;
}

bool myQQuickView::undoLastChange()
{
    auto step = history.takeLast();
    if (!step)
        return false;
    emit undoAvailableChanged();
    const auto &[profile, content] = *step;
    if (!profiles->at(profile))
        return false;
    const QMap<QString, QVariantList> before = areaValues(profile);
    // Through a whole file beside the profile, as an import is; named as the
    // start's clean-up knows temporaries, should the program die meanwhile.
    QTemporaryFile kept(profiles->filePath(profile) + QStringLiteral(".XXXXXX"));
    if (!kept.open() || kept.write(content) != content.size() || !kept.flush()
        || !profiles->replaceFrom(profile, kept.fileName())) {
        qWarning().noquote() << QStringLiteral("Undo: %1 could not be put back").arg(ProfileStore::nameOf(profile));
        history.push(profile, content);
        emit undoAvailableChanged();
        return false;
    }
    kept.close();

    const QMap<QString, QVariantList> after = areaValues(profile);
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    openBatch();
    batch.profile = profile;
    if (!changed.isEmpty())
        batch.areas.append({profile, changed});
    if (worker)
        sendStoredAreas({{profile, changed}}, true);
    emit profileRestored(profile);
    return true;
}

void myQQuickView::sendUnsent()
{
    if (!worker || unsent->isEmpty())
        return;
    const quint64 failedBefore = worker->failedTransfers();
    // The keyboard's active profile after a connection is not known yet.
    const QMap<int, QStringList> sent = sendStoredAreas(unsent->all(), false);
    qInfo().noquote() << QStringLiteral("Sent changes stored while the keyboard was away: %1 profile(s)")
                             .arg(sent.size());
    afterTransfers([this, sent, failedBefore] {
        if (!worker || worker->failedTransfers() != failedBefore)
            return;   // kept for the next connection
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            unsent->remove(it.key(), it.value());
    });
}

QString myQQuickView::ui_80H_GetFWVersion()
{
    ushort version = 0;
    uchar mode = 0;
    if (worker)
        worker->hid_80H_GetFWVersion(version, mode);
    return firmwareVersionText(version);
}

QVariant myQQuickView::ui_80H_GetHWMode()
{
    return int(kbLayoutType);
}

QVariant myQQuickView::ui_81H_GetReportRate()
{
    return 0;
}

QVariant myQQuickView::ui_82H_GetKeyboardMode()
{
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    if (worker)
        worker->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    return int(byte1);
}

QVariant myQQuickView::ui_84H_GetButtonSensitivity()
{
    uchar sens1 = 0;
    if (worker)
        worker->hid_84H_GetButtonSensitivity(sens1);
    return int(sens1);
}

QVariantList myQQuickView::ui_88H_GetLEDType()
{
    return profiles->ledType();
}

QVariantList myQQuickView::ui_8C8DH_GetKeyMatrix()
{
    KeyMatrixBlock block{};
    if (worker) {
        const Hid_Thread::Operation operation(worker);
        worker->hid_8CH_GetKeyMatrix_1(block.data());
        worker->hid_8DH_GetKeyMatrix_2(block.data() + 128);
    }
    return byteList(block.data(), int(block.size()));
}

QVariantList myQQuickView::ui_92H_GetUserPicture(uchar index)
{
    return userPictureOrZeros(profiles->userPicture(index));
}

QVariant myQQuickView::ui_A1H_GetCurrentProfile()
{
    return int(profiles->currentIndex());
}

QVariantList myQQuickView::ui_B0H_GetColor()
{
    return profiles->palette();
}

// ---- macros ------------------------------------------------------------

QStringList myQQuickView::getMacroIniNames()
{
    return macros->fileNames();
}

QVariant myQQuickView::createMacroIni()
{
    return macros->create();
}

QVariant myQQuickView::deleteMacroIni(QVariant name)
{
    return macros->remove(name.toString());
}

void myQQuickView::renameMacroIniFile(QVariant oldName, QVariant newName)
{
    macros->rename(oldName.toString(), newName.toString());
}

QStringList myQQuickView::loadMacroIni(QVariant name)
{
    return macros->lines(name.toString());
}

QVariant myQQuickView::saveMacroIni(QVariant name, QStringList lines)
{
    if (!macros->saveLines(name.toString(), lines))
        return false;
    const int index = macros->slotIndex(name.toString());
    if (index >= 0 && index <= MacroStore::kMaxSendSlot)
        ui_10H_SetMacroKey(index, name);
    return true;
}

QVariantList myQQuickView::loadMacroIniConfig(QVariant name)
{
    return macros->config(name.toString());
}

void myQQuickView::setMacroIniConfig(QVariant name, QVariantList config)
{
    macros->setConfig(name.toString(), config, worker ? int(worker->currentDevice()) : -1);
}

QVariant myQQuickView::getMacroRepeat(QVariant name)
{
    return macros->repeat(name.toString());
}

QList<uchar> myQQuickView::macroIncode(QStringList lines, QVariant repeatTimes)
{
    return encodeMacro(lines, repeatTimes.toInt(), keyNameMap);
}

void myQQuickView::initMacroIni(uchar maxMacro)
{
    macros->reconcile(maxMacro);
}

void myQQuickView::loadMacroIniFromFile(QVariant name)
{
    if (!MacroStore::isValidName(name.toString()))
        return;
    const QString source = dialogs->openFile(this, tr("Open File"), desktopDir(), tr("Macro(*.mc)"));
    if (!source.isEmpty())
        macros->importFrom(name.toString(), source);
}

void myQQuickView::saveMacroIniToFile(QVariant name)
{
    if (!macros->exists(name.toString()))
        return;
    const QString dest = dialogs->saveFile(this, tr("Save File"), desktopDir(), tr("Macro(*.mc)"));
    if (!dest.isEmpty())
        macros->exportTo(name.toString(), dest);
}
