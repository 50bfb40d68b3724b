#include "find/FindReplace.h"

#include "find/FindTarget.h"

namespace corvalis {

namespace {

FindOutcome selectNext(FindTarget& target, const std::u16string& what, int from, bool matchCase) {
    if (what.empty()) return FindOutcome::Nothing;
    const int at = target.indexOf(what, from, matchCase);
    if (at < 0) return FindOutcome::NotFound;
    target.select(at, static_cast<int>(what.size()));
    return FindOutcome::Found;
}

// Asks the target's own search whether a hit lies exactly at the selection start, so the same case
// rule applies as in the searches. The length test rules out a selection that merely begins with
// the term.
bool selectionIs(const FindTarget& target, const std::u16string& what, bool matchCase) {
    const int start = target.selectionStart();
    return !what.empty() && target.selectionLength() == static_cast<int>(what.size()) &&
           target.indexOf(what, start, matchCase) == start;
}

}  // namespace

FindOutcome FindReplace::searchFrom(int from, const std::u16string& what, bool ignoreCase) {
    if (!bound()) return FindOutcome::Nothing;
    const FindOutcome outcome = selectNext(*binding_.frmText, what, from, !ignoreCase);
    if (outcome == FindOutcome::Found) {
        binding_.memory->FindIgnoreCase = ignoreCase ? 1 : 0;
        binding_.memory->LastFind = what;
    }
    return outcome;
}

FindOutcome FindReplace::FindNext(const std::u16string& what, bool ignoreCase) {
    if (!bound()) return FindOutcome::Nothing;
    return searchFrom(binding_.frmText->selectionStart() + 1, what, ignoreCase);
}

FindOutcome FindReplace::Find(const std::u16string& what, bool ignoreCase) {
    if (!bound()) return FindOutcome::Nothing;
    binding_.frmText->select(0, 0);
    return searchFrom(0, what, ignoreCase);
}

FindOutcome FindReplace::Replace(const std::u16string& what, const std::u16string& with,
                                 bool ignoreCase) {
    if (!bound()) return FindOutcome::Nothing;
    if (selectionIs(*binding_.frmText, what, !ignoreCase)) {
        binding_.frmText->replaceSelection(with);
        // The caret now stands after the inserted text: replacing the first "a" of "aab" by "aa"
        // gives "aaab" with the caret at 2, where the next "a" is found.
        return searchFrom(binding_.frmText->selectionStart(), what, ignoreCase);
    }
    return FindNext(what, ignoreCase);
}

int FindReplace::ReplaceAll(const std::u16string& what, const std::u16string& with,
                            bool ignoreCase) {
    if (!bound()) return 0;
    binding_.frmText->select(0, 0);
    if (what.empty()) return 0;
    int count = 0;
    int from = 0;
    binding_.frmText->beginEdit();
    for (int at; (at = binding_.frmText->indexOf(what, from, !ignoreCase)) >= 0; ++count) {
        binding_.frmText->select(at, static_cast<int>(what.size()));
        binding_.frmText->replaceSelection(with);
        from = at + static_cast<int>(with.size());
    }
    binding_.frmText->endEdit();
    if (count > 0) {
        binding_.memory->FindIgnoreCase = ignoreCase ? 1 : 0;
        binding_.memory->LastFind = what;
    }
    return count;
}

FindOutcome FindReplace::OwnerFindNext(FindTarget& target, const FindMemory& memory) {
    return selectNext(target, memory.LastFind, target.selectionStart() + 1,
                      memory.FindIgnoreCase == 0);
}

}  // namespace corvalis
