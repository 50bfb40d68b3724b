#include "decoder/DisassemblyListing.h"

#include <algorithm>
#include <array>

#include "core/BreakPointList.h"
#include "core/RAMStore.h"
#include "decoder/Decoder.h"

namespace corvalis {

namespace {

// The longest line: address and marker (8), a relative jump or an undecoded
// DD CB code (22), CR LF (2).
constexpr std::size_t kLongestLine = 32;

constexpr char kHexDigits[] = "0123456789ABCDEF";

struct DisassemblyLine {
    int32_t address;
    std::size_t offset;  // of the line in the listing text
};

// Marks the lines whose instruction holds a breakpoint. The lines' bytes
// follow one another without a gap, so when CheckBreakPoint finds nothing in
// the bytes of a run of lines, none of them is marked; only runs that hold a
// breakpoint are halved, down to the single lines, each of which is marked
// exactly when CheckBreakPoint(address, length) is true. With the list full
// (513 entries, each test a scan of them all) this asks a few thousand times
// instead of once per line.
void MarkBreakPoints(const BreakPointList& breakPoints, const DisassemblyLine* lines, int count,
                     int32_t end, std::string& text) {
    if (!breakPoints.CheckBreakPoint(lines[0].address, end - lines[0].address)) return;
    if (count == 1) {
        text[lines[0].offset + 4] = '*';
        return;
    }
    const int half = count / 2;
    MarkBreakPoints(breakPoints, lines, half, lines[half].address, text);
    MarkBreakPoints(breakPoints, lines + half, count - half, end, text);
}

}  // namespace

std::optional<std::string> BuildDisassemblyListing(const RAMStore& ram,
                                                   const BreakPointList& breakPoints, int32_t start,
                                                   int32_t stop) {
    start = std::clamp<int32_t>(start, 0, 0xFFFF);
    stop = std::clamp<int32_t>(stop, 0, 0xFFFF);
    if (stop < start) return std::nullopt;

    std::string text;
    text.reserve(static_cast<std::size_t>(stop - start + 1) * kLongestLine);
    std::array<DisassemblyLine, 64> batch;
    int pending = 0;
    int32_t address = start;
    while (address <= stop) {
        batch[pending++] = {address, text.size()};
        const char head[8] = {kHexDigits[address >> 12],
                              kHexDigits[address >> 8 & 15],
                              kHexDigits[address >> 4 & 15],
                              kHexDigits[address & 15],
                              ' ',
                              ' ',
                              ' ',
                              ' '};
        text.append(head, sizeof head);
        address += AppendInstruction(ram, address, TextStyle::Listing, text);
        text.append("\r\n", 2);
        if (pending == static_cast<int>(batch.size()) || address > stop) {
            MarkBreakPoints(breakPoints, batch.data(), pending, address, text);
            pending = 0;
        }
    }
    return text;
}

}  // namespace corvalis
