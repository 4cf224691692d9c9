// vss::VSSObject<T>: the per-class slot record of a receiving class T, made on
// first use and kept for the rest of the program. Every connect copies its
// has-slots flag into the connection; only a slot registration (see
// vssslotfactory.h) sets the class name and the flag, and registrations run
// at static initialisation, before any connection of the class is made.
#pragma once

#include <string>

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo {
namespace vss {

template <class T>
class VSSObject : public CStaticSingleton<VSSObject<T>> {
 public:
  std::string m_className;
  bool m_hasSlots = false;
};

}  // namespace vss
}  // namespace vemo
