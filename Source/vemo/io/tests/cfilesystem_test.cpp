// Self-check of the file-system front: the listing of this file's folder
// names this file, the file name it gives for this file's path is that path,
// and a stream it opens on this file reads the file's first bytes.
#include <algorithm>
#include <list>
#include <string>

#include "vemo/io/filesystem.h"
#include "vemo/io/tests/ownsourcefile.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CFileSystemTest() {
  tester::CCheck check;
  CFileSystem* fileSystem = CFileSystem::GetSingletonPtr();
  const std::string ownName = LastPathPart(VEMO_SOURCE_FILE);
  const std::list<std::string> listing = fileSystem->ListDirectory(CFileName(VEMO_SOURCE_FILE));
  check.Expect(std::find(listing.begin(), listing.end(), ownName) != listing.end());

  CFileName relative;
  {
    const CPath root("/foo/bar");
    const CPath own(VEMO_SOURCE_FILE);
    relative = fileSystem->GetFileName(own, root);
    check.Expect(relative == own);
  }
  const std::list<std::string> again = fileSystem->ListDirectory(relative);
  check.Expect(again == listing);

  // The file's first 8 bytes, as the standard library reads them.
  const std::string expected = FirstBytesOf(VEMO_SOURCE_FILE, 8);
  check.Expect(expected.size() == 8);
  char buffer[9] = {};
  CInputStream* stream = new CInputStream(fileSystem->OpenFile(CFileName(VEMO_SOURCE_FILE)));
  check.Expect(stream->IsValid());
  stream->Read(buffer, 9, 0);
  stream->Close();
  buffer[8] = 0;
  check.Expect(std::string(buffer, 8) == expected);
  delete stream;
  return check.Result();
}

namespace {
const tester::CTester s_fileSystemTest(&CFileSystemTest, "CFileSystemTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
