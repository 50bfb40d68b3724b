/*
 * Converts text between file and editor, completing an unfinished last line in both directions and
 * leaving empty text empty.
 */
#include "assembler/SourceFileText.h"

namespace corvalis {

namespace {

bool endsWithLineEnd(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

std::string SourceTextFromFile(std::string bytes) {
    if (!bytes.empty() && !endsWithLineEnd(bytes)) bytes += "\r\n";
    return bytes;
}

std::string WithCrLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '\r') {
            // Skipping the LF of a pair makes CR LF one line end, while CR CR LF still gives two.
            if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string SourceFileFromText(std::string_view text) {
    std::string out = WithCrLfLineEnds(text);
    // "A" is saved as three bytes: A, CR, LF.
    if (!out.empty() && !endsWithLineEnd(out)) out += "\r\n";
    return out;
}

}  // namespace corvalis
