#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AssemblyFixture.h"
#include "assembler/ListingView.h"
#include "support/FakeViews.h"

namespace corvalis {
namespace {

namespace fs = std::filesystem;

// A path of this process's own in the system's temporary folder, so that test
// programs running side by side never share one.
fs::path scratch(const std::string& what) {
    return fs::temp_directory_path() / ("corvalis-" + what + "-" + std::to_string(::getpid()));
}

// Keeps the last text it accepted: a refused text raises the count of shows but leaves the earlier
// one in place.
struct FakeListing : ListingView {
    std::size_t limit = SIZE_MAX;  // longer texts cannot be shown
    std::string text;
    int shows = 0;
    int fronts = 0;
    std::optional<fs::path> notice;
    std::string failure;

    bool ShowListing(std::string_view t) override {
        ++shows;
        if (t.size() > limit) return false;
        text = t;
        return true;
    }
    void BringToFront() override { ++fronts; }
    void ShowLimitsNotice(const fs::path& file) override { notice = file; }
    void ReportListingFailure(const std::string& message) override { failure = message; }
};

// TEMP pointed at a folder of the test's own while it runs.
class TempFolderScope {
public:
    // Leaves the folder absent, so the code under test starts without it.
    explicit TempFolderScope(const fs::path& folder) : folder_(folder) {
        // Copied into a string, because setenv may invalidate the pointer that getenv returned.
        if (const char* t = std::getenv("TEMP")) old_ = t;
        std::error_code ec;
        // The error_code form does not throw, which matters when the path lies below a regular
        // file.
        fs::remove_all(folder_, ec);
        ::setenv("TEMP", folder_.c_str(), 1);
    }
    ~TempFolderScope() {
        // An empty optional means that TEMP was not set before, which is not the same as set to an
        // empty text, so it is removed again.
        if (old_) {
            ::setenv("TEMP", old_->c_str(), 1);
        } else {
            ::unsetenv("TEMP");
        }
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    fs::path folder_;
    std::optional<std::string> old_;
};

TEST(AssemblyEffects, TheListingGoesToTheView) {
    AssemblyFixture f;
    FakeListing view;
    f.context.listing = &view;
    f.assemble("L: NOP");
    EXPECT_EQ(view.text, f.result.listing);
    EXPECT_EQ(view.fronts, 1);
    EXPECT_EQ(view.shows, 3) << "emptied, the symbol table during pass 2, the whole listing";
    EXPECT_FALSE(f.result.listingFile);
}

TEST(AssemblyEffects, AListingTooLargeToShowGoesToAFileOfItsOwn) {
    TempFolderScope temp(scratch("listing"));
    AssemblyFixture f;
    FakeListing view;
    // Lies between the length of the status line, which is still accepted, and that of the whole
    // listing, which is refused.
    view.limit = 60;
    f.context.listing = &view;
    f.assemble("NOP\r\nNOP\r\nNOP");
    ASSERT_TRUE(f.result.listingFile);
    EXPECT_EQ(view.notice, f.result.listingFile) << "the notice names the real path";
    EXPECT_EQ(view.text, kSuccess) << "the window keeps the status line";
    EXPECT_NE(f.result.listingFile->filename(), "z80.lst") << "a unique name, not a fixed one";
    // Binary mode keeps the line ends as written, for the exact comparison below.
    std::ifstream in(*f.result.listingFile, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // The file holds what follows the status line, so the two together make up the full listing.
    EXPECT_EQ(kSuccess + content.str(), f.result.listing);
    fs::remove(*f.result.listingFile);
}

TEST(AssemblyEffects, AListingNeitherShownNorWrittenIsReported) {
    // Worked out before TEMP is changed, since the system's temporary folder may itself be taken
    // from that variable.
    const fs::path blocker = scratch("blocker");
    // The stream is a temporary, closed at the end of the statement, so the file exists before the
    // scope below uses it as a parent.
    std::ofstream(blocker) << "a file where the folder would be";
    {
        // No folder can be made below a regular file, so writing the listing fails whatever rights
        // the user has. The inner block restores TEMP before the blocker is removed.
        TempFolderScope temp(blocker / "sub");
        AssemblyFixture f;
        FakeListing view;
        view.limit = 60;
        f.context.listing = &view;
        f.assemble("NOP\r\nNOP\r\nNOP");
        EXPECT_FALSE(f.result.listingFile);
        EXPECT_FALSE(f.result.listingError.empty());
        EXPECT_EQ(view.failure, f.result.listingError);
    }
    fs::remove(blocker);
}

TEST(AssemblyEffects, LoadedWindowsAreRefreshed) {
    for (const char* source : {"NOP", "LDX"}) {  // a successful and an incomplete assembly
        AssemblyFixture f;
        test::CountingMemoryPage memory;
        test::RecordingDisassemblyView disassembly;
        test::CountingRegisterView registers;
        f.machine->attachMemoryView(&memory);
        f.machine->attachDisassemblyView(&disassembly);
        f.machine->regs.attachView(&registers);
        // Attaching a view is not enough: these flags mark the windows as loaded, and the next
        // test attaches views without setting them and expects no refresh.
        f.machine->frame.MemoryFormVisible = true;
        f.machine->frame.DisassemblerFormVisible = true;
        f.machine->frame.RegisterFormVisible = true;
        f.assemble(source);
        EXPECT_EQ(memory.redraws, 1) << source;
        EXPECT_EQ(disassembly.redos, 1) << source;
        // Memory and disassembly are redrawn once per assembly; for the registers, one change or
        // more will do.
        EXPECT_GT(registers.changes, 0) << source;
    }
}

TEST(AssemblyEffects, WindowsNotLoadedAreLeftAlone) {
    AssemblyFixture f;
    test::CountingMemoryPage memory;
    test::RecordingDisassemblyView disassembly;
    f.machine->attachMemoryView(&memory);
    f.machine->attachDisassemblyView(&disassembly);
    f.assemble("NOP");
    EXPECT_EQ(memory.redraws, 0);
    EXPECT_EQ(disassembly.redos, 0);
}

TEST(AssemblyEffects, APreprocessorFailureTouchesNothingElse) {
    AssemblyFixture f;
    FakeListing view;
    test::CountingMemoryPage memory;
    f.context.listing = &view;
    f.machine->attachMemoryView(&memory);
    f.machine->frame.MemoryFormVisible = true;
    f.machine->frame.breakPoints.ToggleBreakPoint(5);
    // An assembly that got under way would clear the breakpoint at 5 and write the 00 of NOP over
    // this byte.
    f.machine->ram.poke(0, 0x55);
    f.assemble("NOP\r\n#DEFINE X");
    EXPECT_FALSE(f.result.preprocessed);
    // The error text takes the place of the listing, and the window is not brought to the front.
    EXPECT_EQ(view.text, "Preprocessor Error: Unknown Command: DEFINE");
    EXPECT_EQ(view.fronts, 0);
    EXPECT_EQ(memory.redraws, 0);
    EXPECT_TRUE(f.machine->frame.breakPoints.CheckBreakPoint(5, 1));
    EXPECT_EQ(f.machine->ram.RAM(0), 0x55);
}

TEST(AssemblyEffects, IncludesResolveAgainstTheWindowsFolder) {
    const fs::path dir = scratch("include");
    fs::create_directories(dir);
    // The source asks for defs.asm in lower case, so the lookup has to ignore case even where the
    // file system does not.
    std::ofstream(dir / "DEFS.ASM") << "VALUE EQU 42";
    AssemblyFixture f;
    f.context.includeFolder = dir;
    f.assemble("#include defs.asm\r\nDB VALUE");
    EXPECT_TRUE(f.result.successful) << f.result.listing;
    EXPECT_EQ(f.ram(0, 1), (std::vector<int>{42}));
    fs::remove_all(dir);
}

TEST(AssemblyEffects, ProgressIsReportedSparinglyAndNoSecondAssemblyStarts) {
    std::string source;
    for (int i = 0; i < 20000; ++i) source += "NOP ; a comment to read\r\n";
    AssemblyFixture f;
    int calls = 0;
    AssemblyResult inner;
    f.context.progress = [&](int percent) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        if (++calls == 1) {
            SourceAssembly other;
            inner = other.AssembleSource(*f.machine, "HALT", AssemblyContext{});
        }
    };
    f.assemble(source);
    EXPECT_TRUE(f.result.successful);
    EXPECT_FALSE(inner.started) << "an assembly asked for while one runs does nothing";
    EXPECT_GE(calls, 3) << "0 at each pass start and at the end";
    EXPECT_LT(calls, 200) << "never once per token";
    EXPECT_FALSE(f.machine->frame.AssemblyRunning());
}

TEST(AssemblyEffects, SourceWindowsAssembleIndependently) {
    AssemblyFixture f;
    SourceAssembly second;
    f.assemble("ONE: NOP");
    second.AssembleSource(*f.machine, "TWO: HALT\r\nTHREE: HALT", AssemblyContext{});
    // The second assembly ran on the same machine, yet the first object still holds just its own
    // symbol, ONE.
    EXPECT_EQ(f.assembly.Symbols().size(), 1u);
    EXPECT_EQ(second.Symbols().size(), 2u);
}

}  // namespace
}  // namespace corvalis
