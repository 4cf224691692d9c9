/*
 * Collects self-checks in one registry, runs them and compares numbers for them. Static CTester
 * objects append their function, name and file to the singleton; RunAllTests later walks that list
 * through RunOneCheck and logs a verdict for each entry. The comparison half stands apart:
 * CTestComparison chooses integer, float or double comparison from the kinds of its two sides, and
 * both AreClose overloads share one template.
 */
#include "vemo/tester/tester.h"

#include <cmath>
#include <exception>
#include <ostream>

#include "vemo/utils/log/log.h"
#include "vemo/utils/math/numbers.h"

namespace vemo {
namespace tester {

namespace {

const char kHyphenLine[] =
    "------------------------------------------------------------------ ";

template <class Number>
bool AreCloseNumbers(Number a, Number b, Number absoluteTolerance, Number relativeTolerance) {
  // The absolute test serves values near zero, the relative one large values. For 1000 and 1001
  // with tolerances 0.1 and 0.01, the difference 1 fails the first test, but 1 / 1001 is about
  // 0.001 and passes the second.
  const Number difference = std::fabs(a - b);
  if (difference < absoluteTolerance) return true;
  const Number larger = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  // Two zeros give 0 / 0: not a number, so never close by the relative test.
  return difference / larger <= relativeTolerance;
}

// A check's verdict; one that throws has failed, and the report goes on.
int RunOneCheck(const CTester& registry, int i) {
  try {
    return registry.RunTest(i);
  } catch (const std::exception& error) {
    CLog::GetSingletonPtr()->Error()
        << registry.GetTestName(i) << " threw: " << error.what() << std::endl;
  } catch (...) {
    CLog::GetSingletonPtr()->Error() << registry.GetTestName(i) << " threw" << std::endl;
  }
  // Reached only after a catch; RunAllTests takes any result but 0 as a failure.
  return 1;
}

}  // namespace

CTester::CTester(TestFunction check, const std::string& name, const std::string& file) {
  // Fetching the singleton on demand lets registrations in different source files run in whatever
  // order static construction picks.
  CTester* registry = CTester::GetSingletonPtr();
  registry->m_entries.push_back(CEntry{check, name, file});
  *CLog::GetSingletonPtr() << "Registered test: " << name << std::endl;
}

void RunAllTests() {
  CLog& log = *CLog::GetSingletonPtr();
  log << "Vemo tester..." << std::endl;
  log << kHyphenLine << std::endl;
  // RunOneCheck catches whatever a check throws, so a failing check cannot skip the matching
  // EndGroup.
  log.BeginGroup();

  bool allPassed = true;
  CTester* registry = CTester::GetSingletonPtr();
  for (int i = 0; i < registry->GetTestCount(); ++i) {
    if (RunOneCheck(*registry, i) == 0) {
      log << registry->GetTestName(i) << " [OK]" << std::endl;
      continue;
    }
    log.Error() << registry->GetTestName(i) << " FAILED!" << std::endl;
    log.Error() << " in the file " << registry->GetTestFile(i) << ".\n";
    log << std::endl;
    log.Error() << " on the following test assert: " << registry->GetFailedAssert() << std::endl;
    log.Error() << registry->GetFailedAssertDetails() << std::endl;
    allPassed = false;
  }

  log.EndGroup();
  log << kHyphenLine << std::endl;
  if (allPassed) {
    log << "All tests OK" << std::endl;
  } else {
    log.Error() << "Some of the tests failed miserably" << std::endl;
  }
  log << std::endl;
}

CTestValue::CTestValue(double value)
    : m_kind(KIND_DOUBLE),
      m_double(value),
      m_float(static_cast<float>(value)),
      m_int(TruncateToInt(value + 0.5)) {}

CTestValue::CTestValue(float value)
    : m_kind(KIND_FLOAT),
      m_double(value),
      m_float(value),
      m_int(TruncateToInt(value + 0.5f)) {}

CTestValue::CTestValue(int value)
    : m_kind(KIND_INT), m_double(value), m_float(static_cast<float>(value)), m_int(value) {}

CTestValue CTestValue::ToDouble() const {
  // Converting an integer 0 like other values would make its kind double, and IsEmpty would no
  // longer recognise it.
  if (m_kind == KIND_INT && m_int == 0) return CTestValue();
  return CTestValue(m_double);
}

bool CTestComparison::Compare(double absoluteTolerance, double relativeTolerance) const {
  const int left = m_left.GetKind();
  const int right = m_right.GetKind();
  if (left == CTestValue::KIND_FLOAT ||
      (left == CTestValue::KIND_DOUBLE && right == CTestValue::KIND_FLOAT)) {
    return AreClose(m_left.GetFloat(), m_right.GetFloat(), static_cast<float>(absoluteTolerance),
                    static_cast<float>(relativeTolerance));
  }
  // An integer on the left ignores both tolerances and takes the right side's integer form,
  // whatever its kind; a double against an integer falls through to the double comparison.
  if (left == CTestValue::KIND_INT) return m_left.GetInt() == m_right.GetInt();
  return AreClose(m_left.GetDouble(), m_right.GetDouble(), absoluteTolerance, relativeTolerance);
}

bool AreClose(float a, float b, float absoluteTolerance, float relativeTolerance) {
  return AreCloseNumbers(a, b, absoluteTolerance, relativeTolerance);
}

bool AreClose(double a, double b, double absoluteTolerance, double relativeTolerance) {
  return AreCloseNumbers(a, b, absoluteTolerance, relativeTolerance);
}

}  // namespace tester
}  // namespace vemo
