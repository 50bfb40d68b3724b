#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvalis {

class BreakPointList;
class Machine;
class MemoryView;
class RAMStore;

// Which part of a byte the last typed character changed; None while there is
// nothing to undo. Whole is a character typed into the character column.
enum class UndoNibble { None, High, Low, Whole };

// The Memory window's page: PageLines lines of 16 bytes from line Start, as
// the text the window shows, with the caret that always stands on one
// character of it and the one-level undo of the last typed character.
//
// Line n (address A = n x 16), columns from 0:
//   0-3          A in four hex digits
//   4 + 3b       "*" when a breakpoint is set at A + b, else a blank
//   5+3b, 6+3b   the byte at A + b in two hex digits (b = 0..15)
//   52           a blank
//   53-68        only with the character column: the byte's character for
//                20H..7EH, else "."
// Lines are joined by CR LF, so a line with its CR LF is LineLength() = 55
// characters long (71 with the character column) and the caret's index s in
// the text gives line s / L and column s % L.
//
// The text is always the page of the layout (Start, PageLines, the character
// column): a setter that changes the layout rebuilds it, so every index the
// layout gives lies on the text whatever order the calls come in. Its bytes
// are RAM as at the last rebuild, and only rebuild(), a layout change and the
// toggle's marker change it, so a RAM write shows when its owner asks for a
// rebuild.
class MemoryPage {
public:
    static constexpr int kLines = 4096;    // 16-byte lines in 64 KiB
    static constexpr int kFirstDigit = 5;  // high digit of a line's first byte
    static constexpr int kLastDigit = 51;  // low digit of a line's last byte
    static constexpr int kFirstChar = 53;  // the character column
    static constexpr int kLastChar = 68;
    static constexpr int kHexLineLength = 55;  // with CR LF
    static constexpr int kCharLineLength = 71;

    enum class Key { PageUp, PageDown, Home, End, Left, Right, Up, Down };

    // The page of machine's RAM and breakpoints. owner is the window that
    // shows it, which a breakpoint toggle does not tell of its own change.
    explicit MemoryPage(Machine& machine, const MemoryView* owner = nullptr);

    // --- layout --------------------------------------------------------------
    int Start() const { return start_; }
    // The layout setters rebuild the text when they change the layout; the
    // caret keeps its index, kept within the new text.
    // The top line, kept within 0..MaxStart().
    void setStart(int line);
    int PageLines() const { return pageLines_; }
    // Lines a page holds (0..4096); below 1 the page is empty. Start is kept in range.
    void setPageLines(int lines);
    int MaxStart() const { return kLines - pageLines_; }
    bool charColumn() const { return charColumn_; }
    void setCharColumn(bool on);
    int LineLength() const { return charColumn_ ? kCharLineLength : kHexLineLength; }

    // True when address lies on the page: Start x 16 .. (Start + PageLines) x 16 - 1.
    bool onPage(int32_t address) const;

    // --- the picture ---------------------------------------------------------
    // Builds the text of the page from RAM and the breakpoint list, keeping the
    // caret's index (within the new text).
    void rebuild();
    const std::string& text() const { return text_; }
    int lineCount() const;
    // Line k of the text without its CR LF.
    std::string_view line(int k) const;

    // --- caret ---------------------------------------------------------------
    int caret() const { return caret_; }
    // Puts the caret at index, kept within the text.
    void setCaret(int index);
    // The first byte's high digit on the top line: where a resize, Zero and Load leave it.
    void caretToTop() { setCaret(kFirstDigit); }
    int caretLine() const { return caret_ / LineLength(); }
    int caretColumn() const { return caret_ % LineLength(); }
    bool caretOnHighDigit() const;
    bool caretOnLowDigit() const;
    bool caretInCharColumn() const;
    // The byte the caret stands on: a digit's byte, or in the character
    // column the byte of that character.
    int32_t caretAddress() const;

    // --- the user's actions --------------------------------------------------
    // A click on line, column of the page: the caret goes to the nearest digit
    // to its left (the address to the line's first digit, a marker to the
    // previous byte's low digit, past the line's end to its last low digit);
    // in the character column it stays on the character clicked.
    void click(int line, int column);
    // The keys of the page; the page is rebuilt when Start changes. Returns
    // true when it did.
    bool press(Key key);
    // A typed character: a hex digit (either case) on a digit sets that digit
    // of the byte, a character from 20H to 7EH in the character column sets
    // the byte to its code; the page is rebuilt and the caret moves on as
    // for Right. Anything else is dropped, and so is everything while an
    // assembly runs. Returns true when RAM changed.
    bool type(char32_t ch);

    UndoNibble undoNibble() const { return undoNibble_; }
    bool canUndo() const { return undoNibble_ != UndoNibble::None; }
    // Writes back the byte the last typed character changed, puts the caret on
    // it when it is on the page, rebuilds the page and forgets the record.
    // Returns false, changing nothing, when there is no record or an
    // assembly runs.
    bool undo();

    // Sets or clears the breakpoint at the caret's address through the
    // machine, which tells the other views, and shows its marker; returns
    // whether it is now set. *failed is set when the list had no room for it.
    bool toggleBreakPoint(bool* failed = nullptr);

private:
    void setLayout(int start, int lines, bool charColumn);
    void appendLine(int n, const bool* markers);
    int lastLineStart() const { return LineLength() * (pageLines_ - 1); }
    // The text index of the marker in front of address, which is on the page.
    int markerIndex(int32_t address) const;
    int digitIndex(int32_t address, bool low) const;
    int charIndex(int32_t address) const;
    void pressCharColumn(Key key);
    bool scrollBy(int lines);

    Machine& machine_;
    const MemoryView* owner_;
    RAMStore& ram_;
    const BreakPointList& breakPoints_;
    int start_ = 0;
    int pageLines_ = 0;
    bool charColumn_ = false;
    std::string text_;
    std::array<bool, kLines * 16> markers_{};  // the page's breakpoints, one a byte
    int caret_ = 0;
    UndoNibble undoNibble_ = UndoNibble::None;
    // The byte the last typed character changed, and its value before.
    int32_t UndoAddress = 0;
    int UndoValue = 0;
};

}  // namespace corvalis
