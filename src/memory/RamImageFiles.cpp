#include "memory/RamImageFiles.h"

#include <algorithm>

#include "core/FileIO.h"
#include "core/Machine.h"

namespace corvalis {

std::string LoadRAMImage(Machine& machine, const std::filesystem::path& path,
                         const MemoryView* from) {
    std::string error;
    const auto data = ReadFileStart(path, RAMStore::kSize, &error);
    if (!data) return error;
    if (!machine.LoadRAM(*data, from)) return "An assembly is running: RAM was not loaded.";
    return {};
}

std::string SaveRAMImage(const RAMStore& ram, const std::filesystem::path& path) {
    return WriteFileReplacing(path, ram.bytes());
}

std::vector<uint8_t> RAMSegment(const RAMStore& ram, int32_t start, int32_t stop) {
    const int32_t first = std::max<int32_t>(start, 0);
    const int32_t last = std::min<int32_t>(stop, RAMStore::kSize - 1);
    if (first > last) return {};
    const auto bytes = ram.bytes();
    // The end iterator lies one past last: 0010H to 001FH copies offsets 16 up to, not including,
    // 32, which makes 16 bytes.
    return {bytes.begin() + first, bytes.begin() + last + 1};
}

std::string WriteSegment(const RAMStore& ram, int32_t start, int32_t stop,
                         const std::filesystem::path& path) {
    return WriteFileReplacing(path, RAMSegment(ram, start, stop));
}

}  // namespace corvalis
