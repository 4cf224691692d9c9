// CVariable: one value handed to a console command or a new task, and the
// empty kind of it (type 0: text "", number 0, setting does nothing).
// CVariableString (type 1) and CVariableNumber (type 2) derive from it. A value
// never changes its kind: setting a number on a text value stores the number's
// text, and setting a text on a number value reads a number from it.
#pragma once

#include <string>

namespace vemo {

class CVariable {
 public:
  enum VariableType { kEmpty = 0, kString = 1, kNumber = 2 };

  virtual ~CVariable();

  virtual std::string GetString();
  virtual double GetNumber();
  virtual void SetString(const std::string& text);
  virtual void SetNumber(double number);
  virtual int GetType();
  virtual bool IsType(int type);
};

}  // namespace vemo
