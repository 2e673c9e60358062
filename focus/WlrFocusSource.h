#pragma once

#include "FocusSource.h"

#include <QHash>
#include <QSocketNotifier>

#include <memory>

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

// wlroots compositors (sway, Hyprland, labwc, river, Wayfire): the window list
// of zwlr_foreign_toplevel_manager_v1, on a Wayland connection of our own (not
// the one Qt draws on), read when its socket has data. The toplevel whose
// state holds "activated" after a "done" is the one in front.
class WlrFocusSource : public FocusSource
{
    Q_OBJECT
public:
    explicit WlrFocusSource(QObject *parent = nullptr);
    ~WlrFocusSource() override;

    // False when no compositor answers or it does not offer the protocol.
    bool start() override;
    QString error() const override { return problem; }

    // The protocol's callbacks land here.
    struct Toplevel
    {
        WlrFocusSource *source = nullptr;
        zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
        QString appId, title;
        bool activated = false;
    };
    void toplevelDone(Toplevel *toplevel);
    void toplevelClosed(Toplevel *toplevel);
    void addToplevel(zwlr_foreign_toplevel_handle_v1 *handle);
    void managerFinished();

    zwlr_foreign_toplevel_manager_v1 *manager = nullptr;
    quint32 managerName = 0, managerVersion = 0;

private:
    void readEvents();
    void stop(const QString &why);

    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    QHash<zwlr_foreign_toplevel_handle_v1 *, Toplevel *> toplevels;
    FocusedWindow last;
    QString problem;
};
