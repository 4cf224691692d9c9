// CVariableString: a text value (type 1). Its number is read anew from the
// text at every call, the way an input stream reads a double ("12abc" gives
// 12, a text that starts with no number gives 0); setting a number stores the
// number's text form ("1.23457e+06" for 1234567).
#pragma once

#include <string>

#include "vemo/tasks/variable.h"

namespace vemo {

class CVariableString : public CVariable {
 public:
  CVariableString() = default;
  explicit CVariableString(const std::string& text);

  std::string GetString() override;
  double GetNumber() override;
  void SetString(const std::string& text) override;
  void SetNumber(double number) override;
  int GetType() override;
  bool IsType(int type) override;

 private:
  std::string m_text;
};

}  // namespace vemo
