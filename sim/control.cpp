/*
 * Turns the simulator's control words into a Command and carries commands over a Unix stream
 * socket in a given folder. parse checks each word with parseNumber, which takes bounded decimal
 * or 0x-hex values, and with parseKey, which takes key names; usage shows the same syntax.
 * connectTo and listenIn both build their address through Address, which reaches folders too long
 * for sun_path through a folder descriptor. listenIn first tries to connect, so a folder already
 * served by a live listener is refused rather than taken over. sendAll and readAll move whole
 * messages and retry after EINTR; readAll reads until the peer closes, up to a size limit.
 */
#include "control.h"
#include "state_io.h"

#include <linux/input.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace ksim::ctl {

// Only digits are accepted, with no sign. On failure out is left as it was. The 12-character cap,
// together with the per-digit check against max, keeps v from overflowing.
bool parseNumber(const std::string &s, long min, long max, long &out)
{
    if (s.empty() || s.size() > 12)
        return false;
    size_t i = 0;
    int base = 10;
    // The prefix needs at least one digit after it: "0x" alone stays base 10 and then fails on the
    // 'x'. "0x1F" gives base 16, then v=1, then v=31.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    }
    long v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * base + d;
        // Stops as soon as the partial value passes max, so a long run of digits fails early.
        if (v > max)
            return false;
    }
    // min can only be checked at the end, because the partial values only grow.
    if (v < min)
        return false;
    out = v;
    return true;
}

std::string usage()
{
    // One help text for the whole command set; parse accepts the same words.
    return "commands:\n"
           "  plug | unplug\n"
           "  notify B0 B1 B2 B3 B4 B5 B6     seven lighting bytes, decimal or 0x-hex\n"
           "  storm COUNT PER_SECOND          COUNT notifications at that rate, in the background\n"
           "  fault no-reply N                the next N feature reads get no reply\n"
           "  fault delay MS                  every reply comes MS ms late (0 ends it)\n"
           "  fault short-input BYTES         input reports carry only BYTES bytes\n"
           "  fault open-error [on|off]       opening the keyboard fails\n"
           "  fault error-after K             the next data phase fails after K reports\n"
           "  clear-faults\n"
           "  type KEY...                     each key down and up on the keyboard's input nodes\n"
           "  press KEY | release KEY         one key down, or up\n"
           "                                  (KEY: a..z, 0..9, f1..f24, esc, enter, space, tab,\n"
           "                                  backspace, lshift, rshift, lctrl, rctrl, lalt, ralt,\n"
           "                                  lmeta, rmeta, menu, up, down, left, right, home, end,\n"
           "                                  pgup, pgdn, insert, delete, kp0..kp9, kpenter, kpplus,\n"
           "                                  kpminus, kpmul, kpdiv, kpdot, numlock, capslock,\n"
           "                                  scrolllock, print, pause, mute, voldown, volup, next,\n"
           "                                  play, prev, stop, btn-left, btn-right, btn-middle,\n"
           "                                  or an evdev code in decimal)\n"
           "  state                           print the on-board state\n"
           "  reset                           back to factory state\n";
}

// Tried in this order: the named table, one letter or digit, kp0..kp9, f1..f24, then a plain
// decimal evdev code.
bool parseKey(const std::string &name, int &code)
{
    struct Named { const char *name; int code; };
    static const Named named[] = {
        {"esc", KEY_ESC}, {"enter", KEY_ENTER}, {"space", KEY_SPACE}, {"tab", KEY_TAB},
        {"backspace", KEY_BACKSPACE}, {"minus", KEY_MINUS}, {"equal", KEY_EQUAL},
        {"lshift", KEY_LEFTSHIFT}, {"rshift", KEY_RIGHTSHIFT}, {"lctrl", KEY_LEFTCTRL},
        {"rctrl", KEY_RIGHTCTRL}, {"lalt", KEY_LEFTALT}, {"ralt", KEY_RIGHTALT},
        {"lmeta", KEY_LEFTMETA}, {"rmeta", KEY_RIGHTMETA}, {"menu", KEY_COMPOSE},
        {"up", KEY_UP}, {"down", KEY_DOWN}, {"left", KEY_LEFT}, {"right", KEY_RIGHT},
        {"home", KEY_HOME}, {"end", KEY_END}, {"pgup", KEY_PAGEUP}, {"pgdn", KEY_PAGEDOWN},
        {"insert", KEY_INSERT}, {"delete", KEY_DELETE}, {"kpenter", KEY_KPENTER},
        {"kpplus", KEY_KPPLUS}, {"kpminus", KEY_KPMINUS}, {"kpmul", KEY_KPASTERISK},
        {"kpdiv", KEY_KPSLASH}, {"kpdot", KEY_KPDOT}, {"numlock", KEY_NUMLOCK},
        {"capslock", KEY_CAPSLOCK}, {"scrolllock", KEY_SCROLLLOCK}, {"print", KEY_SYSRQ},
        {"pause", KEY_PAUSE}, {"mute", KEY_MUTE}, {"voldown", KEY_VOLUMEDOWN},
        {"volup", KEY_VOLUMEUP}, {"next", KEY_NEXTSONG}, {"play", KEY_PLAYPAUSE},
        {"prev", KEY_PREVIOUSSONG}, {"stop", KEY_STOPCD}, {"btn-left", BTN_LEFT},
        {"btn-right", BTN_RIGHT}, {"btn-middle", BTN_MIDDLE},
    };
    for (const Named &n : named) {
        if (name == n.name) {
            code = n.code;
            return true;
        }
    }
    // Letters and digits in their keyboard rows.
    static const char *const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int rowStart[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
    if (name.size() == 1) {
        for (int r = 0; r < 4; ++r) {
            // The evdev codes run in sequence along each row. For "e", the match is in row 1 at
            // offset 2, so the code is KEY_Q+2, which is KEY_E. The name[0] test rejects a NUL
            // character, which strchr would otherwise match at the row's terminator.
            if (const char *at = std::strchr(rows[r], name[0]); at && name[0])
                return code = rowStart[r] + int(at - rows[r]), true;
        }
    }
    static const int keypad[] = {KEY_KP0, KEY_KP1, KEY_KP2, KEY_KP3, KEY_KP4,
                                 KEY_KP5, KEY_KP6, KEY_KP7, KEY_KP8, KEY_KP9};
    if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && name[2] >= '0' && name[2] <= '9')
        return code = keypad[name[2] - '0'], true;
    long v = 0;
    if (name.size() >= 2 && name[0] == 'f' && parseNumber(name.substr(1), 1, 24, v)) {
        // F1..F10, F11..F12 and F13..F24 form three separate code runs. For f12, v=12 falls in the
        // second branch and gives KEY_F11+1.
        code = v <= 10 ? KEY_F1 + int(v) - 1 : v <= 12 ? KEY_F11 + int(v) - 11 : KEY_F13 + int(v) - 13;
        return true;
    }
    // A bare code must be decimal: a "0x" form is refused here, even though parseNumber would
    // accept it.
    if (parseNumber(name, 1, KEY_MAX, v) && name.rfind("0x", 0) != 0) {
        code = int(v);
        return true;
    }
    return false;
}

bool parse(const std::vector<std::string> &w, Command &c, std::string &error)
{
    // Cleared first so that no field from an earlier parse survives into this Command.
    c = Command{};
    if (w.empty()) {
        error = "no command given";
        return false;
    }
    const std::string &op = w[0];
    // n counts the command word too, so the message names n-1 arguments.
    auto arity = [&](size_t n) {
        if (w.size() == n)
            return true;
        error = "\"" + op + "\" takes " + std::to_string(n - 1) + " argument(s)";
        return false;
    };
    long v = 0;
    if (op == "plug" || op == "unplug" || op == "clear-faults" || op == "state" || op == "reset") {
        if (!arity(1))
            return false;
        c.op = op == "plug" ? Command::Op::Plug
             : op == "unplug" ? Command::Op::Unplug
             : op == "clear-faults" ? Command::Op::ClearFaults
             : op == "state" ? Command::Op::State : Command::Op::Reset;
        return true;
    }
    if (op == "type" || op == "press" || op == "release") {
        const bool many = op == "type";
        // "type" needs at least one key; press and release need exactly one, and for those arity
        // has already set the error text.
        if (many ? w.size() < 2 : !arity(2)) {
            if (many)
                error = "\"type\" takes one or more keys";
            return false;
        }
        c.op = many ? Command::Op::Type : op == "press" ? Command::Op::Press : Command::Op::Release;
        for (size_t i = 1; i < w.size(); ++i) {
            int code = 0;
            if (!parseKey(w[i], code)) {
                error = "unknown key \"" + w[i] + "\"";
                return false;
            }
            c.keys.push_back(code);
        }
        return true;
    }
    if (op == "notify") {
        // Eight words: the command word plus seven lighting bytes, each 0..255, such as "notify
        // 0x10 0 0 255 0 0 1".
        if (!arity(8))
            return false;
        c.op = Command::Op::Notify;
        for (int i = 0; i < 7; ++i) {
            if (!parseNumber(w[i + 1], 0, 255, v)) {
                error = "lighting byte \"" + w[i + 1] + "\" is not a number from 0 to 255";
                return false;
            }
            c.led[i] = uint8_t(v);
        }
        return true;
    }
    if (op == "storm") {
        if (!arity(3))
            return false;
        long count = 0, rate = 0;
        // count is 1..10000000 and rate is 1..100000 per second. Either word out of range gives
        // the same error text.
        if (!parseNumber(w[1], 1, 10000000, count) || !parseNumber(w[2], 1, 100000, rate)) {
            error = "\"storm\" takes a count and a rate per second";
            return false;
        }
        c.op = Command::Op::Storm;
        c.arg = int(count);
        c.rate = int(rate);
        return true;
    }
    if (op == "fault") {
        // op is set before the fault name is checked. On a false return, the caller has only the
        // error text to go by.
        c.op = Command::Op::Fault;
        if (w.size() < 2) {
            error = "\"fault\" needs a name: no-reply, delay, short-input, open-error, error-after";
            return false;
        }
        const std::string &name = w[1];
        if (name == "open-error") {
            c.fault = Command::Fault::OpenError;
            // A bare "fault open-error" means "on". Only "on" and "off" are accepted as an
            // argument.
            if (w.size() == 2 || (w.size() == 3 && w[2] == "on")) {
                c.arg = 1;
                return true;
            }
            if (w.size() == 3 && w[2] == "off") {
                c.arg = 0;
                return true;
            }
            error = "\"fault open-error\" takes nothing, \"on\" or \"off\"";
            return false;
        }
        struct FaultArg { const char *name; Command::Fault f; long min, max; const char *what; };
        static const FaultArg faultArgs[] = {
            {"no-reply", Command::Fault::NoReply, 0, 1000000, "a count"},
            {"delay", Command::Fault::Delay, 0, 60000, "milliseconds from 0 to 60000"},
            {"short-input", Command::Fault::ShortInput, 0, 64, "a byte count from 0 to 64"},
            {"error-after", Command::Fault::ErrorAfter, 0, 1000000, "a report count"},
        };
        // Every fault in the table takes exactly one number within its own range. "fault delay
        // 1500" gives Delay with arg 1500, and "fault delay 70000" fails with the table's
        // description of the range.
        for (const FaultArg &s : faultArgs) {
            if (name != s.name)
                continue;
            if (w.size() != 3) {
                error = "\"fault " + name + "\" takes one argument";
                return false;
            }
            if (!parseNumber(w[2], s.min, s.max, v)) {
                error = "\"" + w[2] + "\" is not " + s.what;
                return false;
            }
            c.fault = s.f;
            c.arg = int(v);
            return true;
        }
        error = "unknown fault \"" + name + "\"";
        return false;
    }
    error = "unknown command \"" + op + "\"";
    return false;
}

namespace {

// sun_path holds about 107 characters; a longer folder is reached through
// a descriptor of the folder itself.
struct Address {
    sockaddr_un sa{};
    socklen_t len = 0;
    // Stays open for as long as the address is used, because the /proc/self/fd path only resolves
    // while the descriptor exists; the destructor closes it.
    int dirFd = -1;
    ~Address()
    {
        if (dirFd >= 0)
            ::close(dirFd);
    }
    bool make(const std::string &dir)
    {
        std::string path = dir + "/" + io::kSocketName;
        // Uses >= because the terminating NUL must also fit in sun_path.
        if (path.size() >= sizeof sa.sun_path) {
            dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (dirFd < 0)
                return false;
            // The socket is then reached through the folder's descriptor, which keeps the path
            // short whatever the folder's length.
            path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + io::kSocketName;
        }
        sa.sun_family = AF_UNIX;
        std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
        // The length given to the socket call includes the terminating NUL.
        len = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        return true;
    }
};

} // namespace

void setTimeouts(int fd, int ms)
{
    // Milliseconds are split into seconds and microseconds: 2500 gives {2, 500000}. The same limit
    // applies to both receiving and sending.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

int connectTo(const std::string &dir)
{
    Address a;
    if (!a.make(dir))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a.sa), a.len) != 0) {
        // errno is saved across close, so the caller sees why connect failed.
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

int listenIn(const std::string &dir, std::string &error)
{
    // A connect only succeeds if something is listening, so an existing socket file with a live
    // server is left alone.
    const int probe = connectTo(dir);
    if (probe >= 0) {
        ::close(probe);
        error = "another simulator already serves " + dir;
        return -1;
    }
    Address a;
    if (!a.make(dir)) {
        error = "cannot open " + dir + ": " + std::strerror(errno);
        return -1;
    }
    ::unlink((dir + "/" + io::kSocketName).c_str()); // left by a run that ended
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    // bind and listen share one error path, with a backlog of 8 pending connections.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a.sa), a.len) != 0 || ::listen(fd, 8) != 0) {
        error = "cannot listen on " + dir + "/" + io::kSocketName + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string &s)
{
    size_t done = 0;
    while (done < s.size()) {
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE for the
        // process.
        const ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte send is also treated as failure, so the loop cannot spin without making
        // progress.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Success means the peer closed its side, with everything received in out. A receive timeout set
// by setTimeouts ends in false.
bool readAll(int fd, std::string &out, size_t limit)
{
    out.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buf, size_t(n));
        // The check comes after appending, so out may pass limit by up to one buffer of 4096 bytes
        // before the call fails.
        if (out.size() > limit)
            return false;
    }
}

} // namespace ksim::ctl
