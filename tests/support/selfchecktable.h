// Runs engine self-checks directly (not through the registry's report): each
// compares what its steps give and returns 0 when all held.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

namespace vemo_test {

struct SSelfCheck {
  const char* name;
  int (*run)();
};

inline void ExpectSelfChecksPass(std::initializer_list<SSelfCheck> checks) {
  for (const SSelfCheck& check : checks) {
    SCOPED_TRACE(check.name);
    EXPECT_EQ(check.run(), 0);
  }
}

}  // namespace vemo_test
