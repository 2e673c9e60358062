/*
 * Runs the keyboard's command protocol over the `state` it holds. request() records each feature
 * report in last_ and either applies a setting command to the state at once or, for a block
 * command, opens a writing data phase sized by writeBlockSize. output() then gathers 64-byte
 * payloads until the block is whole, and storeBlock copies it into the state. reply() and
 * readBlock() answer from last_, so they always describe the most recent request. A new request or
 * powerUp() discards an unfinished data phase, so payloads of two blocks never mix.
 */
#include "firmware.h"

#include <algorithm>
#include <cstring>

namespace ksim::detail {

namespace {
// These bound indices taken from report bytes and match the array sizes in State and ProfileState.
constexpr int kPictures = 8;
constexpr int kPlanes = 4;
constexpr int kMacroSlots = 32;
} // namespace

// 0 means the command carries no block; 128 means two 64-byte output payloads follow the request.
size_t Firmware::writeBlockSize(uint8_t cmd)
{
    switch (cmd) {
    case 0x0C: case 0x0D: case 0x10: case 0x12: case 0x1C: case 0x1D:
        return 128;
    case 0x30:
        return 64;
    default:
        return 0;
    }
}

// 0 means the reply is the whole answer and no input block follows it.
size_t Firmware::readBlockSize(uint8_t cmd)
{
    switch (cmd) {
    case 0x8C: case 0x8D: case 0x90: case 0x92:
        return 128;
    case 0xB0:
        return 64;
    default:
        return 0;
    }
}

// An out-of-range value wraps instead of indexing past the array: activeProfile 13 selects profile
// 3.
ProfileState &Firmware::active()
{
    // activeProfile can only be set in range, but a preset state may not be.
    return state.profiles[state.activeProfile % kProfiles];
}

const ProfileState &Firmware::active() const
{
    return state.profiles[state.activeProfile % kProfiles];
}

void Firmware::dropOutput()
{
    outNeed_ = 0;
    outGot_.clear();
}

void Firmware::powerUp()
{
    // Clearing last_ and haveRequest_ makes reply() return all zeros until the next request
    // arrives.
    dropOutput();
    last_ = Report9{};
    haveRequest_ = false;
}

Firmware::Effect Firmware::request(const Report9 &r)
{
    dropOutput();
    last_ = r;
    haveRequest_ = true;

    const uint8_t cmd = r[1];
    // The request is kept because storeBlock later reads the command and bytes 3 and 4 from it;
    // nothing is stored yet, so the effect is None.
    if (size_t n = writeBlockSize(cmd)) {
        outRequest_ = r;
        outNeed_ = n;
        outGot_.reserve(n);
        return Effect::None;
    }

    switch (cmd) {
    case 0x02:
        // Report bytes 2..4 become the three option bytes.
        std::copy(r.begin() + 2, r.begin() + 5, state.options.begin());
        return Effect::Changed;
    case 0x04:
        state.sensitivity = r[2];
        return Effect::Changed;
    case 0x08:
        // Bytes 2..8, seven in all, replace the active profile's lighting.
        std::copy(r.begin() + 2, r.end(), active().ledType.begin());
        return Effect::Changed;
    case 0x09:
        ++state.macroStops;
        return Effect::Changed;
    case 0x0F:
        state.inBootLoader = true;
        // Left tells the caller that the device has gone, not that its settings changed.
        return Effect::Left;
    case 0x13: {
        // Factory settings; the firmware itself and its counters stay.
        State fresh;
        fresh.firmwareVersion = state.firmwareVersion;
        fresh.layoutMode = state.layoutMode;
        // The count goes up across resets, so it records how many resets have arrived.
        fresh.recoveries = state.recoveries + 1;
        fresh.macroStops = state.macroStops;
        state = fresh;
        return Effect::Changed;
    }
    case 0x21:
        // An unknown profile number is not taken; the firmware keeps its profile.
        if (r[2] >= kProfiles)
            return Effect::None;
        state.activeProfile = r[2];
        return Effect::Changed;
    default:
        return Effect::None;
    }
}

Report9 Firmware::reply() const
{
    if (!haveRequest_)
        return Report9{};
    // The reply echoes the request with byte 0 cleared. For 0x80 with firmwareVersion 0x0123 and
    // layoutMode 3, bytes 2..4 are 0x01, 0x23, 0x06.
    Report9 out = last_;
    out[0] = 0;
    switch (out[1]) {
    case 0x80:
        out[2] = uint8_t(state.firmwareVersion >> 8);
        out[3] = uint8_t(state.firmwareVersion & 0xff);
        out[4] = uint8_t(state.layoutMode << 1);
        break;
    case 0x82:
        std::copy(state.options.begin(), state.options.end(), out.begin() + 2);
        break;
    case 0x84:
        out[2] = state.sensitivity;
        break;
    case 0x88:
        std::copy(active().ledType.begin(), active().ledType.end(), out.begin() + 2);
        break;
    case 0xA1:
        out[2] = state.activeProfile;
        break;
    default:
        break; // writing and block commands, unknown commands: the request echoed
    }
    return out;
}

std::vector<uint8_t> Firmware::readBlock() const
{
    if (!haveRequest_)
        return {};
    const uint8_t cmd = last_[1];
    const ProfileState &p = active();
    switch (cmd) {
    case 0x8C:
        // The 256-byte matrix is read in two halves: 0x8C gives bytes 0..127 and 0x8D gives bytes
        // 128..255.
        return {p.keyMatrix.begin(), p.keyMatrix.begin() + 128};
    case 0x8D:
        return {p.keyMatrix.begin() + 128, p.keyMatrix.end()};
    case 0x90: {
        const uint8_t slot = last_[3];
        if (slot >= kMacroSlots)
            return std::vector<uint8_t>(128, 0);
        return {state.macroSlots[slot].begin(), state.macroSlots[slot].end()};
    }
    case 0x92: {
        const uint8_t index = last_[3], plane = last_[4];
        if (index >= kPictures || plane >= kPlanes)
            return std::vector<uint8_t>(128, 0);
        const auto &b = p.pictures[index][plane];
        return {b.begin(), b.end()};
    }
    case 0xB0:
        return {p.palette.begin(), p.palette.end()};
    default:
        return {};
    }
}

Firmware::Effect Firmware::output(const uint8_t *payload64)
{
    if (outNeed_ == 0)
        return Effect::None;
    // Each payload adds at most what is still missing. A 128-byte block completes on the second
    // payload; a 64-byte palette completes on the first.
    const size_t take = std::min<size_t>(64, outNeed_ - outGot_.size());
    outGot_.insert(outGot_.end(), payload64, payload64 + take);
    if (outGot_.size() < outNeed_)
        return Effect::None;
    // The block is stored before dropOutput, because dropOutput empties outGot_.
    storeBlock();
    dropOutput();
    return Effect::Changed;
}

void Firmware::storeBlock()
{
    const uint8_t *b = outGot_.data();
    ProfileState &p = active();
    switch (outRequest_[1]) {
    case 0x0C:
        std::memcpy(p.keyMatrix.data(), b, 128);
        break;
    case 0x0D:
        std::memcpy(p.keyMatrix.data() + 128, b, 128);
        break;
    case 0x1C:
        std::memcpy(p.comboTable.data(), b, 128);
        break;
    case 0x1D:
        std::memcpy(p.comboTable.data() + 128, b, 128);
        break;
    case 0x10:
        // A slot the keyboard does not have: the block is received and dropped.
        if (outRequest_[3] < kMacroSlots)
            std::memcpy(state.macroSlots[outRequest_[3]].data(), b, 128);
        break;
    case 0x12:
        // Both the picture index and the colour plane must be in range; otherwise the completed
        // block is discarded.
        if (outRequest_[3] < kPictures && outRequest_[4] < kPlanes)
            std::memcpy(p.pictures[outRequest_[3]][outRequest_[4]].data(), b, 128);
        break;
    case 0x30:
        std::memcpy(p.palette.data(), b, 64);
        break;
    default:
        break;
    }
}

void Firmware::setActiveLighting(const std::array<uint8_t, 7> &led)
{
    active().ledType = led;
}

} // namespace ksim::detail
