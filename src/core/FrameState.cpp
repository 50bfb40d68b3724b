#include "core/FrameState.h"

#include <algorithm>

namespace corvalis {

void DeviceCollection::remove(const std::string& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.key == key; });
    if (it != entries_.end()) entries_.erase(it);
}

BusDevice* DeviceCollection::find(const std::string& key) const {
    for (const Entry& entry : entries_) {
        if (entry.key == key) return entry.device;
    }
    return nullptr;
}

}  // namespace corvalis
