#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvalis {

class BreakPointList;
class RAMStore;

// The disassembly listing of the instructions from start to stop: one line
// for each instruction whose first byte lies in the range, in address order,
// the last one whole even when it runs past stop. Each line is
//     columns 1-4  the address, four upper-case hex digits
//     columns 5-8  "*   " when a breakpoint lies on any byte of the
//                  instruction (CheckBreakPoint, counted without wrapping
//                  at FFFFH), else four blanks
//     then         the listing-style text, then CR LF
// for example "0100    JR   NZ,-4      ; 00FE\r\n". Nothing else: no header and
// no empty line. Start and stop are first clamped to 0000H-FFFFH, so every
// address has four digits. When stop lies below start there is no listing
// and the caller keeps the text it shows.
std::optional<std::string> BuildDisassemblyListing(const RAMStore& ram,
                                                   const BreakPointList& breakPoints, int32_t start,
                                                   int32_t stop);

}  // namespace corvalis
