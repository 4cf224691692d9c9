// CContainer<T>: the cell that holds one T by value for an any-value
// container. The container's text reference points at the value held here, so
// the cell must not move or go while that reference lives.
#pragma once

#include <typeinfo>

#include "vemo/utils/containers/containerbase.h"

namespace vemo {

template <class T>
class CContainer : public CContainerBase {
 public:
  explicit CContainer(const T& value) : m_value(value) {}

  const std::type_info& GetType() const override { return typeid(T); }

  T& GetValue() { return m_value; }
  const T& GetValue() const { return m_value; }

 private:
  T m_value;
};

}  // namespace vemo
