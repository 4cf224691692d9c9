#include "impl/tgrdcells.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "impl/tgrdstore.h"

static_assert(std::is_trivially_copyable<TGrdTri>::value, "cells move by copying their bytes");

TGrdCells::~TGrdCells() {
  if (data != nullptr) tgrd_store::Give(data, static_cast<std::size_t>(capacity) * sizeof(TGrdTri));
}

bool TGrdCells::Reserve(std::size_t wanted) noexcept {
  if (wanted <= static_cast<std::size_t>(capacity)) return true;
  void* block = tgrd_store::TakeNoThrow(wanted * sizeof(TGrdTri));
  if (block == nullptr) return false;
  TGrdTri* grown = static_cast<TGrdTri*>(block);
  if (slots > 0) std::memcpy(static_cast<void*>(grown), data, static_cast<std::size_t>(slots) * sizeof(TGrdTri));
  if (data != nullptr) tgrd_store::Give(data, static_cast<std::size_t>(capacity) * sizeof(TGrdTri));
  data = grown;
  capacity = static_cast<int>(wanted);
  return true;
}

TGrdTriRef TGrdCells::Add() noexcept {
  if (slots == capacity && !Reserve(capacity < 8 ? 16 : 2 * static_cast<std::size_t>(capacity))) {
    return kNoRef;
  }
  new (data + slots) TGrdTri();
  if (live == 0) first = slots;
  ++live;
  return slots++;
}

void TGrdCells::Remove(TGrdTriRef c) {
  data[c].removed = true;
  --live;
  if (c == first) {
    while (first < slots && data[first].removed) ++first;
  }
}

void TGrdCells::DropLast() {
  const TGrdTriRef last = slots - 1;
  if (!data[last].removed) Remove(last);
  --slots;
  if (first > slots) first = slots;
}

void TGrdCells::Compact() {
  if (live == static_cast<std::size_t>(slots)) return;
  moved.resize(static_cast<std::size_t>(slots));
  int next = 0;
  for (int c = 0; c < slots; ++c) moved[static_cast<std::size_t>(c)] = data[c].removed ? kNoRef : next++;
  // A cell only ever moves down, onto a slot already read.
  for (int c = 0; c < slots; ++c) {
    if (data[c].removed) continue;
    TGrdTri& cell = data[moved[static_cast<std::size_t>(c)]];
    if (&cell != data + c) cell = data[c];
    for (TGrdTriRef& n : cell.neighbour) {
      if (n != kNoRef) n = moved[static_cast<std::size_t>(n)];
    }
  }
  slots = next;
  first = 0;
}
