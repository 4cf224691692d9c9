// The engine's built-in self-checks. A self-check is a function without
// arguments that returns an int, 0 for passed. Each source file of checks
// defines one static CTester per check; constructing it, before main runs,
// appends the check to the one registry under its name and the path of its
// source file, and logs "Registered test: " and the name. RunAllTests runs
// every entry in registration order and writes the report to the log; the
// task type "unittest" does that each time it starts.
//
// CTester plays both roles: the registration objects (their own entry lists
// stay empty) and the registry, the static singleton made by the first
// registration. Entries are never removed. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo {
namespace tester {

using TestFunction = int (*)();

class CTester : public CStaticSingleton<CTester> {
 public:
  // The registry itself, made empty on first use.
  CTester() = default;
  // A registration: appends (check, name, file) to the registry and logs it.
  CTester(TestFunction check, const std::string& name, const std::string& file);
  ~CTester() override = default;

  int GetTestCount() const { return static_cast<int>(m_entries.size()); }
  std::string GetTestName(int i) const { return m_entries[static_cast<std::size_t>(i)].name; }
  std::string GetTestFile(int i) const { return m_entries[static_cast<std::size_t>(i)].file; }
  int RunTest(int i) const { return m_entries[static_cast<std::size_t>(i)].check(); }

  // No check records the assertion that failed; both texts stay empty.
  std::string GetFailedAssert() const { return std::string(); }
  std::string GetFailedAssertDetails() const { return std::string(); }

 private:
  struct CEntry {
    TestFunction check;
    std::string name;
    std::string file;
  };
  std::vector<CEntry> m_entries;
};

// Runs every registered check once and writes the report to the log. A check
// that throws counts as failed: an error line "<name> threw: <what>" comes
// before its failure lines, and the checks after it still run.
void RunAllTests();

// The comparisons of one self-check: it counts those that did not hold and
// returns the count, so 0 means passed.
class CCheck {
 public:
  void Expect(bool holds) {
    if (!holds) ++m_failures;
  }
  int Result() const { return m_failures; }

 private:
  int m_failures = 0;
};

// A tagged number for checks that compare computed values: kind 0 double,
// 1 float, 2 integer. The empty value is an integer 0.
class CTestValue {
 public:
  enum Kind { KIND_DOUBLE = 0, KIND_FLOAT = 1, KIND_INT = 2 };

  CTestValue() = default;
  CTestValue(double value);  // NOLINT: numbers convert
  CTestValue(float value);   // NOLINT
  CTestValue(int value);     // NOLINT

  int GetKind() const { return m_kind; }
  double GetDouble() const { return m_double; }
  float GetFloat() const { return m_float; }
  int GetInt() const { return m_int; }
  bool IsEmpty() const { return m_kind == KIND_INT && m_int == 0 && m_double == 0.0; }

  // The value as a double-kind value; an integer-kind 0 stays the empty value.
  CTestValue ToDouble() const;

 private:
  int m_kind = KIND_INT;
  double m_double = 0.0;
  float m_float = 0.0f;
  int m_int = 0;
};

// Two values to compare, with a flag byte (1 unless given).
class CTestComparison {
 public:
  CTestComparison() = default;
  CTestComparison(const CTestValue& left, const CTestValue& right, unsigned char flag = 1)
      : m_left(left), m_right(right), m_flag(flag) {}

  const CTestValue& GetLeft() const { return m_left; }
  const CTestValue& GetRight() const { return m_right; }
  unsigned char GetFlag() const { return m_flag; }

  // Floats compare in float precision when the left side is a float, or a
  // double against a float; integers compare for equality; the rest as doubles.
  bool Compare(double absoluteTolerance, double relativeTolerance) const;

 private:
  CTestValue m_left;
  CTestValue m_right;
  unsigned char m_flag = 1;
};

// True when |a - b| is below the absolute tolerance, or when |a - b| over the
// larger magnitude is at most the relative tolerance.
bool AreClose(float a, float b, float absoluteTolerance, float relativeTolerance);
bool AreClose(double a, double b, double absoluteTolerance, double relativeTolerance);

}  // namespace tester
}  // namespace vemo
