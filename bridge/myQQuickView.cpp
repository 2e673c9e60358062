#include "myQQuickView.h"

#include "AppSettingsStore.h"
#include "Autostart.h"
#include "DeviceBytes.h"
#include "DialogSeam.h"
#include "HardwareDefinition.h"
#include "Hid_Thread.h"
#include "MacroStore.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "RuntimeFiles.h"
#include "SceneSeam.h"
#include "UnsentAreas.h"
#include "UserFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

myQQuickView::myQQuickView(QObject *parent, const QString &modulesRoot)
    : QObject(parent), root(modulesRoot), dialogs(std::make_unique<DialogSeam>()),
      sceneSeam(std::make_unique<SceneSeam>(nullptr))
{
    // Before any store opens a file: what a killed save left is no file of ours.
    removeLeftoverTemporaries(root);

    const HwHeader header = readHwHeader(root);
    hwDefDamaged = header.damaged;
    kbLayoutType = header.layoutType;
    profileCount = header.maxProfile;

    // The user's own files, wherever they may be written.
    userRoot = ::userFilesRoot(root);
    if (userRoot != root)
        removeLeftoverTemporaries(userRoot);
    apSettings = std::make_unique<AppSettingsStore>(userRoot, root);
    profiles = std::make_unique<ProfileStore>(userRoot, profileCount, root);
    autostartSetting = std::make_unique<AutostartSetting>(autostartPath(), QCoreApplication::applicationFilePath());
    guideMarker = std::make_unique<GuideMarker>(userRoot);
    macros = std::make_unique<MacroStore>(userRoot);
    unsent = std::make_unique<UnsentAreas>(userRoot + QStringLiteral("/setting/unsent.bin"));
    // Only what the profile files give back whole is ever sent; a profile
    // the keyboard lacks now keeps its areas for a later one.
    unsentForeign = unsent->setAsideIfForeign([this](int profile, const QString &area) {
        return !profiles->at(profile) || profiles->holdsArea(profile, area);
    });
    writer = std::make_unique<ProfileWriter>(*profiles, *unsent, history, nullptr);
    writer->setLayout(kbLayoutType);
    connect(writer.get(), &ProfileWriter::inProgressChanged, this, [this] {
        sceneSeam->setApplying(applyInProgress());
        emit applyingChanged();
    });
    connect(writer.get(), &ProfileWriter::undoAvailableChanged, this, [this] {
        sceneSeam->setCanUndo(canUndo());
        emit undoAvailableChanged();
    });
    connect(writer.get(), &ProfileWriter::profileReplaced, this, &myQQuickView::profileRestored);
    connect(writer.get(), &ProfileWriter::activeProfileChanged, this, &myQQuickView::currentProfileChanged);

    ledRefresh.setSingleShot(true);
    ledRefresh.setInterval(kLedRefreshMs);
    connect(&ledRefresh, &QTimer::timeout, this, &myQQuickView::refreshLed);

    // Counting reads every page's whole state, five key pictures among it:
    // one count once the input pauses, not one per key typed.
    pendingRecount.setSingleShot(true);
    pendingRecount.setInterval(kPendingRecountMs);
    connect(&pendingRecount, &QTimer::timeout, sceneSeam.get(), &SceneSeam::pendingRecountDue);
    connect(sceneSeam.get(), &SceneSeam::undoRequested, this, &myQQuickView::undoLastChange);
}

myQQuickView::~myQQuickView() = default;

QWidget *myQQuickView::dialogParent() const
{
    return qobject_cast<QWidget *>(parent());
}

void myQQuickView::setDialogs(DialogSeam *seam)
{
    dialogs.reset(seam);
}

void myQQuickView::invokeRoot(const char *function, const QVariantList &args, Qt::ConnectionType type)
{
    if (!scene)
        return;
    QGenericArgument a[4];
    for (int i = 0; i < args.size() && i < 4; ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    QMetaObject::invokeMethod(scene.data(), function, type, a[0], a[1], a[2], a[3]);
}

void myQQuickView::initUI() { invokeRoot("initUI"); }
void myQQuickView::zzzMorvel() { invokeRoot("zzzMorvel"); }
void myQQuickView::runUI()
{
    // From the start event, outside any scene call: the opening starts now
    // rather than after one more (empty) frame.
    invokeRoot("run", {}, Qt::DirectConnection);
    if (!guideMarker->dismissed())
        showGuide();
}
void myQQuickView::closeUI() { invokeRoot("close"); }

// Queued, as the entry points are: callers may be inside the scene's own calls.
void myQQuickView::closeUIWithoutAsking()
{
    QMetaObject::invokeMethod(sceneSeam.get(), &SceneSeam::closeWithoutAskingRequested, Qt::QueuedConnection);
}

void myQQuickView::showGuide()
{
    QMetaObject::invokeMethod(sceneSeam.get(), &SceneSeam::guideRequested, Qt::QueuedConnection);
}

void myQQuickView::detectKeyboard(bool isDown, int usbCode)
{
    invokeRoot("detectKeyboard", {QVariant(isDown), QVariant(usbCode)});
    // A captured key may have been given to a key or a macro.
    pendingRecount.start();
}

void myQQuickView::detectMouse(bool isDown, uint buttonCode, uint x, uint y)
{
    invokeRoot("detectMouse", {QVariant(isDown), QVariant(buttonCode), QVariant(x), QVariant(y)});
}

void myQQuickView::rebuildKeyNames()
{
    keyNameMap = buildKeyNameMap(root);
}

void myQQuickView::storeLedFromDevice(const QVariantList &ledType)
{
    profiles->setLedType(ledType);
    // Pages nobody can see are read again once they can: a minimised window
    // does not rebuild them for every change made on the keyboard.
    if (sceneShown)
        zzzMorvel();
    else
        lightingStale = true;
    emit lightingStored();
}

void myQQuickView::setSceneShown(bool shown)
{
    sceneShown = shown;
    if (shown && lightingStale) {
        lightingStale = false;
        zzzMorvel();
    }
}

void myQQuickView::offerLedFromDevice(const QVariantList &ledType)
{
    QMutexLocker lock(&offerLock);
    offeredLed = ledType;
    hasOffer = true;
    // Within a refresh period the timer takes the latest: no need to wake
    // the GUI thread for each one.
    if (offerQueued || refreshArmed)
        return;
    offerQueued = true;
    // By name: the queued call is then built inside Qt, which hands it over
    // with its own locks (see PoolTask.h for why that matters to TSan).
    QMetaObject::invokeMethod(this, "takeOfferedLed", Qt::QueuedConnection);
}

void myQQuickView::takeOfferedLed()
{
    {
        QMutexLocker lock(&offerLock);
        offerQueued = false;
    }
    // Within a refresh period the timer takes whatever is latest when it ends.
    if (!ledRefresh.isActive())
        refreshLed();
}

void myQQuickView::refreshLed()
{
    QVariantList ledType;
    {
        QMutexLocker lock(&offerLock);
        if (!hasOffer) {
            refreshArmed = false;
            return;
        }
        ledType.swap(offeredLed);
        hasOffer = false;
        refreshArmed = true;
    }
    storeLedFromDevice(ledType);
    ledRefresh.start();
}

void myQQuickView::syncFW()
{
    if (worker) {
        ushort version = 0;
        uchar mode = 0;
        worker->hid_80H_GetFWVersion(version, mode);
        fwVersion = version;
        fwLayoutMode = mode;
    }
    kbLayoutType = 0;
    writer->setLayout(kbLayoutType);
    if (worker) {
        // Only an answer replaces what the window shows: a keyboard that is
        // away or silent has not changed its profile. A switch the user made
        // while it was away is sent now instead.
        uchar profile = profiles->currentIndex();
        const bool answered = worker->hid_A1H_GetCurrentProfile(profile);
        if (writer->switchOwed())
            profileWriter().activate(profiles->currentIndex());
        else if (answered)
            profiles->setCurrentIndex(profile);
        emit currentProfileChanged(int(profiles->currentIndex()));
    }
    rebuildKeyNames();
}

void myQQuickView::syncLed()
{
    if (!worker)
        return;
    // A record still owed to the keyboard is newer than the keyboard's.
    if (unsent->owes(profiles->currentIndex(), QStringLiteral("lighting")))
        return;
    uchar v[7] = {};
    if (!worker->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]))
        return;
    profiles->setLedType(byteList(v, 7));
    emit lightingStored();
}

bool myQQuickView::getIsSkinShow()
{
    const QDir img(root + QStringLiteral("/img"));
    if (!img.exists())
        return false;
    return img.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
}
