#pragma once

#include "InputSource.h"

#include <QList>
#include <QStringList>

#include <memory>

struct udev;

// A USB device by vendor and product id, as the embedded device list names it.
struct UsbId
{
    quint16 vendor = 0;
    quint16 product = 0;
};

// The input event nodes (/dev/input/event*) that libudev lists under a USB
// device with one of these ids, in libudev's order. Nothing else is looked at:
// other keyboards' nodes are never opened.
QStringList findKeyboardEventNodes(udev *context, const QList<UsbId> &ids);

// Reads the keyboard's own evdev nodes, without grabbing them, for sessions
// where the window system shows no keys typed into other programs (Wayland).
// Keys go through the translation the X11 source uses; the mouse buttons are
// those of the keyboard's own nodes. Nodes that appear later (the keyboard
// plugged in) are opened when libudev announces them. Keeps the process-wide
// InputSourceStatus up to date.
std::unique_ptr<InputSource> createEvdevInputSource(const QList<UsbId> &ids);
