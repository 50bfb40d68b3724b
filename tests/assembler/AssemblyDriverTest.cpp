#include <gtest/gtest.h>

#include "AssemblyFixture.h"

namespace corvalis {
namespace {

const std::string kSuccess = "   *** ASSEMBLY SUCCESSFUL ***";
const std::string kIncomplete = "   *** ASSEMBLY INCOMPLETE ***";

TEST(AssemblyDriver, EmptySourceListsFourLineEnds) {
    AssemblyFixture f;
    f.assemble("");
    EXPECT_TRUE(f.result.preprocessed);
    EXPECT_TRUE(f.result.successful);
    EXPECT_EQ(f.result.listing, "\r\n" + kSuccess + "\r\n\r\n\r\n\r\n\r\n");
}

TEST(AssemblyDriver, TwoStatementsOnOneLine) {
    AssemblyFixture f;
    f.assemble("NOP HALT\r\nLDIR");
    EXPECT_EQ(f.ram(0, 4), (std::vector<int>{0x00, 0x76, 0xED, 0xB0}));
    EXPECT_EQ(f.result.listing, "\r\n" + kSuccess + "\r\n\r\n\r\n\r\n" +
                                    Entry("0000", "00", ' ', "", "NOP") +
                                    Entry("0001", "76", ' ', "", "HALT") + "\r\n" +
                                    Entry("0002", "ED B0", ' ', "", "LDIR") + "\r\n");
}

}  // namespace
}  // namespace corvalis
