#include <gtest/gtest.h>

#include <numeric>

#include "core/Machine.h"
#include "memory/RamImageFiles.h"
#include "memory/SegmentRange.h"
#include "support/ScratchFolder.h"

namespace corvalis {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// RAM filled with a pattern in which every address differs from its
// neighbours, and one breakpoint set.
void fillPattern(Machine& m) {
    // The a >> 8 term shifts the pattern by one in each 256-byte page. Without it a * 7 would
    // repeat every 256 bytes, and a page copied to the wrong place could pass. Example: 0000H
    // holds 00H and 0100H holds 01H.
    for (int32_t a = 0; a < RAMStore::kSize; ++a) m.ram.poke(a, (a * 7 + (a >> 8)) & 0xFF);
    m.frame.breakPoints.ToggleBreakPoint(0x1234);
}

std::vector<uint8_t> ramBytes(const Machine& m) {
    return {m.ram.bytes().begin(), m.ram.bytes().end()};
}

std::vector<uint8_t> counting(std::size_t n, int from = 0) {
    std::vector<uint8_t> v(n);
    // The cast keeps the low eight bits, so the sequence wraps: from 5 it runs 5, 8, 11 up to 254,
    // and then goes on with 1.
    for (std::size_t k = 0; k < n; ++k) v[k] = static_cast<uint8_t>(from + k * 3);
    return v;
}

TEST(RamImageFiles, SaveThenLoadGivesRamBackByteForByte) {
    test::ScratchFolder dir;
    Machine m;
    fillPattern(m);
    const auto before = ramBytes(m);
    ASSERT_EQ(SaveRAMImage(m.ram, dir / "image.z80"), "");
    EXPECT_EQ(ReadBytes(dir / "image.z80"), before) << "raw bytes, 0000H first, no header";

    // A second machine takes the load, so a load that did nothing could not pass on bytes already
    // in RAM.
    Machine other;
    ASSERT_EQ(LoadRAMImage(other, dir / "image.z80"), "");
    EXPECT_EQ(ramBytes(other), before);
}

TEST(RamImageFiles, SaveOverALongerFileLeavesExactlyTheImage) {
    test::ScratchFolder dir;
    WriteBytes(dir / "long.z80", counting(70000, 1));
    Machine m;
    fillPattern(m);
    ASSERT_EQ(SaveRAMImage(m.ram, dir / "long.z80"), "");
    EXPECT_EQ(ReadBytes(dir / "long.z80"), ramBytes(m));
}

TEST(RamImageFiles, LoadTakesTheFilesStartAndZeroesThePastItsEnd) {
    const struct {
        std::size_t size;
        const char* why;
    } cases[] = {
        {0, "an empty file zeroes RAM"}, {1, "one byte"},
        {0x8000, "half of RAM"},         {0xFFFF, "one byte short"},
        {0x10000, "exactly an image"},   {0x10001, "one byte over: only the first 65,536 count"},
        {300000, "far longer"},
    };
    test::ScratchFolder dir;
    for (const auto& c : cases) {
        const auto file = counting(c.size, 5);
        WriteBytes(dir / "in.z80", file);
        Machine m;
        fillPattern(m);
        ASSERT_EQ(LoadRAMImage(m, dir / "in.z80"), "") << c.why;
        for (int32_t a = 0; a < RAMStore::kSize; ++a) {
            // The pattern filled RAM before the load, so a load that skipped the tail would leave
            // old bytes where 0 is expected. With size FFFFH only the last address is such a tail.
            const int expected = static_cast<std::size_t>(a) < file.size() ? file[a] : 0;
            if (m.ram.RAM(a) != expected) {
                ADD_FAILURE() << c.why << ": size " << c.size << ", address " << a;
                // One mismatch per size is enough; without the break a bad load could report tens
                // of thousands of failures.
                break;
            }
        }
        EXPECT_EQ(m.frame.breakPoints.count(), 0) << c.why << ": the breakpoint list is emptied";
    }
}

TEST(RamImageFiles, AFailedLoadChangesNothing) {
    test::ScratchFolder dir;
    std::filesystem::create_directory(dir / "folder.z80");
    const struct {
        std::filesystem::path path;
        const char* message;
        const char* why;
    } cases[] = {
        {dir / "missing.z80", "Cannot open", "no such file"},
        {dir / "folder.z80", "it is a folder, not a regular file", "a folder cannot be read"},
        {dir / "no" / "such" / "path.z80", "Cannot open", "a removed path"},
    };
    for (const auto& c : cases) {
        Machine m;
        fillPattern(m);
        const auto before = ramBytes(m);
        const std::string error = LoadRAMImage(m, c.path);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.why << ": " << error;
        EXPECT_EQ(ramBytes(m), before) << c.why;
        EXPECT_TRUE(m.frame.breakPoints.CheckBreakPoint(0x1234, 1)) << c.why;
    }
}

TEST(RamImageFiles, AFailedSaveKeepsTheOldFile) {
    test::ScratchFolder dir;
    const auto old = counting(100, 9);
    WriteBytes(dir / "old.z80", old);
    WriteBytes(dir / "seg.z80", old);
    Machine m;
    fillPattern(m);
    {
        // The limit lasts until this block closes, so the reads below run without it. Both writes
        // exceed 1,000 bytes: the image has 65,536 and the segment 4,096.
        test::FileSizeLimit limit(1000);
        EXPECT_NE(SaveRAMImage(m.ram, dir / "old.z80"), "");
        EXPECT_NE(WriteSegment(m.ram, 0, 0x0FFF, dir / "seg.z80"), "");
    }
    EXPECT_EQ(ReadBytes(dir / "old.z80"), old);
    EXPECT_EQ(ReadBytes(dir / "seg.z80"), old);
    EXPECT_EQ(dir.entries(), 2u) << "no temporary file is left behind";
    EXPECT_NE(SaveRAMImage(m.ram, dir / "missing" / "x.z80"), "") << "a folder that is not there";
}

TEST(RamImageFiles, SegmentsAreTheInclusiveRange) {
    Machine m;
    fillPattern(m);
    const auto all = ramBytes(m);
    const struct {
        int32_t start, stop;
        std::size_t first, size;
        const char* why;
    } cases[] = {
        {0x0100, 0x010F, 0x0100, 16, "sixteen bytes"},
        {0x0000, 0xFFFF, 0, 0x10000, "the whole of RAM, as an image"},
        {0x0200, 0x01FF, 0, 0, "start above stop: empty"},
        {0x1234, 0x1234, 0x1234, 1, "one byte"},
        {0xFFF0, 0x1FFFF, 0xFFF0, 16, "clipped at FFFFH"},
        {-5, 3, 0, 4, "clipped at 0000H"},
    };
    test::ScratchFolder dir;
    for (const auto& c : cases) {
        // first + size is one past the last byte: for 0100H to 010FH it is 0110H, which gives 16
        // bytes.
        const std::vector<uint8_t> expected(all.begin() + c.first, all.begin() + c.first + c.size);
        EXPECT_EQ(RAMSegment(m.ram, c.start, c.stop), expected) << c.why;
        // The cases share one file name, so the empty segment must also replace the 65,536 bytes
        // written by the case before it.
        ASSERT_EQ(WriteSegment(m.ram, c.start, c.stop, dir / "seg.z80"), "") << c.why;
        EXPECT_EQ(ReadBytes(dir / "seg.z80"), expected) << c.why;
    }
}

TEST(RamImageFiles, ZeroClearsRamAndBreakpoints) {
    Machine m;
    fillPattern(m);
    m.ZeroRAM();
    EXPECT_EQ(ramBytes(m), std::vector<uint8_t>(RAMStore::kSize, 0));
    EXPECT_EQ(m.frame.breakPoints.count(), 0);
}

TEST(SegmentRange, PropertiesKeepTheRangeOrderedAndTheBoxesDoNot) {
    SegmentRange r;
    r.SetStartAddress(0x1234);
    EXPECT_EQ(r.stop(), 0x1234) << "a stop below the new start follows it";
    r.SetStopAddress(0xFFFF);
    EXPECT_EQ(r.start(), 0x1234);
    r.SetStartAddress(0x0100);
    EXPECT_EQ(r.stop(), 0xFFFF) << "a stop above stays";
    r.SetStopAddress(0x0080);
    EXPECT_EQ(r.start(), 0x0080) << "a start above the new stop follows it";
    // This leaves start 0080H above stop 0010H, the kind of range that RAMSegment turns into an
    // empty segment.
    r.setStop(0x0010);
    EXPECT_EQ(r.start(), 0x0080) << "a box's change compares nothing";
}

}  // namespace
}  // namespace corvalis
