#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assembler/Preprocessor.h"

namespace corvalis {
namespace {

namespace fs = std::filesystem;

// A folder of include files for one test, removed afterwards.
class IncludeFolder : public ::testing::Test {
protected:
    // The process id and the test's name make the folder unique, so tests running at the same time
    // in separate processes do not disturb each other. It is removed first in case an interrupted
    // run left one of the same name.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("corvalis-pre-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // GoogleTest calls this after a failed ASSERT as well, so the files go in that case too.
    void TearDown() override { fs::remove_all(dir_); }

    // Makes the folders in the name first, as "sub/inner.asm" needs. Binary mode keeps line ends
    // exactly as given, and writing a name again replaces the old contents. The stream is a
    // temporary, closed at the end of its statement, so the text is on disk before run() reads it.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // The source is passed as text and is not a file in the folder; only the names it includes are
    // looked up there.
    PreprocessResult run(const std::string& source, std::size_t maxSize = kMaxSourceSize) {
        return PreprocessSource(source, dir_, maxSize);
    }

    fs::path dir_;
};

TEST_F(IncludeFolder, ExpandsIncludes) {
    write("defs.asm", "A EQU 1\r\n");
    write("nested.asm", "#include defs.asm\nB EQU 2\n");
    write("noend.asm", "NOP");
    write("sub/inner.asm", "HALT\n");
    // Where the file system tells case apart, lower.asm is found only through its upper-cased
    // name, while MIXED.ASM matches neither as typed nor upper-cased and needs the comparison that
    // ignores case.
    write("LOWER.ASM", "EI\n");
    write("MiXeD.Asm", "DI\n");
    write("twice.asm", "#include half.asm\n#include half.asm\n");
    // The leaf is named in two spellings that mean one file. Two includes of half.asm with two of
    // the leaf in each give the four NOPs expected below.
    write("half.asm", "#include leaf.asm\n#INCLUDE LEAF.ASM\n");
    write("leaf.asm", "NOP\n");
    // An include line's own line end goes with it; the included text brings its own.
    const struct {
        const char* source;
        const char* text;
        const char* why;
    } cases[] = {
        {"X\r\n#include defs.asm\r\nY", "X\nA EQU 1\nY\n", "lower-case command word"},
        {"#INCLUDE defs.asm", "A EQU 1\n", "an include on the very first line"},
        {"#INCLUDE nested.asm", "A EQU 1\nB EQU 2\n", "an include inside an include"},
        {"#INCLUDE noend.asm\nHALT", "NOP\nHALT\n", "a final line end is added"},
        {"#INCLUDE defs.asm ; note", "A EQU 1\n; note\n", "the rest of the line follows"},
        {"#INCLUDE sub\\inner.asm", "HALT\n", "a backslash separates folders"},
        {"#INCLUDE lower.asm", "EI\n", "tried upper-cased"},
        {"#INCLUDE MIXED.ASM", "DI\n", "matched without regard to case"},
        {"#INCLUDE SUB/INNER.ASM", "HALT\n", "folders matched without regard to case"},
        {"NOP\r\n #INCLUDE x", "NOP\n #INCLUDE x\n", "a # after a blank is left to the reader"},
        {"LD A,#1", "LD A,#1\n", "a # inside a line is left to the reader"},
        {"A\rB\nC\r\n", "A\nB\nC\n\n", "every kind of line end becomes one"},
        {"#INCLUDE twice.asm\r\nHALT", "NOP\nNOP\nNOP\nNOP\nHALT\n",
         "a file included twice from a file included twice"},
    };
    for (const auto& c : cases) {
        const PreprocessResult r = run(c.source);
        EXPECT_TRUE(r.ok) << c.source << ": " << c.why << ": " << r.message;
        // The source's last line is given a line end even when it is empty, so "C\r\n" comes out
        // with two. An included file gets one only if it lacks it: "NOP" gains one, "A EQU 1\r\n"
        // does not.
        EXPECT_EQ(r.text, c.text) << c.source << ": " << c.why;
    }
}

TEST_F(IncludeFolder, FailsWithAMessageNamingTheFile) {
    write("self.asm", "NOP\n#INCLUDE self.asm\n");
    write("ping.asm", "#INCLUDE pong.asm\n");
    write("pong.asm", "#INCLUDE PING.ASM\n");
    write("big.asm", std::string(600, 'x') + "\n");
    write("mid.asm", std::string(300, 'x') + "\n");
    const struct {
        const char* source;
        const char* message;
        const char* why;
    } cases[] = {
        {"#DEFINE X", "Preprocessor Error: Unknown Command: DEFINE", "only INCLUDE is known"},
        {"NOP\n#include missing.asm", "Preprocessor Error: Can't find INCLUDE file: MISSING.ASM",
         "a missing file, named upper-cased"},
        {"#INCLUDE self.asm", "Preprocessor Error: INCLUDE file includes itself: SELF.ASM",
         "a file that includes itself"},
        {"#INCLUDE ping.asm", "Preprocessor Error: INCLUDE file includes itself: PING.ASM",
         "a cycle through another file"},
        {"#INCLUDE", "Preprocessor Error: INCLUDE without a file name", "no name"},
        {"#INCLUDE big.asm",
         "Preprocessor Error: Source larger than 500 bytes in INCLUDE file: BIG.ASM",
         "the expanded source is capped"},
        {"#INCLUDE mid.asm\n#INCLUDE mid.asm",
         "Preprocessor Error: Source larger than 500 bytes in INCLUDE file: MID.ASM",
         "a file that fits under the cap once but not twice"},
    };
    for (const auto& c : cases) {
        const PreprocessResult r = run(c.source, 500);
        EXPECT_FALSE(r.ok) << c.source << ": " << c.why;
        EXPECT_EQ(r.message, c.message) << c.source << ": " << c.why;
    }
}

// A name that is there but is no file says what it is, as the source
// window's Open does, rather than that it cannot be found.
TEST_F(IncludeFolder, ANameThatIsNoFileSaysWhatItIs) {
    fs::create_directories(dir_ / "folder.asm");
    ASSERT_EQ(::mkfifo((dir_ / "pipe.asm").c_str(), 0600), 0);
    fs::create_symlink("loop2.asm", dir_ / "loop1.asm");
    fs::create_symlink("loop1.asm", dir_ / "loop2.asm");
    fs::create_symlink("gone.asm", dir_ / "dangling.asm");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir_ / "sock.asm").c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const auto named = [&](const std::string& shown, const fs::path& path, const char* what) {
        return "Preprocessor Error: Can't read INCLUDE file: " + shown + " (Cannot open \"" +
               path.string() + "\": " + what + ")";
    };
    const struct {
        std::string source;
        std::string message;
        const char* why;
    } cases[] = {
        {"#INCLUDE folder.asm",
         named("FOLDER.ASM", dir_ / "folder.asm", "it is a folder, not a regular file"),
         "a folder"},
        {"#INCLUDE pipe.asm",
         named("PIPE.ASM", dir_ / "pipe.asm", "it is a named pipe, not a regular file"),
         "a named pipe, read without waiting for a writer"},
        {"#INCLUDE /dev/null", named("/DEV/NULL", "/dev/null", "it is a device, not a regular file"),
         "a device"},
        {"#INCLUDE sock.asm", named("SOCK.ASM", dir_ / "sock.asm", "it is a socket, not a regular file"),
         "a socket"},
        {"#INCLUDE loop1.asm",
         named("LOOP1.ASM", dir_ / "loop1.asm", "Too many levels of symbolic links"),
         "a loop of links"},
        {"#INCLUDE dangling.asm", "Preprocessor Error: Can't find INCLUDE file: DANGLING.ASM",
         "a link to nothing: no file is there"},
    };
    for (const auto& c : cases) {
        const PreprocessResult r = run(c.source);
        EXPECT_FALSE(r.ok) << c.source << ": " << c.why;
        EXPECT_EQ(r.message, c.message) << c.source << ": " << c.why;
    }
    ::close(sock);
}

TEST_F(IncludeFolder, ReadsBytesAsTheyAre) {
    write("latin.asm", std::string("DB \"\xE9\"\n"));
    // E9H followed by a quote is not valid UTF-8, so any decoding on the way would change or
    // reject it.
    const PreprocessResult r = run("#INCLUDE latin.asm");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, std::string("DB \"\xE9\"\n"));
}

// A file counts as a cycle only while its own include is still being expanded. Here the first is
// finished before the second begins.
TEST_F(IncludeFolder, TheSameFileTwiceIsNoCycle) {
    write("defs.asm", "NOP\n");
    const PreprocessResult r = run("#INCLUDE defs.asm\n#INCLUDE defs.asm");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.text, "NOP\nNOP\n");
}

// Sixteen files, each including the next twice: 65,536 include lines of the
// last file, each found and read only once.
TEST_F(IncludeFolder, ADoublingChainOfIncludes) {
    // Each level doubles the one above: d1 is included twice, d2 four times and d16 2^16 = 65,536
    // times. At four bytes for each "NOP\n" that makes 262,144 bytes, well under the default cap.
    for (int i = 0; i < 16; ++i) {
        const std::string next = "d" + std::to_string(i + 1) + ".asm";
        write("d" + std::to_string(i) + ".asm", "#include " + next + "\n#include " + next + "\n");
    }
    write("d16.asm", "NOP\n");
    const PreprocessResult r = run("#INCLUDE d0.asm");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.text.size(), 4u * 65536);
    EXPECT_EQ(r.text.substr(0, 8), "NOP\nNOP\n");
}

// The size messages name the cap the preprocessor was given.
TEST_F(IncludeFolder, TheSizeMessagesNameTheCap) {
    // One byte over 1 MiB, so the file exceeds every cap below, the largest by the least possible
    // amount.
    write("big.asm", std::string((1u << 20) + 1, 'x'));
    // A cap is named in the largest unit that divides it evenly: 2048 becomes 2 KiB and 1u << 20
    // becomes 1 MiB, while 3000 stays in bytes. The first row has no include, so its message names
    // no file.
    const struct {
        std::string source;
        std::size_t cap;
        const char* message;
    } cases[] = {
        {std::string(600, 'x'), 500, "Preprocessor Error: Source larger than 500 bytes"},
        {"#INCLUDE big.asm", 2048,
         "Preprocessor Error: Source larger than 2 KiB in INCLUDE file: BIG.ASM"},
        {"#INCLUDE big.asm", 1u << 20,
         "Preprocessor Error: Source larger than 1 MiB in INCLUDE file: BIG.ASM"},
        {"#INCLUDE big.asm", 3000,
         "Preprocessor Error: Source larger than 3000 bytes in INCLUDE file: BIG.ASM"},
    };
    for (const auto& c : cases) {
        const PreprocessResult r = run(c.source, c.cap);
        EXPECT_FALSE(r.ok) << c.cap;
        EXPECT_EQ(r.message, c.message) << c.cap;
    }
    // The text is exactly as long as the cap, but the line end added to its last line takes the
    // result one byte over.
    const PreprocessResult r = run(std::string(kMaxSourceSize, 'x'));
    EXPECT_EQ(r.message, "Preprocessor Error: Source larger than 16 MiB") << "the default cap";
}

// Twenty thousand distinct files, each including the next: deeper than the
// program's stack would allow one call per level, even under the sanitizers.
TEST_F(IncludeFolder, AVeryDeepChainOfIncludes) {
    constexpr int kDepth = 20000;
    for (int i = 0; i < kDepth; ++i) {
        // The include comes before the NOP, so each file still has a line to deliver after
        // everything below it is done. The preprocessor has to remember where it stopped in all
        // 20,000 of them.
        write("c" + std::to_string(i) + ".asm",
              "#include c" + std::to_string(i + 1) + ".asm\nNOP\n");
    }
    write("c" + std::to_string(kDepth) + ".asm", "HALT\n");
    PreprocessResult r = run("#INCLUDE c0.asm\nEI");
    ASSERT_TRUE(r.ok) << r.message;
    // The deepest file delivers its text first, then one NOP follows from each file on the way
    // back up, and the source's own EI comes last.
    std::string expected = "HALT\n";
    for (int i = 0; i < kDepth; ++i) expected += "NOP\n";
    EXPECT_EQ(r.text, expected + "EI\n") << "each file's rest follows the deeper ones";

    // A cycle at the bottom of the chain is still found.
    write("c" + std::to_string(kDepth) + ".asm", "#include c0.asm\n");
    // The last file now leads back to c0.asm, the first one opened, so the check must reach across
    // the whole chain of open files and not just the nearest ones.
    r = run("#INCLUDE c0.asm");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Preprocessor Error: INCLUDE file includes itself: C0.ASM");
}

}  // namespace
}  // namespace corvalis
