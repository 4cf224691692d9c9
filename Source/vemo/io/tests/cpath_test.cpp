// Self-check of paths: the constructors, copies and assignments.
#include <string>

#include "vemo/io/path.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

// Compares paths made in different ways under one unchanged working directory, so equal absolute
// forms are expected however each was built.
int CPathTest() {
  tester::CCheck check;
  CPath* a = new CPath("foo/bar/fucked/up/beoynd/regonization");
  CPath* b = new CPath(*a);
  CPath* c = new CPath();
  CPath* d = new CPath(std::string());
  check.Expect(*b == *a && *d == *c);
  *d = CPath(".");
  // "." adds no component, so it must match the default path.
  check.Expect(*d == *c);
  *d = CPath(std::string("."));
  check.Expect(*d == *c);
  *d = *a;
  // The inequality proves the assignment replaced the old value, which equalled *c.
  check.Expect(*d == *a && *d != *c);
  delete d;
  delete c;
  delete b;
  delete a;
  return check.Result();
}

namespace {
const tester::CTester s_pathTest(&CPathTest, "CPathTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
