// A program with no self-check registered: the report is its frame alone and
// the passing verdict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/loglines.h"
#include "vemo/tester/tester.h"

namespace {

TEST(TesterReport, EmptyRegistryGivesTheFrameAndAllTestsOk) {
  vemo_test::CLogLines log;
  vemo::tester::RunAllTests();
  const std::string hyphens = std::string(66, '-') + " ";
  const std::vector<std::string> expected = {"Vemo tester...", hyphens, hyphens, "All tests OK", ""};
  EXPECT_EQ(log.Texts(), expected);
  EXPECT_EQ(vemo::tester::CTester::GetSingletonPtr()->GetTestCount(), 0);
}

}  // namespace
