#include "memory/MemoryPage.h"

#include <algorithm>

#include "core/Machine.h"

namespace corvalis {

MemoryPage::MemoryPage(Machine& machine, const MemoryView* owner)
    : machine_(machine),
      owner_(owner),
      ram_(machine.ram),
      breakPoints_(machine.frame.breakPoints) {}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of a hex digit typed in either case, or -1.
int hexDigitValue(char32_t ch) {
    if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
    if (ch >= 'A' && ch <= 'F') return static_cast<int>(ch - 'A' + 10);
    if (ch >= 'a' && ch <= 'f') return static_cast<int>(ch - 'a' + 10);
    return -1;
}

bool printable(int byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace

// The line count is clamped first because the limit on the start depends on it: 20 lines cap the
// start at kLines - 20, so the page never runs past the last line. An unchanged layout returns
// without a rebuild and so does not pick up changed memory.
void MemoryPage::setLayout(int start, int lines, bool charColumn) {
    lines = std::clamp(lines, 0, kLines);
    start = std::clamp(start, 0, kLines - lines);
    if (start == start_ && lines == pageLines_ && charColumn == charColumn_) return;
    start_ = start;
    pageLines_ = lines;
    charColumn_ = charColumn;
    rebuild();
}

void MemoryPage::setStart(int line) {
    setLayout(line, pageLines_, charColumn_);
}

void MemoryPage::setPageLines(int lines) {
    setLayout(start_, lines, charColumn_);
}

void MemoryPage::setCharColumn(bool on) {
    setLayout(start_, pageLines_, on);
}

// A page of 0 lines holds no address, since its last address falls before its first.
bool MemoryPage::onPage(int32_t address) const {
    const int64_t first = int64_t{start_} * 16;
    return first <= address && address <= first + int64_t{pageLines_} * 16 - 1;
}

void MemoryPage::rebuild() {
    text_.clear();
    if (pageLines_ >= 1) {
        // One scan of the breakpoint list for the whole page, rather than one
        // a byte, so that a long list does not slow a running program's redraws.
        const std::size_t bytes = static_cast<std::size_t>(pageLines_) * 16;
        const std::span<bool> marks(markers_.data(), bytes);
        std::fill(marks.begin(), marks.end(), false);
        breakPoints_.MarkBreakPoints(int64_t{start_} * 16, marks);
        text_.reserve(static_cast<std::size_t>(LineLength()) * pageLines_);
        for (int k = 0; k < pageLines_; ++k) {
            if (k != 0) text_ += "\r\n";
            appendLine(start_ + k, markers_.data() + k * 16);
        }
    }
    // The new text may be shorter than the old, so the caret is clamped again.
    setCaret(caret_);
}

void MemoryPage::appendLine(int n, const bool* markers) {
    const int32_t a = n * 16;
    char buf[kCharLineLength];
    for (int k = 0; k < 4; ++k) buf[k] = kHexDigits[(a >> (12 - 4 * k)) & 0xF];
    for (int b = 0; b < 16; ++b) {
        const int byte = ram_.RAM(a + b);
        buf[4 + 3 * b] = markers[b] ? '*' : ' ';
        buf[5 + 3 * b] = kHexDigits[byte >> 4];
        buf[6 + 3 * b] = kHexDigits[byte & 0xF];
        buf[kFirstChar + b] = printable(byte) ? static_cast<char>(byte) : '.';
    }
    buf[52] = ' ';
    text_.append(buf, charColumn_ ? kLastChar + 1 : kFirstChar);
}

int MemoryPage::lineCount() const {
    // The 2 makes up for the CR LF that the last line lacks.
    return text_.empty() ? 0 : static_cast<int>(text_.size() + 2) / LineLength();
}

std::string_view MemoryPage::line(int k) const {
    return std::string_view(text_).substr(static_cast<std::size_t>(k) * LineLength(),
                                          LineLength() - 2);
}

void MemoryPage::setCaret(int index) {
    caret_ = text_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(text_.size()) - 1);
}

bool MemoryPage::caretOnHighDigit() const {
    const int c = caretColumn();
    return c >= kFirstDigit && c <= kLastDigit && (c - kFirstDigit) % 3 == 0;
}

bool MemoryPage::caretOnLowDigit() const {
    const int c = caretColumn();
    return c >= kFirstDigit && c <= kLastDigit && (c - kFirstDigit) % 3 == 1;
}

bool MemoryPage::caretInCharColumn() const {
    const int c = caretColumn();
    return charColumn_ && c >= kFirstChar && c <= kLastChar;
}

int32_t MemoryPage::caretAddress() const {
    const int c = caretColumn();
    int byte = 0;
    if (caretInCharColumn()) {
        byte = c - kFirstChar;
    } else if (c >= kFirstDigit) {
        // The line end after the last digits would divide to 16, hence the limit of 15.
        byte = std::min((c - kFirstDigit) / 3, 15);
    }
    return (start_ * 16 + caretLine() * 16 + byte) & 0xFFFF;
}

int MemoryPage::digitIndex(int32_t address, bool low) const {
    const int32_t offset = address - start_ * 16;
    return offset / 16 * LineLength() + offset % 16 * 3 + kFirstDigit + (low ? 1 : 0);
}

int MemoryPage::markerIndex(int32_t address) const {
    return digitIndex(address, false) - 1;
}

int MemoryPage::charIndex(int32_t address) const {
    const int32_t offset = address - start_ * 16;
    return offset / 16 * LineLength() + kFirstChar + offset % 16;
}

void MemoryPage::click(int line, int column) {
    if (text_.empty()) return;
    line = std::clamp(line, 0, lineCount() - 1);
    int c = std::max(column, kFirstDigit);
    if (charColumn_ && c >= kFirstChar) {
        c = std::min(c, kLastChar);
    } else {
        c = std::min(c, kFirstChar);  // past the end of the line
        if (c == kFirstChar) c = kLastDigit;
        // Column 31, a marker, becomes 30, the low digit of the byte before it.
        if (c % 3 == 1) c -= 1;  // a marker or the blank before the character column
    }
    caret_ = line * LineLength() + c;
}

bool MemoryPage::scrollBy(int lines) {
    const int before = start_;
    setStart(start_ + lines);
    return start_ != before;
}

// Returns whether the page scrolled, not whether the caret moved. A scroll keeps the caret's
// index, so it stays at its place on the page unless the case sets it.
bool MemoryPage::press(Key key) {
    if (pageLines_ < 1) return false;
    const int L = LineLength();
    const int last = lastLineStart();
    const int s = caret_;
    const int c = s % L;
    if (caretInCharColumn() && (key == Key::Left || key == Key::Right)) {
        const int before = start_;
        pressCharColumn(key);
        return start_ != before;
    }
    switch (key) {
        // Moves one line less than the page, so a 20-line page scrolls by 19 and keeps one line in
        // view, or by less near the top.
        case Key::PageUp: return scrollBy(-std::min(pageLines_ - 1, start_));
        case Key::PageDown: return scrollBy(std::min(pageLines_ - 1, MaxStart() - start_));
        case Key::Home: {
            const bool moved = scrollBy(-start_);
            setCaret(kFirstDigit);
            return moved;
        }
        case Key::End: {
            const bool moved = scrollBy(MaxStart() - start_);
            setCaret(last + kLastDigit - 1);
            return moved;
        }
        case Key::Left:
            if (s > kFirstDigit) {
                if (c == kFirstDigit) {
                    caret_ = s - L + kLastDigit - kFirstDigit;  // the line above's last low digit
                } else {
                    // High digits are in columns with remainder 2 modulo 3: from column 8 the step
                    // is 2, over the marker to 6; from 6 it is 1, to 5.
                    caret_ = s - (c % 3 == 2 ? 2 : 1);
                }
                return false;
            }
            if (!scrollBy(-1)) return false;
            setCaret(kLastDigit);
            return true;
        case Key::Right:
            if (s < last + kLastDigit) {
                if (c == kLastDigit) {
                    caret_ = s + L - (kLastDigit - kFirstDigit);  // the next line's first digit
                } else {
                    caret_ = s + (c % 3 == 2 ? 1 : 2);
                }
                return false;
            }
            if (!scrollBy(1)) return false;
            setCaret(last + kFirstDigit);
            return true;
        case Key::Up:
            if (s >= L) {
                caret_ = s - L;
                return false;
            }
            return scrollBy(-1);
        case Key::Down:
            if (s < last) {
                // From the CR or LF of the line above the last, the last line
                // (which has none) ends sooner: its last character then.
                setCaret(s + L);
                return false;
            }
            return scrollBy(1);
    }
    return false;
}

// Left and Right in the character column step one character, from the end of
// one line to the other end of the next, scrolling at the page's edges.
void MemoryPage::pressCharColumn(Key key) {
    const int L = LineLength();
    const int c = caretColumn();
    const int k = caretLine();
    // One line on and 15 columns back: from a line's last character to the first of the next, or
    // the reverse when subtracted.
    const int across = L - (kLastChar - kFirstChar);
    if (key == Key::Left) {
        if (c > kFirstChar) {
            --caret_;
        } else if (k > 0) {
            caret_ -= across;
        } else if (scrollBy(-1)) {
            setCaret(kLastChar);
        }
    } else {
        if (c < kLastChar) {
            ++caret_;
        } else if (k < pageLines_ - 1) {
            caret_ += across;
        } else if (scrollBy(1)) {
            setCaret(lastLineStart() + kFirstChar);
        }
    }
}

bool MemoryPage::type(char32_t ch) {
    if (text_.empty() || machine_.frame.AssemblyRunning()) return false;
    int32_t address = caretAddress();
    const int old = ram_.RAM(address);
    int value;
    UndoNibble part;
    if (caretInCharColumn()) {
        if (ch < 0x20 || ch > 0x7E) return false;
        value = static_cast<int>(ch);
        part = UndoNibble::Whole;
    } else {
        const int digit = hexDigitValue(ch);
        if (digit < 0) return false;
        if (caretOnHighDigit()) {
            value = digit * 16 + (old & 0x0F);
            part = UndoNibble::High;
        } else if (caretOnLowDigit()) {
            value = (old & 0xF0) + digit;
            part = UndoNibble::Low;
        } else {
            return false;
        }
    }
    UndoAddress = address;
    UndoValue = old;
    undoNibble_ = part;
    ram_.SetRAM(address, value);
    rebuild();
    press(Key::Right);
    return true;
}

bool MemoryPage::undo() {
    if (!canUndo() || machine_.frame.AssemblyRunning()) return false;
    if (onPage(UndoAddress)) {
        if (undoNibble_ == UndoNibble::Whole && charColumn_) {
            setCaret(charIndex(UndoAddress));
        } else {
            setCaret(digitIndex(UndoAddress, undoNibble_ == UndoNibble::Low));
        }
    }
    int32_t address = UndoAddress;
    ram_.SetRAM(address, UndoValue);
    undoNibble_ = UndoNibble::None;
    rebuild();
    return true;
}

bool MemoryPage::toggleBreakPoint(bool* failed) {
    const int32_t address = caretAddress();
    const bool on = machine_.ToggleBreakPoint(address, owner_, failed);
    if (!text_.empty() && onPage(address)) {
        text_[static_cast<std::size_t>(markerIndex(address))] = on ? '*' : ' ';
    }
    return on;
}

}  // namespace corvalis
