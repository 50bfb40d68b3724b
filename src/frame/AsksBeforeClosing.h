#pragma once

namespace corvalis {

// A child window that may refuse to close because closing would lose the
// user's work (a source with unsaved changes asks first). On Exit the frame
// closes these before every other child, so a refusal leaves the rest open.
class AsksBeforeClosing {
public:
    virtual ~AsksBeforeClosing() = default;
};

}  // namespace corvalis
