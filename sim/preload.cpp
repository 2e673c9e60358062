// Only in the preloaded library: the keyboard is "attached" when the program
// starts, so korvan-simctl can reach it before the program first scans.

#include "device.h"

namespace {
__attribute__((constructor)) void attachKeyboard()
{
    ksim::detail::Device::get();
}
} // namespace
