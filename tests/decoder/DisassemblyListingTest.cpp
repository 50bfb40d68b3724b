#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/BreakPointList.h"
#include "core/RAMStore.h"
#include "decoder/Decoder.h"
#include "decoder/DecoderTestSupport.h"
#include "decoder/DisassemblyListing.h"

namespace corvalis {
namespace {

using testing::Place;

// An aggregate, not a std::pair, so that the byte list lives as long as the case.
struct Bytes {
    int32_t address;
    std::initializer_list<int> bytes;
};

struct ListingCase {
    std::initializer_list<Bytes> memory;
    std::initializer_list<int32_t> breakpoints;
    int32_t start, stop;
    std::string_view expected;
    std::string_view why;
};

TEST(DisassemblyListing, Lines) {
    const ListingCase cases[] = {
        {{{0x0100, {0x20, 0xFC}}},
         {},
         0x0100,
         0x0100,
         "0100    JR   NZ,-4      ; 00FE\r\n",
         "relative jump with its target"},
        {{{0x0038, {0xFF}}}, {}, 0x0038, 0x0038, "0038    RST  56\r\n", "RST in decimal"},
        {{{0x1234, {0x3E, 0xFF}}},
         {0x1234},
         0x1234,
         0x1234,
         "1234*   LD   A,0FFH\r\n",
         "breakpoint on the first byte"},
        {{{0x2000, {0x21, 0x34, 0x12, 0x00}}},
         {},
         0x2000,
         0x2000,
         "2000    LD   HL,1234H\r\n",
         "start equal to stop: one line, the whole instruction"},
        {{{0x2000, {0x21, 0x34, 0x12, 0x00}}},
         {},
         0x2000,
         0x2001,
         "2000    LD   HL,1234H\r\n",
         "stop inside the last instruction: no line from its operand"},
        {{{0x3000, {0x00, 0xC3, 0x00, 0x30, 0x76}}},
         {},
         0x3000,
         0x3004,
         "3000    NOP\r\n3001    JP   3000H\r\n3004    HALT\r\n",
         "lines follow by length; every line ends CR LF"},
        {{{0x4000, {0x01, 0x00, 0x40, 0x00}}},
         {0x4001},
         0x4000,
         0x4003,
         "4000*   LD   BC,4000H\r\n4003    NOP\r\n",
         "a breakpoint on an operand marks the instruction holding it"},
        {{{0x4000, {0x00, 0x01, 0x00, 0x40}}},
         {0x4004},
         0x4000,
         0x4001,
         "4000    NOP\r\n4001    LD   BC,4000H\r\n",
         "a breakpoint past the last byte marks nothing"},
        {{{0xFFFE, {0x21, 0x34, 0x12}}},
         {},
         0xFFFE,
         0xFFFF,
         "FFFE    LD   HL,1234H\r\n",
         "last byte read at 0000H; the line is the last"},
        {{{0xFFFF, {0x01, 0x34, 0x12}}},
         {0x0000},
         0xFFFF,
         0xFFFF,
         "FFFF    LD   BC,1234H\r\n",
         "the bytes past FFFFH do not wrap the marker test"},
        {{{0x5000, {0xDD, 0x00, 0x00}}},
         {},
         0x5000,
         0x5002,
         "5000    DB   DDH,00H\r\n5002    NOP\r\n",
         "undecoded DD steps two bytes"},
        {{{0x5000, {0xDD, 0xCB, 0x05, 0x47, 0x00}}},
         {0x5003},
         0x5000,
         0x5004,
         "5000*   DB   DDH,CBH,05H,47H\r\n5004    NOP\r\n",
         "undecoded DD CB steps four bytes"},
        {{{0x00FE, {0x10, 0x00, 0xCB, 0x36}}},
         {},
         0x00FE,
         0x0100,
         "00FE    DJNZ 0          ; 0100\r\n0100    SLIA (HL)\r\n",
         "hex digits with zeros"},
        {{{0xABCD, {0xED, 0xB0}}},
         {},
         0xABCD,
         0xABCD,
         "ABCD    LDIR\r\n",
         "upper-case address, no H"},
        {{}, {}, 0x0010, 0x000F, "", "(stop below start: no listing)"},
        {{}, {}, -5, 0x0000, "0000    NOP\r\n", "start below 0000H clamped"},
        {{}, {}, 0xFFFF, 0x12345, "FFFF    NOP\r\n", "stop above FFFFH clamped"},
        {{}, {}, 0x10000, 0x20000, "FFFF    NOP\r\n", "a range above FFFFH lists FFFFH"},
    };
    for (const auto& c : cases) {
        RAMStore ram;
        for (const auto& [address, bytes] : c.memory) Place(ram, address, bytes);
        BreakPointList breakPoints;
        for (int32_t b : c.breakpoints) breakPoints.ToggleBreakPoint(b);
        const auto listing = BuildDisassemblyListing(ram, breakPoints, c.start, c.stop);
        if (c.expected.empty()) {
            EXPECT_FALSE(listing.has_value()) << c.why;
        } else {
            ASSERT_TRUE(listing.has_value()) << c.why;
            EXPECT_EQ(*listing, c.expected) << c.why;
        }
    }
}

TEST(DisassemblyListing, ToggledOffBreakpointsMarkNothing) {
    RAMStore ram;
    BreakPointList breakPoints;
    breakPoints.ToggleBreakPoint(0x0001);
    breakPoints.ToggleBreakPoint(0x0001);
    EXPECT_EQ(*BuildDisassemblyListing(ram, breakPoints, 0, 1), "0000    NOP\r\n0001    NOP\r\n");
}

// The whole address space: every line keeps the columns that the window reads
// back (four hex digits, the marker in column 5, the text from column 9), the
// lines run in address order by each instruction's length, and the last line
// is the instruction that reaches FFFFH.
TEST(DisassemblyListing, FullRangeKeepsTheLineFormat) {
    RAMStore ram;
    uint32_t seed = 12345;
    for (int32_t a = 0; a < RAMStore::kSize; ++a) {
        seed = seed * 1103515245 + 12345;
        ram.poke(a, static_cast<int>(seed >> 16));
    }
    BreakPointList breakPoints;
    for (int32_t a = 0; a < RAMStore::kSize; a += 97) breakPoints.ToggleBreakPoint(a);

    const auto listing = BuildDisassemblyListing(ram, breakPoints, 0x0000, 0xFFFF);
    ASSERT_TRUE(listing.has_value());
    std::string_view rest = *listing;
    int32_t expectedAddress = 0;
    std::string text;
    int lines = 0;
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        ASSERT_NE(end, rest.npos) << "line " << lines << " has no CR LF";
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        ASSERT_GE(line.size(), 9u) << line;
        ASSERT_EQ(std::stoi(std::string(line.substr(0, 4)), nullptr, 16), expectedAddress) << line;
        ASSERT_EQ(line.substr(0, 4).find_first_not_of("0123456789ABCDEF"), line.npos) << line;
        const int length = DisassembleInstruction(ram, expectedAddress, TextStyle::Listing, text);
        ASSERT_EQ(line.substr(8), text);
        const bool marked = breakPoints.CheckBreakPoint(expectedAddress, length);
        ASSERT_EQ(line.substr(4, 4), marked ? "*   " : "    ") << line;
        expectedAddress += length;
        ++lines;
    }
    EXPECT_GT(expectedAddress, 0xFFFF);
    EXPECT_LE(expectedAddress, 0xFFFF + 4);
}

}  // namespace
}  // namespace corvalis
