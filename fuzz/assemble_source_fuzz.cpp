// Feeds arbitrary source texts through a whole assembly: the preprocessor with
// a folder of include files (one that resolves, cycles, a folder, a file
// without its last line end), both passes and the listing. Besides the
// sanitizers' faults it stops on a broken promise of the assembler:
//  - every assembly starts and ends with one of the two status lines, or with
//    a preprocessor message alone;
//  - a successful listing shows no error letter on any entry, and every
//    instruction's listed bytes decode as one instruction of its mnemonic;
//  - a successful listing's bytes are the bytes in RAM (when no ORG or include
//    may have placed code over code);
//  - assembling the same text again gives the same listing and RAM.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "assembler/ListingEntries.h"
#include "assembler/SourceAssembly.h"
#include "assembler/WordLists.h"
#include "core/Machine.h"
#include "decoder/InstructionShape.h"

namespace {

using namespace corvalis;

std::filesystem::path includeFolder;

void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

[[noreturn]] void broken(const char* promise, std::string_view listing) {
    std::fprintf(stderr, "assembler promise broken: %s\n--- listing ---\n%.*s\n", promise,
                 static_cast<int>(std::min<std::size_t>(listing.size(), 4000)), listing.data());
    std::abort();
}

const std::string kSuccess = "\r\n   *** ASSEMBLY SUCCESSFUL ***\r\n";
const std::string kIncomplete = "\r\n   *** ASSEMBLY INCOMPLETE ***\r\n";

// The listing lines after the status line and the symbol table.
std::string_view body(const std::string& listing, std::size_t symbols) {
    const std::size_t table = 2 + 20 * symbols + 2 * (symbols / 4) + 4;
    const std::size_t start = kSuccess.size() + table;
    return start <= listing.size() ? std::string_view(listing).substr(start) : std::string_view();
}

void checkSuccessfulListing(const std::string& listing, std::size_t symbols, const Machine& m,
                            bool bytesStand) {
    static RAMStore scratch;
    for (const ListedEntry& e : ListedEntries(body(listing, symbols))) {
        if (e.error != ' ') broken("a successful listing shows an error letter", listing);
        if (e.bytes.empty()) continue;
        const std::string_view word = FirstWord(e.text);
        if (word != "DB" && word != "DW") {
            // The decoder reads the listed bytes back as the listed instruction.
            for (std::size_t i = 0; i < 4; ++i)
                scratch.poke(static_cast<int32_t>(i), i < e.bytes.size() ? e.bytes[i] : 0);
            const InstructionShape shape = DecodeShape(scratch, 0);
            if (shape.length != e.bytes.size())
                broken("an instruction's bytes are not one instruction", listing);
            if (MnemonicName(shape.mnemonic) != word)
                broken("an instruction's bytes decode as another mnemonic", listing);
        }
        if (!bytesStand) continue;
        for (std::size_t i = 0; i < e.bytes.size(); ++i) {
            if (m.ram.RAM(e.address + static_cast<int32_t>(i)) != e.bytes[i])
                broken("a successful listing's byte is not the byte in RAM", listing);
        }
    }
}

bool mentions(std::string_view text, std::string_view word) {
    return UpperCase(text).find(word) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/corvalis-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    includeFolder = folder;
    writeFile(includeFolder / "defs.asm", "ONE EQU 1\nTWO: EQU 2\nNOP\n");
    writeFile(includeFolder / "self.asm", "NOP\n#include self.asm\n");
    writeFile(includeFolder / "loop_a.asm", "#INCLUDE loop_b.asm\n");
    writeFile(includeFolder / "loop_b.asm", "#include LOOP_A.ASM\n");
    writeFile(includeFolder / "noend.asm", "LD A,\"");
    writeFile(includeFolder / "UPPER.ASM", "HALT\r\n#include defs.asm\r\n");
    writeFile(includeFolder / "crlf.asm", "DB 1,2\r\rDW 3\r\n");
    writeFile(includeFolder / "empty.asm", "");
    std::filesystem::create_directory(includeFolder / "dir.asm");
    std::filesystem::create_directory(includeFolder / "sub");
    writeFile(includeFolder / "sub" / "Inner.asm", "#include defs.asm\nRET\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    // Names that reach outside the folder may block on a device or a pipe.
    if (source.find("/dev") != std::string_view::npos ||
        source.find("/proc") != std::string_view::npos ||
        source.find("/sys") != std::string_view::npos) {
        return -1;
    }
    static Machine machine;
    machine.ram.zero();  // what DS reserves must not depend on the input before
    AssemblyContext context;
    context.includeFolder = includeFolder;
    SourceAssembly assembly;

    const AssemblyResult first = assembly.AssembleSource(machine, source, context);
    if (!first.started) broken("the assembly did not start", first.listing);
    const std::string& listing = first.listing;
    if (!first.preprocessed) {
        if (!listing.starts_with("Preprocessor Error: "))
            broken("a failed preprocessor without its message", listing);
        if (first.successful) broken("a failed preprocessor reported as success", listing);
        return 0;
    }
    const bool success = listing.starts_with(kSuccess);
    if (!success && !listing.starts_with(kIncomplete)) broken("no status line", listing);
    if (success != first.successful) broken("the status line and the result differ", listing);
    if (first.successful) {
        // ORG, a negative DS and included text may place code over code.
        const bool placedOnce =
            !mentions(source, "ORG") && !mentions(source, "DS") && !mentions(source, "#");
        checkSuccessfulListing(listing, assembly.Symbols().size(), machine, placedOnce);
    }

    static std::array<uint8_t, RAMStore::kSize> ram;
    std::memcpy(ram.data(), machine.ram.bytes().data(), ram.size());
    const AssemblyResult second = assembly.AssembleSource(machine, source, context);
    if (second.listing != listing) broken("a second assembly lists differently", second.listing);
    if (std::memcmp(ram.data(), machine.ram.bytes().data(), ram.size()) != 0)
        broken("a second assembly places other bytes", listing);
    return 0;
}
