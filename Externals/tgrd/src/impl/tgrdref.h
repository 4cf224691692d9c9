// A link between grid objects: a position in one of the grid's lists (which
// stays valid while other elements come and go) or null. The list owns the
// element; a reference never does. Following a null reference is a bug, so
// Get() gives nullptr for one and callers test IsNull() first.
#pragma once

#include <list>

template <class T>
class TGrdRef {
 public:
  using List = std::list<T*>;
  using Position = typename List::iterator;

  TGrdRef() = default;
  explicit TGrdRef(Position position) : position(position), null(false) {}

  bool IsNull() const { return null; }
  T* Get() const { return null ? nullptr : *position; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  // The list position, for removing the element; only for a non-null reference.
  Position GetPosition() const { return position; }

  // Equal when both are null or both name the same element.
  friend bool operator==(const TGrdRef& a, const TGrdRef& b) {
    return a.null == b.null && (a.null || a.position == b.position);
  }
  friend bool operator!=(const TGrdRef& a, const TGrdRef& b) { return !(a == b); }

 private:
  Position position{};
  bool null = true;
};

class TGrdNode;
class TGrdTri;
using TGrdNodeRef = TGrdRef<TGrdNode>;
using TGrdTriRef = TGrdRef<TGrdTri>;
