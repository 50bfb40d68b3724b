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
    std::string_view text;  // from the statement's text to the line's end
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

// The entries of one listing line: the one at its start and every later one.
// An entry's text is padded to no more than 21 characters, so no text holds
// the 27 blanks of an entry without bytes and label that would follow it.
inline void collect(std::string_view line, std::vector<ListedEntry>& found) {
    for (std::size_t p = 0; p + 32 <= line.size(); ++p) {
        const std::string_view e = line.substr(p, 32);
        if (!isHex(e[0]) || !isHex(e[1]) || !isHex(e[2]) || !isHex(e[3])) continue;
        if (e[4] != ' ' && e[4] != '*') continue;
        if (e[17] != ' ' && (e[17] < 'A' || e[17] > 'Z')) continue;
        if (e[18] != ' ' || !isLabelColumn(e.substr(19, 13))) continue;
        ListedEntry f;
        f.address = hex(e.substr(0, 4));
        f.error = e[17];
        f.label = std::string(e.substr(19, 13));
        f.label.erase(f.label.find_last_not_of(' ') + 1);
        f.text = line.substr(p + 32);
        std::size_t at = 5;
        bool good = true;
        while (good && at < 17 && e[at] != ' ') {
            good = isHex(e[at]) && isHex(e[at + 1]) && f.bytes.size() < 4;
            if (good) f.bytes.push_back(hex(e.substr(at, 2)));
            at += 3;
        }
        for (; good && at < 17; ++at) good = e[at] == ' ';
        if (good) found.push_back(std::move(f));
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
