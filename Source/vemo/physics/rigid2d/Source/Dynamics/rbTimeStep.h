// rbTimeStep: the step every solver routine is handed, by address.
#pragma once

#include <cstdint>

struct rbTimeStep {
  float dt;            // seconds
  float inv_dt;        // 1/dt, or 0 when dt is 0
  int32_t iterations;  // velocity iterations, and the most position iterations
};
