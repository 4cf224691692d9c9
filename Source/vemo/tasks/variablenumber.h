// CVariableNumber: a number value (type 2), a double. Its text is written anew
// at every call with at most 6 significant digits (1234567 gives
// "1.23457e+06"), so the text of a number may not read back to the same
// double. Setting a text reads the longest number prefix of it, 0 when none.
#pragma once

#include <string>

#include "vemo/tasks/variable.h"

namespace vemo {

class CVariableNumber : public CVariable {
 public:
  CVariableNumber() = default;
  explicit CVariableNumber(double value);

  std::string GetString() override;
  double GetNumber() override;
  void SetString(const std::string& text) override;
  void SetNumber(double number) override;
  int GetType() override;
  bool IsType(int type) override;

 private:
  double m_value = 0.0;
};

}  // namespace vemo
