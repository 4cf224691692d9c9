// The grid's cells, in one array. A new cell takes the next slot at the end
// and keeps it for the whole run; a cell that leaves the mesh is marked
// removed and its slot is not used again. The live cells in slot order are
// thus the grid's cell list: the order of creation, which the triangles come
// out in. Links between cells are slots, so they stay valid when the array
// grows.
//
// What a caller must not get wrong:
// - Growing moves the cells: a reference or pointer to a cell is good only
//   until the next Add (Reserve first to keep them).
// - Compact renames cells: slots held from before it name other cells after.
// - Add and Reserve never throw: they report a cell that cannot be had, and
//   the grid raises its own memory error for it.
#pragma once

#include <cstddef>

#include "impl/tgrdref.h"
#include "impl/tgrdtri.h"

class TGrdCells {
 public:
  TGrdCells() = default;
  ~TGrdCells();
  TGrdCells(const TGrdCells&) = delete;
  TGrdCells& operator=(const TGrdCells&) = delete;

  // Room for `slots` slots in all; false when it cannot be had.
  bool Reserve(std::size_t slots) noexcept;
  // A blank cell at the next slot, or kNoRef when there is no room for it.
  TGrdTriRef Add() noexcept;
  // Takes the live cell c out of the list; its links are left as they are.
  void Remove(TGrdTriRef c);
  // Forgets the cell at the last slot entirely, as if it had never been added.
  void DropLast();
  // Moves the live cells to the first slots, keeping their order, and renames
  // every link to them: the slots of removed cells are free again.
  void Compact();

  TGrdTri& operator[](TGrdTriRef c) { return data[c]; }
  const TGrdTri& operator[](TGrdTriRef c) const { return data[c]; }
  TGrdTriRef SlotOf(const TGrdTri& cell) const { return static_cast<TGrdTriRef>(&cell - data); }
  // The oldest live cell, kNoRef when there is none.
  TGrdTriRef First() const { return first < slots ? first : kNoRef; }
  // Live cells.
  std::size_t size() const { return live; }
  bool empty() const { return live == 0; }
  // Slots used so far, live and removed.
  int Slots() const { return slots; }

  // The live cells in list order.
  template <class Cell>
  class Iterator {
   public:
    Iterator(Cell* at, Cell* end) : at(at), end(end) { Skip(); }
    Cell& operator*() const { return *at; }
    Cell* operator->() const { return at; }
    Iterator& operator++() {
      ++at;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at == other.at; }
    bool operator!=(const Iterator& other) const { return at != other.at; }

   private:
    void Skip() {
      while (at != end && at->removed) ++at;
    }
    Cell* at;
    Cell* end;
  };
  using iterator = Iterator<TGrdTri>;
  using const_iterator = Iterator<const TGrdTri>;
  iterator begin() { return iterator(data + first, data + slots); }
  iterator end() { return iterator(data + slots, data + slots); }
  const_iterator begin() const { return const_iterator(data + first, data + slots); }
  const_iterator end() const { return const_iterator(data + slots, data + slots); }

 private:
  TGrdTri* data = nullptr;
  int slots = 0;
  int capacity = 0;
  int first = 0;
  std::size_t live = 0;
  // Compact's new slot of every old one.
  TGrdVector<TGrdTriRef> moved;
};
