/*
 * Supplies the empty value's behaviour, which derived kinds override: reads give blank or zero,
 * and writes are dropped.
 */
#include "vemo/tasks/variable.h"

namespace vemo {

CVariable::~CVariable() = default;

std::string CVariable::GetString() {
  return std::string();
}

double CVariable::GetNumber() {
  return 0.0;
}

void CVariable::SetString(const std::string&) {}

void CVariable::SetNumber(double) {}

int CVariable::GetType() {
  return kEmpty;
}

bool CVariable::IsType(int type) {
  return type == kEmpty;
}

}  // namespace vemo
