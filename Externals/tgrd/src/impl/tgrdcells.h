// The grid's cells, in one array, and the cell list through them. A new cell
// goes to the end of the list and takes the slot of the cell removed last, or
// a new slot when none is free; it keeps its slot and its place in the list
// until it is removed. The triangles come out in list order. Links between
// cells are slots, so they stay valid when the array grows.
//
// What a caller must not get wrong:
// - Growing moves the cells: a reference or pointer to a cell is good only
//   until the next Add (Reserve first to keep them).
// - A removed cell's slot names another cell once a later Add reuses it.
// - Add and Reserve never throw: they report a cell that cannot be had, and
//   the grid raises its own memory error for it.
#pragma once

#include <cstddef>
#include <new>

#include "impl/tgrdref.h"
#include "impl/tgrdtri.h"

class TGrdCells {
 public:
  TGrdCells() = default;
  ~TGrdCells();
  TGrdCells(const TGrdCells&) = delete;
  TGrdCells& operator=(const TGrdCells&) = delete;

  // Room for `more` cells beyond the live ones; false when it cannot be had.
  bool Reserve(std::size_t more) noexcept;
  // A blank cell at the end of the list, or kNoRef when there is no room for it.
  TGrdTriRef Add() noexcept;
  // Takes the live cell c out of the list; its links are left as they are.
  void Remove(TGrdTriRef c);

  TGrdTri& operator[](TGrdTriRef c) { return data[c]; }
  const TGrdTri& operator[](TGrdTriRef c) const { return data[c]; }
  // The cells by slot, for loops that follow many links.
  TGrdTri* Data() { return data; }
  const TGrdTri* Data() const { return data; }
  TGrdTriRef SlotOf(const TGrdTri& cell) const { return static_cast<TGrdTriRef>(&cell - data); }
  // The oldest live cell, kNoRef when there is none.
  TGrdTriRef First() const { return head; }
  // Live cells.
  std::size_t size() const { return live; }
  bool empty() const { return live == 0; }
  // Slots used so far, live or not: every slot is below this.
  int Slots() const { return slots; }

  // The live cells in list order. A cell may be removed while the iterator
  // stands on it: the iterator has read the next one already.
  template <class Cell>
  class Iterator {
   public:
    Iterator(Cell* data, TGrdTriRef at) : data(data), at(at), next(Next()) {}
    Cell& operator*() const { return data[at]; }
    Cell* operator->() const { return data + at; }
    Iterator& operator++() {
      at = next;
      next = Next();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at == other.at; }
    bool operator!=(const Iterator& other) const { return at != other.at; }

   private:
    TGrdTriRef Next() const { return at == kNoRef ? kNoRef : data[at].next; }
    Cell* data;
    TGrdTriRef at;
    TGrdTriRef next;
  };
  using iterator = Iterator<TGrdTri>;
  using const_iterator = Iterator<const TGrdTri>;
  iterator begin() { return iterator(data, head); }
  iterator end() { return iterator(data, kNoRef); }
  const_iterator begin() const { return const_iterator(data, head); }
  const_iterator end() const { return const_iterator(data, kNoRef); }

 private:
  bool Grow(std::size_t slotsWanted) noexcept;
  bool GrowForAdd() noexcept;

  TGrdTri* data = nullptr;
  // Slots used so far and slots there is room for.
  int slots = 0;
  int capacity = 0;
  TGrdTriRef head = kNoRef;
  TGrdTriRef tail = kNoRef;
  std::size_t live = 0;
  // Slots of removed cells, the latest last; as many entries as capacity.
  TGrdTriRef* freed = nullptr;
  int freedCount = 0;
};

// Add and Remove run for every cell an insertion makes or removes, so they
// inline into it.
inline TGrdTriRef TGrdCells::Add() noexcept {
  TGrdTriRef c;
  if (freedCount > 0) {
    c = freed[--freedCount];
  } else {
    if (slots == capacity && !GrowForAdd()) return kNoRef;
    c = slots++;
  }
  TGrdTri* cell = new (data + c) TGrdTri();
  cell->prev = tail;
  if (tail == kNoRef) {
    head = c;
  } else {
    data[tail].next = c;
  }
  tail = c;
  ++live;
  return c;
}

inline void TGrdCells::Remove(TGrdTriRef c) {
  TGrdTri& cell = data[c];
  if (cell.prev == kNoRef) {
    head = cell.next;
  } else {
    data[cell.prev].next = cell.next;
  }
  if (cell.next == kNoRef) {
    tail = cell.prev;
  } else {
    data[cell.next].prev = cell.prev;
  }
  cell.removed = true;
  --live;
  freed[freedCount++] = c;
}
