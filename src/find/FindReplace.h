#pragma once

#include <string>

#include "find/FindMemory.h"

namespace corvalis {

class FindTarget;

enum class FindOutcome {
    Found,     // the occurrence is selected
    NotFound,  // nothing further: the window says "Search text not found"
    Nothing,   // no search ran (no text bound, or nothing to search for)
};

// The find dialog's searches and replacements on the text of the window that
// opened it last, and the Find next of the owner windows themselves. The
// dialog writes the owner's FindMemory after each successful search.
class FindReplace {
public:
    // Binds the owner's text and memory; nullptr for either (the owner window
    // has closed) leaves every operation doing nothing.
    void bind(FindTarget* target, FindMemory* memory) {
        binding_.frmText = target;
        binding_.memory = memory;
    }
    void unbind() { bind(nullptr, nullptr); }
    bool bound() const { return binding_.frmText && binding_.memory; }

    // Searches from one character after the selection start, so that the
    // next occurrence is found even when it overlaps the current one.
    FindOutcome FindNext(const std::u16string& what, bool ignoreCase);
    // Searches the whole text from its first character.
    FindOutcome Find(const std::u16string& what, bool ignoreCase);
    // Replaces the selection with with when it is an occurrence of what, then
    // finds the next occurrence: from the end of the inserted text after a
    // replacement (so an adjacent occurrence is not passed over and inserted
    // text is never searched), else as FindNext.
    FindOutcome Replace(const std::u16string& what, const std::u16string& with, bool ignoreCase);
    // Replaces every occurrence in the text once, from the first character
    // on, adjacent ones included; inserted text is never searched again.
    // Leaves the caret after the last replacement (at 0 when there was none)
    // and returns the number of replacements.
    int ReplaceAll(const std::u16string& what, const std::u16string& with, bool ignoreCase);

    // An owner's own Find next: LastFind from one character after the
    // selection start, with the case rule of the search that found it.
    // Changes nothing in memory.
    static FindOutcome OwnerFindNext(FindTarget& target, const FindMemory& memory);

private:
    FindOutcome searchFrom(int from, const std::u16string& what, bool ignoreCase);

    // The tie between the dialog and the window that opened it last: that
    // window's text, and its memory of the last successful search (the
    // window itself is known only to the dialog, which unbinds when it
    // goes).
    struct FindBinding {
        FindTarget* frmText = nullptr;
        FindMemory* memory = nullptr;
    };
    FindBinding binding_;
};

}  // namespace corvalis
