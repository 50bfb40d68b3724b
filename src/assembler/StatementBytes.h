#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace corvalis {

// The bytes of one statement (at most four), held as bytes. The listing's
// text form is the upper-case hex pairs separated by one blank, in memory
// order ("DD 34 05"); a word goes in low byte first.
class StatementBytes {
public:
    static constexpr int kMax = 4;

    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    uint8_t operator[](int i) const { return bytes_[i]; }

    // A fifth byte has no room in the listing's column and is dropped.
    void add(uint8_t b) {
        if (count_ < kMax) bytes_[count_++] = b;
    }
    void addWord(uint16_t w) {
        add(static_cast<uint8_t>(w & 0xFF));
        add(static_cast<uint8_t>(w >> 8));
    }

    // Appends the text form to out.
    void appendText(std::string& out) const;
    std::string text() const {
        std::string s;
        appendText(s);
        return s;
    }

private:
    std::array<uint8_t, kMax> bytes_{};
    int count_ = 0;
};

}  // namespace corvalis
