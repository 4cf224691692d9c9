// CSmartPtrDefaultDeletor<T>: how a CSmartPtr frees its object when the last
// handle goes: plain `delete` (through the virtual destructor where T has
// one). Any other deletor is a default-constructible type with the same call
// operator; it is also called for a null address and must ignore it.
#pragma once

namespace vemo {

template <class T>
struct CSmartPtrDefaultDeletor {
  void operator()(T* object) const { delete object; }
};

}  // namespace vemo
