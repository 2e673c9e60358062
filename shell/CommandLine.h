#pragma once

#include <QString>

#include <optional>

// What the options ask of a program that is to run.
struct StartOptions {
    bool background = false;   // --background: hidden in the tray (minimised without one)
    int profile = 0;           // --profile N: profile N (1-based) made active at start; 0 none
};

// The program's options: --help, --help-all and --version, plus the window
// system's own (-platform, -display, ...), which QApplication takes. Answered
// before any window system is touched, so they work without a display.
//
// Returns the exit code when the command line is answered here (help and
// version: 0, after printing; anything unknown: the error and the usage on
// stderr, 2), or nothing when the program is to run.
std::optional<int> answerCommandLine(int &argc, char **argv, StartOptions *start = nullptr);

// The --input-source value ("x11" or "evdev"), empty when not given; for a
// command line that answerCommandLine() let through.
QString requestedInputSource(int argc, char **argv);
