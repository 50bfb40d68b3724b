#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/SourceAssembly.h"
#include "core/Machine.h"

namespace corvalis {

// One machine and one source window's assembly, for whole-program tests.
struct AssemblyFixture {
    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    SourceAssembly assembly;
    AssemblyContext context;
    AssemblyResult result;

    // Source lines are joined with CR LF, as the editor holds them.
    AssemblyResult& assemble(std::string_view source) {
        result = assembly.AssembleSource(*machine, source, context);
        return result;
    }

    // The bytes of RAM from address on, count of them.
    std::vector<int> ram(int address, int count) const {
        std::vector<int> bytes;
        for (int i = 0; i < count; ++i) bytes.push_back(machine->ram.RAM(address + i));
        return bytes;
    }

    // Every line of the listing text, without its CR LF.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        const std::string& text = result.listing;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find("\r\n", pos);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(pos, end - pos));
            pos = end + 2;
        }
        return out;
    }

    // The listing after the status line and the symbol table.
    std::string body() const {
        const std::string& text = result.listing;
        const std::size_t status = text.find("***\r\n") + 5;
        const std::size_t n = assembly.Symbols().size();
        const std::size_t table = 2 + 20 * n + 2 * (n / 4) + 4;
        return status + table <= text.size() ? text.substr(status + table) : text;
    }
};

// The listing entry of one statement as the listing prints it, for expected values.
inline std::string Entry(std::string_view address, std::string_view bytes, char error,
                         std::string_view label, std::string_view text, char marker = ' ') {
    std::string s(address);
    s += marker;
    s += bytes;
    s.append(12 - bytes.size(), ' ');
    s += error;
    s += ' ';
    s += label;
    s.append(13 - label.size(), ' ');
    s += text;
    s.append(text.size() < 21 ? 21 - text.size() : 1, ' ');
    return s;
}

// A full DB or DW line.
inline std::string FullLine(std::string_view address, std::string_view bytes, char error,
                            std::string_view label, std::string_view text) {
    std::string s(address);
    s += ' ';
    s += bytes;
    s.append(12 - bytes.size(), ' ');
    s += error;
    s += ' ';
    s += label;
    s.append(13 - label.size(), ' ');
    s += text;
    s += "\r\n";
    return s;
}

inline const std::string kSuccess = "\r\n   *** ASSEMBLY SUCCESSFUL ***\r\n";
inline const std::string kIncomplete = "\r\n   *** ASSEMBLY INCOMPLETE ***\r\n";

}  // namespace corvalis
