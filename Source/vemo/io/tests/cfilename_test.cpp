// Self-check of file names: one made from this file's own path.
#include "vemo/io/filename.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CFileNameTest() {
  tester::CCheck check;
  const CFileName name(VEMO_SOURCE_FILE);
  check.Expect(name.GetExtension() == "cpp");
  return check.Result();
}

namespace {
const tester::CTester s_fileNameTest(&CFileNameTest, "CFileNameTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
