// CSmartPtr<T, D>: the shared-ownership handle of the engine. The holder count
// lives in a per-type registry keyed by address (CSmartPtrManager), not in the
// object, so any type can be shared and handles made separately from one raw
// pointer share that object rather than deleting it twice. The object is freed
// through D exactly once, when its last handle goes, whichever that is.
//
// Callers must not get wrong: one object is always held under one and the
// same handle type (a base-class handle and a derived-class handle of one
// object would each delete it); and handles are main-thread only.
//
// Reassigning takes the new address before letting the old one go, so
// `node = node->next` is safe even when the old node owns the only other
// handle of the next one.
#pragma once

#include "vemo/utils/smartptr/smartptrdefaultdeletor.h"
#include "vemo/utils/smartptr/smartptrmanager.h"

namespace vemo {

template <class T, class D = CSmartPtrDefaultDeletor<T>>
class CSmartPtr {
 public:
  using Manager = CSmartPtrManager<T, D>;

  // No cell: refers to nothing and registers nothing.
  CSmartPtr() = default;

  // Shares `address` (null included) with every other handle of it.
  CSmartPtr(T* address) : m_cell(MakeCell(address)) {}  // NOLINT: raw pointers convert

  // Always makes a cell, holding null when `other` has none.
  CSmartPtr(const CSmartPtr& other) : m_cell(MakeCell(other.Get())) {}

  // Takes `other`'s cell over; `other` is left without one.
  CSmartPtr(CSmartPtr&& other) noexcept : m_cell(other.m_cell) { other.m_cell = nullptr; }

  ~CSmartPtr() { Release(); }

  // Nothing changes when both refer to the same address.
  CSmartPtr& operator=(const CSmartPtr& other) {
    Reassign(other.Get());
    return *this;
  }

  CSmartPtr& operator=(CSmartPtr&& other) noexcept {
    if (this == &other) return *this;
    Cell* taken = other.m_cell;
    other.m_cell = nullptr;
    Cell* old = m_cell;
    m_cell = taken;
    ReleaseCell(old);
    return *this;
  }

  CSmartPtr& operator=(T* address) {
    Reassign(address);
    return *this;
  }

  // Gives this handle's share up; the object goes when no other handle is
  // left. The handle then has no cell.
  void Release() {
    Cell* cell = m_cell;
    m_cell = nullptr;
    ReleaseCell(cell);
  }

  T* Get() const { return m_cell != nullptr ? m_cell->address : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  // Whether the handle has a holder cell (a copy of a default handle has one).
  bool HasCell() const { return m_cell != nullptr; }

  friend bool operator==(const CSmartPtr& a, const CSmartPtr& b) { return a.Get() == b.Get(); }
  friend bool operator!=(const CSmartPtr& a, const CSmartPtr& b) { return a.Get() != b.Get(); }
  friend bool operator==(const CSmartPtr& a, const T* b) { return a.Get() == b; }
  friend bool operator!=(const CSmartPtr& a, const T* b) { return a.Get() != b; }
  friend bool operator==(const T* a, const CSmartPtr& b) { return a == b.Get(); }
  friend bool operator!=(const T* a, const CSmartPtr& b) { return a != b.Get(); }
  friend bool operator<(const CSmartPtr& a, const CSmartPtr& b) { return a.Get() < b.Get(); }

 private:
  using Cell = typename Manager::CHolderCell;

  static Cell* MakeCell(T* address) {
    Cell* cell = new Cell(address);
    Manager::GetSingletonPtr()->Add(address, cell);
    return cell;
  }

  // Unregisters and frees `cell`; deletes the object when it was the
  // address's last holder. The deletor runs last, when nothing of this
  // handle is touched any more: the object may own this very handle.
  static void ReleaseCell(Cell* cell) {
    if (cell == nullptr) return;
    T* address = cell->address;
    Manager* manager = Manager::GetSingletonPtr();
    const bool wasRegistered = manager->Remove(address, cell);
    const bool lastHolder = wasRegistered && !manager->HasKey(address);
    delete cell;
    if (lastHolder) D()(address);
  }

  void Reassign(T* address) {
    if (address == Get()) return;
    Cell* old = m_cell;
    m_cell = MakeCell(address);
    ReleaseCell(old);
  }

  Cell* m_cell = nullptr;
};

}  // namespace vemo
