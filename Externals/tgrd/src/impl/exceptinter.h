// A broken invariant of the grid: a flat cell, a walk or search that cannot go
// on, inconsistent neighbour links. The run that meets one gives no triangles.
#pragma once

#include "impl/except.h"

class ExceptInter : public Except {
 public:
  using Except::Except;

  int Code() const override { return 104; }
  const char* Kind() const override { return "INTERNAL"; }
};
