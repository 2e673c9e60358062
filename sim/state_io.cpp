/*
 * Turns the keyboard's on-board State into a line-based text file and back, renders it as a
 * readable report, and provides the file helpers that store it. serialize writes a magic line, the
 * scalar lines, one hex line for each block that is not all zero, and a closing "end". parse
 * starts from a default State, so any block the file leaves out stays zero; it fails on the first
 * malformed line and names that line's number. describe does not depend on the file format and
 * summarises zero blocks instead of printing them. readFile, writeFileAtomic and makeDirs wrap the
 * stdio and POSIX calls and report failure as false.
 */
#include "state_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ksim::io {

namespace {

// The first line of a state file must equal this text exactly; parse rejects anything else before
// it reads a single entry.
constexpr const char *kMagic = "korvan-sim-state 1";

// Decides which blocks serialize leaves out and which ones describe summarises as "all zero".
bool allZero(const uint8_t *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs exactly two digits per byte, so n = 3 takes six characters: "0A0b10" gives {0x0A, 0x0B,
// 0x10}, and both cases of letter are accepted. On a bad digit, the bytes before it have already
// been written to out.
bool unhex(const std::string &s, uint8_t *out, size_t n)
{
    if (s.size() != 2 * n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}

// Whole-token unsigned decimal in [0, max].
bool number(const std::string &s, long max, long &v)
{
    // Rejects an empty string, any sign, and more than ten digits before it accumulates; leading
    // zeros are accepted, so "007" gives 7.
    if (s.empty() || s.size() > 10)
        return false;
    long r = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        r = r * 10 + (c - '0');
    }
    if (r > max)
        return false;
    v = r;
    return true;
}

// A zero block is never written, so the file holds only non-zero blocks. This works only because
// parse starts from State{}, which brings the missing blocks back as zero.
void block(std::ostringstream &o, const std::string &key, const uint8_t *p, size_t n)
{
    if (!allZero(p, n))
        o << key << ' ' << hexBytes(p, n, false) << '\n';
}

// Blocks of up to 32 bytes take one line. Longer ones take rows of 32 bytes under a three-digit
// offset, so 128 bytes give rows at 000, 032, 064 and 096, and the last row is shorter when n is
// not a multiple of 32.
void readable(std::ostringstream &o, const char *label, const uint8_t *p, size_t n)
{
    o << "  " << label << ':';
    if (allZero(p, n)) {
        o << " all zero\n";
        return;
    }
    if (n <= 32) {
        o << ' ' << hexBytes(p, n, true) << '\n';
        return;
    }
    o << '\n';
    for (size_t i = 0; i < n; i += 32) {
        char off[16];
        std::snprintf(off, sizeof off, "    %03zu:", i);
        o << off << ' ' << hexBytes(p + i, std::min<size_t>(32, n - i), true) << '\n';
    }
}

} // namespace

std::string stateFile(const std::string &dir) { return dir + "/onboard.state"; }
std::string trafficFile(const std::string &dir) { return dir + "/traffic.log"; }

// Writes two upper-case digits per byte, separated by single spaces when spaced is set: {0x01,
// 0xAB} gives "01 AB", or "01AB" without spaces. Reserving 3n covers the spaced form.
std::string hexBytes(const uint8_t *p, size_t n, bool spaced)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        if (spaced && i)
            s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// The magic line comes first and "end" comes last, and parse requires both. The scalar lines are
// always written; the blocks only when they are non-zero.
std::string serialize(const State &s)
{
    std::ostringstream o;
    o << kMagic << '\n';
    o << "bootloader " << (s.inBootLoader ? 1 : 0) << '\n';
    o << "firmware " << unsigned(s.firmwareVersion) << '\n';
    o << "layout " << unsigned(s.layoutMode) << '\n';
    o << "active " << unsigned(s.activeProfile) << '\n';
    o << "options " << hexBytes(s.options.data(), 3, false) << '\n';
    o << "sensitivity " << unsigned(s.sensitivity) << '\n';
    o << "macro-stops " << s.macroStops << '\n';
    o << "recoveries " << s.recoveries << '\n';
    for (int i = 0; i < kProfiles; ++i) {
        const ProfileState &p = s.profiles[i];
        const std::string n = std::to_string(i);
        block(o, "led " + n, p.ledType.data(), p.ledType.size());
        block(o, "palette " + n, p.palette.data(), p.palette.size());
        block(o, "keys " + n, p.keyMatrix.data(), p.keyMatrix.size());
        block(o, "combo " + n, p.comboTable.data(), p.comboTable.size());
        // Each plane is keyed by profile, picture and plane, as "picture P I L", and always holds
        // 128 bytes.
        for (size_t pic = 0; pic < p.pictures.size(); ++pic)
            for (size_t pl = 0; pl < p.pictures[pic].size(); ++pl)
                block(o, "picture " + n + ' ' + std::to_string(pic) + ' ' + std::to_string(pl),
                      p.pictures[pic][pl].data(), 128);
    }
    // Macro slots are not tied to a profile and hold 128 bytes each.
    for (size_t m = 0; m < s.macroSlots.size(); ++m)
        block(o, "macro " + std::to_string(m), s.macroSlots[m].data(), 128);
    o << "end\n";
    return o.str();
}

bool parse(const std::string &text, State &s, std::string &error)
{
    // Resetting first makes every entry optional: a block the file leaves out stays zero, and an
    // entry given twice keeps its last value.
    s = State{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool ended = false;
    auto fail = [&](const std::string &why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Removes a trailing carriage return, so a file with CRLF line endings parses like one
        // with plain line feeds.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1) {
            if (line != kMagic)
                return fail("not a state file");
            continue;
        }
        // This check comes before blank lines are skipped, so even an empty line after "end" is an
        // error. A file ending in "end\n" gives getline no further line.
        if (ended)
            return fail("text after the end");
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;)
            w.push_back(t);
        // Blank lines and lines of only spaces are skipped; words may be separated by any amount
        // of whitespace.
        if (w.empty())
            continue;
        const std::string &k = w[0];
        long v = 0, a = 0, b = 0, c = 0;
        // Each entry is matched on its key and its word count together, so a known key with the
        // wrong number of words falls through to "unknown entry".
        if (k == "end" && w.size() == 1) {
            ended = true;
        } else if (w.size() == 2 && k == "bootloader") {
            if (!number(w[1], 1, v))
                return fail("bad flag");
            s.inBootLoader = v != 0;
        } else if (w.size() == 2 && k == "firmware") {
            if (!number(w[1], 0xffff, v))
                return fail("bad firmware version");
            s.firmwareVersion = uint16_t(v);
        } else if (w.size() == 2 && k == "layout") {
            if (!number(w[1], 3, v))
                return fail("bad layout mode");
            s.layoutMode = uint8_t(v);
        } else if (w.size() == 2 && k == "active") {
            if (!number(w[1], kProfiles - 1, v))
                return fail("bad active profile");
            s.activeProfile = uint8_t(v);
        } else if (w.size() == 2 && k == "options") {
            if (!unhex(w[1], s.options.data(), 3))
                return fail("bad options");
        } else if (w.size() == 2 && k == "sensitivity") {
            if (!number(w[1], 255, v))
                return fail("bad sensitivity");
            s.sensitivity = uint8_t(v);
        } else if (w.size() == 2 && (k == "macro-stops" || k == "recoveries")) {
            // The cap of 10^9 keeps the value within int before the cast; negative counters cannot
            // be written in the file.
            if (!number(w[1], 1000000000, v))
                return fail("bad counter");
            (k == "macro-stops" ? s.macroStops : s.recoveries) = int(v);
        } else if (w.size() == 3 && (k == "led" || k == "palette" || k == "keys" || k == "combo")) {
            if (!number(w[1], kProfiles - 1, a))
                return fail("bad profile");
            ProfileState &p = s.profiles[a];
            // Chooses the destination and its size from the same key, so unhex needs exactly twice
            // that size in hex digits.
            uint8_t *dst = k == "led" ? p.ledType.data()
                         : k == "palette" ? p.palette.data()
                         : k == "keys" ? p.keyMatrix.data() : p.comboTable.data();
            const size_t n = k == "led" ? p.ledType.size()
                           : k == "palette" ? p.palette.size()
                           : k == "keys" ? p.keyMatrix.size() : p.comboTable.size();
            if (!unhex(w[2], dst, n))
                return fail("bad block");
        } else if (w.size() == 5 && k == "picture") {
            // Accepts pictures 0 to 7 and planes 0 to 3, which is 32 planes per profile and
            // matches the count of 32 that describe checks.
            if (!number(w[1], kProfiles - 1, a) || !number(w[2], 7, b) || !number(w[3], 3, c))
                return fail("bad picture number");
            if (!unhex(w[4], s.profiles[a].pictures[b][c].data(), 128))
                return fail("bad block");
        } else if (w.size() == 3 && k == "macro") {
            // Slots 0 to 31 are accepted.
            if (!number(w[1], 31, a))
                return fail("bad macro slot");
            if (!unhex(w[2], s.macroSlots[a].data(), 128))
                return fail("bad block");
        } else {
            return fail("unknown entry \"" + k + "\"");
        }
    }
    // lineNo stays 0 only when the text holds no line at all, for example an empty file.
    if (lineNo == 0)
        return fail("empty file");
    // Without the "end" line the file counts as cut short, even when every entry before it parsed.
    if (!ended)
        return fail("file ends early");
    return true;
}

// Every scalar is always printed and the firmware version is shown as four hex digits, for example
// 0x0102. Blocks go through readable.
std::string describe(const State &s)
{
    std::ostringstream o;
    char buf[64];
    o << "boot loader: " << (s.inBootLoader ? "yes" : "no") << '\n';
    std::snprintf(buf, sizeof buf, "firmware version: 0x%04X\n", unsigned(s.firmwareVersion));
    o << buf;
    o << "layout mode: " << unsigned(s.layoutMode) << '\n';
    o << "active profile: " << unsigned(s.activeProfile) << '\n';
    o << "options: " << hexBytes(s.options.data(), 3, true) << '\n';
    o << "sensitivity: " << unsigned(s.sensitivity) << '\n';
    o << "macro stops: " << s.macroStops << '\n';
    o << "recoveries: " << s.recoveries << '\n';
    for (int i = 0; i < kProfiles; ++i) {
        const ProfileState &p = s.profiles[i];
        o << "profile " << i << (i == s.activeProfile ? " (active)" : "") << ":\n";
        // The lighting bytes are printed even when they are all zero.
        o << "  lighting: " << hexBytes(p.ledType.data(), 7, true) << '\n';
        readable(o, "palette", p.palette.data(), p.palette.size());
        readable(o, "key matrix", p.keyMatrix.data(), p.keyMatrix.size());
        readable(o, "combination table", p.comboTable.data(), p.comboTable.size());
        // Zero planes are skipped silently. "all zero" is printed only when all 32 are blank, so a
        // profile with some planes set lists just those planes.
        int blank = 0;
        for (size_t pic = 0; pic < p.pictures.size(); ++pic)
            for (size_t pl = 0; pl < p.pictures[pic].size(); ++pl) {
                if (allZero(p.pictures[pic][pl].data(), 128)) {
                    ++blank;
                    continue;
                }
                std::snprintf(buf, sizeof buf, "picture %zu plane %zu", pic, pl);
                readable(o, buf, p.pictures[pic][pl].data(), 128);
            }
        if (blank == 32)
            o << "  pictures: all zero\n";
    }
    int used = 0;
    for (size_t m = 0; m < s.macroSlots.size(); ++m) {
        if (allZero(s.macroSlots[m].data(), 128))
            continue;
        // The header is printed once, before the first slot that is not empty; used then counts
        // the slots that were printed.
        if (!used++)
            o << "macro slots:\n";
        std::snprintf(buf, sizeof buf, "slot %zu", m);
        readable(o, buf, s.macroSlots[m].data(), 128);
    }
    if (!used)
        o << "macro slots: all empty\n";
    return o.str();
}

// A failed open returns false with errno left by fopen, which offline uses to tell a missing file
// (ENOENT) apart from other errors.
bool readFile(const std::string &path, std::string &out)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
        // Anything over 16u << 20 = 16,777,216 bytes is rejected rather than read to the end.
        if (out.size() > (16u << 20)) { // far beyond any state file
            std::fclose(f);
            return false;
        }
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeFileAtomic(const std::string &path, const std::string &content, std::string &error)
{
    // mkstemp replaces the six X's with a unique suffix. The temporary file sits in the target's
    // folder, so rename never crosses file systems.
    std::string tmp = path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = std::string("cannot create a file beside ") + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t w = ::write(fd, content.data() + done, content.size() - done);
        // An interrupted write is retried. A write of zero bytes counts as a failure, so the loop
        // cannot spin forever.
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            error = std::string("cannot write ") + name.data() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(name.data());
            return false;
        }
        done += size_t(w);
    }
    ::fchmod(fd, 0644);
    // close is checked because a failed write can surface only there. If close or rename fails,
    // the temporary file is removed and the old target is kept.
    if (::close(fd) != 0 || ::rename(name.data(), path.c_str()) != 0) {
        error = std::string("cannot replace ") + path + ": " + std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    return true;
}

// Creates each prefix in turn: "a/b/c" runs mkdir on "a", "a/b" and "a/b/c". The empty prefix
// before a leading "/" is skipped.
bool makeDirs(const std::string &dir, std::string &error)
{
    if (dir.empty()) {
        error = "empty folder name";
        return false;
    }
    std::string cur;
    size_t pos = 0;
    while (pos <= dir.size()) {
        const size_t next = dir.find('/', pos);
        cur = dir.substr(0, next == std::string::npos ? dir.size() : next);
        // EEXIST is accepted even when the path is a file; the stat at the end catches that case.
        if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot create " + cur + ": " + std::strerror(errno);
            return false;
        }
        if (next == std::string::npos)
            break;
        pos = next + 1;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = dir + " is not a folder";
        return false;
    }
    return true;
}

} // namespace ksim::io
