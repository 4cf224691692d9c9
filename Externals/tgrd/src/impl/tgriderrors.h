// The raise sites of the grid: one message and source line per site, so that
// a printed error points at the failing step. The grid raises only through
// these helpers; every site throws a new object by pointer.
#pragma once

#include "impl/exceptinter.h"
#include "impl/exceptmem.h"

namespace tgrd_errors {

constexpr int kNotNeighboursLine = 107;
constexpr int kNotUsedLine = 173;
constexpr int kNextCellLine = 440;
constexpr int kLocateLine = 860;
constexpr int kCavityTwiceLine = 870;
constexpr int kFrontChainLine = 872;
constexpr int kAllocCellLine = 878;
constexpr int kFlatLine = 905;
constexpr int kAllocBoxCell1Line = 1007;
constexpr int kAllocBoxCell2Line = 1008;
constexpr int kSwapNotPossibleLine = 1640;
constexpr int kTooManySwapsLine = 1650;
constexpr int kRecoveryLine = 1714;
constexpr int kCellsInconsistentLine = 1874;
constexpr int kCornerInsideLine = 1890;
constexpr int kInnerWindingLine = 1892;

[[noreturn]] inline void RaiseInter(const char* message, int line) {
  throw new ExceptInter(message, kTGrdSourceFile, line);
}

[[noreturn]] inline void RaiseMem(const char* message, int line) {
  throw new ExceptMem(message, kTGrdSourceFile, line);
}

}  // namespace tgrd_errors
