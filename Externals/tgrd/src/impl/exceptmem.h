// A cell the grid could not allocate. Raised instead of letting the mesh work
// on with a null cell; the run then ends with no triangles.
#pragma once

#include "impl/except.h"

class ExceptMem : public Except {
 public:
  using Except::Except;

  int Code() const override { return 103; }
  const char* Kind() const override { return "MEM"; }
};
