#pragma once

#include "InputSource.h"

#include <memory>

// Global capture on X11: XInput2 raw key and button events of all master
// devices, read on a connection of its own so the toolkit's is left alone.
// The source does nothing until started; start() fails where no X server
// with XInput 2 is reachable (no DISPLAY, Wayland without XWayland).
std::unique_ptr<InputSource> createX11InputSource();
