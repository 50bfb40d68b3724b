/*
 * Collects symbols as definitions arrive and offers them as look-ups by name or as one text. A
 * definition appends to the entry list and records its index in the hash map, so the two
 * containers must change together; sorting moves the entries and therefore rebuilds the indexes.
 * Find and SetValue work through the same index before and after the sort.
 */
#include "assembler/SymbolTable.h"

#include <algorithm>
#include <cstdint>

namespace corvalis {

namespace {
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// "NAME:" against "NAME:" by character code, without building the keys.
bool keyLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    // The shorter name ends here, so its colon (58) is compared: A1 sorts before A because '1' is
    // 49, while A sorts before AB because 'B' is 66.
    const unsigned char ca = a.size() > n ? static_cast<unsigned char>(a[n]) : ':';
    const unsigned char cb = b.size() > n ? static_cast<unsigned char>(b[n]) : ':';
    return ca < cb;
}

void appendHex4(std::string& out, uint16_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // High digit first, leading zeros kept: 2FH gives 002F.
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
}
}  // namespace

void SymbolTable::Clear() {
    entries_.clear();
    slots_.clear();
    sorted_ = false;
}

std::string SymbolTable::NameForm(std::string_view token) {
    // Drops one colon only, so "A::" keeps one and fails the character test below.
    if (!token.empty() && token.back() == ':') token.remove_suffix(1);
    if (token.empty()) return {};
    std::string name(token);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = upper(name[i]);
        const bool good = (c >= 'A' && c <= 'Z') || c == '_' || (i > 0 && c >= '0' && c <= '9');
        if (!good) return {};
        name[i] = c;
    }
    return name;
}

std::optional<std::string> SymbolTable::DefineLabel(int32_t address, std::string_view name) {
    std::string form = NameForm(name);
    if (form.empty()) return std::nullopt;
    // Keeps the low 16 bits: -1 becomes FFFFH and 65537 becomes 0001H.
    const auto value = static_cast<uint16_t>(address & 0xFFFF);
    // The index is that of the entry pushed below. For a known name try_emplace leaves the old
    // slot as it is, hence the update by hand.
    auto [it, fresh] = slots_.try_emplace(form, Slot{entries_.size(), false});
    if (!fresh) {
        it->second.entry = entries_.size();
        it->second.redefined = true;
    }
    entries_.push_back(Entry{form, value});
    return form;
}

void SymbolTable::SetValue(const std::string& name, uint16_t value) {
    const auto it = slots_.find(name);
    if (it != slots_.end()) entries_[it->second.entry].value = value;
}

std::optional<uint16_t> SymbolTable::Find(std::string_view name) const {
    const auto it = slots_.find(std::string(name));
    if (it == slots_.end()) return std::nullopt;
    return entries_[it->second.entry].value;
}

bool SymbolTable::Redefined(std::string_view name) const {
    const auto it = slots_.find(std::string(name));
    return it != slots_.end() && it->second.redefined;
}

void SymbolTable::Sort() {
    // A second reversal would put the oldest of equal names first.
    if (sorted_) return;
    // The text form lists the newest definition first; equal names keep that order.
    std::reverse(entries_.begin(), entries_.end());
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return keyLess(a.name, b.name); });
    // A redefined name's look-up keeps the newest value.
    for (auto& [name, slot] : slots_) {
        (void)name;
        slot.entry = SIZE_MAX;
    }
    // With A=1 then A=2 the reversed list is A=2, A=1; the stable sort keeps that, so A gets index
    // 0 and finds 2.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Slot& slot = slots_[entries_[i].name];
        if (slot.entry == SIZE_MAX) slot.entry = i;  // first in the run: the newest
    }
    sorted_ = true;
}

std::vector<SymbolTable::Entry> SymbolTable::Entries() const {
    std::vector<Entry> list = entries_;
    if (!sorted_) std::reverse(list.begin(), list.end());
    return list;
}

std::string SymbolTable::Text() const {
    std::string text = "|";
    text.reserve(1 + entries_.size() * 12);
    for (const Entry& e : Entries()) {
        text += e.name;
        text += ':';
        appendHex4(text, e.value);
        text += '|';
    }
    return text;
}

}  // namespace corvalis
