#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace corvalis {

// The listing entries read back from a listing's lines, for tests and the
// fuzzer that check what the assembler listed against what it did.
struct ListedEntry {
    int address = 0;
    std::vector<int> bytes;
    char error = ' ';
    std::string label;      // the label column without its blanks
    std::string_view text;  // the statement as listed
};

namespace listed_detail {

inline bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

inline int hex(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    return v;
}

// Blank, or a symbol name and its colon, padded with blanks.
inline bool isLabelColumn(std::string_view column) {
    const std::size_t end = column.find_last_not_of(' ');
    if (end == std::string_view::npos) return true;
    if (column[end] != ':') return false;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = column[i];
        if (!((c >= 'A' && c <= 'Z') || c == '_' || (i > 0 && c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The entry that starts at p of a line, if one does.
inline bool entryAt(std::string_view line, std::size_t p, ListedEntry& f) {
    if (p + 32 > line.size()) return false;
    const std::string_view e = line.substr(p, 32);
    if (!isHex(e[0]) || !isHex(e[1]) || !isHex(e[2]) || !isHex(e[3])) return false;
    if (e[4] != ' ' && e[4] != '*') return false;
    if (e[17] != ' ' && (e[17] < 'A' || e[17] > 'Z')) return false;
    if (e[18] != ' ' || !isLabelColumn(e.substr(19, 13))) return false;
    f = ListedEntry{};
    f.address = hex(e.substr(0, 4));
    f.error = e[17];
    f.label = std::string(e.substr(19, 13));
    f.label.erase(f.label.find_last_not_of(' ') + 1);
    std::size_t at = 5;
    while (at < 17 && e[at] != ' ') {
        if (!isHex(e[at]) || !isHex(e[at + 1]) || f.bytes.size() == 4) return false;
        f.bytes.push_back(hex(e.substr(at, 2)));
        at += 3;
    }
    for (; at < 17; ++at) {
        if (e[at] != ' ') return false;
    }
    return true;
}

// The entries of one listing line, read from its start: an entry's text is
// padded to at least 21 characters and a blank follows it, then comes the
// next entry, the comment (whose text is never read as entries) or the end.
// A quoted part of a text (a character listed as typed) may hold anything.
inline void collect(std::string_view line, std::vector<ListedEntry>& found) {
    ListedEntry f;
    ListedEntry next;
    std::size_t p = 0;
    while (entryAt(line, p, f)) {
        const std::size_t text = p + 32;
        std::size_t q = text;
        bool quoted = false;
        for (; q < line.size(); ++q) {
            if (q >= text + 21 && !quoted && line[q - 1] == ' ' &&
                (line[q] == ';' || entryAt(line, q, next))) {
                break;
            }
            if (line[q] == '"') quoted = !quoted;
        }
        f.text = line.substr(text, q - text);
        f.text.remove_suffix(f.text.size() - (f.text.find_last_not_of(' ') + 1));
        found.push_back(std::move(f));
        if (q >= line.size() || line[q] == ';') return;
        p = q;
    }
}

}  // namespace listed_detail

// Every entry of a listing's body (the lines after the symbol table), in order.
inline std::vector<ListedEntry> ListedEntries(std::string_view body) {
    std::vector<ListedEntry> found;
    while (!body.empty()) {
        std::size_t end = body.find("\r\n");
        if (end == std::string_view::npos) end = body.size();
        listed_detail::collect(body.substr(0, end), found);
        body.remove_prefix(std::min(body.size(), end + 2));
    }
    return found;
}

}  // namespace corvalis
