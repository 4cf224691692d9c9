// CVarRef<T>: a writable reference to a program variable it does not own (an
// option flag, an editor setting). The variable must outlive the reference.
// SetFromString reads a T from the longest readable prefix of the text
// ("12abc" gives 12, "3.5" gives an int 3; bools take 0 and 1, not words); a
// blank text leaves the variable as it was.
#pragma once

#include <string>
#include <typeinfo>

#include "vemo/tasks/varrefbase.h"
#include "vemo/utils/string/textform.h"

namespace vemo {

template <class T>
class CVarRef : public CVarRefBase {
 public:
  CVarRef(T* value, const std::string& name)
      : m_value(value), m_name(name), m_typeName(typeid(T).name()), m_readOnly(false) {}

  void SetFromString(const std::string& text) override {
    if (!m_readOnly && m_value != nullptr) ReadValueFromText(text, *m_value);
  }
  std::string ToString() const override {
    return m_value != nullptr ? ValueToText(*m_value) : std::string();
  }
  std::string GetName() const override { return m_name; }
  std::string GetTypeName() const override { return m_typeName; }
  bool IsReadOnly() const override { return m_readOnly; }

 private:
  T* m_value;
  std::string m_name;
  std::string m_typeName;
  bool m_readOnly;
};

}  // namespace vemo
