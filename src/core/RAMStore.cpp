/*
 * Replaces all of RAM with an image, so that none of the earlier contents remain after a load.
 */
#include "core/RAMStore.h"

#include <algorithm>

namespace corvalis {

void RAMStore::load(std::span<const uint8_t> data) {
    const auto n = std::min<std::size_t>(data.size(), kSize);
    std::copy_n(data.begin(), n, bytes_.begin());
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), 0);
}

}  // namespace corvalis
