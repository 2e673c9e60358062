// The control socket of a simulator that keeps its state in a folder:
// korvan-simctl talks to the running program through it.

#include "control.h"
#include "device.h"
#include "input_nodes.h"
#include "state_io.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ksim::detail {

namespace {

struct SocketOwner {
    std::string path;
    pid_t pid = 0;
    ino_t inode = 0;
    // A command can end the program (a notification it waited for): exit
    // waits for the answer, so korvan-simctl does not see a dropped connection.
    std::mutex lock;
    std::condition_variable idle;
    bool busy = false;
    bool exiting = false;
};
SocketOwner *g_socket = nullptr;   // never freed: used by an exit handler

// At exit: let an answer in progress go out, then remove the socket unless it
// is not ours any more (a forked child exits with our handler too, and a later
// simulator may have replaced the file).
void atExit()
{
    if (!g_socket || ::getpid() != g_socket->pid)
        return;
    {
        std::unique_lock<std::mutex> lk(g_socket->lock);
        g_socket->exiting = true;
        g_socket->idle.wait_for(lk, std::chrono::seconds(2), [] { return !g_socket->busy; });
    }
    struct stat st {};
    if (::stat(g_socket->path.c_str(), &st) == 0 && st.st_ino == g_socket->inode)
        ::unlink(g_socket->path.c_str());
}

// Notifications at a steady rate, as a keyboard whose lighting knob is turned
// without pause. Paced against the start, so a late wake-up does not slow it.
void startStorm(int count, int perSecond)
{
    std::thread([count, perSecond] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / perSecond));
            ksim::notify({uint8_t(i % 5), uint8_t(i & 0xFF), 2, 1, uint8_t(i % 7), 0, 0});
        }
    }).detach();
}

std::string execute(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    ctl::Command c;
    std::string err;
    if (!ctl::parse(words, c, err))
        return "error: " + err + "\n";
    using Op = ctl::Command::Op;
    using F = ctl::Command::Fault;
    switch (c.op) {
    case Op::Plug: ksim::plug(); break;
    case Op::Unplug: ksim::unplug(); break;
    case Op::Notify: ksim::notify(c.led); break;
    case Op::Storm: startStorm(c.arg, c.rate); break;
    case Op::ClearFaults: ksim::clearFaults(); break;
    case Op::Reset: ksim::reset(); break;
    case Op::State: return "ok\n" + ksim::stateText();
    case Op::Type:
    case Op::Press:
    case Op::Release:
        // An unplugged keyboard types nothing.
        if (!ksim::plugged())
            return "error: the keyboard is unplugged\n";
        for (const int code : c.keys) {
            for (const int value : {1, 0}) {
                if ((c.op == Op::Press && value == 0) || (c.op == Op::Release && value == 1))
                    continue;
                if (!input::writeKey(code, value, err))
                    return "error: " + err + "\n";
                // A typist's pace: each event is its own read for the program.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        }
        break;
    case Op::Fault:
        switch (c.fault) {
        case F::NoReply: ksim::faultNoReply(c.arg); break;
        case F::Delay: ksim::faultDelay(c.arg); break;
        case F::ShortInput: ksim::faultShortInput(c.arg); break;
        case F::OpenError: ksim::faultOpenError(c.arg != 0); break;
        case F::ErrorAfter: ksim::faultErrorAfter(c.arg); break;
        }
        break;
    }
    return "ok\n";
}

void serve(int listenFd)
{
    for (;;) {
        const int c = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
            if (errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        {
            std::lock_guard<std::mutex> lk(g_socket->lock);
            if (g_socket->exiting) {
                ::close(c);
                continue;
            }
            g_socket->busy = true;
        }
        // A client that stalls cannot hold the channel for long.
        ctl::setTimeouts(c, 2000);
        std::string line;
        char ch;
        bool complete = false;
        while (line.size() < 1024) {
            const ssize_t n = ::recv(c, &ch, 1, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                complete = n == 0 && !line.empty();
                break;
            }
            if (ch == '\n') {
                complete = true;
                break;
            }
            line += ch;
        }
        ctl::sendAll(c, complete ? execute(line) : std::string("error: incomplete request\n"));
        ::close(c);
        std::lock_guard<std::mutex> lk(g_socket->lock);
        g_socket->busy = false;
        g_socket->idle.notify_all();
    }
}

} // namespace

void Device::startServer()
{
    if (dir_.empty())
        return;
    std::string err;
    const int fd = ctl::listenIn(dir_, err);
    if (fd < 0) {
        std::fprintf(stderr, "korvan-sim: %s; korvan-simctl will not reach this process\n",
                     err.c_str());
        return;
    }
    g_socket = new SocketOwner;
    g_socket->path = dir_ + "/" + io::kSocketName;
    g_socket->pid = ::getpid();
    struct stat st {};
    if (::stat(g_socket->path.c_str(), &st) == 0)
        g_socket->inode = st.st_ino;
    std::atexit(atExit);
    std::thread(serve, fd).detach();
}

} // namespace ksim::detail
