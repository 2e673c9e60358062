#pragma once
// The simulated keyboard as the host sees it through hidapi: interfaces,
// handles, data phases, notifications, faults, the traffic record and the
// on-board state kept in KORVAN_SIM_DIR. One mutex guards all of it.

#include "firmware.h"
#include "korvan_sim.h"

#include <hidapi.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <sys/types.h>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace ksim::detail {

using Clock = std::chrono::steady_clock;

enum Interface { kCommand = 0, kNotification = 1 };

struct Handle {
    Interface iface = kCommand;
    uint64_t generation = 0;    // plug generation it was opened in
    bool nonblocking = false;
    bool closed = false;
    std::wstring error;
    hid_device_info *info = nullptr;   // hid_get_device_info, owned here
    ~Handle();
};

struct Faults {
    int noReply = 0;
    int delayMs = 0;
    int shortInput = 0;      // 0: whole reports
    bool openError = false;
    int errorAfter = -1;     // -1: off
};

class Device
{
public:
    static Device &get();

    // Called with the keyboard's new state whenever it is plugged or
    // unplugged (m_ held: the hook must not call back into the device).
    using PlugHook = void (*)(bool plugged);
    static void setPlugHook(PlugHook hook);

    // hidapi
    hid_device_info *enumerate(unsigned short vid, unsigned short pid);
    hid_device *open(const char *path);
    hid_device *open(unsigned short vid, unsigned short pid, const wchar_t *serial);
    void close(hid_device *dev);
    int sendFeature(hid_device *dev, const unsigned char *data, size_t length);
    int getFeature(hid_device *dev, unsigned char *data, size_t length);
    int write(hid_device *dev, const unsigned char *data, size_t length);
    // timeoutMs < 0 waits without limit; `handleMode` takes it from hid_set_nonblocking.
    int read(hid_device *dev, unsigned char *data, size_t length, int timeoutMs, bool handleMode);
    int getInputReport(hid_device *dev, unsigned char *data, size_t length);
    int setNonblocking(hid_device *dev, int nonblock);
    enum class Text { Manufacturer, Product, Serial };
    int string(hid_device *dev, Text which, wchar_t *out, size_t maxlen);
    int indexedString(hid_device *dev);
    hid_device_info *deviceInfo(hid_device *dev);
    const wchar_t *error(hid_device *dev);

    // control
    void reset();
    void plug();
    void unplug();
    bool plugged();
    void notify(const std::array<uint8_t, 7> &led);
    Faults faults();
    void setFaults(const Faults &f);
    std::vector<Record> traffic();
    void clearTraffic();
    State state();
    void setState(const State &s);
    std::string stateText();
    int openHandles();
    long readsEnded();

private:
    Device();
    void startPersistence();
    void startServer();

    std::shared_ptr<Handle> findLocked(hid_device *dev);
    bool aliveLocked(const Handle &h) const;
    bool usableLocked(hid_device *dev, std::shared_ptr<Handle> &h, Interface need);
    int deliverLocked(Handle &h, unsigned char *data, size_t length, Clock::time_point now,
                      Clock::time_point &readyAt);
    void recordLocked(Dir dir, Kind kind, const uint8_t *bytes, size_t n);
    void plugLocked();
    void unplugLocked();
    void dropPhasesLocked();
    void savedLocked();
    void endPhaseLocked();

    // Wakes every waiting read: the timed ones on cv_, the unbounded ones on
    // their own event descriptors.
    void wakeAllLocked();
    // A read that waits without end sleeps in poll(), as hidraw's read()
    // does, so a signal interrupts it the same way.
    bool sleepLocked(std::unique_lock<std::mutex> &lk);

    std::mutex m_;
    std::condition_variable cv_;
    std::vector<int> sleepers_;   // event descriptors of the unbounded reads
    Firmware fw_;
    bool plugged_ = true;
    uint64_t generation_ = 1;
    Faults faults_;
    long readsEnded_ = 0;                                // hid_read* calls that returned
    int phaseReports_ = 0;                               // reports of the current data phase
    std::deque<std::vector<uint8_t>> cmdInput_;          // input reports of a reading command
    Clock::time_point cmdInputFrom_{};                   // when the next one was made ready
    std::deque<std::array<uint8_t, 12>> notifyQueue_;
    std::unordered_map<hid_device *, std::shared_ptr<Handle>> handles_;
    std::deque<Record> traffic_;
    Clock::time_point t0_;

    std::string dir_;       // empty: state in memory only
    int logFd_ = -1;

    // The state file is written by a thread of its own, so a change costs the
    // host no more than a copy; it always writes the latest state.
    void saverLoop();
    std::mutex saveM_;                      // after m_ when both are taken
    std::condition_variable saveCv_;
    std::unique_ptr<State> saveSnapshot_;
    bool savePending_ = false;
    bool saveBusy_ = false;
    pid_t ownerPid_ = 0;

public:
    // Waits until the state file holds the latest state (bounded).
    void flushSaves();
};

} // namespace ksim::detail
