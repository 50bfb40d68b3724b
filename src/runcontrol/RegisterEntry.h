#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/RegisterView.h"

namespace corvalis {

class Machine;

// The Registers window's value entry: the user clicks a value label, types a
// number and presses Enter. Which value a label edits is named by its entry
// key ("a dec", "bct hex", "hl idx", "pc", "in idx", ...); the key also says
// how the text is read: decimal keys end in "dec", every other key is hex.
// This is the part that needs no window: the key filter, reading the text,
// and writing the value through the setters, RAM and the port routines.

enum class EntryMode { Dec, Hex };

// The mode of a key, or nothing for a text that is no entry key.
std::optional<EntryMode> EntryModeOf(std::string_view key);

// The key filter: the character that typing c enters in an entry of mode, or
// 0 when it is dropped. Digits pass in both modes; a hex entry upper-cases
// a..f and passes A..F; a decimal entry passes "-" wherever it is typed.
char FilterEntryChar(EntryMode mode, char c);
// The same filter applied to each character of a text put in at once (pasted
// or dropped), so that no path brings in what typing could not.
std::string FilterEntryText(EntryMode mode, std::string_view text);

// The number the text stands for under key, or nothing when it is not one:
// decimal keys take one optional leading "-" and digits, within a signed
// 32-bit integer (16-bit for "in dec" and "out dec"); hex keys take 0-9 and
// A-F, at most 7FFFFFFFH (7FFFH for "in hex", "out hex" and "in idx").
std::optional<int32_t> ReadEntryNumber(std::string_view key, std::string_view text);

enum class EntryResult {
    Empty,     // nothing typed: nothing written
    Rejected,  // not a number of the key's mode, or out of its range: nothing written
    Refused,   // an assembly is running (FrameState::AssemblyRunning): nothing written
    Written,
};

// Commits text to the value that key names. The number is read and checked
// whole before anything is written, so a pair never takes one half of a bad
// entry. Registers keep the low 8 or 16 bits (a negative decimal number in
// two's complement); a pair takes its high half from the number divided by
// 256 rounded toward minus infinity, then its low byte. A word key writes
// the word at the register's address low byte first, straight into RAM.
// "pc" hands the number to enterPC, which sets PC and runs the fetch phase
// at it. The register views are refreshed after every write.
EntryResult CommitRegisterEntry(Machine& machine, std::string_view key, std::string_view text,
                                const std::function<void(int32_t)>& enterPC);

// A click on a flag bit's LED, or (bit 0) on a one-bit latch's: the bit
// inverted through the register's setter. Refused, changing nothing, while an
// assembly runs.
void ToggleRegisterBit(Machine& machine, Reg reg, int bit);

}  // namespace corvalis
