// Self-check of input streams on this file: open, read and close twice, each
// time reading the file's first bytes; two streams on one file read on their
// own; a stream read after it was closed leaves the buffer as it was.
#include <cstring>
#include <string>

#include "vemo/io/filesystem.h"
#include "vemo/io/tests/ownsourcefile.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CheckInputStreamsOn(const std::string& path) {
  tester::CCheck check;
  CFileSystem* fileSystem = CFileSystem::GetSingletonPtr();
  const CFileName own(path);
  // The first 9 and the 9 after them, as the standard library reads them.
  const std::string start = FirstBytesOf(path, 18);
  check.Expect(start.size() == 18);
  // A program run away from the folder it was built in has no source file
  // to read: the check fails there and the report goes on.
  if (start.size() != 18) return check.Result();
  const std::string head = start.substr(0, 8);

  char first[9] = {};
  char second[9] = {};
  for (int i = 0; i < 2; ++i) {
    std::memset(first, 0, sizeof(first));
    CInputStream* stream = new CInputStream(fileSystem->OpenFile(own));
    stream->Read(first, 9, 0);
    stream->Close();
    first[8] = 0;
    check.Expect(std::string(first, 8) == head);
    delete stream;
  }

  CInputStream* a = new CInputStream(fileSystem->OpenFile(own));
  CInputStream* b = new CInputStream(fileSystem->OpenFile(own));
  std::memset(first, 0, sizeof(first));
  a->Read(first, 9, 0);
  a->Close();
  first[8] = 0;
  // The second stream starts at the beginning, whatever the first one read.
  b->Read(second, 8, 0);
  second[8] = 0;
  check.Expect(std::string(first, 8) == head && std::string(second, 8) == head);
  first[0] = 0;
  // A closed stream reads nothing: the buffer stays as it is.
  char kept[9];
  std::memcpy(kept, first, sizeof(first));
  a->Read(first, 9, 0);
  check.Expect(std::memcmp(kept, first, sizeof(first)) == 0);
  // The second stream goes on after the 8 bytes it has read.
  b->Read(second, 9, 0);
  second[8] = 0;
  check.Expect(std::string(second, 8) == start.substr(8, 8));
  delete b;
  delete a;
  return check.Result();
}

int CInputStreamTest() {
  return CheckInputStreamsOn(VEMO_SOURCE_FILE);
}

namespace {
const tester::CTester s_inputStreamTest(&CInputStreamTest, "CInputStreamTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
