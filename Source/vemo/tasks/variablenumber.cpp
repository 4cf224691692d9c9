#include "vemo/tasks/variablenumber.h"

#include "vemo/utils/string/textform.h"

namespace vemo {

CVariableNumber::CVariableNumber(double value) : m_value(value) {}

std::string CVariableNumber::GetString() {
  return ValueToText(m_value);
}

double CVariableNumber::GetNumber() {
  return m_value;
}

void CVariableNumber::SetString(const std::string& text) {
  // A blank text reads nothing; the value is then 0 like any text without a
  // number.
  double number = 0.0;
  ReadValueFromText(text, number);
  m_value = number;
}

void CVariableNumber::SetNumber(double number) {
  m_value = number;
}

int CVariableNumber::GetType() {
  return kNumber;
}

bool CVariableNumber::IsType(int type) {
  return type == kNumber;
}

}  // namespace vemo
