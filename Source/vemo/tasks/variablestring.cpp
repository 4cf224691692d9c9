/*
 * Stores text only and converts on each numeric read or write, so a number set here comes back
 * with the precision of its text form.
 */
#include "vemo/tasks/variablestring.h"

#include "vemo/utils/string/textform.h"

namespace vemo {

CVariableString::CVariableString(const std::string& text) : m_text(text) {}

std::string CVariableString::GetString() {
  return m_text;
}

double CVariableString::GetNumber() {
  // Preset because a blank text leaves it unchanged.
  double number = 0.0;
  ReadValueFromText(m_text, number);
  return number;
}

void CVariableString::SetString(const std::string& text) {
  m_text = text;
}

void CVariableString::SetNumber(double number) {
  m_text = ValueToText(number);
}

int CVariableString::GetType() {
  return kString;
}

bool CVariableString::IsType(int type) {
  return type == kString;
}

}  // namespace vemo
