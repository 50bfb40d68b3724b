#pragma once

// ZEXDOC, the Z80 instruction exerciser (a CP/M program), run on the machine
// through the clock step with no window attached. Shared by the conformance
// tests and the speed benchmark. The program is read from the path in the
// environment variable CORVALIS_ZEXDOC and never kept in the project.
//
// The CP/M world it needs is small: it loads at 0100H, takes its stack from
// the word at 0006H, prints through CALL 0005H (C = 2: the character in E;
// C = 9: the "$"-terminated string at DE) and ends with JP 0000H. Here 0005H
// holds a RET and the harness serves the call when a fetch phase is about to
// take it. Each group prints its name and "OK" or "ERROR ...".

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileIO.h"
#include "core/Machine.h"

namespace corvalis::zexdoc {

constexpr int32_t kLoadAddress = 0x0100;
constexpr int32_t kGroupTable = 0x013A;  // group pointers, ending with a zero word
constexpr int32_t kBdos = 0x0005;
constexpr int32_t kStackTop = 0xF000;
constexpr int kGroups = 67;

// The groups in the program's order, by the labels of its source.
constexpr std::array<std::string_view, kGroups> kGroupLabels{
    "adc16",  "add16",  "add16x", "add16y", "alu8i",   "alu8r",  "alu8rx", "alu8x", "bitx",
    "bitz80", "cpd1",   "cpi1",   "daa",    "inca",    "incb",   "incbc",  "incc",  "incd",
    "incde",  "ince",   "inch",   "inchl",  "incix",   "inciy",  "incl",   "incm",  "incsp",
    "incx",   "incxh",  "incxl",  "incyh",  "incyl",   "ld161",  "ld162",  "ld163", "ld164",
    "ld165",  "ld166",  "ld167",  "ld168",  "ld16im",  "ld16ix", "ld8bd",  "ld8im", "ld8imx",
    "ld8ix1", "ld8ix2", "ld8ix3", "ld8ixy", "ld8rr",   "ld8rrx", "lda",    "ldd1",  "ldd2",
    "ldi1",   "ldi2",   "neg",    "rld",    "rot8080", "rotxy",  "rotz80", "srz80", "srzx",
    "st8ix1", "st8ix2", "st8ix3", "stabd",
};

// ld8rrx runs LD r,r' with DD and FD prefixes on registers other than the
// index halves; this processor stops on those forms (the bus acknowledge
// goes on), so the group is never run.
constexpr int kLd8rrx = 50;
constexpr std::string_view kLd8rrxNote =
    "ld8rrx is left out: its DD and FD forms without an index register stop the "
    "processor by design";

// The fast tier: every group that takes fewer than 16 million instructions,
// and the two block compares; together about 4% of a full run.
constexpr std::array<int, 52> kFastGroups{
    8,  10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
    46, 47, 48, 49, 51, 52, 53, 54, 55, 58, 59, 62, 63, 64, 65, 66,
};

// The program image, or nothing with the reason in *why.
inline std::optional<std::vector<uint8_t>> LoadProgram(std::string* why) {
    const char* path = std::getenv("CORVALIS_ZEXDOC");
    if (path == nullptr || *path == '\0') {
        *why = "CORVALIS_ZEXDOC is not set: no ZEXDOC program to run";
        return std::nullopt;
    }
    std::string error;
    auto image = ReadFileStart(path, SIZE_MAX, &error);
    if (!image) {
        *why = std::string("ZEXDOC not found at CORVALIS_ZEXDOC=") + path + ": " + error;
        return std::nullopt;
    }
    return image;
}

// The word at address of a program image loaded at 0100H.
inline int ImageWord(std::span<const uint8_t> image, int32_t address) {
    const std::size_t at = static_cast<std::size_t>(address - kLoadAddress);
    return at + 1 < image.size() ? image[at] | image[at + 1] << 8 : 0;
}

// The 64 KiB that a run of the chosen groups (in that order) starts from: the
// program at 0100H with its group table rewritten, a RET at 0005H and the
// stack word at 0006H.
inline std::vector<uint8_t> BuildMemory(std::span<const uint8_t> image,
                                        std::span<const int> groups) {
    std::vector<uint8_t> memory(0x10000, 0);
    for (std::size_t k = 0; k < image.size() && k + kLoadAddress < memory.size(); ++k) {
        memory[kLoadAddress + k] = image[k];
    }
    std::size_t entry = kGroupTable;
    for (int g : groups) {
        const int pointer = ImageWord(image, kGroupTable + 2 * g);
        memory[entry++] = pointer & 0xFF;
        memory[entry++] = pointer >> 8;
    }
    memory[entry++] = 0;
    memory[entry] = 0;
    memory[kBdos] = 0xC9;  // RET
    memory[kBdos + 1] = kStackTop & 0xFF;
    memory[kBdos + 2] = kStackTop >> 8;
    return memory;
}

// Loads RAM and resets the processor with the bus released and PC at 0100H,
// no window loaded.
inline void Prepare(Machine& m, std::span<const uint8_t> memory) {
    m.ram.load(memory);
    m.run.PowerOn();
    m.run.Reset_Click();
    m.run.Unload();
    m.regs.SetRegPC(kLoadAddress);
}

// The console call at 0005H, served before the RET there runs.
inline void ServeBdos(const Machine& m, std::string& out) {
    switch (m.regs.C()) {
        case 2: out += static_cast<char>(m.regs.E()); break;
        case 9:
            for (int32_t a = m.regs.DE(), n = 0; m.ram.RAM(a) != '$' && n < 0x10000; ++a, ++n) {
                out += static_cast<char>(m.ram.RAM(a));
            }
            break;
        default: break;
    }
}

struct RunResult {
    std::string output;
    uint64_t instructions = 0;  // fetch phases; a block repeat counts each repetition
    bool stoppedByBusack = false;
};

// Runs the prepared program to its JP 0000H through the clock step, two
// phases an instruction. An opcode that stops the processor ends the run.
inline RunResult RunProgram(Machine& m) {
    RunResult result;
    RunControl& run = m.run;
    uint64_t instructions = 0;
    for (;;) {
        const int pc = m.regs.PC();
        if (pc == 0) break;
        if (pc == kBdos) ServeBdos(m, result.output);
        run.ClockStep();
        run.ClockStep();
        ++instructions;
        if (m.Busack()) {
            result.stoppedByBusack = true;
            break;
        }
    }
    result.instructions = instructions;
    return result;
}

// What a group printed: "OK", or the error line.
inline bool GroupPassed(std::string_view output) {
    return output.find("OK") != std::string_view::npos &&
           output.find("ERROR") == std::string_view::npos;
}

}  // namespace corvalis::zexdoc
