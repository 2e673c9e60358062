#pragma once
// Control surface of the simulated keyboard. The simulator itself implements
// hidapi's C functions; tests that link it in-process drive it through these
// calls, the preloaded library is driven by korvan-simctl over a socket.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ksim {

constexpr uint16_t kVendorId = 0x04d9;
constexpr uint16_t kProductId = 0xa1cd;
constexpr int kProfiles = 10;

// Paths of the two interfaces as hid_enumerate lists them.
constexpr const char *kCommandPath = "ksim:04d9:a1cd:if0";
constexpr const char *kNotifyPath = "ksim:04d9:a1cd:if1";

enum class Dir { HostToDevice, DeviceToHost };
enum class Kind { Feature, Output, Input, Notify };

struct Record {
    double ms = 0;                 // since the simulator started
    Dir dir = Dir::HostToDevice;
    Kind kind = Kind::Feature;
    std::vector<uint8_t> bytes;    // feature: 9 (with report id), output: 65, input: 64, notify: 12
};

struct ProfileState {
    std::array<uint8_t, 7> ledType{};        // 08H/88H
    std::array<uint8_t, 64> palette{};       // 30H/B0H block
    std::array<uint8_t, 256> keyMatrix{};    // 0CH+0DH / 8CH+8DH
    std::array<uint8_t, 256> comboTable{};   // 1CH+1DH
    // pictures[index][colourPlane] = 128 bytes (index 0..7 kept, 0..4 used)
    std::array<std::array<std::array<uint8_t, 128>, 4>, 8> pictures{};
};

struct State {
    std::array<ProfileState, kProfiles> profiles{};
    std::array<std::array<uint8_t, 128>, 32> macroSlots{};  // 10H/90H, slots 0..31
    std::array<uint8_t, 3> options{};                       // 02H/82H
    uint8_t sensitivity = 0;                                 // 04H/84H
    uint8_t activeProfile = 0;                               // 21H/A1H
    uint16_t firmwareVersion = 0x0123;                       // 80H reply bytes 2, 3
    uint8_t layoutMode = 3;                                  // 80H: byte 4 = mode << 1
    int recoveries = 0;                                      // 13H received
    int macroStops = 0;                                      // 09H received
    bool inBootLoader = false;                               // 0FH received (device left)
};

// Back to factory state, plugged in, no faults, empty traffic record.
void reset();

void plug();
void unplug();
bool plugged();

// Sends the 12-byte notification report carrying these seven lighting bytes
// (report bytes 4..10) on the notification interface.
void notify(const std::array<uint8_t, 7> &led);

// Faults on demand.
void faultNoReply(int count);        // the next `count` feature reads fail
void faultDelay(int ms);             // every reply (feature read, input report) comes this late
void faultShortInput(int bytes);     // input reports deliver only this many bytes
void faultOpenError(bool on);        // hid_open_path fails while on
void faultErrorAfter(int reports);   // the next data phase fails after this many reports
void clearFaults();
// Details: a value <= 0 ends delay, short-input and no-reply; a negative count
// ends error-after. The delay applies to the command interface (feature reply,
// then each input report counted from the previous one); a late reply ends at
// once with -1 when the keyboard is unplugged meanwhile. Short input applies to
// both interfaces. error-after is spent by the next data phase whether or not
// it fired; when it fires, the block is dropped (a write stores nothing, a read
// delivers nothing more).

std::vector<Record> traffic();
void clearTraffic();

State state();
std::string stateText();             // human-readable dump (korvan-simctl state)

// Presets the on-board state; faults are left alone, and a state in its boot
// loader unplugs the keyboard.
void setState(const State &s);

// Handles currently open on either interface; the host closes its handle
// after every transfer, so this is 0 between transfers.
int openHandles();

// hid_read and hid_read_timeout calls that have returned, on either interface
// and whatever their result; never reset. A test waits for it to grow to know
// that a read (a listener cycle, for instance) has run to its end.
long readsEnded();

// One traffic.log line (without the newline):
// "<ms> <host-to-device|device-to-host> <feature|output|input|notify> <HH HH ...>"
std::string formatRecord(const Record &r);

} // namespace ksim
