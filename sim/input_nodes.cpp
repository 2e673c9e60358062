/*
 * Creates FIFOs that stand in for the keyboard's input event nodes and writes key events into
 * them. prepare() records the folder, creates one FIFO per node and holds a read-write descriptor
 * on each. writeKey() picks a node with nodeForCode, opens the writer again if needed, and writes
 * one EV_KEY plus SYN_REPORT pair. g_lock guards g_dir and g_writers, which all three functions
 * share.
 */
#include "input_nodes.h"

#include <linux/input.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ksim::input {

namespace {
std::mutex g_lock;
std::string g_dir;
// -1 means no writer is open on that node.
int g_writers[kNodes] = {-1, -1};
} // namespace

std::string nodeSysname(int node)
{
    return "event-ksim" + std::to_string(node);
}

std::string nodePath(const std::string &dir, int node)
{
    return dir + "/" + nodeSysname(node);
}

void prepare(const std::string &dir)
{
    std::lock_guard<std::mutex> lk(g_lock);
    g_dir = dir;
    for (int node = 0; node < kNodes; ++node) {
        const std::string path = nodePath(dir, node);
        struct stat st {};
        // A FIFO that already exists is kept along with its mode; any other file at the path is
        // replaced.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
            ::unlink(path.c_str());
            ::mkfifo(path.c_str(), 0600);
        }
        // Read-write: opening never waits for a reader, and the FIFO always
        // has a writer. Fails, and is retried at the first key, when a test
        // has taken the access away.
        if (g_writers[node] < 0)
            g_writers[node] = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
}

std::string folder()
{
    std::lock_guard<std::mutex> lk(g_lock);
    return g_dir;
}

int nodeForCode(int code)
{
    // Media keys and mouse buttons go to node 1 and every other code goes to node 0, so KEY_MUTE
    // goes to node 1 and KEY_A goes to node 0.
    switch (code) {
    case KEY_MUTE:
    case KEY_VOLUMEDOWN:
    case KEY_VOLUMEUP:
    case KEY_NEXTSONG:
    case KEY_PLAYPAUSE:
    case KEY_PREVIOUSSONG:
    case KEY_STOPCD:
    case BTN_LEFT:
    case BTN_RIGHT:
    case BTN_MIDDLE:
        return 1;
    default:
        return 0;
    }
}

bool writeKey(int code, int value, std::string &error)
{
    std::lock_guard<std::mutex> lk(g_lock);
    // Before prepare() runs, no folder is known, so writeKey fails.
    if (g_dir.empty()) {
        error = "the simulator has no folder for its input nodes";
        return false;
    }
    const int node = nodeForCode(code);
    const std::string path = nodePath(g_dir, node);
    if (g_writers[node] < 0)
        g_writers[node] = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (g_writers[node] < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    input_event events[2] = {};
    ::gettimeofday(&events[0].time, nullptr);
    events[0].type = EV_KEY;
    events[0].code = uint16_t(code);
    events[0].value = value;
    events[1].time = events[0].time;
    events[1].type = EV_SYN;
    events[1].code = SYN_REPORT;
    // Smaller than PIPE_BUF: the pair goes in whole or not at all.
    const ssize_t n = ::write(g_writers[node], events, sizeof events);
    if (n != ssize_t(sizeof events)) {
        // EAGAIN on this nonblocking descriptor means the FIFO is full because no reader is
        // draining it.
        error = n < 0 && errno == EAGAIN ? path + " is full: nobody reads it"
                                         : "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace ksim::input
