// korvan-simctl --dir D COMMAND [ARGS]: drives the simulated keyboard of a
// program started with LD_PRELOAD=libkorvan-sim.so and KORVAN_SIM_DIR=D.

#include "control.h"
#include "state_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void printUsage(std::FILE *to)
{
    std::fprintf(to, "usage: korvan-simctl --dir FOLDER COMMAND [ARGS]\n"
                     "(FOLDER defaults to $KORVAN_SIM_DIR)\n%s",
                 ksim::ctl::usage().c_str());
}

int fail(const std::string &msg)
{
    std::fprintf(stderr, "korvan-simctl: %s\n", msg.c_str());
    return 1;
}

bool isDir(const std::string &d)
{
    struct stat st {};
    return ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// No simulator runs: "state" and "reset" work on the state file itself.
int offline(const std::string &dir, const ksim::ctl::Command &c, const std::string &line)
{
    using Op = ksim::ctl::Command::Op;
    if (c.op != Op::State && c.op != Op::Reset)
        return fail("no simulator is running in " + dir + " (\"" + line
                    + "\" needs the program running with KORVAN_SIM_DIR=" + dir + ")");
    if (!isDir(dir))
        return fail(dir + " is not a folder");
    const std::string path = ksim::io::stateFile(dir);
    std::string err;
    if (c.op == Op::Reset) {
        if (!ksim::io::writeFileAtomic(path, ksim::io::serialize(ksim::State{}), err))
            return fail(err);
        return 0;
    }
    ksim::State st;
    std::string text;
    if (ksim::io::readFile(path, text)) {
        if (!ksim::io::parse(text, st, err))
            return fail(path + ": " + err);
    } else if (errno != ENOENT) {
        return fail("cannot read " + path + ": " + std::strerror(errno));
    }
    std::fputs(("simulator: not running\n" + ksim::io::describe(st)).c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string dir;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (words.empty() && (a == "-h" || a == "--help")) {
            printUsage(stdout);
            return 0;
        }
        if (words.empty() && a == "--dir") {
            if (i + 1 >= argc) {
                printUsage(stderr);
                return 2;
            }
            dir = argv[++i];
        } else if (words.empty() && a.rfind("--dir=", 0) == 0) {
            dir = a.substr(6);
        } else {
            words.push_back(a);
        }
    }
    if (dir.empty()) {
        const char *env = std::getenv("KORVAN_SIM_DIR");
        if (env)
            dir = env;
    }
    if (dir.empty() || words.empty()) {
        printUsage(stderr);
        return 2;
    }
    ksim::ctl::Command cmd;
    std::string err;
    if (!ksim::ctl::parse(words, cmd, err)) {
        std::fprintf(stderr, "korvan-simctl: %s\n", err.c_str());
        printUsage(stderr);
        return 2;
    }
    std::string line;
    for (const std::string &w : words)
        line += (line.empty() ? "" : " ") + w;

    const int fd = ksim::ctl::connectTo(dir);
    if (fd < 0)
        return offline(dir, cmd, line);

    ksim::ctl::setTimeouts(fd, 5000);
    std::string answer;
    const bool ok = ksim::ctl::sendAll(fd, line + "\n") && ::shutdown(fd, SHUT_WR) == 0
                    && ksim::ctl::readAll(fd, answer, 8u << 20);
    ::close(fd);
    if (!ok)
        return fail("the simulator in " + dir + " did not answer");
    if (answer.rfind("ok\n", 0) == 0) {
        std::fputs(answer.c_str() + 3, stdout);
        return 0;
    }
    if (answer.rfind("error: ", 0) == 0) {
        while (!answer.empty() && answer.back() == '\n')
            answer.pop_back();
        return fail(answer.substr(7));
    }
    return fail("unexpected answer from the simulator in " + dir + ": \"" + answer + "\"");
}
