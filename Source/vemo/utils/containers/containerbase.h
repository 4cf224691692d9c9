// CContainerBase: the type-erased cell of an any-value container; it only
// tells which type it holds, so that CAnyContainer::Get<T> can hand the value
// back unconverted when T is that type.
#pragma once

#include <typeinfo>

namespace vemo {

class CContainerBase {
 public:
  virtual ~CContainerBase() = default;
  virtual const std::type_info& GetType() const = 0;
};

}  // namespace vemo
