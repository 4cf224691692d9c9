// Self-check of input streams: open, read and close twice; two streams on one
// file; reading from a stream after it was closed.
#include <cstring>

#include "vemo/io/filesystem.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CInputStreamTest() {
  tester::CCheck check;
  CFileSystem* fileSystem = CFileSystem::GetSingletonPtr();
  const CFileName own(__FILE__);
  char first[9] = {};
  char second[9] = {};
  for (int i = 0; i < 2; ++i) {
    CInputStream* stream = new CInputStream(fileSystem->OpenFile(own));
    stream->Read(first, 9, 0);
    stream->Close();
    first[8] = 0;
    delete stream;
  }

  CInputStream* a = new CInputStream(fileSystem->OpenFile(own));
  CInputStream* b = new CInputStream(fileSystem->OpenFile(own));
  a->Read(first, 9, 0);
  a->Close();
  first[8] = 0;
  b->Read(second, 8, 0);
  second[8] = 0;
  first[0] = 0;
  // A closed stream reads nothing: the buffer stays as it is.
  char kept[9];
  std::memcpy(kept, first, sizeof(first));
  a->Read(first, 9, 0);
  check.Expect(std::memcmp(kept, first, sizeof(first)) == 0);
  b->Read(second, 9, 0);
  second[8] = 0;
  delete b;
  delete a;
  return check.Result();
}

namespace {
const tester::CTester s_inputStreamTest(&CInputStreamTest, "CInputStreamTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
