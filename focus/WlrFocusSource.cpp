/*
 * Watches the compositor's window list over a Wayland connection of its own and emits focusChanged
 * when the activated window changes. start() connects, finds the manager global in a registry
 * roundtrip, binds it, and hooks the socket into Qt's loop; from then on readEvents dispatches
 * what arrives. The C callbacks get either the source (registry, manager) or a Toplevel record
 * (handle events) as their data pointer and forward to the public members. Each Toplevel gathers
 * title, app id and state until "done", when the activated one is reported.
 */
#include "WlrFocusSource.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace {

// The version bound is the smaller of this and the version the compositor advertises.
constexpr quint32 kWantedVersion = 3;

void onTitle(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *title)
{
    static_cast<WlrFocusSource::Toplevel *>(data)->title = QString::fromUtf8(title);
}

void onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId)
{
    static_cast<WlrFocusSource::Toplevel *>(data)->appId = QString::fromUtf8(appId);
}

void onOutput(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}

// Each state event carries the whole state set, so activated is cleared first and set again only
// if ACTIVATED is in the array. The array's size is in bytes, hence the division by the element
// size.
void onState(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *state)
{
    auto *t = static_cast<WlrFocusSource::Toplevel *>(data);
    t->activated = false;
    const auto *s = static_cast<const quint32 *>(state->data);
    for (size_t i = 0; i < state->size / sizeof(quint32); ++i) {
        if (s[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
            t->activated = true;
    }
}

// "done" closes a batch of title, app id and state events, so focus is judged only here, once all
// of them are in.
void onDone(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    auto *t = static_cast<WlrFocusSource::Toplevel *>(data);
    t->source->toplevelDone(t);
}

void onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    auto *t = static_cast<WlrFocusSource::Toplevel *>(data);
    t->source->toplevelClosed(t);
}

void onParent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

// The slots follow the listener's order: title, app_id, output enter, output leave, state, done,
// closed, parent. onOutput fills both output slots.
const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    onTitle, onAppId, onOutput, onOutput, onState, onDone, onClosed, onParent,
};

void onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle)
{
    static_cast<WlrFocusSource *>(data)->addToplevel(handle);
}

void onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *)
{
    static_cast<WlrFocusSource *>(data)->managerFinished();
}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {onToplevel, onFinished};

void onGlobal(void *data, wl_registry *, quint32 name, const char *interface, quint32 version)
{
    auto *source = static_cast<WlrFocusSource *>(data);
    // Only the first manager advertised is kept. A managerName of 0 means none was seen, which
    // start() turns into a failure.
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !source->managerName) {
        source->managerName = name;
        source->managerVersion = version;
    }
}

void onGlobalRemove(void *, wl_registry *, quint32) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

} // namespace

WlrFocusSource::WlrFocusSource(QObject *parent) : FocusSource(parent) {}

WlrFocusSource::~WlrFocusSource()
{
    // The notifier goes first so no read runs during teardown. Every handle and the manager are
    // destroyed before the display is disconnected, since they belong to that connection.
    notifier.reset();
    for (Toplevel *t : std::as_const(toplevels)) {
        zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
        delete t;
    }
    if (manager)
        zwlr_foreign_toplevel_manager_v1_destroy(manager);
    if (registry)
        wl_registry_destroy(registry);
    if (display)
        wl_display_disconnect(display);
}

bool WlrFocusSource::start()
{
    display = wl_display_connect(nullptr);
    if (!display) {
        problem = QStringLiteral("no Wayland compositor answers on WAYLAND_DISPLAY=%1")
                      .arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        return false;
    }
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // The roundtrip makes the compositor announce its globals, so onGlobal has run before
    // managerName is tested. On failure, registry and display are freed and nulled so the
    // destructor does not free them again.
    if (wl_display_roundtrip(display) < 0 || !managerName) {
        problem = QStringLiteral("the compositor does not offer %1")
                      .arg(QLatin1String(zwlr_foreign_toplevel_manager_v1_interface.name));
        wl_registry_destroy(registry);
        registry = nullptr;
        wl_display_disconnect(display);
        display = nullptr;
        return false;
    }
    manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
        wl_registry_bind(registry, managerName, &zwlr_foreign_toplevel_manager_v1_interface,
                         qMin(managerVersion, kWantedVersion)));
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &kManagerListener, this);
    // The windows open now, with the one in front.
    wl_display_roundtrip(display);
    // The notifier exists only after both roundtrips, so events from then on go through
    // readEvents.
    notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &WlrFocusSource::readEvents);
    return true;
}

void WlrFocusSource::readEvents()
{
    // Qt's loop said the socket has data: read it, then run what came.
    while (wl_display_prepare_read(display) != 0)
        wl_display_dispatch_pending(display);
    // The loop above dispatches events already queued until prepare_read succeeds, which
    // libwayland requires before read_events. A failed read or dispatch means the connection is
    // broken, and errno tells why.
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
        stop(QStringLiteral("the compositor closed the connection (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // Sends requests the callbacks queued, such as a handle's destroy in toplevelClosed.
    wl_display_flush(display);
}

void WlrFocusSource::stop(const QString &why)
{
    // Reading stops, but the connection stays open until the destructor; error() returns the
    // reason.
    problem = why;
    if (notifier)
        notifier->setEnabled(false);
}

void WlrFocusSource::addToplevel(zwlr_foreign_toplevel_handle_v1 *handle)
{
    // toplevels owns the record, keyed by its handle; it is freed in toplevelClosed or the
    // destructor.
    auto *t = new Toplevel;
    t->source = this;
    t->handle = handle;
    toplevels.insert(handle, t);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, t);
}

void WlrFocusSource::toplevelDone(Toplevel *t)
{
    // Only the activated window reports. A done for any other window changes nothing, so losing
    // focus to no window sends no event.
    if (!t->activated)
        return;
    FocusedWindow now;
    now.appId = t->appId;
    now.title = t->title;
    // A done that leaves the app id and title as last reported is dropped; a new title in front is
    // reported.
    if (now == last)
        return;
    last = now;
    emit focusChanged(now);
}

void WlrFocusSource::toplevelClosed(Toplevel *t)
{
    // The record is the handle's listener data, so it leaves the map and is freed together with
    // the handle.
    toplevels.remove(t->handle);
    zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
    delete t;
}

void WlrFocusSource::managerFinished()
{
    // The compositor destroys the manager itself.
    manager = nullptr;
    // stop() keeps the reason for error() and turns the notifier off.
    stop(QStringLiteral("the compositor stopped listing its windows"));
}
