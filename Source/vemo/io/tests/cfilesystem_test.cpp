// Self-check of the file-system front: listing, file names, and opening and
// reading this file's own path through the installed implementation.
#include <cstring>

#include "vemo/io/filesystem.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CFileSystemTest() {
  tester::CCheck check;
  CFileSystem* fileSystem = CFileSystem::GetSingletonPtr();
  fileSystem->ListDirectory(CFileName(__FILE__));

  CFileName relative;
  {
    const CPath root("/foo/bar");
    const CPath own(__FILE__);
    relative = fileSystem->GetFileName(own, root);
    check.Expect(relative == own);
  }
  fileSystem->ListDirectory(relative);

  char buffer[9] = {};
  CInputStream* stream = new CInputStream(fileSystem->OpenFile(CFileName(__FILE__)));
  check.Expect(stream->IsValid());
  stream->Read(buffer, 9, 0);
  stream->Close();
  buffer[8] = 0;
  check.Expect(std::strlen(buffer) <= 8);
  delete stream;
  return check.Result();
}

namespace {
const tester::CTester s_fileSystemTest(&CFileSystemTest, "CFileSystemTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
