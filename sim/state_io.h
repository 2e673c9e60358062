#pragma once
// The keyboard's on-board state as a file, and its readable form. Shared by
// the simulator and korvan-simctl (which edits the file when no simulator runs).

#include "korvan_sim.h"

#include <string>

namespace ksim::io {

std::string stateFile(const std::string &dir);    // dir/onboard.state
std::string trafficFile(const std::string &dir);  // dir/traffic.log
constexpr const char *kSocketName = "sim.sock";

// What survives a restart of the program. Whether the keyboard is plugged in
// does not: every start of the program finds it attached.
std::string serialize(const State &s);
// False (with a reason) on anything malformed; `out` is then left unspecified.
bool parse(const std::string &text, State &out, std::string &error);

// Readable dump; all-zero blocks are summarised.
std::string describe(const State &s);

bool readFile(const std::string &path, std::string &out);
// Writes beside the target and renames over it, so a reader never sees half a file.
bool writeFileAtomic(const std::string &path, const std::string &content, std::string &error);
// mkdir -p
bool makeDirs(const std::string &dir, std::string &error);

std::string hexBytes(const uint8_t *p, size_t n, bool spaced);

} // namespace ksim::io
