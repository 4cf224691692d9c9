// Self-check of the plain file-system implementation, called directly rather
// than through the front.
#include <string>

#include "vemo/io/filesystembasicimpl.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CFileSystemBasicImplTest() {
  tester::CCheck check;
  CFileSystemBasicImpl implementation;
  const CFileName own(VEMO_SOURCE_FILE);
  implementation.ListDirectory(own);
  const CFileName name = implementation.GetFileName(CPath(VEMO_SOURCE_FILE), CPath("/foo/bar"));
  check.Expect(name == own);
  implementation.ListDirectory(name);
  // This file is there to be opened; its folder is no file.
  const CFileInfo info = implementation.GetFileInfo(own);
  check.Expect(info.exists && info.first == 0 && info.second == 0);
  const std::string path = VEMO_SOURCE_FILE;
  check.Expect(!implementation.GetFileInfo(CPath(path.substr(0, path.rfind('/')))).exists);
  return check.Result();
}

namespace {
const tester::CTester s_fileSystemBasicImplTest(&CFileSystemBasicImplTest,
                                                "CFileSystemBasicImplTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
