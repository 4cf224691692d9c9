// Running out of memory at every single allocation of a run, one run per
// allocation: a cell the grid cannot get ends the run with no triangles, any
// other allocation throws std::bad_alloc out of TriangulatePolygon, and either
// way nothing is leaked (the leak checker of the sanitizer build sees to that
// when the process ends). Every run starts without the storage that runs keep
// for the next one, so that it makes all its allocations. This program replaces the global
// allocation functions, so it has a test binary of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "outlinecheck.h"
#include "tgrd.h"

namespace {

enum class FailingKind { None, Throwing, NoThrow };

FailingKind g_failing = FailingKind::None;
long g_countdown = 0;
bool g_failed = false;

bool FailNow(FailingKind kind) {
  if (g_failing != kind || g_failed) return false;
  if (--g_countdown > 0) return false;
  g_failed = true;
  return true;
}

void* Allocate(std::size_t size) {
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  void* p = FailNow(FailingKind::Throwing) ? nullptr : Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return FailNow(FailingKind::NoThrow) ? nullptr : Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

struct Outcome {
  bool reached = false;  // the countdown ran out inside the call
  bool threw = false;
  int count = -1;
};

Outcome RunFailingAt(const CTriangulationPolygon& polygon, FailingKind kind, long allocation) {
  Outcome outcome;
  // Storage kept from earlier runs would serve this one without a single
  // allocation: the run starts from nothing instead.
  ReleaseTriangulationStorage();
  g_countdown = allocation;
  g_failed = false;
  g_failing = kind;
  try {
    outcome.count = TriangulatePolygon(polygon).count;
  } catch (const std::bad_alloc&) {
    outcome.threw = true;
  }
  g_failing = FailingKind::None;
  outcome.reached = g_failed;
  return outcome;
}

CTriangulationPolygon TestOutline() {
  std::mt19937 random(21);
  return tgrd_test::MakeOutline(tgrd_test::OutlineKind::Star, 16, random);
}

TEST(TriangulatePolygonOutOfMemory, CellThatCannotBeMadeGivesNoTriangles) {
  const CTriangulationPolygon polygon = TestOutline();
  const int expected = TriangulatePolygon(polygon).count;
  ASSERT_GT(expected, 0);
  long allocation = 1;
  for (;; ++allocation) {
    const Outcome outcome = RunFailingAt(polygon, FailingKind::NoThrow, allocation);
    if (!outcome.reached) {
      EXPECT_EQ(outcome.count, expected);
      break;
    }
    EXPECT_FALSE(outcome.threw) << allocation;
    EXPECT_EQ(outcome.count, 0) << allocation;
  }
  // The cells of a run come in one block, sized by the point count.
  EXPECT_GT(allocation, 1);
}

TEST(TriangulatePolygonOutOfMemory, OtherAllocationsThrowAndLeakNothing) {
  const CTriangulationPolygon polygon = TestOutline();
  long allocation = 1;
  for (;; ++allocation) {
    const Outcome outcome = RunFailingAt(polygon, FailingKind::Throwing, allocation);
    if (!outcome.reached) break;
    EXPECT_TRUE(outcome.threw) << allocation;
  }
  EXPECT_GT(allocation, 10);
  // Still usable afterwards.
  EXPECT_GT(TriangulatePolygon(polygon).count, 0);
}

}  // namespace
