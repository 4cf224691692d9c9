// CSmartPtrManager<T, D>: the registry behind CSmartPtr<T, D>. For every
// shared address it keeps the holder cells of all live handles, in the order
// they were registered; an address is a key exactly while one cell or more is
// registered for it. There is one manager per pointee type and deletor, made
// on first use and never deleted by the program. Handles of one object under
// two different types live in two managers and do not know of each other.
//
// Every cell remembers its own place in its address's list, so unregistering
// is exact however many handles share one object. Main thread only.
#pragma once

#include <cstddef>
#include <list>
#include <map>

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo {

template <class T, class D>
class CSmartPtrManager : public CStaticSingleton<CSmartPtrManager<T, D>> {
 public:
  // The holder cell of one handle: the shared address and where the cell
  // stands in that address's list while it is registered.
  struct CHolderCell {
    explicit CHolderCell(T* shared) : address(shared) {}
    T* address;
    bool registered = false;
    typename std::list<CHolderCell*>::iterator position;
  };

  CSmartPtrManager() = default;

  ~CSmartPtrManager() override {
    // Cells that outlive the registry must not reach into it.
    for (auto& entry : m_holders)
      for (CHolderCell* cell : entry.second) cell->registered = false;
  }

  // Registers `cell` under `address`, at the end of its list.
  void Add(T* address, CHolderCell* cell) {
    std::list<CHolderCell*>& cells = m_holders[address];
    cell->position = cells.insert(cells.end(), cell);
    cell->registered = true;
  }

  // Unregisters `cell`; the address stops being a key when it was the last.
  // False when the cell was not registered here.
  bool Remove(T* address, CHolderCell* cell) {
    if (!cell->registered) return false;
    auto entry = m_holders.find(address);
    if (entry == m_holders.end()) return false;
    entry->second.erase(cell->position);
    cell->registered = false;
    if (entry->second.empty()) m_holders.erase(entry);
    return true;
  }

  bool HasKey(T* address) const { return m_holders.count(address) != 0; }

  // The number of live handles registered for `address`.
  std::size_t CountHolders(T* address) const {
    auto entry = m_holders.find(address);
    return entry == m_holders.end() ? 0 : entry->second.size();
  }

  // The number of distinct addresses with live handles.
  std::size_t CountAddresses() const { return m_holders.size(); }

 private:
  std::map<T*, std::list<CHolderCell*>> m_holders;
};

}  // namespace vemo
