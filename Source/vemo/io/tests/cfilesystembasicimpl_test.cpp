// Self-check of the plain file-system implementation, called directly rather
// than through the front.
#include "vemo/io/filesystembasicimpl.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CFileSystemBasicImplTest() {
  tester::CCheck check;
  CFileSystemBasicImpl implementation;
  const CFileName own(__FILE__);
  implementation.ListDirectory(own);
  const CFileName name = implementation.GetFileName(CPath(__FILE__), CPath("/foo/bar"));
  check.Expect(name == own);
  implementation.ListDirectory(name);
  // The plain implementation answers no file information.
  check.Expect(!implementation.GetFileInfo(own).exists);
  return check.Result();
}

namespace {
const tester::CTester s_fileSystemBasicImplTest(&CFileSystemBasicImplTest,
                                                "CFileSystemBasicImplTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
