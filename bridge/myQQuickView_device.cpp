// The scene's device operations and the macro operations of the view. Each
// slot only forwards: bytes come from DeviceBytes/MacroCode, files from the
// stores, transfers from the worker.
#include "myQQuickView.h"

#include "DeviceBytes.h"
#include "DialogSeam.h"
#include "Hid_Thread.h"
#include "LastFolder.h"
#include "MacroCode.h"
#include "MacroStore.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "UnsentAreas.h"

#include <QStandardPaths>

// ---- device operations -------------------------------------------------

void myQQuickView::ui_01H_SetReportRate(uchar rate)
{
    // Only the second device model keeps a report rate.
    if (!worker || worker->currentDevice() != 1)
        return;
    // The rate goes to the profile store, not straight to the worker. With no worker, or a device
    // other than index 1, the call has already returned and the stored rate stays as it was.
    profiles->setReportRate(int(rate));
}

void myQQuickView::ui_02H_SetKeyboardMode(uchar mode)
{
    if (!worker)
        return;
    // The bytes start at 0, so every byte written back has a defined value whatever the read fills
    // in.
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    // One operation: nothing may land between the read and the write back.
    const Hid_Thread::Operation operation(worker);
    worker->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    // Only the first byte is replaced by mode. Bytes two and three go back as the read returned
    // them, so the keyboard's other options survive the write.
    worker->hid_02H_SetKeyboardoption(mode, byte2, byte3);
}

void myQQuickView::ui_04H_SetButtonSensitivity(uchar sens1)
{
    if (worker)
        worker->hid_04H_SetButtonSensitivity(sens1);
}

void myQQuickView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                                     uchar color, uchar bl0, uchar bl1)
{
    // The record goes to whichever profile is current at the moment of the call.
    const int profile = profiles->currentIndex();
    // The seven values keep this fixed order. Each byte is widened to int so it can sit in a
    // QVariantList.
    const QVariantList record{int(type), int(brightness), int(speed), int(direction), int(color), int(bl0), int(bl1)};
    // The edit reaches the store only through the writer's change() under the area "lighting". The
    // lambda captures profile and record by reference, so it must not outlive this call.
    profileWriter().change(profile, {QStringLiteral("lighting")}, [&] { profiles->setLedTypeOf(profile, record); });
    // Emitted once change() returns, whatever the writer did with the change.
    emit lightingStored();
}

void myQQuickView::ui_0C0DH_SetKeyMatrix(QVariantList src256)
{
    // A short list stores (and sends) zeros for the slots it lacks.
    const int profile = profiles->currentIndex();
    // The area name carries the layout type, e.g. layout 2 gives "keys2", so each layout's matrix
    // is its own area.
    profileWriter().change(profile, {QStringLiteral("keys%1").arg(kbLayoutType)},
                           [&] { profiles->setKeyDefinesOf(profile, kbLayoutType, src256); });
}

void myQQuickView::ui_AAAAH_SetComboKeyMatrix(uchar keyID, uchar combokeycode0, uchar combokeycode1,
                                              bool isSave)
{
    // Without isSave only the in-memory combo table is edited; nothing is stored or sent until a
    // call with isSave true.
    if (!isSave) {
        // The table has 128 entries; anything beyond is ignored.
        if (keyID >= 128)
            return;
        // Each key owns two consecutive bytes: keyID 5 writes bytes 10 and 11.
        comboKeys.bytes[size_t(2 * keyID)] = combokeycode0;
        comboKeys.bytes[size_t(2 * keyID + 1)] = combokeycode1;
        return;
    }
    // The saving call ignores keyID and both codes; it stores the whole table as edited so far
    // under the area "combo".
    const int profile = profiles->currentIndex();
    profileWriter().change(profile, {QStringLiteral("combo")},
                           [&] { profiles->setComboKeysOf(profile, comboKeys); });
}

void myQQuickView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    // The repeat count and the lines are both read by the macro's name, then encoded together into
    // one byte code.
    const QVariant repeat = getMacroRepeat(name);
    const QList<uchar> code = macroIncode(loadMacroIni(name), repeat);
    // When block.cut is set the code did not fit. The warning below says so, but the shortened
    // block is still sent.
    MacroSlotBlock block = macroSlotBlock(code);
    if (block.cut)
        dialogs->warning(tr("%1").arg(messages.value(0)), tr("%1").arg(messages.value(1)));
    if (worker)
        worker->hid_10H_SetMacroKey(uchar(macroId.toInt() & 0xFF), block.bytes.data());
}

void myQQuickView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384)
{
    // The keyboard keeps five pictures; the scene never names another.
    if (index >= 5)
        return;
    const int profile = profiles->currentIndex();
    // 255: only stored (the scene saves every picture, shows one).
    const QStringList areas = option == 255 ? QStringList() : QStringList{QStringLiteral("picture%1").arg(index)};
    profileWriter().change(profile, areas, [&] { profiles->setUserPictureOf(profile, index, src384); });
}

void myQQuickView::ui_13H_SetRecoveryData()
{
    if (worker)
        worker->hid_13H_SetRecoveryData();
}

void myQQuickView::ui_21H_SetCurrentProfile(int profile)
{
    // Only the low byte of the profile is passed: 258 activates profile 2.
    profileWriter().activate(profile & 0xFF);
}

void myQQuickView::ui_30H_SetColor(QVariantList src21)
{
    const int profile = profiles->currentIndex();
    // The list from the scene becomes the profile's palette under the area "palette".
    profileWriter().change(profile, {QStringLiteral("palette")}, [&] { profiles->setPaletteOf(profile, src21); });
}

ProfileWriter &myQQuickView::profileWriter()
{
    // The link is the designed public member, set (and in tests replaced)
    // after the view is made.
    writer->setLink(worker);
    return *writer;
}

bool myQQuickView::applyInProgress() const
{
    return writer->inProgress();
}

bool myQQuickView::canUndo() const
{
    return writer->canUndo();
}

bool myQQuickView::undoLastChange()
{
    // A non-zero result from undo() counts as something undone.
    if (profileWriter().undo() != 0)
        return true;
    // Ctrl+Z with an empty history is answered, not swallowed.
    emit resultText(statusText("nothingToUndo", "Nothing to undo."));
    return false;
}

void myQQuickView::sendUnsent()
{
    // Nothing is sent without a worker or with nothing owed. The log counts the profiles that have
    // owed areas.
    if (!worker || unsent->isEmpty())
        return;
    qInfo().noquote() << QStringLiteral("Sending changes stored while the keyboard was away: %1 profile(s)")
                             .arg(unsent->all().size());
    profileWriter().deliverOwed();
}

QString myQQuickView::ui_80H_GetFWVersion()
{
    // Both start at 0, so without a worker the text is formatted from version 0.
    ushort version = 0;
    uchar mode = 0;
    if (worker)
        worker->hid_80H_GetFWVersion(version, mode);
    // The mode read alongside the version is dropped.
    return firmwareVersionText(version);
}

QVariant myQQuickView::ui_80H_GetHWMode()
{
    // Answered from the stored layout type, without asking the keyboard.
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
    // Only the first option byte is the mode. Without a worker the answer is 0.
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
    // Value-initialised, so without a worker the scene gets a list of zeros.
    KeyMatrixBlock block{};
    if (worker) {
        // Both halves are read inside one operation so no other request lands between them. The
        // second read fills the block from offset 128.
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
    // A failed save returns false before anything is sent.
    if (!macros->saveLines(name.toString(), lines))
        return false;
    const int index = macros->slotIndex(name.toString());
    // Only a macro whose slot lies in 0 to kMaxSendSlot is sent right after saving. A macro with a
    // negative slot, or one beyond the limit, is only written to its file.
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
    // Without a worker the device is passed as -1.
    macros->setConfig(name.toString(), config, worker ? int(worker->currentDevice()) : -1);
}

QVariant myQQuickView::getMacroRepeat(QVariant name)
{
    return macros->repeat(name.toString());
}

QList<uchar> myQQuickView::macroIncode(QStringList lines, QVariant repeatTimes)
{
    // A repeat value that is not a number converts to 0.
    return encodeMacro(lines, repeatTimes.toInt(), keyNameMap);
}

void myQQuickView::initMacroIni(uchar maxMacro)
{
    macros->reconcile(maxMacro);
}

void myQQuickView::loadMacroIniFromFile(QVariant name)
{
    // An invalid name returns before any dialog opens.
    if (!MacroStore::isValidName(name.toString()))
        return;
    LastFolder folder = lastFolder();
    const QString source = dialogs->openFile(
        dialogParent(), statusText("importTitle", "Import into %1", {name.toString()}), folder.folder(), tr("Macro(*.mc)"));
    if (source.isEmpty())
        return;
    // The folder is remembered only once a file was chosen; a cancelled dialog keeps the previous
    // folder.
    folder.remember(source);
    macros->importFrom(name.toString(), source);
}

void myQQuickView::saveMacroIniToFile(QVariant name)
{
    // Export is offered only for a macro that exists.
    if (!macros->exists(name.toString()))
        return;
    LastFolder folder = lastFolder();
    // The proposed path is the folder, a slash, the name and ".mc", e.g. folder /tmp and name M1
    // give /tmp/M1.mc.
    const QString dest = dialogs->saveFile(dialogParent(), statusText("exportTitle", "Export %1", {name.toString()}),
                                           folder.folder() + QLatin1Char('/') + name.toString() + QStringLiteral(".mc"),
                                           tr("Macro(*.mc)"));
    if (dest.isEmpty())
        return;
    folder.remember(dest);
    macros->exportTo(name.toString(), dest);
}
