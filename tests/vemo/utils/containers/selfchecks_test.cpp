// The engine's own checks of the handles and containers, run directly: each
// compares what its steps give and returns 0 when all held.
#include <gtest/gtest.h>

#include "support/selfchecktable.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
namespace test {
int CSmartPtrTest();
int CAnyContainerTest();
int CArray2DTest();
int CMapHelperTest();
int CMapHelperSortedTest();
int CWeightedVectorTest();
}  // namespace test
}  // namespace vemo

namespace {

TEST(ContainerSelfChecks, EveryCheckPassesAndTheHandleRegistriesEndEmpty) {
  for (int run = 0; run < 2; ++run) {
    vemo_test::ExpectSelfChecksPass({
      {"CSmartPtrTest", &vemo::test::CSmartPtrTest},
      {"CAnyContainerTest", &vemo::test::CAnyContainerTest},
      {"CArray2DTest", &vemo::test::CArray2DTest},
      {"CMapHelperTest", &vemo::test::CMapHelperTest},
      {"CMapHelperSortedTest", &vemo::test::CMapHelperSortedTest},
      {"CWeightedVectorTest", &vemo::test::CWeightedVectorTest},
    });
  }
  EXPECT_EQ(vemo::CSmartPtr<int>::Manager::GetSingletonPtr()->CountAddresses(), 0u);
}

}  // namespace
