#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/RAMStore.h"

namespace corvalis::testing {

// Stores bytes from address on, wrapping past FFFFH as RAM does.
inline void Place(RAMStore& ram, int32_t address, std::initializer_list<int> bytes) {
    for (int b : bytes) ram.poke(address++, b);
}

// "DD CB 05 47 at FFFE" for failure messages.
inline std::string Describe(std::initializer_list<int> bytes, int32_t address) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string s;
    for (int b : bytes) {
        s += hex[b >> 4 & 15];
        s += hex[b & 15];
        s += ' ';
    }
    s += "at ";
    for (int shift = 12; shift >= 0; shift -= 4) s += hex[address >> shift & 15];
    return s;
}

}  // namespace corvalis::testing
