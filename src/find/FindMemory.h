#pragma once

#include <string>

namespace corvalis {

// What every window whose text can be searched keeps of its last successful
// search through the find dialog, so that its own Find next can repeat it.
// It lives as long as the window object, not just while the window is open.
struct FindMemory {
    std::u16string LastFind;
    int FindIgnoreCase = 0;  // 1 = that search ignored case, 0 = it matched case
};

}  // namespace corvalis
