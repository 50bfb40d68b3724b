#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/EncoderCases.h"
#include "assembler/SourceAssembly.h"

namespace corvalis::testing {

// "DD CB 05 06": bytes as the listing writes them.
inline std::string HexBytes(const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// What one statement left in the statement fields, and the token the driver
// reads after it.
struct AssembledStatement {
    std::string bytes;
    std::string text;
    char error = ' ';
    int32_t size = 0;
    std::string next;
};

// Assembles the first statement of line at address, as pass 2 does, with
// kSymbols defined; no machine, so nothing is written anywhere.
inline AssembledStatement AssembleOne(std::string_view line, int32_t address = 0x0100) {
    SourceAssembly a;
    for (const auto& [name, value] : kSymbols) a.Symbols().DefineLabel(value, name);
    const std::string source = std::string(line) + "\n";
    a.ResetTokens(source);
    a.LocationCounter = address;
    a.AssembleStatement(a.GetToken());
    AssembledStatement s;
    s.bytes = a.ListBytes.text();
    s.text = a.ListText;
    s.error = a.ListError;
    s.size = a.LocationCounter - address;
    s.next = a.GetToken();
    return s;
}

}  // namespace corvalis::testing
