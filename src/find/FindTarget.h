#pragma once

#include <string>

namespace corvalis {

// A window's text as the find dialog searches and edits it: the source,
// listing and disassembly windows each hand theirs to the dialog. Positions
// count characters from 0, one character per line break; texts are UTF-16 so
// that positions agree with the text control's own.
class FindTarget {
public:
    virtual ~FindTarget() = default;

    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    // Selects length characters from start; a length of 0 leaves only the
    // caret at start.
    virtual void select(int start, int length) = 0;
    // Replaces the selection (or inserts at the caret) and leaves the caret
    // right after the inserted text with nothing selected.
    virtual void replaceSelection(const std::u16string& text) = 0;
    // The first occurrence of what at or after from, or -1; no wrap to the
    // start and no change to the selection.
    virtual int indexOf(const std::u16string& what, int from, bool matchCase) const = 0;

    // Brackets a run of replacements, so that an editable text undoes them
    // as one step.
    virtual void beginEdit() {}
    virtual void endEdit() {}
};

}  // namespace corvalis
