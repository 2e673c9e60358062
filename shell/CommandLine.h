#pragma once

#include <QString>

#include <optional>

// The program's options: --help, --help-all and --version, plus the window
// system's own (-platform, -display, ...), which QApplication takes. Answered
// before any window system is touched, so they work without a display.
//
// Returns the exit code when the command line is answered here (help and
// version: 0, after printing; anything unknown: the error and the usage on
// stderr, 2), or nothing when the program is to run.
std::optional<int> answerCommandLine(int &argc, char **argv);

// The --input-source value ("x11" or "evdev"), empty when not given; for a
// command line that answerCommandLine() let through.
QString requestedInputSource(int argc, char **argv);
