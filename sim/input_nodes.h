#pragma once
// The simulated keyboard's input event nodes: FIFOs in the simulator's folder
// that stand for /dev/input/event*, carrying `struct input_event` records.
// The preloaded library lists them through libudev as children of the
// keyboard's USB device, so the program finds them as it finds real ones.

#include <string>

namespace ksim::input {

constexpr int kNodes = 2; // 0: the keyboard interface, 1: media keys and buttons

// "<dir>/event-ksim<node>".
std::string nodePath(const std::string &dir, int node);
std::string nodeSysname(int node);

// Makes the FIFOs in dir (an existing one keeps its mode, so a test can take
// the access away) and holds a writer on each, so a reader never sees an end
// of file between two writes, as a real node never does.
void prepare(const std::string &dir);

// The folder prepare() was given; empty before.
std::string folder();

// Which node a key code comes from on the real keyboard.
int nodeForCode(int code);

// One EV_KEY event (value 1 down, 0 up) and its SYN_REPORT, on the code's node.
bool writeKey(int code, int value, std::string &error);

} // namespace ksim::input
