#pragma once

#include <array>
#include <cstdint>

#include "core/RAMStore.h"

namespace corvalis {

// What the decoder reads an instruction from: its address and the bytes from
// there on, of which no instruction reads more than four. A source answers
// at(k), the byte at address + k for k = 0..3, and address(), the address of
// the first byte AND FFFFH (a relative jump's target is counted from it).
// Two sources: the four bytes themselves, or a reader over RAM.

// An instruction's four bytes, held by value: a caller that has kept them
// decodes them without a RAM.
class InstructionBytes {
public:
    constexpr InstructionBytes(int32_t address, std::array<uint8_t, 4> bytes)
        : address_(address & 0xFFFF), bytes_(bytes) {}
    // The bytes packed into a word in memory order, the first in the low byte.
    static constexpr InstructionBytes FromWord(int32_t address, uint32_t word) {
        return {address, {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                          static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)}};
    }

    constexpr int32_t address() const { return address_; }
    constexpr int at(int k) const { return bytes_[k]; }

private:
    int32_t address_;
    std::array<uint8_t, 4> bytes_;
};

// The bytes from an address in RAM, read as the decoder asks for them; past
// FFFFH they come from 0000H on.
class RamBytes {
public:
    RamBytes(const RAMStore& ram, int32_t address) : ram_(ram), address_(address & 0xFFFF) {}

    int32_t address() const { return address_; }
    int at(int k) const { return ram_.RAM(address_ + k); }

private:
    const RAMStore& ram_;
    int32_t address_;
};

}  // namespace corvalis
