#pragma once
// The control channel of a running simulator: one request line over a Unix
// socket in the simulator's folder, one answer ("ok" or "error: ...", then the
// body), then the connection closes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ksim::ctl {

struct Command {
    enum class Op { Plug, Unplug, Notify, Storm, Fault, ClearFaults, State, Reset, Type, Press, Release };
    enum class Fault { NoReply, Delay, ShortInput, OpenError, ErrorAfter };
    Op op = Op::State;
    Fault fault = Fault::NoReply;
    int arg = 0;                       // count, ms, bytes, reports; open-error: 1 on, 0 off
    std::array<uint8_t, 7> led{};      // notify
    int rate = 0;                      // storm: notifications per second (arg: how many)
    std::vector<int> keys;             // type, press, release: evdev key codes
};

// A key by name ("a", "lshift", "kp7", "mute", "btn-left", ...) or by its evdev
// code in decimal; false for anything else.
bool parseKey(const std::string &name, int &code);

// words: the command and its arguments, e.g. {"fault", "delay", "300"}.
bool parse(const std::vector<std::string> &words, Command &out, std::string &error);
std::string usage();

// Number as decimal or 0x-hex, whole token, within [min, max].
bool parseNumber(const std::string &s, long min, long max, long &out);

// Listening socket in dir, or -1 with a reason. Refuses when another live
// simulator already serves that folder; a stale socket file is replaced.
int listenIn(const std::string &dir, std::string &error);

// Connected socket to the simulator serving dir, or -1 (errno kept).
int connectTo(const std::string &dir);

bool sendAll(int fd, const std::string &s);
// Reads until the peer closes, at most `limit` bytes (the socket's time-out applies).
bool readAll(int fd, std::string &out, size_t limit);
void setTimeouts(int fd, int ms);

} // namespace ksim::ctl
