#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvalis {

class Machine;
class MemoryView;
class RAMStore;

// RAM image files (*.z80): the 65,536 bytes of RAM, 0000H first, no header.
// RAM segment files (*.z80): the bytes of an inclusive address range in
// ascending order, no header and no address.
//
// Every function that fails returns a message for the user and leaves RAM,
// the breakpoint list and the file on disk as they were; success returns an
// empty string.

// The file dialogs' filter for both kinds: description and pattern pairs.
inline constexpr const char kRAMFileFilter[] = "Z80 Object Files (*.z80)|*.z80|All files (*.*)|*.*";

// Zero RAM contents is Machine::ZeroRAM.

// Load RAM contents: the file's first 65,536 bytes are read before anything
// changes; then Machine::LoadRAM empties the breakpoint list, fills RAM from
// 0000H and tells the loaded views, the window from excepted. A shorter file
// leaves the addresses past its end at 0, a longer one gives only its first
// 65,536 bytes. While an assembly runs the load is refused with a message.
std::string LoadRAMImage(Machine& machine, const std::filesystem::path& path,
                         const MemoryView* from = nullptr);

// Writes the whole of RAM as an image, always exactly 65,536 bytes: over an
// existing file, longer or not, the result is the image alone. The file is
// replaced only when the whole write succeeded.
std::string SaveRAMImage(const RAMStore& ram, const std::filesystem::path& path);

// The bytes of start..stop inclusive, clipped to 0000H..FFFFH; empty when
// start is above stop.
std::vector<uint8_t> RAMSegment(const RAMStore& ram, int32_t start, int32_t stop);

// Writes RAMSegment(ram, start, stop) as a segment file, replacing the file
// only when the whole write succeeded.
std::string WriteSegment(const RAMStore& ram, int32_t start, int32_t stop,
                         const std::filesystem::path& path);

}  // namespace corvalis
