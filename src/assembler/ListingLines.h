#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvalis {

// What the listing window's breakpoint toggle reads from a listing line:
// statement lines and symbol-table rows begin with a four-digit address,
// upper-case hex, and carry the breakpoint marker in their fifth column.

// True when line begins with 0-9 or A-F (capitals only): a line the toggle
// takes its address from.
bool IsListingAddressLine(std::u16string_view line);

// The address in the first four characters of such a line, read as the
// number "0" + those characters + "h" (so a first digit A-F reads right);
// nothing when they are no hex number.
std::optional<int32_t> ListingLineAddress(std::u16string_view line);

// Column 5 (index 4), where a listing line shows "*" for a breakpoint.
constexpr int kListingMarkerColumn = 4;

}  // namespace corvalis
