/*
 * Keeps call arguments in order as heap objects that the list owns. The Push methods create or
 * take over a value, and the getters look it up through At and fall back to one shared empty value
 * when there is none. DeleteAll frees the objects but leaves null entries, so the count stays the
 * same.
 */
#include "vemo/tasks/parameterlist.h"

#include "vemo/tasks/variablenumber.h"
#include "vemo/tasks/variablestring.h"

namespace vemo {

namespace {

// What every getter answers for a missing argument.
CVariable& EmptyValue() {
  static CVariable empty;
  return empty;
}

}  // namespace

CParameterList::CParameterList(const CParameterList& other) {
  *this = other;
}

CParameterList& CParameterList::operator=(const CParameterList& other) {
  // Without this, self-assignment would free the very values it is about to copy.
  if (this == &other) return *this;
  DeleteAll();
  // DeleteAll leaves null entries behind: without the clear, copying 2 arguments over 3 would give
  // a count of 5.
  m_variables.clear();
  for (CVariable* variable : other.m_variables) PushCopy(variable);
  return *this;
}

CParameterList::~CParameterList() {
  DeleteAll();
}

void CParameterList::PushString(const std::string& text) {
  m_variables.push_back(new CVariableString(text));
}

void CParameterList::PushNumber(double number) {
  m_variables.push_back(new CVariableNumber(number));
}

void CParameterList::PushEmpty() {
  m_variables.push_back(new CVariable);
}

void CParameterList::Push(CVariable* variable) {
  m_variables.push_back(variable);
}

void CParameterList::PushCopy(CVariable& variable) {
  switch (variable.GetType()) {
    case CVariable::kString:
      PushString(variable.GetString());
      break;
    case CVariable::kNumber:
      PushNumber(variable.GetNumber());
      break;
    // A value of any other type is copied as an empty one.
    default:
      PushEmpty();
      break;
  }
}

void CParameterList::PushCopy(CVariable* variable) {
  if (variable != nullptr)
    PushCopy(*variable);
  else
    PushEmpty();
}

CVariable* CParameterList::At(int index) {
  // The negative check must come before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_variables[static_cast<std::size_t>(index)];
}

CVariable* CParameterList::GetVariable(int index) {
  return At(index);
}

int CParameterList::GetType(int index) {
  CVariable* variable = At(index);
  return (variable != nullptr ? *variable : EmptyValue()).GetType();
}

bool CParameterList::IsType(int index, int type) {
  CVariable* variable = At(index);
  return (variable != nullptr ? *variable : EmptyValue()).IsType(type);
}

double CParameterList::GetNumber(int index) {
  CVariable* variable = At(index);
  return (variable != nullptr ? *variable : EmptyValue()).GetNumber();
}

std::string CParameterList::GetString(int index) {
  CVariable* variable = At(index);
  return (variable != nullptr ? *variable : EmptyValue()).GetString();
}

void CParameterList::PopFront() {
  if (m_variables.empty()) return;
  // The entry may be null after DeleteAll; deleting null does nothing.
  delete m_variables.front();
  m_variables.erase(m_variables.begin());
}

void CParameterList::DeleteAll() {
  // Entries are nulled so that a second DeleteAll, or a getter called before
  // the list goes, finds no freed object.
  for (CVariable*& variable : m_variables) {
    delete variable;
    variable = nullptr;
  }
}

}  // namespace vemo
