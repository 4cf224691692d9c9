// CVarRefDummy<T>: the reference for values with no text form (the colour): it
// is read-only, its text is always empty and it ignores every text. It points
// at a value it does not own.
#pragma once

#include <string>
#include <typeinfo>

#include "vemo/tasks/varrefbase.h"

namespace vemo {

template <class T>
class CVarRefDummy : public CVarRefBase {
 public:
  CVarRefDummy(const T* value, const std::string& name)
      : m_value(value), m_name(name), m_typeName(typeid(T).name()), m_readOnly(true) {}

  void SetFromString(const std::string&) override {}
  std::string ToString() const override { return std::string(); }
  std::string GetName() const override { return m_name; }
  std::string GetTypeName() const override { return m_typeName; }
  bool IsReadOnly() const override { return m_readOnly; }

  const T* GetValue() const { return m_value; }

 private:
  const T* m_value;
  std::string m_name;
  std::string m_typeName;
  bool m_readOnly;
};

}  // namespace vemo
