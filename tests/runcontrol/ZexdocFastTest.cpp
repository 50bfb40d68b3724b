// The fast tier of ZEXDOC in the default test run: its smaller groups, a few
// per cent of the whole. The whole is the program zexdoc_full_tests (label "full").
#include "support/ZexdocGroupTest.h"

namespace corvalis::zexdoc {
namespace {

INSTANTIATE_TEST_SUITE_P(Fast, ZexdocGroup, ::testing::ValuesIn(kFastGroups), GroupName);

}  // namespace
}  // namespace corvalis::zexdoc
