#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/EncoderCases.h"
#include "assembler/SourceAssembly.h"
#include "core/RAMStore.h"
#include "decoder/Decoder.h"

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

// One code as the disassembler lists it.
struct DecodedCode {
    std::string text;            // listing style
    std::vector<uint8_t> bytes;  // the bytes it was read from, its length of them
};

inline constexpr int32_t kDecodedAt = 0x4000;

// The disassembler's listing of every code it decodes (codes it lists as DB
// data left out), each with four sets of operand bytes: an ordinary pair, the
// most negative and most positive displacements, and zero (the displacement
// that lists nothing). Read at kDecodedAt.
inline std::vector<DecodedCode> DecodedCodes() {
    std::vector<std::vector<int>> heads;  // -1: the displacement of DD CB and FD CB
    for (int b = 0; b < 256; ++b) {
        if (b != 0xCB && b != 0xDD && b != 0xED && b != 0xFD) heads.push_back({b});
    }
    for (int prefix : {0xCB, 0xED, 0xDD, 0xFD}) {
        for (int b = 0; b < 256; ++b) {
            if ((prefix == 0xDD || prefix == 0xFD) && b == 0xCB) {
                for (int op = 0; op < 256; ++op) heads.push_back({prefix, 0xCB, -1, op});
            } else {
                heads.push_back({prefix, b});
            }
        }
    }
    const std::pair<int, int> operands[] = {{0x12, 0x34}, {0x80, 0xFE}, {0x7F, 0x01}, {0x00, 0xC0}};
    std::vector<DecodedCode> codes;
    for (const auto& head : heads) {
        for (const auto& [first, second] : operands) {
            RAMStore ram;
            int32_t a = kDecodedAt;
            for (int b : head) ram.poke(a++, b < 0 ? first : b);
            ram.poke(a++, first);
            ram.poke(a++, second);
            DecodedCode code;
            const int length =
                DisassembleInstruction(ram, kDecodedAt, TextStyle::Listing, code.text);
            if (code.text.starts_with("DB ")) continue;
            for (int i = 0; i < length; ++i) {
                code.bytes.push_back(static_cast<uint8_t>(ram.RAM(kDecodedAt + i)));
            }
            codes.push_back(code);
        }
    }
    return codes;
}

}  // namespace corvalis::testing
