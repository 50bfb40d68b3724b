#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace corvalis {

// The 65,536 bytes of the simulated machine. Every address is taken AND FFFFH,
// so an address past FFFFH reads from the start of memory. A plain store: no
// write here tests a breakpoint or redraws anything.
class RAMStore {
public:
    static constexpr int kSize = 0x10000;

    int RAM(int32_t address) const { return bytes_[address & 0xFFFF]; }

    // Stores value AND FFH at address AND FFFFH and writes the masked address
    // back into the caller's variable, which callers pass on to the refresh.
    void SetRAM(int32_t& address, int32_t value) {
        address &= 0xFFFF;
        bytes_[address] = static_cast<uint8_t>(value);
    }
    // The same for a caller that has no use for the masked address.
    void poke(int32_t address, int32_t value) { bytes_[address & 0xFFFF] = static_cast<uint8_t>(value); }

    // The word at address, low byte first; the high byte of FFFFH is at 0000H.
    int word(int32_t address) const { return RAM(address + 1) << 8 | RAM(address); }

    // Whole-store operations of the Memory window's Zero, Load and Save.
    void zero() { bytes_.fill(0); }
    // Fills from data in address order, 0000H first; bytes past FFFFH are
    // ignored and a shorter image leaves the rest of RAM at 0.
    void load(std::span<const uint8_t> data);
    std::span<const uint8_t, kSize> bytes() const { return bytes_; }

private:
    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace corvalis
