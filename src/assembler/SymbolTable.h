#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvalis {

// The symbols of one source window. Names are upper case, of A..Z, 0..9 and
// "_", not beginning with a digit; values are 0000H..FFFFH. Pass 1 defines,
// the table is sorted between the passes, pass 2 reads it. Look-ups go
// through a hash map; the text form is the one the listing and the window
// know:  "|" and, per symbol, NAME:XXXX|  (newest first until sorted, then
// in ascending order of "NAME:", the colon taking part in the comparison).
// A name defined twice keeps both entries in the text; look-ups find the
// newer value, and the name is marked redefined.
class SymbolTable {
public:
    struct Entry {
        std::string name;
        uint16_t value;
    };

    void Clear();
    // Defines name (a colon at its end is dropped, letters are upper-cased) at
    // address AND FFFFH. A name that breaks the naming rule defines nothing.
    // Returns the defined name, or nothing.
    std::optional<std::string> DefineLabel(int32_t address, std::string_view name);
    // Sets the value of a defined name (EQU); an unknown name is left alone.
    void SetValue(const std::string& name, uint16_t value);

    // name upper case, no colon.
    std::optional<uint16_t> Find(std::string_view name) const;
    bool Redefined(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }

    // Puts the entries in ascending order of name and colon (between the passes).
    void Sort();
    // The entries in the order of the text form.
    std::vector<Entry> Entries() const;
    std::string Text() const;

    // A valid symbol name (upper-cased, without its colon), or empty.
    static std::string NameForm(std::string_view token);

private:
    struct Slot {
        std::size_t entry;  // the newest definition
        bool redefined;
    };
    // Oldest first until Sort (so a definition is a push), ascending after.
    std::vector<Entry> entries_;
    bool sorted_ = false;
    std::unordered_map<std::string, Slot> slots_;
};

}  // namespace corvalis
