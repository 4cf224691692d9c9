// A link between grid objects: a position in one of the grid's lists (which
// stays valid while other elements come and go) or null. The list owns the
// element; a reference never does. Following a null reference is a bug, so
// Get() gives nullptr for one and callers test IsNull() first. The element
// (a pointer the list holds and never changes) is kept beside its position, so
// that following and comparing references costs no trip through the list.
#pragma once

#include <list>
#include <vector>

#include "impl/tgrdstore.h"

// The grid's lists: their elements come from the storage kept between runs.
template <class T>
using TGrdList = std::list<T, TGrdAllocator<T>>;
template <class T>
using TGrdVector = std::vector<T, TGrdAllocator<T>>;

template <class T>
class TGrdRef {
 public:
  using List = TGrdList<T*>;
  using Position = typename List::iterator;

  TGrdRef() = default;
  explicit TGrdRef(Position position) : position(position), element(*position) {}

  bool IsNull() const { return element == nullptr; }
  T* Get() const { return element; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  // The list position, for removing the element; only for a non-null reference.
  Position GetPosition() const { return position; }

  // Equal when both are null or both name the same element (an element sits
  // in one list position only).
  friend bool operator==(const TGrdRef& a, const TGrdRef& b) { return a.element == b.element; }
  friend bool operator!=(const TGrdRef& a, const TGrdRef& b) { return !(a == b); }

 private:
  Position position{};
  T* element = nullptr;
};

class TGrdNode;
class TGrdTri;
using TGrdNodeRef = TGrdRef<TGrdNode>;
using TGrdTriRef = TGrdRef<TGrdTri>;
