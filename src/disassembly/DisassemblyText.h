#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvalis {

class DisassemblyView;
class Machine;

// The Memory Disassemble window's work on its listing text: lines of
// "AAAA" + marker + instruction text, each ending in CR LF (see
// BuildDisassemblyListing). Lines are counted from 0; the text after the
// final CR LF is an empty last line.

// The line a breakpoint toggle works on: line itself when it begins with a
// hex digit, else the nearest such line above it; nothing when no line from
// line up to the first does (a text that is not a listing).
std::optional<int> AddressLineAtOrAbove(std::string_view listing, int line);

struct ListingToggle {
    int line;         // the line that was toggled
    int32_t address;  // its address
    bool marked;      // its marker now reads "*"
};

// Toggles the breakpoint at the address of the line that line finds (see
// AddressLineAtOrAbove) and rewrites that line's marker from the list:
// "*" when a breakpoint lies anywhere in the line's instruction, so another
// breakpoint inside the instruction, or a setting the full list refused,
// shows as it is. Nothing happens when no address line is found. The toggle
// goes through the machine, which tells the loaded views but from, the
// window that shows the listing.
std::optional<ListingToggle> ToggleListingBreakpoint(std::string& listing, int line,
                                                     Machine& machine,
                                                     const DisassemblyView* from = nullptr);

// The listing as assembler source: every line loses its address and marker
// columns (its first eight characters, or all of a shorter line) for two
// tabs; an empty last line stays empty.
std::string ListingAsAssemblerSource(std::string_view listing);

}  // namespace corvalis
