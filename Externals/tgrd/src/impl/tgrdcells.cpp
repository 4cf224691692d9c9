/*
 * Moves the cell array to a larger block when room runs out, keeping every cell at its slot so
 * that links stay good.
 */
#include "impl/tgrdcells.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "impl/tgrdstore.h"

static_assert(std::is_trivially_copyable<TGrdTri>::value, "cells move by copying their bytes");

namespace {

std::size_t Bytes(int cells) {
  return static_cast<std::size_t>(cells) * (sizeof(TGrdTri) + sizeof(TGrdTriRef));
}

}  // namespace

// The cells and the freed slots share one block: the slots after the cells.
TGrdCells::~TGrdCells() {
  if (data != nullptr) tgrd_store::Give(data, Bytes(capacity));
}

bool TGrdCells::Grow(std::size_t slotsWanted) noexcept {
  const int wanted = static_cast<int>(slotsWanted);
  void* block = tgrd_store::TakeNoThrow(Bytes(wanted));
  // The old block is still in use here, so a failed growth loses no cell.
  if (block == nullptr) return false;
  TGrdTri* grown = static_cast<TGrdTri*>(block);
  TGrdTriRef* grownFreed = reinterpret_cast<TGrdTriRef*>(grown + wanted);
  if (data != nullptr) {
    std::memcpy(static_cast<void*>(grown), data, static_cast<std::size_t>(slots) * sizeof(TGrdTri));
    std::memcpy(grownFreed, freed, static_cast<std::size_t>(freedCount) * sizeof(TGrdTriRef));
    tgrd_store::Give(data, Bytes(capacity));
  }
  data = grown;
  freed = grownFreed;
  capacity = wanted;
  return true;
}

bool TGrdCells::Reserve(std::size_t more) noexcept {
  const std::size_t room = static_cast<std::size_t>(capacity - slots + freedCount);
  if (more <= room) return true;
  // Asking for more than the room makes this exceed capacity, so all used slots fit: with capacity
  // 16, 10 slots and 2 freed, room is 8, and 9 more cells ask for 8 + 9 = 17.
  return Grow(static_cast<std::size_t>(slots - freedCount) + more);
}

bool TGrdCells::GrowForAdd() noexcept {
  return Grow(capacity < 8 ? 16 : 2 * static_cast<std::size_t>(capacity));
}
