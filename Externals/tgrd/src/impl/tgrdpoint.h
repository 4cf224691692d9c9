// A position of the grid, in the caller's coordinates.
#pragma once

struct TGrdPoint {
  double x = 0.0;
  double y = 0.0;
};
