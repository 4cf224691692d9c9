// CVarRefEmpty<T>: a writable reference that owns its value, which starts
// value-initialised (the empty text for std::string). A console makes one for
// a name assigned before any variable of that name exists. A text value takes
// the whole text given, blanks included.
#pragma once

#include <string>
#include <typeinfo>

#include "vemo/tasks/varrefbase.h"
#include "vemo/utils/string/textform.h"

namespace vemo {

template <class T>
class CVarRefEmpty : public CVarRefBase {
 public:
  explicit CVarRefEmpty(const std::string& name)
      : m_value(), m_name(name), m_typeName(typeid(T).name()), m_readOnly(false) {}

  void SetFromString(const std::string& text) override {
    if (!m_readOnly) ReadValueFromText(text, m_value);
  }
  std::string ToString() const override { return ValueToText(m_value); }
  std::string GetName() const override { return m_name; }
  std::string GetTypeName() const override { return m_typeName; }
  bool IsReadOnly() const override { return m_readOnly; }

  // The held value itself.
  T& GetValue() { return m_value; }

 private:
  T m_value;
  std::string m_name;
  std::string m_typeName;
  bool m_readOnly;
};

}  // namespace vemo
