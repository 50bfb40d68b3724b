#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvalis {

// The key filter and the reading of a device window's hex entry box,
// without the box: typed and pasted text alike keep only the hex digits,
// upper-cased, and the entry reads as an unsigned number.
class HexEntry {
public:
    // The digits 0-9 and A-F of text, letters upper-cased; the rest dropped.
    static std::string Filter(std::string_view text);
    // The value of the filtered text, most significant digit first, in 32
    // unsigned bits (digits beyond eight shift the first ones out, so the
    // low bits that a register keeps are always those typed last). Nothing
    // for a text with no digit.
    static std::optional<uint32_t> Read(std::string_view text);
};

}  // namespace corvalis
