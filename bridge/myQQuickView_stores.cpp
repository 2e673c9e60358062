// The view's file-backed operations: sounds, application settings, profiles,
// the hardware definition and key tables, languages. Each only forwards.
#include "myQQuickView.h"

#include "AppSettingsStore.h"
#include "Autostart.h"
#include "DialogSeam.h"
#include "HardwareDefinition.h"
#include "LastFolder.h"
#include "LanguagePacks.h"
#include "Placeholders.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "RuntimeFiles.h"
#include "SceneSounds.h"
#include "UserFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

void myQQuickView::setEnableAudio(bool isEnable)
{
    // Each sound call does nothing while sounds is null.
    if (sounds)
        sounds->setAudioEnabled(isEnable);
}

void myQQuickView::playMedia_Index(uchar index)
{
    if (sounds)
        sounds->playIndex(index);
}

void myQQuickView::playMedia_Background()
{
    if (sounds)
        sounds->playBackground();
}

void myQQuickView::clearAllMedia()
{
    if (sounds)
        sounds->clearAll();
}

QVariantList myQQuickView::playedSounds() const
{
    QVariantList out;
    if (!sounds)
        return out;
    // The indexes played since the last clear become a QVariantList for the scene; without sounds
    // the list is empty.
    for (int index : sounds->playedSinceClear())
        out.append(index);
    return out;
}

// The settings pass through unchanged as a list. useStoredLanguage() reads entry 4 of the loaded
// list as the language's index.
void myQQuickView::saveApConfig(QVariantList apConfigs) { apSettings->save(apConfigs); }
QVariantList myQQuickView::loadApConfig() { return apSettings->load(); }
void myQQuickView::resetApconfig() { apSettings->resetToDefault(); }

QString myQQuickView::getCustomFilePath()
{
    // The dialog starts in the user's pictures folder and offers PNG files only.
    const QString path = dialogs->openFile(
        dialogParent(), tr("Open File"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Image Files(*.png)"));
    if (path.isEmpty())
        return QString();
    QFile file(path);
    // The file is opened only to prove it can be read. It closes as file leaves scope, and the
    // path, not the contents, is returned.
    if (!file.open(QIODevice::ReadOnly)) {
        // The warning's text is message 3 with the path appended; message 2 is the title.
        dialogs->warning(messages.value(2), messages.value(3) + path);
        return QString();
    }
    return path;
}

// The definition is read from the shipped root for the current layout type.
QVariantList myQQuickView::loadHWDef() { return readHwDefinition(root, kbLayoutType); }
QVariantList myQQuickView::loadUsbStr() { return readUsbStr(root); }
QVariantList myQQuickView::loadUsbCode() { return readUsbCode(root); }

uchar myQQuickView::getMaxProfile() { return profileCount; }

namespace {
// Passed through tr(), so the filter text can be translated while both choices stay.
const char kProfileFilter[] = "Profile(*.pf);;All files (*)";

// A profile saved as "myprofile" would be hidden by the load dialog's filter.
QString withProfileSuffix(const QString &path)
{
    // Case is ignored: "A.PF" keeps its name, "myprofile" becomes "myprofile.pf".
    return path.endsWith(QLatin1String(".pf"), Qt::CaseInsensitive) ? path
                                                                     : path + QLatin1String(".pf");
}
} // namespace

void myQQuickView::loadProfile(int profile)
{
    // An index the store does not hold returns before any dialog.
    if (!profiles->at(profile))
        return;   // no such profile: nothing to ask the user for
    LastFolder folder = lastFolder();
    const QString source = dialogs->openFile(
        dialogParent(), statusText("importTitle", "Import into %1", {ProfileStore::nameOf(profile)}), folder.folder(),
        tr(kProfileFilter));
    if (source.isEmpty())
        return;
    // The question names the profile and only the chosen file's name, not its folder.
    const QStringList names{ProfileStore::nameOf(profile), QFileInfo(source).fileName()};
    if (!dialogs->confirm(dialogParent(), statusText("confirmLoadTitle", "Replace %1 with %2?", names),
                          statusText("confirmLoadText", "%1 is replaced by %2. Ctrl+Z takes it back.", names),
                          statusText("confirmReplace", "Replace"), statusText("confirmCancel", "Cancel")))
        return;
    // The folder is remembered only after the replace is confirmed. Cancelling either dialog keeps
    // the previous one.
    folder.remember(source);
    // The chosen file reaches the profile only through the writer, as a change of kind Replace.
    profileWriter().replace(profile, source, ChangeKind::Replace);
}

void myQQuickView::saveProfile(int profile)
{
    if (!profiles->at(profile))
        return;
    // Proposed as the profile's name on the keyboard: Korvan-P01.pf for the first.
    LastFolder folder = lastFolder();
    const QString proposed = folder.folder() + QStringLiteral("/Korvan-%1.pf").arg(ProfileStore::nameOf(profile));
    const QString dest = dialogs->saveFile(
        dialogParent(), statusText("exportTitle", "Export %1", {ProfileStore::nameOf(profile)}), proposed,
        tr(kProfileFilter));
    if (dest.isEmpty())
        return;
    folder.remember(dest);
    // The suffix is added after the folder is remembered; the folder is the same either way.
    const QString path = withProfileSuffix(dest);
    const QStringList names{ProfileStore::nameOf(profile), path};
    // Both outcomes are reported as a sentence naming the path with its suffix.
    if (profiles->exportTo(profile, path))
        emit resultText(statusText("profileSaved", "%1 saved as %2.", names));
    else
        emit resultText(statusText("profileSaveFailed", "%1 could not be saved as %2.", names));
}

void myQQuickView::resetProfile(int profile)
{
    if (!profiles->at(profile))
        return;
    const QStringList names{ProfileStore::nameOf(profile)};
    if (!dialogs->confirm(dialogParent(), statusText("confirmResetTitle", "Reset %1?", names),
                          statusText("confirmResetText",
                                     "%1 goes back to the factory settings. Ctrl+Z takes it back.", names),
                          statusText("confirmReset", "Reset"), statusText("confirmCancel", "Cancel")))
        return;
    // Reset is a replace from the default profile file, tagged Reset so the writer can tell it
    // from an import.
    profileWriter().replace(profile, profiles->defaultFilePath(), ChangeKind::Reset);
}

// Only asks. Nothing is reset here; the caller acts on the answer.
bool myQQuickView::confirmAllReset()
{
    const QStringList names{ProfileStore::nameOf(profiles->currentIndex())};
    return dialogs->confirm(dialogParent(), statusText("confirmAllResetTitle", "Reset all pages of %1?", names),
                            statusText("confirmAllResetText",
                                       "The keys and the lighting of %1 go back to the factory settings "
                                       "once applied.",
                                       names),
                            statusText("confirmReset", "Reset"), statusText("confirmCancel", "Cancel"));
}

QString myQQuickView::pendingQuestion(const QString &profileEdits, const QString &optionEdits) const
{
    const QString profile = ProfileStore::nameOf(profiles->currentIndex());
    // Three wordings: only profile edits, only option edits, or both. With both empty the first
    // form is used, with an empty list of edits.
    if (optionEdits.isEmpty())
        return statusText("pendingProfileText",
                          "%1 has changes not applied: %2. Apply sends them to the keyboard; Discard drops them.",
                          {profile, profileEdits});
    if (profileEdits.isEmpty())
        return statusText("pendingOptionsText",
                          "The options have changes not applied: %1. Apply keeps them; Discard drops them.",
                          {optionEdits});
    return statusText("pendingBothText",
                      "%1 has changes not applied: %2; so do the options: %3. Apply sends the profile's changes "
                      "to the keyboard and keeps the options; Discard drops them all.",
                      {profile, profileEdits, optionEdits});
}

int myQQuickView::askPending(const QString &profileEdits, const QString &optionEdits)
{
    const int answer = dialogs->choose(
        dialogParent(), statusText("pendingTitle", "Apply your changes?"), pendingQuestion(profileEdits, optionEdits),
        {statusText("pendingApply", "Apply"), statusText("pendingDiscard", "Discard"),
         statusText("confirmCancel", "Cancel")});
    // Any answer besides 0 (Apply) and 1 (Discard), such as a negative one, is mapped to 2,
    // Cancel.
    return answer == 0 || answer == 1 ? answer : 2;
}

namespace {
constexpr int kRecordStepLimit = 1000;
}

int myQQuickView::recordStepLimit() const { return kRecordStepLimit; }

void myQQuickView::recordingFull()
{
    qInfo().noquote() << QStringLiteral("Macro recording stopped at its limit of %1 steps").arg(kRecordStepLimit);
    emit resultText(statusText("macroRecordFull",
                               "The recording stopped at %1 steps, as many as a recording takes; what it holds is saved.",
                               {QString::number(kRecordStepLimit)}));
}

LastFolder myQQuickView::lastFolder() const
{
    // A fresh LastFolder is made for each dialog, all reading and writing the same file under the
    // user root.
    return LastFolder(userRoot + QStringLiteral("/setting/folder.bin"));
}

QString myQQuickView::unwritableFolder() const
{
    // Empty when user files can be kept. Otherwise it is the absolute path of the setting folder,
    // for the scene to name.
    return canKeepUserFilesIn(userRoot) ? QString() : QFileInfo(userRoot + QStringLiteral("/setting")).absoluteFilePath();
}

QString myQQuickView::statusText(const char *key, const char *english, const QStringList &values) const
{
    // This form converts the key as Latin-1 and the English fallback as UTF-8. Both forms then
    // look the key up in the loaded status lines and fill in the values.
    return packSentence(statusLines, QLatin1String(key), QString::fromUtf8(english), values);
}

QString myQQuickView::statusText(const QString &key, const QString &english, const QStringList &values) const
{
    return packSentence(statusLines, key, english, values);
}

QVariant myQQuickView::loadDefaultProfile(QString key) { return profiles->defaultValue(key); }

QVariantMap myQQuickView::chkLanguages() { return listLanguages(root); }

QString myQQuickView::languageName(QString langCode) { return languageOwnName(root, langCode); }

void myQQuickView::useStoredLanguage()
{
    // The settings keep the language as its place in chkLanguages()' order.
    bool ok = false;
    // A missing or non-numeric entry 4 leaves ok false, and the language is kept.
    const int index = loadApConfig().value(4).toInt(&ok);
    // The index counts in the map's key order, which values() follows, e.g. index 1 picks the
    // second language code.
    const QVariantList codes = chkLanguages().values();
    if (ok && index >= 0 && index < codes.size())
        getGlobalStrings(codes.at(index).toString());
}

QStringList myQQuickView::getGlobalStrings(QString langCode)
{
    LanguagePack pack = readLanguagePack(root, langCode);
    // messages and pages are replaced whole from the pack. value() gives an empty string for page
    // names the pack lacks.
    messages = pack.messages;
    // The pages by the names the menu shows, for sentences that name them.
    pages = {{QStringLiteral("keys"), pack.strings.value(74)},
             {QStringLiteral("color"), pack.strings.value(76)},
             {QStringLiteral("backlighting"), pack.strings.value(86)}};
    // statusTextsChanged fires only when the lines differ, so loading the same language again
    // refreshes nothing.
    if (pack.status != statusLines) {
        statusLines = pack.status;
        emit statusTextsChanged();
    }
    return pack.strings;
}

QVariantList myQQuickView::getKeydefine(QVariant matrixId)
{
    return profiles->keyDefine(kbLayoutType, matrixId);
}

// Recovery clears the in-memory combo table to zeros; otherwise it is loaded from the store.
// Nothing is sent either way.
void myQQuickView::getComboKey(bool isRecovery)
{
    if (isRecovery)
        comboKeys.bytes.fill(0);
    else
        comboKeys = profiles->comboKeys();
}

QVariant myQQuickView::getCurrentKeyMatrix(uchar currentKey)
{
    // The two bytes kept for currentKey are returned as one word.
    return comboWord(comboKeys, currentKey);
}
