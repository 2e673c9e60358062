#pragma once
// The keyboard's firmware as a plain state machine: feature requests and
// output reports in, replies and input blocks out. No threads, no clock, no
// I/O; the device layer (device.cpp) adds those.

#include "korvan_sim.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ksim::detail {

using Report9 = std::array<uint8_t, 9>;

class Firmware
{
public:
    enum class Effect { None, Changed, Left };

    State state;

    // A feature report arrived (byte 0 report id, byte 1 command). Starts the
    // writing data phase of block commands; an unfinished one is dropped.
    Effect request(const Report9 &r);

    // The reply feature report to the last request, as of now.
    Report9 reply() const;

    // The block a reading command delivers after its reply (empty for the rest).
    std::vector<uint8_t> readBlock() const;

    // One 64-byte output payload of the writing data phase. Returns Changed when
    // it completed a block that was then stored. Payloads outside a data phase
    // are ignored, as the firmware does.
    Effect output(const uint8_t *payload64);

    bool expectingOutput() const { return outNeed_ > 0; }
    void dropOutput();
    // Attached again: no request pending, no reply held; the stored state stays.
    void powerUp();

    // The user changed the lighting on the keyboard.
    void setActiveLighting(const std::array<uint8_t, 7> &led);

    static size_t writeBlockSize(uint8_t cmd);
    static size_t readBlockSize(uint8_t cmd);

private:
    void storeBlock();
    ProfileState &active();
    const ProfileState &active() const;

    Report9 last_{};
    bool haveRequest_ = false;
    Report9 outRequest_{};
    size_t outNeed_ = 0;
    std::vector<uint8_t> outGot_;
};

} // namespace ksim::detail
