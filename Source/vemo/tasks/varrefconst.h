// CVarRefConst<T>: a read-only reference to a value it does not own; it only
// writes the value as text. Any-value containers give every value with a text
// form one of these, with the empty name.
#pragma once

#include <string>
#include <typeinfo>

#include "vemo/tasks/varrefbase.h"
#include "vemo/utils/string/textform.h"

namespace vemo {

template <class T>
class CVarRefConst : public CVarRefBase {
 public:
  CVarRefConst(const T* value, const std::string& name)
      : m_value(value), m_name(name), m_typeName(typeid(T).name()), m_readOnly(true) {}

  void SetFromString(const std::string&) override {}
  std::string ToString() const override {
    return m_value != nullptr ? ValueToText(*m_value) : std::string();
  }
  std::string GetName() const override { return m_name; }
  std::string GetTypeName() const override { return m_typeName; }
  bool IsReadOnly() const override { return m_readOnly; }

 private:
  const T* m_value;
  std::string m_name;
  std::string m_typeName;
  bool m_readOnly;
};

}  // namespace vemo
