/*
 * Checks the search and replace rules of FindReplace with no window involved, by running it on an
 * in-memory text that implements FindTarget. Most tests are tables: a row gives a text, a
 * selection and a search, and the loop builds fresh objects for it, so no row sees what an earlier
 * one left. A dialog has to be bound to a text and a FindMemory before its searches do anything;
 * the results are then read from the returned outcome, the selection, the text and the memory.
 * OwnerFindNext needs no dialog object and works on the text and memory passed to it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "find/FindReplace.h"
#include "find/FindTarget.h"

namespace corvalis {
namespace {

// Widens byte by byte, so the strings in the tables must stay ASCII; a multi-byte UTF-8 character
// would turn into several unrelated units.
std::u16string u(const char* s) {
    return std::u16string(s, s + std::char_traits<char>::length(s));
}
std::string narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// The bound keeps the argument within the range std::tolower accepts. Units from 128 up are
// therefore compared exactly, even when case is ignored.
char16_t fold(char16_t c) {
    return c < 128 ? std::tolower(c) : c;
}

// A text with a selection, as a text control holds it.
class FakeText : public FindTarget {
public:
    explicit FakeText(const char* text, int start = 0, int length = 0)
        : text_(u(text)), start_(start), length_(length) {}

    int selectionStart() const override { return start_; }
    int selectionLength() const override { return length_; }
    void select(int start, int length) override {
        start_ = start;
        length_ = length;
    }
    // Leaves a bare caret just behind the inserted text, so a search that goes on from there
    // cannot match the insertion. Replacing the "ab" at 0 with "abab" puts the caret at 4.
    void replaceSelection(const std::u16string& with) override {
        text_.replace(start_, length_, with);
        start_ += static_cast<int>(with.size());
        length_ = 0;
        ++edits;
    }
    // Returns the first match at or after from, or -1. The sizes are cast to int so that a search
    // text longer than what remains ends the loop at once. An empty search text matches at from
    // itself, so the caller has to reject it beforehand for the empty-search rows to hold.
    int indexOf(const std::u16string& what, int from, bool matchCase) const override {
        for (int i = from; i + static_cast<int>(what.size()) <= static_cast<int>(text_.size());
             ++i) {
            bool same = true;
            for (std::size_t k = 0; k < what.size() && same; ++k) {
                const char16_t a = text_[i + k], b = what[k];
                same = matchCase ? a == b : fold(a) == fold(b);
            }
            if (same) return i;
        }
        return -1;
    }
    void beginEdit() override { ++openEdits; }
    void endEdit() override { --openEdits; }

    std::string text() const { return narrow(text_); }
    // Counts replaceSelection calls, so that the number ReplaceAll returns can be held against the
    // changes really made.
    int edits = 0;
    // Begin calls less end calls: zero when the edit groups are balanced.
    int openEdits = 0;

private:
    std::u16string text_;
    int start_, length_;
};

TEST(FindReplace, DialogSearches) {
    // Find starts at index 0 whatever the selection is. Find next starts one past the start of the
    // selection, not past its end: with the first character of "aaa" selected, "aa" is looked for
    // from 1 and found there, while a caret at 1 in "xab" makes the search start at 2 and miss
    // "ab".
    const struct {
        const char* text;
        int selStart, selLength;
        const char* what;
        bool ignoreCase;
        bool fromStart;  // Find rather than Find next
        FindOutcome outcome;
        int foundAt;  // selection start afterwards
        const char* why;
    } cases[] = {
        {"LD A,B", 3, 0, "ld", true, true, FindOutcome::Found, 0,
         "Find searches from the very first character"},
        {"abab", 0, 2, "ab", true, false, FindOutcome::Found, 2,
         "Find next passes the current match"},
        {"aaa", 0, 1, "aa", true, false, FindOutcome::Found, 1,
         "an overlapping occurrence one character on is found"},
        {"xab", 1, 0, "ab", true, false, FindOutcome::NotFound, 1,
         "a caret on the occurrence: the search starts one on"},
        {"ab ab", 3, 2, "ab", true, false, FindOutcome::NotFound, 3,
         "after the last one: not found, no wrap, selection kept"},
        {"LD ld", 0, 0, "ld", false, true, FindOutcome::Found, 3,
         "match case passes the upper-case letters"},
        {"LD", 0, 0, "ld", false, true, FindOutcome::NotFound, 0, "match case finds nothing"},
        {"LD", 0, 0, "", true, true, FindOutcome::Nothing, 0, "an empty search runs nothing"},
    };
    for (const auto& c : cases) {
        FakeText text(c.text, c.selStart, c.selLength);
        // No row searches for "old", so a success visibly overwrites it and a failure visibly
        // leaves it.
        FindMemory memory{u("old"), 0};
        FindReplace dialog;
        dialog.bind(&text, &memory);
        const auto what = u(c.what);
        const FindOutcome outcome =
            c.fromStart ? dialog.Find(what, c.ignoreCase) : dialog.FindNext(what, c.ignoreCase);
        EXPECT_EQ(outcome, c.outcome) << c.text << " / " << c.what << ": " << c.why;
        EXPECT_EQ(text.selectionStart(), c.foundAt) << c.text << " / " << c.what << ": " << c.why;
        if (outcome == FindOutcome::Found) {
            EXPECT_EQ(text.selectionLength(), static_cast<int>(what.size())) << c.why;
            EXPECT_EQ(narrow(memory.LastFind), c.what) << c.why;
            EXPECT_EQ(memory.FindIgnoreCase, c.ignoreCase ? 1 : 0) << c.why;
        } else {
            EXPECT_EQ(narrow(memory.LastFind), "old") << "memory kept after a failure: " << c.why;
        }
    }
}

TEST(FindReplace, OwnerFindNextRepeatsTheLastSearch) {
    const struct {
        const char* text;
        int selStart, selLength;
        const char* lastFind;
        int ignoreCase;
        FindOutcome outcome;
        int foundAt;
        const char* why;
    } cases[] = {
        {"aaa", 0, 1, "a", 1, FindOutcome::Found, 1,
         "the occurrence right after the match is found"},
        {"aXa", 0, 1, "x", 1, FindOutcome::Found, 1, "ignores case when the last search did"},
        {"aXa", 0, 1, "x", 0, FindOutcome::NotFound, 0, "matches case when the last search did"},
        {"abc", 0, 0, "", 1, FindOutcome::Nothing, 0, "no last search: nothing runs"},
    };
    for (const auto& c : cases) {
        FakeText text(c.text, c.selStart, c.selLength);
        // The search text and the case rule both come from this memory. In "aXa" the search starts
        // at 1, where "x" meets "X": a flag of 1 finds it, a flag of 0 runs to the end and leaves
        // the selection at 0.
        const FindMemory memory{u(c.lastFind), c.ignoreCase};
        EXPECT_EQ(FindReplace::OwnerFindNext(text, memory), c.outcome) << c.text << ": " << c.why;
        EXPECT_EQ(text.selectionStart(), c.foundAt) << c.text << ": " << c.why;
    }
}

// Replace changes the text only when the selection equals the search text under the case rule, and
// then looks for the next occurrence. After a replacement that search starts at the caret itself,
// not one further: "aa" becomes "ba" with the caret at 1, and the match is at 1.
TEST(FindReplace, ReplaceOne) {
    const struct {
        const char* text;
        int selStart, selLength;
        const char* what;
        const char* with;
        bool ignoreCase;
        const char* result;
        FindOutcome outcome;
        // Start of the selection afterwards. When nothing more is found it is where the insertion
        // left the caret, 4 in the last row.
        int selAfter;
        const char* why;
    } cases[] = {
        {"ab ab", 0, 2, "ab", "X", true, "X ab", FindOutcome::Found, 2,
         "replaces the match and selects the next"},
        {"aa", 0, 1, "a", "b", true, "ba", FindOutcome::Found, 1,
         "the adjacent occurrence is not passed over"},
        {"ab ab", 0, 0, "ab", "X", true, "ab ab", FindOutcome::Found, 3,
         "a caret only: nothing replaced, next one selected"},
        {"Ab ab", 0, 2, "ab", "X", false, "Ab ab", FindOutcome::Found, 3,
         "a case-different selection is not replaced"},
        {"Ab ab", 0, 2, "ab", "X", true, "X ab", FindOutcome::Found, 2, "ignoring case it is"},
        {"ab", 0, 2, "ab", "abab", true, "abab", FindOutcome::NotFound, 4,
         "inserted text is not searched"},
    };
    for (const auto& c : cases) {
        FakeText text(c.text, c.selStart, c.selLength);
        FindMemory memory;
        FindReplace dialog;
        dialog.bind(&text, &memory);
        EXPECT_EQ(dialog.Replace(u(c.what), u(c.with), c.ignoreCase), c.outcome)
            << c.text << ": " << c.why;
        EXPECT_EQ(text.text(), c.result) << c.text << ": " << c.why;
        EXPECT_EQ(text.selectionStart(), c.selAfter) << c.text << ": " << c.why;
    }
}

// Each search has to resume behind the last insertion. In "a-a" with "aa" for "a", the first
// replacement gives "aa-a" and the scan goes on from 2, finding the last "a" at 3; resuming inside
// the insertion would match it again without end.
TEST(FindReplace, ReplaceAllReplacesEveryOccurrenceOnce) {
    const struct {
        const char* text;
        const char* what;
        const char* with;
        bool ignoreCase;
        const char* result;
        int count;
        const char* why;
    } cases[] = {
        {"aaaa", "a", "b", true, "bbbb", 4, "adjacent copies, the first character included"},
        {"a-a", "a", "aa", true, "aa-aa", 2, "a replacement holding the search text ends"},
        {"LD ld Ld", "ld", "X", true, "X X X", 3, "ignoring case"},
        {"LD ld Ld", "ld", "X", false, "LD X Ld", 1, "matching case"},
        {"abc", "x", "y", true, "abc", 0, "nothing to replace"},
        {"abc", "", "y", true, "abc", 0, "an empty search text replaces nothing and ends"},
        {"aXa", "a", "", true, "X", 2, "replacing with nothing"},
    };
    for (const auto& c : cases) {
        // The selection starts at the second character, so a scan that began there would miss the
        // first one in "aaaa" and count 3 instead of 4.
        FakeText text(c.text, 1, 1);
        FindMemory memory;
        FindReplace dialog;
        dialog.bind(&text, &memory);
        EXPECT_EQ(dialog.ReplaceAll(u(c.what), u(c.with), c.ignoreCase), c.count)
            << c.text << ": " << c.why;
        EXPECT_EQ(text.text(), c.result) << c.text << ": " << c.why;
        EXPECT_EQ(text.edits, c.count) << c.text << ": " << c.why;
        EXPECT_EQ(text.openEdits, 0) << c.text << ": " << c.why;
        // Holds for the rows that replace nothing as well: the one-character selection they start
        // with must end as a caret.
        EXPECT_EQ(text.selectionLength(), 0) << c.text << ": " << c.why;
    }
}

// The dialog is bound first, so it has held real pointers that unbind must drop. Text and
// selection are chosen so that each of the four calls would find something if it still reached the
// text.
TEST(FindReplace, AnUnboundDialogDoesNothing) {
    FakeText text("abab", 0, 2);
    FindMemory memory;
    FindReplace dialog;
    dialog.bind(&text, &memory);
    dialog.unbind();
    EXPECT_EQ(dialog.FindNext(u("ab"), true), FindOutcome::Nothing);
    EXPECT_EQ(dialog.Find(u("ab"), true), FindOutcome::Nothing);
    EXPECT_EQ(dialog.Replace(u("ab"), u("x"), true), FindOutcome::Nothing);
    EXPECT_EQ(dialog.ReplaceAll(u("ab"), u("x"), true), 0);
    EXPECT_EQ(text.text(), "abab");
    EXPECT_EQ(text.selectionStart(), 0);
    EXPECT_EQ(text.selectionLength(), 2);
    EXPECT_TRUE(memory.LastFind.empty());
}

}  // namespace
}  // namespace corvalis
