// Only in the preloaded library: the simulated keyboard's plug and unplug
// reach the program the way the kernel's do, as events of a libudev monitor
// on "hidraw" and "input", so the program's own watchers run. Monitors are
// answered here (there is no real keyboard to watch), and an enumeration of
// the "input" subsystem lists the keyboard's input nodes (FIFOs in the
// simulator's folder) under its USB device before the machine's own; every
// other libudev call, and any object this file did not make, goes to the real
// library.

#include "device.h"
#include "input_nodes.h"

#include <libudev.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <cstdlib>
#include <unistd.h>

namespace {

// Stands in for a udev_monitor: the program gets a pointer to this struct as its handle. announce
// writes into writeFd, and the program polls and reads readFd. The monitor is freed when refs
// reaches zero.
struct Monitor {
    int refs = 1;
    int readFd = -1;
    int writeFd = -1;
    bool anySubsystem = true;   // until a subsystem filter is added
    bool hidraw = false;
    bool input = false;
    // Set by udev_monitor_enable_receiving; until then announce writes nothing into this monitor's
    // pipe.
    bool receiving = false;
    struct udev *context = nullptr;
};

// A device this file answers for: a monitor's event, an input node, or the
// keyboard's USB device (the nodes' parent, never freed).
struct Event {
    // Each Event starts with one reference. usbParent raises its count to 1 << 30 so that unrefs
    // never bring it to zero.
    int refs = 1;
    bool added = false;
    // The interface number taken from the pipe byte; it selects the hidraw name or the input node.
    int node = 0;
    std::string subsystem = "hidraw";
    // Left null for every device except the USB parent, which is "usb_device".
    const char *devtype = nullptr;
    std::string devnode;
    std::string syspath;
    std::string sysname;
    bool usbDevice = false;
};

// The keyboard's place in the simulated device tree.
const std::string kUsbSyspath = "/sys/devices/virtual/korvan-sim/usb1/1-1";

// Node 0 gives kUsbSyspath + "/1-1:1.0/input/input-ksim0/" + nodeSysname(0).
// udev_device_new_from_syspath matches the names an enumeration lists against this same function.
std::string inputSyspath(int node)
{
    return kUsbSyspath + "/1-1:1." + std::to_string(node) + "/input/input-ksim" + std::to_string(node)
           + "/" + ksim::input::nodeSysname(node);
}

// An enumeration the program made: the real one, plus whether it asked for
// the "input" subsystem and the list handed out for it.
struct ListEntry {
    std::string name;
    ListEntry *next = nullptr;
};
// Owns the entries it hands out. They are freed when the list is rebuilt or the enumeration is
// released.
struct Enumeration {
    bool input = false;
    std::vector<ListEntry *> entries;
    void clearEntries()
    {
        for (ListEntry *e : entries)
            delete e;
        entries.clear();
    }
};

// Guards the four registries and every field of Monitor, Event and Enumeration. It is not
// recursive, so no code that holds it may call another function here that locks it.
std::mutex g_lock;   // constant-initialised: usable before any constructor runs
// Built on first use: the simulator's control thread starts from the
// library's constructor and may announce a plug before the library's other
// statics are constructed. Never destroyed, for late calls during exit.
std::set<Monitor *> &monitorSet()
{
    static auto *set = new std::set<Monitor *>;
    return *set;
}
// Holds every Event made here; eventOf uses it to tell these handles apart from the real
// library's.
std::set<Event *> &eventSet()
{
    static auto *set = new std::set<Event *>;
    return *set;
}
// Keyed by the real library's handle, which stays owned by the real library.
std::map<udev_enumerate *, Enumeration> &enumerations()
{
    static auto *map = new std::map<udev_enumerate *, Enumeration>;
    return *map;
}
// Holds every entry currently handed out, so the list functions can recognise this file's entries.
std::set<ListEntry *> &entrySet()
{
    static auto *set = new std::set<ListEntry *>;
    return *set;
}

// Built on its first call, under g_lock, so that first call must not be made while g_lock is held.
Event *usbParent()
{
    static Event *parent = [] {
        auto *e = new Event;
        e->refs = 1 << 30;
        e->subsystem = "usb";
        e->devtype = "usb_device";
        e->syspath = kUsbSyspath;
        e->sysname = "1-1";
        e->usbDevice = true;
        std::lock_guard<std::mutex> lk(g_lock);
        eventSet().insert(e);
        return e;
    }();
    return parent;
}

// A handle counts as this file's only while it is registered; null tells the caller to pass the
// call on to the real library.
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

// RTLD_NEXT finds the next definition after this library in the lookup order. Because this library
// is preloaded, that is the real libudev function of the same name.
template <typename Fn>
Fn real(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// One event per interface, as the kernel sends one per hidraw node. Each
// byte in a monitor's pipe is one event: 'a'dd or 'r'emove, then the node.
void announce(bool plugged)
{
    // Runs with g_lock held, and only for monitors that are receiving. A monitor filtered on
    // "hidraw" alone gets "a0a1" on a plug: two events of two bytes each.
    std::lock_guard<std::mutex> lk(g_lock);
    for (Monitor *m : monitorSet()) {
        if (!m->receiving)
            continue;
        // Lower case: the hidraw nodes; upper case: the input event nodes.
        std::string events;
        if (m->anySubsystem || m->hidraw)
            events += plugged ? "a0a1" : "r0r1";
        if (m->anySubsystem || m->input)
            events += plugged ? "A0A1" : "R0R1";
        // A full pipe is readable already; the program drains it all at once.
        ssize_t ignored = ::write(m->writeFd, events.data(), events.size());
        (void)ignored;
    }
}

__attribute__((constructor)) void hookPlugs()
{
    // The hook is in place before Device::get() sets the device up. The FIFO nodes are prepared
    // only when KORVAN_SIM_DIR is set and not empty.
    ksim::detail::Device::setPlugHook(&announce);
    // The device makes the simulator's folder; the nodes go into it.
    ksim::detail::Device::get();
    if (const char *dir = std::getenv("KORVAN_SIM_DIR"); dir && *dir)
        ksim::input::prepare(dir);
}

// Fills the fields that the subsystem, sysname, syspath and devnode getters return; devnode names
// the node's FIFO in the simulator's folder.
void describeInputNode(Event *e, int node)
{
    e->node = node;
    e->subsystem = "input";
    e->sysname = ksim::input::nodeSysname(node);
    e->syspath = inputSyspath(node);
    e->devnode = ksim::input::nodePath(ksim::input::folder(), node);
}

} // namespace

extern "C" {

struct udev_monitor *udev_monitor_new_from_netlink(struct udev *udev, const char *name)
{
    // Apart from this null check, name is not used: every monitor gets the same kind of pipe,
    // whatever its source.
    if (!udev || !name) {
        errno = EINVAL;
        return nullptr;
    }
    int fds[2];
    // O_NONBLOCK lets a drained pipe make udev_monitor_receive_device return EAGAIN instead of
    // blocking. On failure, errno is the one pipe2 set.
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
    // monitorOf releases g_lock before returning, so the increment locks it again.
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
        // The last unref closes both ends of the pipe and frees the monitor; earlier ones just
        // return the handle.
        if (--m->refs > 0)
            return monitor;
        monitorSet().erase(m);
        ::close(m->readFd);
        ::close(m->writeFd);
        delete m;
        return nullptr;
    }
    // Null is answered here with null and never reaches the real library.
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
        // The devtype is ignored. Filters add up: "hidraw" and then "input" sets both flags, while
        // any other subsystem only clears anySubsystem, so announce then sends that monitor
        // nothing.
        if (!subsystem)
            return -EINVAL;
        std::lock_guard<std::mutex> lk(g_lock);
        m->anySubsystem = false;
        m->hidraw = m->hidraw || std::strcmp(subsystem, "hidraw") == 0;
        m->input = m->input || std::strcmp(subsystem, "input") == 0;
        return 0;
    }
    return real<int (*)(udev_monitor *, const char *, const char *)>(
        "udev_monitor_filter_add_match_subsystem_devtype")(monitor, subsystem, devtype);
}

int udev_monitor_filter_add_match_tag(struct udev_monitor *monitor, const char *tag)
{
    // Tag filters are accepted and have no effect on these monitors.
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
    // Brings back the default of receiving every subsystem.
    if (Monitor *m = monitorOf(monitor)) {
        std::lock_guard<std::mutex> lk(g_lock);
        m->anySubsystem = true;
        m->hidraw = false;
        m->input = false;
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
    // Each call takes exactly one two-byte event. A short read means the pipe is drained, and the
    // caller sees null with EAGAIN, as from the real socket.
    if (::read(m->readFd, bytes, sizeof bytes) != ssize_t(sizeof bytes)) {
        errno = EAGAIN;   // as the real non-blocking socket says when drained
        return nullptr;
    }
    // The caller owns this Event, with one reference, and releases it with udev_device_unref.
    auto *e = new Event;
    e->added = bytes[0] == 'a' || bytes[0] == 'A';
    // The node is a single digit. Upper-case codes are input nodes; lower case are hidraw, so "r1"
    // is a remove of hidraw-ksim1 at /dev/hidraw-ksim1.
    e->node = bytes[1] - '0';
    if (bytes[0] == 'A' || bytes[0] == 'R') {
        describeInputNode(e, e->node);
    } else {
        e->sysname = "hidraw-ksim" + std::to_string(e->node);
        e->devnode = "/dev/" + e->sysname;
        e->syspath = "/sys/devices/virtual/korvan-sim/hidraw/" + e->sysname;
    }
    std::lock_guard<std::mutex> lk(g_lock);
    eventSet().insert(e);
    return reinterpret_cast<udev_device *>(e);
}

struct udev_device *udev_device_unref(struct udev_device *device)
{
    if (Event *e = eventOf(device)) {
        std::lock_guard<std::mutex> lk(g_lock);
        // Frees the Event only when its last reference goes.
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

// Defines a getter that answers from the Event for this file's devices and otherwise calls the
// real function of the same name, spelled by #function.
#define KSIM_EVENT_TEXT(function, expression)                                               \
    const char *function(struct udev_device *device)                                        \
    {                                                                                       \
        if (Event *e = eventOf(device))                                                     \
            return expression;                                                              \
        return real<const char *(*)(udev_device *)>(#function)(device);                    \
    }

KSIM_EVENT_TEXT(udev_device_get_action, e->added ? "add" : "remove")
KSIM_EVENT_TEXT(udev_device_get_subsystem, e->subsystem.c_str())
KSIM_EVENT_TEXT(udev_device_get_devtype, e->devtype)
KSIM_EVENT_TEXT(udev_device_get_devnode, e->devnode.empty() ? nullptr : e->devnode.c_str())
KSIM_EVENT_TEXT(udev_device_get_syspath, e->syspath.c_str())
KSIM_EVENT_TEXT(udev_device_get_sysname, e->sysname.c_str())

#undef KSIM_EVENT_TEXT

const char *udev_device_get_sysattr_value(struct udev_device *device, const char *name)
{
    if (Event *e = eventOf(device)) {
        // Only the USB parent has attributes: idVendor and idProduct, formatted once as four
        // lower-case hex digits.
        if (!e->usbDevice || !name)
            return nullptr;
        static const std::string vendor = [] { char b[8]; std::snprintf(b, sizeof b, "%04x", ksim::kVendorId); return std::string(b); }();
        static const std::string product = [] { char b[8]; std::snprintf(b, sizeof b, "%04x", ksim::kProductId); return std::string(b); }();
        if (std::strcmp(name, "idVendor") == 0)
            return vendor.c_str();
        if (std::strcmp(name, "idProduct") == 0)
            return product.c_str();
        return nullptr;
    }
    return real<const char *(*)(udev_device *, const char *)>("udev_device_get_sysattr_value")(device, name);
}

struct udev_device *udev_device_get_parent_with_subsystem_devtype(struct udev_device *device,
                                                                  const char *subsystem,
                                                                  const char *devtype)
{
    if (Event *e = eventOf(device)) {
        // Only the input nodes hang under the keyboard's USB device.
        const bool wantsUsb = subsystem && std::strcmp(subsystem, "usb") == 0
                              && (!devtype || std::strcmp(devtype, "usb_device") == 0);
        // Only input nodes get the shared parent, and only when asked for "usb" with devtype
        // "usb_device" or no devtype. The caller receives no extra reference to it.
        if (e->subsystem == "input" && wantsUsb)
            return reinterpret_cast<udev_device *>(usbParent());
        return nullptr;
    }
    return real<udev_device *(*)(udev_device *, const char *, const char *)>(
        "udev_device_get_parent_with_subsystem_devtype")(device, subsystem, devtype);
}

struct udev_device *udev_device_new_from_syspath(struct udev *udev, const char *syspath)
{
    if (syspath) {
        // Only the exact paths built by inputSyspath are answered here; every other path goes to
        // the real library.
        for (int node = 0; node < ksim::input::kNodes; ++node) {
            if (inputSyspath(node) != syspath)
                continue;
            // Gone with the keyboard, as the kernel's would be.
            if (!ksim::plugged() || ksim::input::folder().empty()) {
                errno = ENODEV;
                return nullptr;
            }
            auto *e = new Event;
            describeInputNode(e, node);
            std::lock_guard<std::mutex> lk(g_lock);
            eventSet().insert(e);
            return reinterpret_cast<udev_device *>(e);
        }
    }
    return real<udev_device *(*)(struct udev *, const char *)>("udev_device_new_from_syspath")(udev, syspath);
}

struct udev_enumerate *udev_enumerate_new(struct udev *udev)
{
    // The real enumeration is made first, and its handle becomes the key that marks it as tracked.
    udev_enumerate *e = real<udev_enumerate *(*)(struct udev *)>("udev_enumerate_new")(udev);
    if (e) {
        std::lock_guard<std::mutex> lk(g_lock);
        enumerations()[e] = Enumeration{};
    }
    return e;
}

int udev_enumerate_add_match_subsystem(struct udev_enumerate *enumerate, const char *subsystem)
{
    {
        std::lock_guard<std::mutex> lk(g_lock);
        auto it = enumerations().find(enumerate);
        // Only a match on "input" is remembered; the match is still passed on, so the real list is
        // filtered as the program asked.
        if (it != enumerations().end() && subsystem && std::strcmp(subsystem, "input") == 0)
            it->second.input = true;
    }
    return real<int (*)(udev_enumerate *, const char *)>("udev_enumerate_add_match_subsystem")(
        enumerate, subsystem);
}

struct udev_list_entry *udev_enumerate_get_list_entry(struct udev_enumerate *enumerate)
{
    udev_list_entry *first =
        real<udev_list_entry *(*)(udev_enumerate *)>("udev_enumerate_get_list_entry")(enumerate);
    // Asked before g_lock is taken. While unplugged, or with no folder, the real list is returned
    // unchanged.
    const bool listNodes = ksim::plugged() && !ksim::input::folder().empty();
    std::lock_guard<std::mutex> lk(g_lock);
    auto it = enumerations().find(enumerate);
    if (it == enumerations().end() || !it->second.input || !listNodes)
        return first;
    // The keyboard's nodes, then copies of the machine's own entries.
    Enumeration &en = it->second;
    // Each call frees the list built by the previous call for this enumeration before it builds a
    // new one.
    for (ListEntry *entry : en.entries)
        entrySet().erase(entry);
    en.clearEntries();
    for (int node = 0; node < ksim::input::kNodes; ++node)
        en.entries.push_back(new ListEntry{inputSyspath(node)});
    auto realNext = real<udev_list_entry *(*)(udev_list_entry *)>("udev_list_entry_get_next");
    auto realName = real<const char *(*)(udev_list_entry *)>("udev_list_entry_get_name");
    // The real entries' names are copied in after the keyboard's nodes, so the nodes come first.
    for (udev_list_entry *r = first; r; r = realNext(r))
        en.entries.push_back(new ListEntry{realName(r)});
    // Links each entry to the one after it; the last keeps next as null, which ends the walk.
    for (size_t i = 0; i + 1 < en.entries.size(); ++i)
        en.entries[i]->next = en.entries[i + 1];
    for (ListEntry *entry : en.entries)
        entrySet().insert(entry);
    return reinterpret_cast<udev_list_entry *>(en.entries.front());
}

struct udev_enumerate *udev_enumerate_unref(struct udev_enumerate *enumerate)
{
    // The real unref runs first. Only when it returns null, meaning the last reference is gone, is
    // this file's record and its list freed.
    udev_enumerate *left =
        real<udev_enumerate *(*)(udev_enumerate *)>("udev_enumerate_unref")(enumerate);
    if (!left && enumerate) {
        std::lock_guard<std::mutex> lk(g_lock);
        auto it = enumerations().find(enumerate);
        if (it != enumerations().end()) {
            for (ListEntry *entry : it->second.entries)
                entrySet().erase(entry);
            it->second.clearEntries();
            enumerations().erase(it);
        }
    }
    return left;
}

struct udev_list_entry *udev_list_entry_get_next(struct udev_list_entry *entry)
{
    {
        std::lock_guard<std::mutex> lk(g_lock);
        auto *e = reinterpret_cast<ListEntry *>(entry);
        // For this file's entries, the next one comes from the list built here, which keeps the
        // walk inside the copied list.
        if (entrySet().count(e))
            return reinterpret_cast<udev_list_entry *>(e->next);
    }
    return real<udev_list_entry *(*)(udev_list_entry *)>("udev_list_entry_get_next")(entry);
}

const char *udev_list_entry_get_name(struct udev_list_entry *entry)
{
    {
        std::lock_guard<std::mutex> lk(g_lock);
        auto *e = reinterpret_cast<ListEntry *>(entry);
        if (entrySet().count(e))
            return e->name.c_str();
    }
    return real<const char *(*)(udev_list_entry *)>("udev_list_entry_get_name")(entry);
}

const char *udev_list_entry_get_value(struct udev_list_entry *entry)
{
    {
        std::lock_guard<std::mutex> lk(g_lock);
        // Entries made here carry no value, so they answer null.
        if (entrySet().count(reinterpret_cast<ListEntry *>(entry)))
            return nullptr;
    }
    return real<const char *(*)(udev_list_entry *)>("udev_list_entry_get_value")(entry);
}

} // extern "C"
