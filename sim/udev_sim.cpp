// Only in the preloaded library: the simulated keyboard's plug and unplug
// reach the program the way the kernel's do, as events of a libudev monitor
// on "hidraw", so the program's own watcher runs. Monitors are answered here
// (there is no real keyboard to watch); every other libudev call, and any
// object this file did not make, goes to the real library.

#include "device.h"

#include <libudev.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace {

struct Monitor {
    int refs = 1;
    int readFd = -1;
    int writeFd = -1;
    bool anySubsystem = true;   // until a subsystem filter is added
    bool hidraw = false;
    bool receiving = false;
    struct udev *context = nullptr;
};

struct Event {
    int refs = 1;
    bool added = false;
    int node = 0;
    std::string devnode;
    std::string syspath;
    std::string sysname;
};

std::mutex g_lock;   // constant-initialised: usable before any constructor runs
// Built on first use: the simulator's control thread starts from the
// library's constructor and may announce a plug before the library's other
// statics are constructed. Never destroyed, for late calls during exit.
std::set<Monitor *> &monitorSet()
{
    static auto *set = new std::set<Monitor *>;
    return *set;
}
std::set<Event *> &eventSet()
{
    static auto *set = new std::set<Event *>;
    return *set;
}

Monitor *monitorOf(udev_monitor *m)
{
    std::lock_guard<std::mutex> lk(g_lock);
    auto *p = reinterpret_cast<Monitor *>(m);
    return monitorSet().count(p) ? p : nullptr;
}

Event *eventOf(udev_device *d)
{
    std::lock_guard<std::mutex> lk(g_lock);
    auto *p = reinterpret_cast<Event *>(d);
    return eventSet().count(p) ? p : nullptr;
}

template <typename Fn>
Fn real(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// One event per interface, as the kernel sends one per hidraw node. Each
// byte in a monitor's pipe is one event: 'a'dd or 'r'emove, then the node.
void announce(bool plugged)
{
    std::lock_guard<std::mutex> lk(g_lock);
    for (Monitor *m : monitorSet()) {
        if (!m->receiving || !(m->anySubsystem || m->hidraw))
            continue;
        const char events[] = {plugged ? 'a' : 'r', '0', plugged ? 'a' : 'r', '1'};
        // A full pipe is readable already; the program drains it all at once.
        ssize_t ignored = ::write(m->writeFd, events, sizeof events);
        (void)ignored;
    }
}

__attribute__((constructor)) void hookPlugs()
{
    ksim::detail::Device::setPlugHook(&announce);
}

} // namespace

extern "C" {

struct udev_monitor *udev_monitor_new_from_netlink(struct udev *udev, const char *name)
{
    if (!udev || !name) {
        errno = EINVAL;
        return nullptr;
    }
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return nullptr;
    auto *m = new Monitor;
    m->readFd = fds[0];
    m->writeFd = fds[1];
    m->context = udev;
    std::lock_guard<std::mutex> lk(g_lock);
    monitorSet().insert(m);
    return reinterpret_cast<udev_monitor *>(m);
}

struct udev_monitor *udev_monitor_ref(struct udev_monitor *monitor)
{
    if (Monitor *m = monitorOf(monitor)) {
        std::lock_guard<std::mutex> lk(g_lock);
        ++m->refs;
        return monitor;
    }
    return real<udev_monitor *(*)(udev_monitor *)>("udev_monitor_ref")(monitor);
}

struct udev_monitor *udev_monitor_unref(struct udev_monitor *monitor)
{
    if (Monitor *m = monitorOf(monitor)) {
        std::lock_guard<std::mutex> lk(g_lock);
        if (--m->refs > 0)
            return monitor;
        monitorSet().erase(m);
        ::close(m->readFd);
        ::close(m->writeFd);
        delete m;
        return nullptr;
    }
    if (!monitor)
        return nullptr;
    return real<udev_monitor *(*)(udev_monitor *)>("udev_monitor_unref")(monitor);
}

struct udev *udev_monitor_get_udev(struct udev_monitor *monitor)
{
    if (Monitor *m = monitorOf(monitor))
        return m->context;
    return real<struct udev *(*)(udev_monitor *)>("udev_monitor_get_udev")(monitor);
}

int udev_monitor_filter_add_match_subsystem_devtype(struct udev_monitor *monitor,
                                                    const char *subsystem, const char *devtype)
{
    if (Monitor *m = monitorOf(monitor)) {
        if (!subsystem)
            return -EINVAL;
        std::lock_guard<std::mutex> lk(g_lock);
        m->anySubsystem = false;
        m->hidraw = m->hidraw || std::strcmp(subsystem, "hidraw") == 0;
        return 0;
    }
    return real<int (*)(udev_monitor *, const char *, const char *)>(
        "udev_monitor_filter_add_match_subsystem_devtype")(monitor, subsystem, devtype);
}

int udev_monitor_filter_add_match_tag(struct udev_monitor *monitor, const char *tag)
{
    if (monitorOf(monitor))
        return 0;
    return real<int (*)(udev_monitor *, const char *)>("udev_monitor_filter_add_match_tag")(monitor, tag);
}

int udev_monitor_filter_update(struct udev_monitor *monitor)
{
    if (monitorOf(monitor))
        return 0;
    return real<int (*)(udev_monitor *)>("udev_monitor_filter_update")(monitor);
}

int udev_monitor_filter_remove(struct udev_monitor *monitor)
{
    if (Monitor *m = monitorOf(monitor)) {
        std::lock_guard<std::mutex> lk(g_lock);
        m->anySubsystem = true;
        m->hidraw = false;
        return 0;
    }
    return real<int (*)(udev_monitor *)>("udev_monitor_filter_remove")(monitor);
}

int udev_monitor_set_receive_buffer_size(struct udev_monitor *monitor, int size)
{
    if (monitorOf(monitor))
        return 0;
    return real<int (*)(udev_monitor *, int)>("udev_monitor_set_receive_buffer_size")(monitor, size);
}

int udev_monitor_enable_receiving(struct udev_monitor *monitor)
{
    if (Monitor *m = monitorOf(monitor)) {
        std::lock_guard<std::mutex> lk(g_lock);
        m->receiving = true;
        return 0;
    }
    return real<int (*)(udev_monitor *)>("udev_monitor_enable_receiving")(monitor);
}

int udev_monitor_get_fd(struct udev_monitor *monitor)
{
    if (Monitor *m = monitorOf(monitor))
        return m->readFd;
    return real<int (*)(udev_monitor *)>("udev_monitor_get_fd")(monitor);
}

struct udev_device *udev_monitor_receive_device(struct udev_monitor *monitor)
{
    Monitor *m = monitorOf(monitor);
    if (!m)
        return real<udev_device *(*)(udev_monitor *)>("udev_monitor_receive_device")(monitor);
    char bytes[2];
    if (::read(m->readFd, bytes, sizeof bytes) != ssize_t(sizeof bytes)) {
        errno = EAGAIN;   // as the real non-blocking socket says when drained
        return nullptr;
    }
    auto *e = new Event;
    e->added = bytes[0] == 'a';
    e->node = bytes[1] - '0';
    e->sysname = "hidraw-ksim" + std::to_string(e->node);
    e->devnode = "/dev/" + e->sysname;
    e->syspath = "/sys/devices/virtual/korvan-sim/hidraw/" + e->sysname;
    std::lock_guard<std::mutex> lk(g_lock);
    eventSet().insert(e);
    return reinterpret_cast<udev_device *>(e);
}

struct udev_device *udev_device_unref(struct udev_device *device)
{
    if (Event *e = eventOf(device)) {
        std::lock_guard<std::mutex> lk(g_lock);
        if (--e->refs > 0)
            return device;
        eventSet().erase(e);
        delete e;
        return nullptr;
    }
    if (!device)
        return nullptr;
    return real<udev_device *(*)(udev_device *)>("udev_device_unref")(device);
}

struct udev_device *udev_device_ref(struct udev_device *device)
{
    if (Event *e = eventOf(device)) {
        std::lock_guard<std::mutex> lk(g_lock);
        ++e->refs;
        return device;
    }
    return real<udev_device *(*)(udev_device *)>("udev_device_ref")(device);
}

#define KSIM_EVENT_TEXT(function, expression)                                               \
    const char *function(struct udev_device *device)                                        \
    {                                                                                       \
        if (Event *e = eventOf(device))                                                     \
            return expression;                                                              \
        return real<const char *(*)(udev_device *)>(#function)(device);                    \
    }

KSIM_EVENT_TEXT(udev_device_get_action, e->added ? "add" : "remove")
KSIM_EVENT_TEXT(udev_device_get_subsystem, "hidraw")
KSIM_EVENT_TEXT(udev_device_get_devtype, nullptr)
KSIM_EVENT_TEXT(udev_device_get_devnode, e->devnode.c_str())
KSIM_EVENT_TEXT(udev_device_get_syspath, e->syspath.c_str())
KSIM_EVENT_TEXT(udev_device_get_sysname, e->sysname.c_str())

#undef KSIM_EVENT_TEXT

} // extern "C"
