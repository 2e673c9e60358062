/*
 * Runs profiles by application. It loads the rules file and builds a ProfileFollower whose host
 * callbacks read pending edits and the current profile from the view and switch profiles through
 * the config service. It then picks a focus source for this session and passes each focus change
 * to the follower, keeping a list of recently seen applications. Every rule change from the
 * window, tray or bus goes through store(). store() writes the file before the in-memory rules,
 * the follower and the tray switch take the new state.
 */
#include "AppProfiles.h"

#include "ConfigService.h"
#include "DesktopFocusScripts.h"
#include "ProfileFollower.h"
#include "ProfileStore.h"
#include "TrayMenu.h"
#include "SceneSeam.h"
#include "Widget.h"
#include "WlrFocusSource.h"
#include "X11FocusSource.h"
#include "myQQuickView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QTimer>

namespace {
// Seen applications offered by Add: the latest first, a screenful at most.
constexpr int kMaxSeen = 40;
// A switch that found the link busy tries again after this long.
constexpr int kBusyRetryMs = 20;
} // namespace

AppProfiles::AppProfiles(Widget *w, ConfigService *s, QObject *parent) : AppProfilesFace(parent), widget(w), service(s)
{
    myQQuickView *view = widget->view();
    // E.g. root "/home/u/.korvan" gives "/home/u/.korvan/setting/profile-rules.json".
    path = view->userFilesRoot() + QStringLiteral("/setting/") + QLatin1String(kFileName);
    loaded = focusrules::load(path, &rules);
    if (loaded.state == focusrules::LoadResult::State::Damaged) {
        // When the damaged file could not be moved aside (keptAs empty), fileHeld makes store()
        // refuse every write, so the damaged file is not overwritten.
        fileHeld = loaded.keptAs.isEmpty();
        qWarning().noquote() << QStringLiteral("Profiles by application: %1 %2; kept as %3, the rules start empty.")
                                    .arg(path, loaded.problem, loaded.keptAs.isEmpty() ? path : loaded.keptAs);
    }

    ProfileFollower::Host host;
    host.pendingEdits = [view] { return view->pendingEdits(); };
    // The store counts from 0 and the follower from 1: index 2 is profile 3, and 0 stays free to
    // mean none.
    host.activeProfile = [view] { return view->profileStore()->currentIndex() + 1; };
    // The service's answer is mapped for the follower: no error is Done, the busy error is Busy
    // (tried again after kBusyRetryMs), anything else is Failed with its message in *error.
    host.activate = [this](int profile, QString *error) {
        const CtlError e = service->switchProfile(uint(profile));
        if (!e.isError())
            return ProfileFollower::Host::Result::Done;
        *error = e.message;
        return e.name == QLatin1String(ctlerr::kBusy) ? ProfileFollower::Host::Result::Busy
                                                      : ProfileFollower::Host::Result::Failed;
    };
    follower = new ProfileFollower(host, this);
    follower->setRules(rules);
    // With this process's pid and names, the follower's isOwn() recognises focus on the program's
    // own window.
    follower->setOwn(QCoreApplication::applicationPid(),
                     {QCoreApplication::applicationName(), QGuiApplication::desktopFileName()});
    // A switch waiting for the window's edits is tried again whenever the pending edits change,
    // e.g. once they are applied or discarded.
    connect(view, &myQQuickView::pendingEditsChanged, follower, &ProfileFollower::retry);
    connect(follower, &ProfileFollower::busy, this, [this] {
        // The follower is the timer's context object, so the retry is dropped if the follower is
        // gone first.
        QTimer::singleShot(kBusyRetryMs, follower, &ProfileFollower::retry);
    });
    connect(follower, &ProfileFollower::waitingChanged, this, [this] {
        // A non-zero waiting profile means a switch is held back; waitingTextChanged goes out
        // either way, so the text also clears when the wait ends.
        if (follower->waitingProfile()) {
            qInfo().noquote() << QStringLiteral("Profiles by application: %1 → %2 waits for the window's edits.")
                                     .arg(follower->waitingApp(), ProfileStore::nameOf(follower->waitingProfile() - 1));
            emit widget->view()->resultText(waitingText());
        }
        emit waitingTextChanged();
    });
    connect(follower, &ProfileFollower::followed, this, [this](const QString &app, uint profile) {
        qInfo().noquote() << QStringLiteral("Profiles by application: %1 → %2.")
                                 .arg(app, ProfileStore::nameOf(int(profile) - 1));
        emit profileFollowed(app, profile);
    });
    // Said once per reason: without the keyboard every focus change fails alike.
    connect(follower, &ProfileFollower::failed, this, [this](const QString &why) {
        // The same reason is logged once, until it changes or a successful switch clears it.
        if (why != lastFailure)
            qWarning().noquote() << "Profiles by application: the switch failed:" << why;
        lastFailure = why;
    });
    connect(follower, &ProfileFollower::followed, this, [this] { lastFailure.clear(); });
    // The language pack changed: every derived text is announced again so bindings re-read it in
    // the new language.
    connect(view, &myQQuickView::statusTextsChanged, this, [this] {
        emit waitingTextChanged();
        emit sourceTextChanged();
        emit noticeChanged();
        if (trayToggle)
            trayToggle->setText(widget->view()->statusText("trayAutomaticProfiles", "Profiles by application"));
    });

    // The tray's switch, kept in its menu across refills.
    if (auto *menu = qobject_cast<TrayMenu *>(widget->tray()->contextMenu())) {
        // Ours, not the menu's: each refill clears the menu.
        trayToggle = new QAction(view->statusText("trayAutomaticProfiles", "Profiles by application"), this);
        trayToggle->setObjectName(QStringLiteral("trayAutomaticProfiles"));
        trayToggle->setCheckable(true);
        trayToggle->setChecked(rules.automatic);
        // A click in the tray goes through setAutomatic(), so it is saved like any other change.
        connect(trayToggle, &QAction::toggled, this, [this](bool on) { setAutomatic(on); });
        menu->addToggle(trayToggle);
    }

    // The scene reads this as Seam.appProfiles; the service routes its bus operations here.
    view->seam()->setAppProfiles(this);
    service->setAppProfiles(this);
    startSource();
}

AppProfiles::~AppProfiles()
{
    // The KWin script is unloaded while the bus is still there.
    source.reset();
}

void AppProfiles::startSource()
{
    // The choice is made from the environment first. When nothing fits but a Wayland display
    // exists, the wlr source is started to learn whether the compositor lists windows, and the
    // choice is made again with wlrManager set.
    FocusSession session = FocusSession::fromEnvironment(false);
    FocusSourceChoice choice = chooseFocusSource(session);
    FocusSourceStatus status;
    // Whether the compositor lists its windows is known only by asking it.
    if (choice.kind == FocusSourceKind::None && !session.waylandDisplay.isEmpty()) {
        auto wlr = std::make_unique<WlrFocusSource>();
        // Connected before start() so no focus event during starting is lost.
        connect(wlr.get(), &FocusSource::focusChanged, this, &AppProfiles::focused);
        if (wlr->start()) {
            session.wlrManager = true;
            choice = chooseFocusSource(session);
            source = std::move(wlr);
        } else {
            // The failed wlr source is not kept; it is destroyed at the end of this block and its
            // error is reported in the status.
            status.error = wlr->error();
        }
    }
    status.kind = choice.kind;
    status.reason = choice.reason;
    status.reasonKey = choice.reasonKey;
    switch (choice.kind) {
    case FocusSourceKind::X11:
        source = std::make_unique<X11FocusSource>();
        break;
    case FocusSourceKind::KWin:
        source = std::make_unique<KWinFocusScript>(QCoreApplication::applicationDirPath()
                                                   + QStringLiteral("/kwin/korvan-focus.js"));
        break;
    case FocusSourceKind::Gnome: {
        auto gnome = std::make_unique<GnomeFocusExtension>();
        // The missing extension is known only later: the current status is kept, with its state
        // set to ExtensionMissing and the extension's uuid as the error.
        connect(gnome.get(), &GnomeFocusExtension::missing, this, [this](const QString &uuid) {
            FocusSourceStatus s = currentFocusSourceStatus();
            s.state = FocusSourceStatus::State::ExtensionMissing;
            s.error = uuid;
            setSourceStatus(s);
        });
        source = std::move(gnome);
        break;
    }
    case FocusSourceKind::Wlr:
    // Wlr was set up above and None has no source, so neither makes one here.
    case FocusSourceKind::None:
        break;
    }
    // The wlr source has started already: it was asked first.
    if (source && choice.kind != FocusSourceKind::Wlr) {
        connect(source.get(), &FocusSource::focusChanged, this, &AppProfiles::focused);
        // A source that fails to start is kept, and the status says Failed with its error.
        if (!source->start()) {
            status.state = FocusSourceStatus::State::Failed;
            status.error = source->error();
        }
    }
    // Stored globally as well, where sourceText() and aboutFacts() read it.
    setSourceStatus(status);
}

void AppProfiles::setSourceStatus(const FocusSourceStatus &status)
{
    setCurrentFocusSourceStatus(status);
    qInfo().noquote() << status.text();
    emit sourceTextChanged();
}

void AppProfiles::focused(const FocusedWindow &window)
{
    // Back in the window with a switch waiting: the result line says which.
    if (follower->isOwn(window) && !waitingText().isEmpty())
        emit widget->view()->resultText(waitingText());
    // The program's own window never enters the seen list, but the follower still gets the event
    // below.
    if (!follower->isOwn(window)) {
        // appId is preferred, the instance otherwise. With seen [a, b, c], focus on c gives [c, a,
        // b]; focus on c again changes nothing and emits nothing; past 40 names the oldest drop.
        const QString name = window.appId.isEmpty() ? window.instance : window.appId;
        if (!name.isEmpty() && seen.value(0) != name) {
            seen.removeAll(name);
            seen.prepend(name);
            while (seen.size() > kMaxSeen)
                seen.removeLast();
            emit seenAppsChanged();
        }
    }
    follower->focusChanged(window);
}

QVariantList AppProfiles::rulesList() const
{
    QVariantList out;
    // One map per rule, with app, title and profile keys for the settings panel.
    for (const FocusRule &r : rules.rules)
        out << QVariantMap{{QStringLiteral("app"), r.app},
                           {QStringLiteral("title"), r.title},
                           {QStringLiteral("profile"), r.profile}};
    return out;
}

QString AppProfiles::waitingText() const
{
    const int profile = follower->waitingProfile();
    // 0 means no switch is waiting; the empty text this gives is what focused() and the
    // waitingChanged handler test for.
    if (!profile)
        return QString();
    return widget->view()->statusText("focusWaiting", "%1 → %2 after you apply or discard",
                                      {follower->waitingApp(), ProfileStore::nameOf(profile - 1)});
}

QString AppProfiles::sourceText() const
{
    return currentFocusSourceStatus().text(widget->view()->statusTexts());
}

QString AppProfiles::notice() const
{
    if (loaded.state != focusrules::LoadResult::State::Damaged)
        return QString();
    // A damaged file gets one of two notices: it could not be moved aside (held, nothing saved),
    // or it was moved to keptAs.
    if (loaded.keptAs.isEmpty())
        return widget->view()->statusText("focusRulesHeld",
                                          "The rules file %1 is damaged (%2) and cannot be moved aside: "
                                          "the rules start empty and are not saved.",
                                          {path, loaded.problem});
    return widget->view()->statusText("focusRulesDamaged",
                                      "The rules file was damaged (%1): it is kept as %2 and the rules start empty.",
                                      {loaded.problem, loaded.keptAs});
}

int AppProfiles::profileCount() const
{
    return widget->view()->profileStore()->count();
}

CtlError AppProfiles::store(const FocusRules &changed)
{
    // Unchanged rules succeed without a write or a signal.
    if (changed == rules)
        return CtlError::none();
    QString why;
    if (fileHeld)
        return CtlError::of(ctlerr::kFailed, QStringLiteral("the damaged rules file %1 could not be moved aside; "
                                                            "move it away first").arg(path));
    // The file is written first; on failure the rules, follower and tray switch all keep their old
    // state.
    if (!focusrules::save(path, changed, &why))
        return CtlError::of(ctlerr::kFailed, QStringLiteral("cannot write %1 (%2)").arg(path, why));
    rules = changed;
    follower->setRules(rules);
    if (trayToggle && trayToggle->isChecked() != rules.automatic) {
        // The blocker keeps toggled from calling setAutomatic() again for a value that is already
        // stored.
        const QSignalBlocker quiet(trayToggle);
        trayToggle->setChecked(rules.automatic);
    }
    emit rulesChanged();
    return CtlError::none();
}

CtlError AppProfiles::setRule(const QString &app, const QString &title, uint profile)
{
    if (QString p = focusrules::appProblem(app); !p.isEmpty())
        return CtlError::of(ctlerr::kBadValue, p);
    if (QString p = focusrules::titleProblem(title); !p.isEmpty())
        return CtlError::of(ctlerr::kBadValue, p);
    // Valid profiles run from 1 to the count: with 3 profiles, 0 and 4 are refused.
    if (profile < 1 || profile > uint(profileCount()))
        return CtlError::of(ctlerr::kNoSuchProfile,
                            QStringLiteral("no profile %1; the keyboard has 1 to %2").arg(profile).arg(profileCount()));
    FocusRules changed = rules;
    if (changed.rules.size() >= focusrules::kMaxRules)
        return CtlError::of(ctlerr::kBadValue, QStringLiteral("at most %1 rules").arg(focusrules::kMaxRules));
    // The app name is stored trimmed, the title as given.
    focusrules::setRule(&changed, {app.trimmed(), title, int(profile)});
    return store(changed);
}

CtlError AppProfiles::removeRule(const QString &app)
{
    if (QString p = focusrules::appProblem(app); !p.isEmpty())
        return CtlError::of(ctlerr::kBadValue, p);
    FocusRules changed = rules;
    if (!focusrules::removeRule(&changed, app.trimmed()))
        return CtlError::of(ctlerr::kNoSuchRule, QStringLiteral("no rule for '%1'").arg(echoed(app)));
    return store(changed);
}

CtlError AppProfiles::setDefaultProfile(uint profile)
{
    // 0 passes here and means no default; the current profile stays.
    if (profile > uint(profileCount()))
        return CtlError::of(ctlerr::kNoSuchProfile,
                            QStringLiteral("no profile %1; the keyboard has 1 to %2 (0 keeps the current one)")
                                .arg(profile)
                                .arg(profileCount()));
    FocusRules changed = rules;
    changed.defaultProfile = int(profile);
    return store(changed);
}

CtlError AppProfiles::setAutomatic(bool on)
{
    FocusRules changed = rules;
    changed.automatic = on;
    const CtlError e = store(changed);
    // The switch shows what holds, also when the file could not take it.
    if (trayToggle && trayToggle->isChecked() != rules.automatic) {
        const QSignalBlocker quiet(trayToggle);
        trayToggle->setChecked(rules.automatic);
    }
    // After a refused change the signal makes the window's bindings read the unchanged rules
    // again.
    if (e.isError())
        emit rulesChanged();
    return e;
}

CtlError AppProfiles::feed(const QString &app, const QString &title, uint *profile)
{
    if (QString p = focusrules::appProblem(app); !p.isEmpty())
        return CtlError::of(ctlerr::kBadValue, p);
    // The title is only length-checked; it is not stored.
    if (title.size() > focusrules::kMaxTitleFed)
        return CtlError::of(ctlerr::kBadValue,
                            QStringLiteral("a title has at most %1 characters").arg(focusrules::kMaxTitleFed));
    FocusedWindow window;
    window.appId = app;
    window.title = title;
    *profile = follower->isOwn(window) ? 0 : uint(focusrules::profileFor(rules, window));
    focused(window);
    return CtlError::none();
}

QString AppProfiles::addRuleFromWindow(const QString &app, const QString &title, int profile)
{
    // A negative profile becomes 0, which setRule() refuses as no such profile; an empty string
    // means the rule was added.
    const CtlError e = setRule(app, title, uint(qMax(0, profile)));
    return e.isError() ? e.message : QString();
}

void AppProfiles::removeRuleAt(int index)
{
    // An index out of range is ignored, and the result of store() is dropped.
    if (index < 0 || index >= rules.rules.size())
        return;
    FocusRules changed = rules;
    changed.rules.removeAt(index);
    store(changed);
}
