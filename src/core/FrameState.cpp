/*
 * Finds and removes open bus devices by text key with a linear scan, dropping an entry's Watch
 * along with it.
 */
#include "core/FrameState.h"

#include <algorithm>

namespace corvalis {

void DeviceCollection::remove(const std::string& key) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [&](auto& item) { return item.first == key; });
    if (it != items_.end()) {
        // Done first, while the iterator still gives the index.
        watches_.erase(watches_.begin() + (it - items_.begin()));
        items_.erase(it);
    }
}

BusDevice* DeviceCollection::find(const std::string& key) const {
    for (auto& [k, device] : items_) {
        if (k == key) return device;
    }
    return nullptr;
}

}  // namespace corvalis
