// The self-check report: three checks registered in this file, the middle one
// failing with -1, give its five failure lines between the neighbours'
// " [OK]" lines and the failing verdict; the number-comparison helpers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/loglines.h"
#include "vemo/tester/tester.h"
#include "vemo/utils/log/log.h"

namespace {

int Passes() { return 0; }
int FailsWithMinusOne() { return -1; }

const vemo::tester::CTester s_first(&Passes, "FirstPassing", "/src/first_test.cpp");
const vemo::tester::CTester s_failing(&FailsWithMinusOne, "Failing", "/src/failing_test.cpp");
const vemo::tester::CTester s_last(&Passes, "LastPassing", "/src/last_test.cpp");

using Line = std::pair<std::string, int>;
const int kNormal = vemo::CLog::MESSAGE_NORMAL;
const int kError = vemo::CLog::MESSAGE_ERROR;
const std::string kHyphens = std::string(66, '-') + " ";

TEST(TesterReport, FailedCheckStandsBetweenItsNeighboursWithItsFileAndTheFailingVerdict) {
  const std::vector<Line> expected = {
      {"Vemo tester...", kNormal},
      {kHyphens, kNormal},
      {"FirstPassing [OK]", kNormal},
      {"Failing FAILED!", kError},
      {" in the file /src/failing_test.cpp.", kError},
      {"", kNormal},
      {" on the following test assert: ", kError},
      {"", kError},
      {"LastPassing [OK]", kNormal},
      {kHyphens, kNormal},
      {"Some of the tests failed miserably", kError},
      {"", kNormal},
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    vemo_test::CLogLines log;
    vemo::tester::RunAllTests();
    EXPECT_EQ(log.lines, expected);
  }
}

TEST(TesterReport, RegistryKeepsNamesFilesAndResultsInRegistrationOrder) {
  vemo::tester::CTester* registry = vemo::tester::CTester::GetSingletonPtr();
  ASSERT_EQ(registry->GetTestCount(), 3);
  EXPECT_EQ(registry->GetTestName(1), "Failing");
  EXPECT_EQ(registry->GetTestFile(2), "/src/last_test.cpp");
  EXPECT_EQ(registry->RunTest(1), -1);
  EXPECT_EQ(registry->GetFailedAssert(), "");
}

TEST(TesterComparison, AreCloseAndComparisonFollowTheirKinds) {
  using vemo::tester::AreClose;
  using vemo::tester::CTestComparison;
  using vemo::tester::CTestValue;
  EXPECT_FALSE(AreClose(0.0, 0.0, 0.0, 0.5));  // 0 / 0 is no relative difference
  EXPECT_FALSE(AreClose(0.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_TRUE(AreClose(2.5, 2.5, 1e-9, 0.0));
  EXPECT_TRUE(AreClose(100.0, 101.0, 0.0, 0.01));
  EXPECT_FALSE(AreClose(100.0, 102.0, 0.0, 0.01));

  // An integer-kind 0 converted to the double kind stays the empty value.
  EXPECT_TRUE(CTestValue(0).ToDouble().IsEmpty());
  EXPECT_EQ(CTestValue(0).ToDouble().GetKind(), CTestValue::KIND_INT);
  EXPECT_EQ(CTestValue(3).ToDouble().GetKind(), CTestValue::KIND_DOUBLE);
  EXPECT_EQ(CTestValue(2.6).GetInt(), 3);
  EXPECT_EQ(CTestValue(1e300).GetInt(), 2147483647);

  struct SCase {
    CTestComparison comparison;
    bool close;
  };
  // 0.1 as a float and as a double differ by about 1.5e-9.
  const SCase cases[] = {
      {CTestComparison(CTestValue(0.1f), CTestValue(0.1)), true},  // a float left: floats
      {CTestComparison(CTestValue(0.1), CTestValue(0.1f)), true},  // a float right: floats
      {CTestComparison(CTestValue(0.1), CTestValue(static_cast<double>(0.1f))), false},
      {CTestComparison(CTestValue(3), CTestValue(3.4)), true},  // int copies: 3 and 3
      {CTestComparison(CTestValue(3), CTestValue(3.6)), false},
      {CTestComparison(), true},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.comparison.Compare(1e-12, 1e-12), c.close);
}

}  // namespace
