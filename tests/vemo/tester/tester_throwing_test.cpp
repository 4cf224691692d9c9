// The self-check report when a check throws: it is reported as failed, with
// what it threw, and the checks after it still run and are reported.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/loglines.h"
#include "vemo/tester/tester.h"
#include "vemo/utils/log/log.h"

namespace {

int Passes() {
  return 0;
}
// As a check that reads a part of a file it could not read.
int ThrowsOutOfRange() {
  return static_cast<int>(std::string().substr(8, 8).size());
}
int ThrowsSomethingElse() {
  throw 7;
}

const vemo::tester::CTester s_throwing(&ThrowsOutOfRange, "Throwing", "/src/throwing_test.cpp");
const vemo::tester::CTester s_odd(&ThrowsSomethingElse, "Odd", "/src/odd_test.cpp");
const vemo::tester::CTester s_after(&Passes, "After", "/src/after_test.cpp");

using Line = std::pair<std::string, int>;
const int kNormal = vemo::CLog::MESSAGE_NORMAL;
const int kError = vemo::CLog::MESSAGE_ERROR;

std::vector<Line> FailureLines(const std::string& name, const std::string& file) {
  return {{name + " FAILED!", kError},
          {" in the file " + file + ".", kError},
          {"", kNormal},
          {" on the following test assert: ", kError},
          {"", kError}};
}

TEST(TesterReport, AThrowingCheckFailsAndTheChecksAfterItAreReported) {
  vemo_test::CLogLines log;
  vemo::tester::RunAllTests();
  const std::vector<Line>& lines = log.lines;
  ASSERT_GE(lines.size(), 3u);
  std::vector<Line> expected = {{"Vemo tester...", kNormal}, {std::string(66, '-') + " ", kNormal}};
  ASSERT_EQ(lines[2].second, kError);
  EXPECT_EQ(lines[2].first.rfind("Throwing threw: ", 0), 0u) << lines[2].first;
  expected.push_back(lines[2]);
  for (const Line& line : FailureLines("Throwing", "/src/throwing_test.cpp"))
    expected.push_back(line);
  expected.push_back({"Odd threw", kError});
  for (const Line& line : FailureLines("Odd", "/src/odd_test.cpp")) expected.push_back(line);
  expected.push_back({"After [OK]", kNormal});
  expected.push_back({std::string(66, '-') + " ", kNormal});
  expected.push_back({"Some of the tests failed miserably", kError});
  expected.push_back({"", kNormal});
  EXPECT_EQ(lines, expected);
}

}  // namespace
