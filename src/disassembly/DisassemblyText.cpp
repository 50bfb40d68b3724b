#include "disassembly/DisassemblyText.h"

#include <vector>

#include "assembler/NumberValue.h"
#include "core/Machine.h"
#include "decoder/Decoder.h"

namespace corvalis {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kAddressColumns = 4;
constexpr std::size_t kMarkerColumn = 4;  // 0-based: the fifth character
constexpr std::size_t kPrefixColumns = 8;

// Offsets of the first character of every line; the last line runs to the end.
std::vector<std::size_t> lineStarts(std::string_view text) {
    // There is one entry more than there are line ends: "A", CR LF, "B", CR LF gives 0, 3 and 6,
    // and 6 is the empty last line.
    std::vector<std::size_t> starts{0};
    for (std::size_t at = text.find(kLineEnd); at != std::string_view::npos;
         at = text.find(kLineEnd, at + kLineEnd.size())) {
        starts.push_back(at + kLineEnd.size());
    }
    return starts;
}

// The view leaves out the CR LF; line must be a valid index into starts.
std::string_view lineOf(std::string_view text, const std::vector<std::size_t>& starts, int line) {
    const std::size_t begin = starts[line];
    const std::size_t end = static_cast<std::size_t>(line) + 1 < starts.size()
                                ? starts[line + 1] - kLineEnd.size()
                                : text.size();
    return text.substr(begin, end - begin);
}

// Capitals only: a line that begins with a small a to f does not count as an address line.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<int> AddressLineAtOrAbove(std::string_view listing, int line) {
    const std::vector<std::size_t> starts = lineStarts(listing);
    // A line past the end counts as the last one; a negative line skips the loop and finds
    // nothing.
    if (line >= static_cast<int>(starts.size())) line = static_cast<int>(starts.size()) - 1;
    for (; line >= 0; --line) {
        const std::string_view text = lineOf(listing, starts, line);
        if (!text.empty() && isHexDigit(text[0])) return line;
    }
    return std::nullopt;
}

std::optional<ListingToggle> ToggleListingBreakpoint(std::string& listing, int line,
                                                     Machine& machine,
                                                     const DisassemblyView* from) {
    const std::optional<int> found = AddressLineAtOrAbove(listing, line);
    if (!found) return std::nullopt;
    const std::vector<std::size_t> starts = lineStarts(listing);
    const std::string_view text = lineOf(listing, starts, *found);

    // Read as "0" + digits + "h", so that an address beginning with a letter
    // reads as hexadecimal.
    std::string number = "0" + std::string(text.substr(0, kAddressColumns)) + "h";
    int32_t address = 0;
    (void)value(number, address);

    machine.ToggleBreakPoint(address, from);
    std::string instruction;
    const int length =
        DisassembleInstruction(machine.ram, address, TextStyle::Listing, instruction);
    const bool marked = machine.frame.breakPoints.CheckBreakPoint(address, length);
    if (text.size() > kMarkerColumn) listing[starts[*found] + kMarkerColumn] = marked ? '*' : ' ';
    return ListingToggle{*found, address, marked};
}

std::string ListingAsAssemblerSource(std::string_view listing) {
    std::string out;
    out.reserve(listing.size());
    const std::vector<std::size_t> starts = lineStarts(listing);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::string_view text = lineOf(listing, starts, static_cast<int>(k));
        const bool last = k + 1 == starts.size();
        // Without this stop, the empty line after a final CR LF would add two stray tabs.
        if (last && text.empty()) break;
        out += "\t\t";
        if (text.size() > kPrefixColumns) out += text.substr(kPrefixColumns);
        if (!last) out += kLineEnd;
    }
    return out;
}

}  // namespace corvalis
