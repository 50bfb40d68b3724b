#pragma once

#include <cstdint>
#include <string_view>

namespace corvalis {

// Cuts the preprocessed source into tokens, one position moving forward; no
// token ever copies the rest of the text. Line ends are single LFs here (the
// preprocessor normalised them).
//
// Tokens: "_EOL" at a line end; "_EOF" past the end and at the word END in
// any case, which it never passes, so the source ends at the first END;
// ";" at a comment, the position staying on it (RawLine takes the comment);
// a quoted string from a double quote through the next one, blanks, commas
// and semicolons included, or, without its partner, to the line end; a word,
// up to the next blank, tab, comma, ";" or line end. Blanks, tabs and commas
// only separate tokens. A "#" is an ordinary character of a word.
class Tokenizer {
public:
    void Reset(std::string_view text) {
        text_ = text;
        pos_ = 0;
        start_ = 0;
        unterminated_ = false;
    }

    std::string_view Cut();
    // From the position up to the next line end, which is consumed.
    std::string_view RawLine();

    // Where the token cut last begins.
    int32_t LastStart() const { return static_cast<int32_t>(start_); }
    // The token cut last was a string without its closing quote.
    bool LastWasUnterminated() const { return unterminated_; }
    std::size_t position() const { return pos_; }
    std::size_t length() const { return text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t start_ = 0;
    bool unterminated_ = false;
};

}  // namespace corvalis
