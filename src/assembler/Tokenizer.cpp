/*
 * Walks one position through the text and returns views into it, so that text must outlive the
 * tokens. Cut skips separators before each token; RawLine takes the rest of the line, which is how
 * a caller gets past a comment.
 */
#include "assembler/Tokenizer.h"

namespace corvalis {

namespace {
bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}
bool endsWord(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\n';
}
// Setting bit 20H folds the case: 'E' (45H) becomes 'e' (65H).
bool isEnd(std::string_view w) {
    return w.size() == 3 && (w[0] | 0x20) == 'e' && (w[1] | 0x20) == 'n' && (w[2] | 0x20) == 'd';
}
}  // namespace

std::string_view Tokenizer::Cut() {
    unterminated_ = false;
    const std::size_t n = text_.size();
    while (pos_ < n && isSeparator(text_[pos_])) ++pos_;
    start_ = pos_;
    if (pos_ >= n) return "_EOF";
    const char c = text_[pos_];
    if (c == '\n') {
        ++pos_;
        return "_EOL";
    }
    // Further calls return ";" again until RawLine moves on.
    if (c == ';') return ";";
    std::size_t end = pos_ + 1;
    if (c == '"') {
        while (end < n && text_[end] != '"' && text_[end] != '\n') ++end;
        if (end < n && text_[end] == '"') {
            ++end;
        } else {
            unterminated_ = true;
        }
        const std::string_view s = text_.substr(pos_, end - pos_);
        pos_ = end;
        return s;
    }
    while (end < n && !endsWord(text_[end])) ++end;
    const std::string_view w = text_.substr(pos_, end - pos_);
    if (isEnd(w)) return "_EOF";  // the position stays on END
    pos_ = end;
    return w;
}

std::string_view Tokenizer::RawLine() {
    const std::size_t n = text_.size();
    std::size_t end = pos_;
    while (end < n && text_[end] != '\n') ++end;
    const std::string_view line = text_.substr(pos_, end - pos_);
    // Without a line end the position stops at the text's size, and further calls return an empty
    // line.
    pos_ = end < n ? end + 1 : n;
    return line;
}

}  // namespace corvalis
