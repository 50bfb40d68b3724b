#pragma once

namespace corvalis {

// What the Memory window implements so that a processor write can redraw it.
// A page shows PageLines lines of 16 bytes from line Start (address Start x 16).
class MemoryView {
public:
    virtual ~MemoryView() = default;
    virtual int Start() const = 0;
    virtual int PageLines() const = 0;
    // Rebuild the page from RAM and the breakpoint list, keeping the caret.
    virtual void RedrawMemoryEditor() = 0;
};

// An address counts as shown when Start x 16 <= address <= (Start + PageLines) x 16:
// both bounds inclusive, so the first address after the page counts too.
// The address is compared as given, not reduced to 16 bits.
constexpr bool MemoryPageShows(int start, int pageLines, long long address) {
    return static_cast<long long>(start) * 16 <= address &&
           address <= (static_cast<long long>(start) + pageLines) * 16;
}

}  // namespace corvalis
