/*
 * Simulates a hidapi keyboard with two interfaces, command and notification, behind one
 * process-wide Device whose firmware model, open handles, fault settings, input queues and bounded
 * traffic log all sit under the mutex m_. Host calls check a handle against the current plug
 * generation, pass reports to the firmware model, and split its answer blocks into 64-byte input
 * reports that read hands out, shaped by the injected faults. Control calls (plug, unplug, notify,
 * setFaults, setState, reset) change the same state and wake blocked readers through cv_ and
 * per-sleeper eventfds. When KORVAN_SIM_DIR is set, each state change is copied to a snapshot that
 * a detached saver thread writes out at most every 50 ms, and every report is appended to a
 * traffic log file.
 */
#include "device.h"
#include "control.h"
#include "state_io.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ksim::detail {

namespace {

// Oldest records go first beyond this: a notification storm must not grow the
// program's memory through the simulator (the traffic log file keeps everything).
constexpr size_t kTrafficLimit = 10000;
// When the queue already holds 64 notifications, notify drops the oldest, so a reader that never
// reads finds only the 64 latest.
constexpr size_t kNotifyQueueLimit = 64;
constexpr uint8_t kNotifyHeader = 0x88;    // byte 0 of a lighting notification
const wchar_t *const kManufacturer = L"Korvan";
const wchar_t *const kProduct = L"Korvan Gaming Keyboard";
const wchar_t *const kSerial = L"";

// Holds errors that belong to no handle (enumerate, open, an unknown handle), one per calling
// thread; error(nullptr) returns it.
thread_local std::wstring g_error;

void setGlobalError(const wchar_t *text) { g_error = text; }

// Copies the terminator too, into malloc'd memory, so freeInfo can release every string with
// std::free; for example "Korvan" has wcslen 6 and 7 wide chars are copied. Returns null if
// allocation fails.
wchar_t *dupWide(const wchar_t *s)
{
    const size_t n = std::wcslen(s) + 1;
    auto *p = static_cast<wchar_t *>(std::malloc(n * sizeof(wchar_t)));
    if (p)
        std::wmemcpy(p, s, n);
    return p;
}

// calloc leaves every field not set here at zero. The command interface gets usage page 0xff01 and
// interface 0, the notification interface gets 0xff02 and 1. The release number carries the
// firmware version passed in.
hid_device_info *makeInfo(Interface iface, uint16_t release)
{
    auto *d = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
    if (!d)
        return nullptr;
    d->path = ::strdup(iface == kCommand ? kCommandPath : kNotifyPath);
    d->vendor_id = kVendorId;
    d->product_id = kProductId;
    d->serial_number = dupWide(kSerial);
    d->release_number = release;
    d->manufacturer_string = dupWide(kManufacturer);
    d->product_string = dupWide(kProduct);
    d->usage_page = iface == kCommand ? 0xff01 : 0xff02;
    d->usage = 0x0001;
    d->interface_number = iface == kCommand ? 0 : 1;
    d->next = nullptr;
    d->bus_type = HID_API_BUS_USB;
    return d;
}

// Walks the whole next chain. std::free ignores null, so an entry whose strdup or dupWide failed
// is still released.
void freeInfo(hid_device_info *d)
{
    while (d) {
        hid_device_info *next = d->next;
        std::free(d->path);
        std::free(d->serial_number);
        std::free(d->manufacturer_string);
        std::free(d->product_string);
        std::free(d);
        d = next;
    }
}

} // namespace

// Frees the list deviceInfo built for this handle, so that pointer stays valid until the last
// shared_ptr to the Handle goes, which can be after close.
Handle::~Handle() { freeInfo(info); }

// For lists returned by enumerate.
void freeEnumeration(hid_device_info *d) { freeInfo(d); }

// Never destroyed: the control thread and late hidapi calls during process
// exit may still reach it.
Device &Device::get()
{
    // A function-local static is initialised once even when several threads call get first, so
    // startServer runs exactly once.
    static Device *d = [] {
        auto *dev = new Device;
        dev->startServer();
        return dev;
    }();
    return *d;
}

// t0_ is the origin of every record's millisecond timestamp.
Device::Device() : t0_(Clock::now())
{
    // Without the variable, dir_ stays empty: state lives in memory only, savedLocked and
    // flushSaves return at once, and no traffic log file is opened.
    const char *dir = std::getenv("KORVAN_SIM_DIR");
    if (dir && *dir) {
        dir_ = dir;
        startPersistence();
    }
}

void Device::startPersistence()
{
    std::string err;
    // On failure dir_ is cleared, so every later save is skipped.
    if (!io::makeDirs(dir_, err)) {
        std::fprintf(stderr, "korvan-sim: %s; keeping the keyboard's state in memory only\n",
                     err.c_str());
        dir_.clear();
        return;
    }
    const std::string path = io::stateFile(dir_);
    std::string text;
    struct stat info {};
    // No state file means factory state; only an existing file is read.
    if (::stat(path.c_str(), &info) == 0) {
        State st;
        // err holds the reason on failure; on a successful parse it is cleared so the branch below
        // takes the loaded state.
        if (!io::readFile(path, text))
            err = "cannot be read";
        else if (io::parse(text, st, err))
            err.clear();
        if (err.empty()) {
            // Attached anew at start: a keyboard left in its boot loader came back.
            fw_.state = st;
            fw_.state.inBootLoader = false;
        } else {
            // Keep the unreadable file for inspection; start from factory state.
            const std::string aside = path + ".bad";
            ::rename(path.c_str(), aside.c_str());
            std::fprintf(stderr, "korvan-sim: %s: %s; kept as %s, starting from factory state\n",
                         path.c_str(), err.c_str(), aside.c_str());
        }
    }
    // O_APPEND keeps lines from earlier runs, and each record goes out in one write. If the open
    // fails, logFd_ stays negative and recordLocked writes to memory only.
    logFd_ = ::open(io::trafficFile(dir_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logFd_ < 0)
        std::fprintf(stderr, "korvan-sim: cannot open %s for the traffic log\n",
                     io::trafficFile(dir_).c_str());

    // The saver reads only this copy under saveM_, never fw_.state, which m_ guards.
    saveSnapshot_ = std::make_unique<State>();
    // Remembered so the exit handler can tell whether it runs in the process that started the
    // saver thread.
    ownerPid_ = ::getpid();
    // The thread never ends and captures this, which relies on the Device never being destroyed.
    std::thread([this] { saverLoop(); }).detach();
    // A program that returns from main or calls exit() leaves the file current.
    std::atexit([] {
        Device &d = Device::get();
        if (::getpid() == d.ownerPid_)   // not in a forked child: it has no saver
            d.flushSaves();
    });
}

// Each round copies the snapshot under saveM_, clears savePending_ and sets saveBusy_, then writes
// outside the lock. Changes made during a write only refresh the snapshot and set savePending_
// again, so the next round writes the latest state and the ones in between are merged. Only the
// first failed write prints a warning.
void Device::saverLoop()
{
    bool warned = false;
    State s;
    for (;;) {
        {
            std::unique_lock<std::mutex> g(saveM_);
            saveCv_.wait(g, [this] { return savePending_; });
            s = *saveSnapshot_;
            savePending_ = false;
            saveBusy_ = true;
        }
        std::string err;
        if (!io::writeFileAtomic(io::stateFile(dir_), io::serialize(s), err) && !warned) {
            warned = true;
            std::fprintf(stderr, "korvan-sim: %s\n", err.c_str());
        }
        {
            std::lock_guard<std::mutex> g(saveM_);
            saveBusy_ = false;
            saveCv_.notify_all();
        }
        // A keyboard turned without pause changes its state a thousand times a
        // second: the file takes the latest at most this often, so the
        // simulator does not cost the program it runs in a core of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Waits at most 5 seconds for no save pending and none in progress. A change made during the
// saver's 50 ms pause keeps it waiting through the next round.
void Device::flushSaves()
{
    if (dir_.empty())
        return;
    std::unique_lock<std::mutex> g(saveM_);
    saveCv_.wait_for(g, std::chrono::seconds(5), [this] { return !savePending_ && !saveBusy_; });
}

// ---- helpers (m_ held) ----------------------------------------------------

std::shared_ptr<Handle> Device::findLocked(hid_device *dev)
{
    // Returns a shared_ptr so the caller keeps the Handle alive even if close erases it from the
    // map meanwhile.
    auto it = handles_.find(dev);
    return it == handles_.end() ? nullptr : it->second;
}

// A handle opened at generation 3 dies when unplug makes it 4 and stays dead when plug makes it 5:
// a replug never revives old handles.
bool Device::aliveLocked(const Handle &h) const
{
    return !h.closed && plugged_ && h.generation == generation_;
}

// Looks the handle up and checks it may carry a transfer on `need`.
bool Device::usableLocked(hid_device *dev, std::shared_ptr<Handle> &h, Interface need)
{
    // An unknown handle has nowhere to keep an error, so its text goes to the thread's error; the
    // other failures are stored on the handle.
    h = findLocked(dev);
    if (!h) {
        setGlobalError(L"Invalid device handle");
        return false;
    }
    if (!aliveLocked(*h)) {
        h->error = L"Device disconnected";
        return false;
    }
    // Feature and output reports exist only on the command interface.
    if (h->iface != need) {
        h->error = need == kCommand ? L"This interface carries no feature or output reports"
                                    : L"Not supported on this interface";
        return false;
    }
    return true;
}

// The file gets every record; the in-memory deque keeps the latest kTrafficLimit. At 10000 records
// one pop is followed by the push, so the count stays 10000.
void Device::recordLocked(Dir dir, Kind kind, const uint8_t *bytes, size_t n)
{
    Record r;
    r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0_).count();
    r.dir = dir;
    r.kind = kind;
    r.bytes.assign(bytes, bytes + n);
    if (logFd_ >= 0) {
        const std::string line = formatRecord(r) + '\n';
        if (::write(logFd_, line.data(), line.size()) < 0) {
            // A full disk must not stop the keyboard; the record stays in memory.
        }
    }
    while (traffic_.size() >= kTrafficLimit)
        traffic_.pop_front();
    traffic_.push_back(std::move(r));
}

// Called with m_ held, since it reads fw_.state. It takes saveM_ inside m_; the saver and
// flushSaves take only saveM_, never m_.
void Device::savedLocked()
{
    if (dir_.empty())
        return;
    {
        std::lock_guard<std::mutex> g(saveM_);
        *saveSnapshot_ = fw_.state;
        savePending_ = true;
    }
    saveCv_.notify_all();
}

// Discards any transfer in progress: the output the firmware still expects, queued input reports,
// pending notifications and the per-phase report count.
void Device::dropPhasesLocked()
{
    fw_.dropOutput();
    cmdInput_.clear();
    notifyQueue_.clear();
    phaseReports_ = 0;
}

// A data phase ran to its end: an error-after fault that did not fire is spent.
void Device::endPhaseLocked()
{
    // -1 turns the error-after fault off, so one setting affects at most one data phase.
    faults_.errorAfter = -1;
    phaseReports_ = 0;
}

namespace {
// Atomic, so the hook can be set from any thread without m_. announce runs with m_ held, so a hook
// that calls a Device method taking m_ would deadlock on the non-recursive mutex.
std::atomic<Device::PlugHook> g_plugHook{nullptr};

void announce(bool plugged)
{
    if (Device::PlugHook hook = g_plugHook.load())
        hook(plugged);
}
} // namespace

void Device::setPlugHook(PlugHook hook)
{
    g_plugHook.store(hook);
}

// Raising generation_ makes handles opened before the removal unusable after power-up too.
void Device::plugLocked()
{
    if (plugged_)
        return;
    plugged_ = true;
    fw_.state.inBootLoader = false;
    fw_.powerUp();
    ++generation_;
    dropPhasesLocked();
    wakeAllLocked();
    announce(true);
}

// The wake lets a blocked read notice its dead handle and return -1.
void Device::unplugLocked()
{
    if (!plugged_)
        return;
    plugged_ = false;
    ++generation_;   // every open handle is dead from now on, as after a real removal
    dropPhasesLocked();
    wakeAllLocked();
    announce(false);
}

// ---- hidapi ------------------------------------------------------------------

hid_device_info *Device::enumerate(unsigned short vid, unsigned short pid)
{
    std::lock_guard<std::mutex> lk(m_);
    // A vendor or product id of 0 matches anything.
    const bool match = (vid == 0 || vid == kVendorId) && (pid == 0 || pid == kProductId);
    if (!plugged_ || !match) {
        setGlobalError(L"No HID devices with requested VID/PID found in the system.");
        return nullptr;
    }
    // Lists the command interface first, then the notification one; if the second allocation fails
    // the list has one entry. The caller frees it with freeEnumeration.
    hid_device_info *first = makeInfo(kCommand, fw_.state.firmwareVersion);
    if (first)
        first->next = makeInfo(kNotification, fw_.state.firmwareVersion);
    setGlobalError(L"Success");
    return first;
}

// Each open creates a new Handle, so several handles may share an interface. The opaque pointer is
// the Handle's address and here serves only as the map key.
hid_device *Device::open(const char *path)
{
    std::lock_guard<std::mutex> lk(m_);
    Interface iface;
    if (path && std::strcmp(path, kCommandPath) == 0) {
        iface = kCommand;
    } else if (path && std::strcmp(path, kNotifyPath) == 0) {
        iface = kNotification;
    } else {
        setGlobalError(L"No such device");
        return nullptr;
    }
    if (!plugged_) {
        setGlobalError(L"No such device");
        return nullptr;
    }
    // Unlike no-reply, this fault is not counted down: every open fails until it is turned off.
    if (faults_.openError) {
        // hidapi's hidraw backend words it so, with strerror(EACCES).
        const std::string text = std::string("Failed to open a device with path '") + path
                               + "': Permission denied";
        setGlobalError(std::wstring(text.begin(), text.end()).c_str());
        return nullptr;
    }
    auto h = std::make_shared<Handle>();
    h->iface = iface;
    h->generation = generation_;
    auto *key = reinterpret_cast<hid_device *>(h.get());
    handles_[key] = std::move(h);
    setGlobalError(L"Success");
    return key;
}

// m_ is released before calling open(path), which takes m_ itself.
hid_device *Device::open(unsigned short vid, unsigned short pid, const wchar_t *serial)
{
    {
        std::lock_guard<std::mutex> lk(m_);
        const bool match = (vid == 0 || vid == kVendorId) && (pid == 0 || pid == kProductId)
                        && (!serial || std::wcscmp(serial, kSerial) == 0);
        if (!match) {
            setGlobalError(L"Device not found");
            return nullptr;
        }
    }
    return open(kCommandPath);   // hidapi opens the first entry it enumerates
}

// An unknown or already closed handle is ignored. h is declared before the guard, so it is
// destroyed after the unlock and the Handle's info list is freed outside m_.
void Device::close(hid_device *dev)
{
    std::shared_ptr<Handle> h;   // released after the lock
    std::lock_guard<std::mutex> lk(m_);
    auto it = handles_.find(dev);
    if (it == handles_.end())
        return;
    h = std::move(it->second);
    handles_.erase(it);
    h->closed = true;
    wakeAllLocked();   // a read blocked on this handle returns
}

// Only exactly 9 bytes with report id 0 are accepted. The record is written before the firmware
// sees the request, and any queued input is dropped first. An effect of Left detaches the
// keyboard; any effect other than None saves the state.
int Device::sendFeature(hid_device *dev, const unsigned char *data, size_t length)
{
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h;
    if (!usableLocked(dev, h, kCommand))
        return -1;
    if (!data || length != 9 || data[0] != 0) {
        h->error = L"The keyboard takes 9-byte feature reports with report id 0";
        return -1;
    }
    recordLocked(Dir::HostToDevice, Kind::Feature, data, 9);
    Report9 r;
    std::copy(data, data + 9, r.begin());
    cmdInput_.clear();   // a new request ends whatever transfer was in progress
    phaseReports_ = 0;
    const Firmware::Effect e = fw_.request(r);
    if (e == Firmware::Effect::Left)
        unplugLocked();
    if (e != Firmware::Effect::None)
        savedLocked();
    h->error.clear();
    return 9;
}

// The reply is copied truncated to length. With no-reply set to 2, the first two calls fail and
// the third answers. The delay releases m_ while waiting and ends early only on removal or close.
int Device::getFeature(hid_device *dev, unsigned char *data, size_t length)
{
    std::unique_lock<std::mutex> lk(m_);
    std::shared_ptr<Handle> h;
    if (!usableLocked(dev, h, kCommand))
        return -1;
    if (!data || length == 0 || data[0] != 0) {
        h->error = L"The keyboard's feature report has report id 0";
        return -1;
    }
    if (faults_.noReply > 0) {
        --faults_.noReply;
        h->error = L"No reply from the device";
        return -1;
    }
    if (faults_.delayMs > 0) {
        // Late reply: wait without holding the model, but notice a removal.
        const auto until = Clock::now() + std::chrono::milliseconds(faults_.delayMs);
        cv_.wait_until(lk, until, [&] { return !aliveLocked(*h); });
        if (!aliveLocked(*h)) {
            h->error = L"Device disconnected";
            return -1;
        }
    }
    const Report9 reply = fw_.reply();
    recordLocked(Dir::DeviceToHost, Kind::Feature, reply.data(), 9);
    const size_t n = std::min<size_t>(length, 9);
    std::memcpy(data, reply.data(), n);

    // A reading command's block follows its reply; asking again starts it over.
    const std::vector<uint8_t> block = fw_.readBlock();
    // A 150-byte block becomes input reports of 64, 64 and 22 bytes. cmdInputFrom_ starts the
    // delay clock for the first one.
    if (!block.empty()) {
        cmdInput_.clear();
        for (size_t off = 0; off < block.size(); off += 64)
            cmdInput_.emplace_back(block.begin() + off, block.begin() + std::min(block.size(), off + 64));
        cmdInputFrom_ = Clock::now();
        phaseReports_ = 0;
        wakeAllLocked();
    }
    h->error.clear();
    return int(n);
}

// 65 bytes: report id 0 followed by the 64 payload bytes handed to the firmware.
int Device::write(hid_device *dev, const unsigned char *data, size_t length)
{
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h;
    if (!usableLocked(dev, h, kCommand))
        return -1;
    if (!data || length != 65 || data[0] != 0) {
        h->error = L"The keyboard takes 65-byte output reports with report id 0";
        return -1;
    }
    // With error-after 2, the first two output reports of a phase are taken and the third fails,
    // ending the phase and the fault.
    if (fw_.expectingOutput() && faults_.errorAfter >= 0 && phaseReports_ >= faults_.errorAfter) {
        fw_.dropOutput();
        endPhaseLocked();
        h->error = L"Output report failed";
        return -1;
    }
    recordLocked(Dir::HostToDevice, Kind::Output, data, 65);
    // An output report outside a data phase is recorded but not passed to the firmware.
    if (fw_.expectingOutput()) {
        ++phaseReports_;
        if (fw_.output(data + 1) == Firmware::Effect::Changed) {
            endPhaseLocked();
            savedLocked();
        }
    }
    h->error.clear();
    return 65;
}

// Hands over the next input report of the handle's interface if it is due.
// Returns the byte count, 0 when nothing is due yet (readyAt says when the next
// one will be, or max()), -1 on an injected failure.
int Device::deliverLocked(Handle &h, unsigned char *data, size_t length, Clock::time_point now,
                          Clock::time_point &readyAt)
{
    readyAt = Clock::time_point::max();
    // Short input cuts what is both logged and delivered: with short-input 10, a 64-byte report
    // arrives as 10 bytes.
    const size_t shortBytes = faults_.shortInput > 0 ? size_t(faults_.shortInput) : SIZE_MAX;
    // Notifications are not delayed, counted against error-after, or ended as a phase.
    if (h.iface == kNotification) {
        if (notifyQueue_.empty())
            return 0;
        const auto rep = notifyQueue_.front();
        notifyQueue_.pop_front();
        const size_t sent = std::min(rep.size(), shortBytes);
        recordLocked(Dir::DeviceToHost, Kind::Notify, rep.data(), sent);
        const size_t n = std::min(sent, length);
        std::memcpy(data, rep.data(), n);
        return int(n);
    }
    if (cmdInput_.empty())
        return 0;
    // Each command report is due delayMs after the previous one was delivered, because
    // cmdInputFrom_ is reset to now below; with a 300 ms delay, three reports take about 900 ms.
    const auto due = cmdInputFrom_ + std::chrono::milliseconds(faults_.delayMs);
    if (now < due) {
        readyAt = due;
        return 0;
    }
    // The check comes before taking a report: error-after 1 delivers the first report and fails
    // the second, while 0 fails at once.
    if (faults_.errorAfter >= 0 && phaseReports_ >= faults_.errorAfter) {
        cmdInput_.clear();
        endPhaseLocked();
        h.error = L"Input report failed";
        return -1;
    }
    const std::vector<uint8_t> rep = std::move(cmdInput_.front());
    cmdInput_.pop_front();
    cmdInputFrom_ = now;
    ++phaseReports_;
    // Handing over the last report ends the phase, which also switches error-after off.
    if (cmdInput_.empty())
        endPhaseLocked();
    const size_t sent = std::min(rep.size(), shortBytes);
    recordLocked(Dir::DeviceToHost, Kind::Input, rep.data(), sent);
    const size_t n = std::min(sent, length);
    std::memcpy(data, rep.data(), n);
    return int(n);
}

int Device::read(hid_device *dev, unsigned char *data, size_t length, int timeoutMs, bool handleMode)
{
    // CountOut is declared after lk, so it is destroyed first and readsEnded_ grows while m_ is
    // still held, on every return path.
    std::unique_lock<std::mutex> lk(m_);
    // Counted on the way out, still under the lock, whatever the result.
    struct CountOut {
        long &n;
        ~CountOut() { ++n; }
    } countOut{readsEnded_};
    std::shared_ptr<Handle> h = findLocked(dev);
    if (!h) {
        setGlobalError(L"Invalid device handle");
        return -1;
    }
    if (!data || length == 0) {
        h->error = L"No buffer to read into";
        return -1;
    }
    // In handle mode the handle's setting replaces the time-out: 0 returns at once, -1 blocks.
    if (handleMode)
        timeoutMs = h->nonblocking ? 0 : -1;
    const auto start = Clock::now();
    // A negative time-out waits without end. A time-out of 0 gives one delivery attempt, then
    // returns 0.
    const auto deadline = timeoutMs < 0 ? Clock::time_point::max()
                                        : start + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (!aliveLocked(*h)) {
            h->error = L"Device disconnected";
            return -1;
        }
        const auto now = Clock::now();
        Clock::time_point readyAt;
        // A -1 from deliverLocked already carries its error text on the handle.
        const int n = deliverLocked(*h, data, length, now, readyAt);
        if (n != 0) {
            if (n > 0)
                h->error.clear();
            return n;
        }
        if (now >= deadline) {
            h->error.clear();
            return 0;
        }
        // Timed waits use cv_. A wait with no deadline at all goes through sleepLocked, whose poll
        // can be broken by a signal and turned into -1.
        const auto until = std::min(deadline, readyAt);
        if (until != Clock::time_point::max()) {
            cv_.wait_until(lk, until);
        } else if (!sleepLocked(lk)) {
            h->error = L"Interrupted system call";
            return -1;
        }
    }
}

// The eventfds are non-blocking, and the result of each write is ignored.
void Device::wakeAllLocked()
{
    cv_.notify_all();
    const uint64_t one = 1;
    for (int fd : sleepers_)
        (void)!::write(fd, &one, sizeof one);
}

// The eventfd is registered while m_ is still held, so a wake arriving between unlock and poll
// leaves its counter set and poll returns at once. Without an eventfd it falls back to cv_.wait,
// which cannot report interruption. Returns false only on EINTR; the caller re-checks everything
// after any wake.
bool Device::sleepLocked(std::unique_lock<std::mutex> &lk)
{
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) {
        cv_.wait(lk);
        return true;
    }
    sleepers_.push_back(fd);
    lk.unlock();
    pollfd p{fd, POLLIN, 0};
    const int got = ::poll(&p, 1, -1);
    const bool interrupted = got < 0 && errno == EINTR;
    lk.lock();
    sleepers_.erase(std::find(sleepers_.begin(), sleepers_.end(), fd));
    ::close(fd);
    return !interrupted;
}

// data[0] is the report id and the report is placed after it, so the count returned includes that
// byte. Nothing due gives -1 with "No input report available" rather than waiting, and a pending
// delay counts as nothing due.
int Device::getInputReport(hid_device *dev, unsigned char *data, size_t length)
{
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h = findLocked(dev);
    if (!h) {
        setGlobalError(L"Invalid device handle");
        return -1;
    }
    if (!aliveLocked(*h)) {
        h->error = L"Device disconnected";
        return -1;
    }
    if (!data || length < 2 || data[0] != 0) {
        h->error = L"The keyboard's input reports have report id 0";
        return -1;
    }
    Clock::time_point readyAt;
    const int n = deliverLocked(*h, data + 1, length - 1, Clock::now(), readyAt);
    if (n <= 0) {
        if (n == 0)
            h->error = L"No input report available";
        return -1;
    }
    h->error.clear();
    return n + 1;
}

// Works on any open handle, including one whose device is gone.
int Device::setNonblocking(hid_device *dev, int nonblock)
{
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h = findLocked(dev);
    if (!h) {
        setGlobalError(L"Invalid device handle");
        return -1;
    }
    h->nonblocking = nonblock != 0;
    wakeAllLocked();
    return 0;
}

// The copy is cut to maxlen-1 characters and terminated: with maxlen 4, "Korvan" becomes "Kor".
int Device::string(hid_device *dev, Text which, wchar_t *out, size_t maxlen)
{
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h = findLocked(dev);
    if (!h) {
        setGlobalError(L"Invalid device handle");
        return -1;
    }
    if (!aliveLocked(*h)) {
        h->error = L"Device disconnected";
        return -1;
    }
    if (!out || maxlen == 0) {
        h->error = L"No buffer for the string";
        return -1;
    }
    const wchar_t *s = which == Text::Manufacturer ? kManufacturer
                     : which == Text::Product ? kProduct : kSerial;
    std::wcsncpy(out, s, maxlen);
    out[maxlen - 1] = L'\0';
    h->error.clear();
    return 0;
}

// Fails for every known handle.
int Device::indexedString(hid_device *dev)
{
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h = findLocked(dev);
    if (!h) {
        setGlobalError(L"Invalid device handle");
        return -1;
    }
    h->error = L"hid_get_indexed_string: not supported by hidraw";
    return -1;
}

// Built once per handle, at the firmware version current on the first call. The Handle owns it and
// frees it in its destructor, so the caller must not free it. No liveness check is made.
hid_device_info *Device::deviceInfo(hid_device *dev)
{
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h = findLocked(dev);
    if (!h) {
        setGlobalError(L"Invalid device handle");
        return nullptr;
    }
    if (!h->info)
        h->info = makeInfo(h->iface, fw_.state.firmwareVersion);
    return h->info;
}

// The returned pointer refers to the handle's error string and stays valid only until a later call
// changes that error or the handle is destroyed.
const wchar_t *Device::error(hid_device *dev)
{
    static const wchar_t *const kInvalid = L"Invalid device handle";
    if (!dev)
        return g_error.empty() ? L"Success" : g_error.c_str();
    std::lock_guard<std::mutex> lk(m_);
    std::shared_ptr<Handle> h = findLocked(dev);
    if (!h)
        return kInvalid;
    return h->error.empty() ? L"Success" : h->error.c_str();
}

// ---- control -----------------------------------------------------------------

void Device::reset()
{
    // Factory firmware and no faults. Only the in-memory traffic is cleared, not the log file. A
    // keyboard that is already plugged keeps its generation, so open handles stay usable.
    std::lock_guard<std::mutex> lk(m_);
    fw_ = Firmware{};
    faults_ = Faults{};
    traffic_.clear();
    dropPhasesLocked();
    if (!plugged_)
        plugLocked();
    wakeAllLocked();
    savedLocked();
}

void Device::plug()
{
    std::lock_guard<std::mutex> lk(m_);
    if (plugged_)
        return;
    plugLocked();
    // The public calls repeat the plugged_ check so plug does not save without a change.
    savedLocked();   // it may have come back from its boot loader
}

void Device::unplug()
{
    std::lock_guard<std::mutex> lk(m_);
    if (!plugged_)
        return;
    // Nothing is saved, because the keyboard's state is unchanged.
    unplugLocked();
}

bool Device::plugged()
{
    std::lock_guard<std::mutex> lk(m_);
    return plugged_;
}

void Device::notify(const std::array<uint8_t, 7> &led)
{
    std::lock_guard<std::mutex> lk(m_);
    if (!plugged_)
        return;   // a keyboard that is not attached tells nobody
    fw_.setActiveLighting(led);
    // 12 bytes: the header in byte 0, the seven LED bytes in bytes 4 to 10, and zero elsewhere.
    std::array<uint8_t, 12> rep{};
    rep[0] = kNotifyHeader;
    std::copy(led.begin(), led.end(), rep.begin() + 4);
    if (notifyQueue_.size() >= kNotifyQueueLimit)
        notifyQueue_.pop_front();
    notifyQueue_.push_back(rep);
    wakeAllLocked();
    savedLocked();
}

Faults Device::faults()
{
    std::lock_guard<std::mutex> lk(m_);
    return faults_;
}

void Device::setFaults(const Faults &f)
{
    std::lock_guard<std::mutex> lk(m_);
    faults_ = f;
    wakeAllLocked();   // a changed delay moves the time a waiting read is due
}

std::vector<Record> Device::traffic()
{
    std::lock_guard<std::mutex> lk(m_);
    // Returns a copy, so the caller can read it without m_.
    return {traffic_.begin(), traffic_.end()};
}

void Device::clearTraffic()
{
    std::lock_guard<std::mutex> lk(m_);
    traffic_.clear();
}

State Device::state()
{
    std::lock_guard<std::mutex> lk(m_);
    return fw_.state;
}

void Device::setState(const State &s)
{
    std::lock_guard<std::mutex> lk(m_);
    fw_.state = s;
    // Wraps the active profile modulo kProfiles. A state marked as in the boot loader detaches the
    // keyboard.
    fw_.state.activeProfile %= kProfiles;
    if (s.inBootLoader)
        unplugLocked();
    savedLocked();
}

std::string Device::stateText()
{
    std::lock_guard<std::mutex> lk(m_);
    std::string s = std::string("plugged in: ") + (plugged_ ? "yes" : "no") + '\n'
                  + io::describe(fw_.state);
    const Faults &f = faults_;
    std::string active;
    // Active faults are listed in a fixed order: no-reply 2 with a 300 ms delay reads "faults:
    // no-reply 2, delay 300", and none active reads "none".
    auto add = [&](const std::string &t) { active += (active.empty() ? "" : ", ") + t; };
    if (f.noReply > 0) add("no-reply " + std::to_string(f.noReply));
    if (f.delayMs > 0) add("delay " + std::to_string(f.delayMs));
    if (f.shortInput > 0) add("short-input " + std::to_string(f.shortInput));
    if (f.openError) add("open-error");
    if (f.errorAfter >= 0) add("error-after " + std::to_string(f.errorAfter));
    s += "faults: " + (active.empty() ? std::string("none") : active) + '\n';
    return s;
}

int Device::openHandles()
{
    std::lock_guard<std::mutex> lk(m_);
    return int(handles_.size());
}

long Device::readsEnded()
{
    std::lock_guard<std::mutex> lk(m_);
    // Counts every read call that has returned, whatever its result.
    return readsEnded_;
}

} // namespace ksim::detail

// ---- ksim:: ------------------------------------------------------------------

namespace ksim {

using detail::Device;

void reset() { Device::get().reset(); }
void plug() { Device::get().plug(); }
void unplug() { Device::get().unplug(); }
bool plugged() { return Device::get().plugged(); }
void notify(const std::array<uint8_t, 7> &led) { Device::get().notify(led); }

void faultNoReply(int count)
{
    auto f = Device::get().faults();
    // Negative counts become 0, which turns the fault off.
    f.noReply = std::max(0, count);
    Device::get().setFaults(f);
}

void faultDelay(int ms)
{
    auto f = Device::get().faults();
    f.delayMs = std::max(0, ms);
    Device::get().setFaults(f);
}

void faultShortInput(int bytes)
{
    auto f = Device::get().faults();
    f.shortInput = std::max(0, bytes);
    Device::get().setFaults(f);
}

void faultOpenError(bool on)
{
    auto f = Device::get().faults();
    f.openError = on;
    Device::get().setFaults(f);
}

void faultErrorAfter(int reports)
{
    auto f = Device::get().faults();
    // Any negative count becomes -1, which turns the fault off.
    f.errorAfter = reports < 0 ? -1 : reports;
    Device::get().setFaults(f);
}

void clearFaults() { Device::get().setFaults(detail::Faults{}); }

std::vector<Record> traffic() { return Device::get().traffic(); }
void clearTraffic() { Device::get().clearTraffic(); }
State state() { return Device::get().state(); }
void setState(const State &s) { Device::get().setState(s); }
std::string stateText() { return Device::get().stateText(); }
int openHandles() { return Device::get().openHandles(); }
long readsEnded() { return Device::get().readsEnded(); }

std::string formatRecord(const Record &r)
{
    // Indexed by the Kind value, so this order must match the order of Kind's members. The
    // milliseconds are cut to a whole number, as in "1234 host-to-device feature ...".
    static const char *const kinds[] = {"feature", "output", "input", "notify"};
    std::string s = std::to_string(static_cast<long long>(r.ms));
    s += r.dir == Dir::HostToDevice ? " host-to-device " : " device-to-host ";
    s += kinds[static_cast<int>(r.kind)];
    s += ' ';
    s += io::hexBytes(r.bytes.data(), r.bytes.size(), true);
    return s;
}

} // namespace ksim
