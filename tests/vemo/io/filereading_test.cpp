#include "vemo/io/filereading.h"

#include <gtest/gtest.h>

#include <sstream>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

using vemo::CByteBuffer;
using vemo_test::CTempHome;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

namespace {

std::string Contents(const CByteBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.data), static_cast<size_t>(buffer.size));
}

}  // namespace

TEST(FileReading, ModesConvertLineEnds) {
  CTempHome home;
  const std::string path = home.Path() + "/f.bin";
  struct ModeCase {
    std::string file;
    int mode;
    std::string expected;
  };
  const std::string mixed("a\nb\r\nc", 6);
  const ModeCase kCases[] = {
      {mixed, vemo::READ_RAW, mixed},
      {mixed, vemo::READ_DROP_CR, "a\nb\nc"},
      {mixed, vemo::READ_LF_TO_CRLF, "a\r\nb\r\nc"},
      {mixed, 3, ""},
      {"\n\n\r", vemo::READ_LF_TO_CRLF, "\r\n\r\n\r"},
      {"\r\r\n", vemo::READ_LF_TO_CRLF, "\r\r\n"},
      {std::string("\0\xff\n", 3), vemo::READ_RAW, std::string("\0\xff\n", 3)},
      {"", vemo::READ_RAW, ""},
      {"", vemo::READ_DROP_CR, ""},
      {"", vemo::READ_LF_TO_CRLF, ""},
  };
  for (const ModeCase& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << c.mode << " file " << testing::PrintToString(c.file));
    WriteFile(path, c.file);
    CByteBuffer buffer;
    vemo::ReadFileToBuffer(path, buffer, c.mode);
    EXPECT_EQ(buffer.size, static_cast<int>(c.expected.size()));
    EXPECT_EQ(Contents(buffer), c.expected);
  }
}

TEST(FileReading, LfAndCrLfFilesReadAlike) {
  CTempHome home;
  WriteFile(home.Path() + "/lf.txt", "one\ntwo\n");
  WriteFile(home.Path() + "/crlf.txt", "one\r\ntwo\r\n");
  for (int mode : {vemo::READ_DROP_CR, vemo::READ_LF_TO_CRLF}) {
    CByteBuffer lf, crlf;
    vemo::ReadFileToBuffer(home.Path() + "/lf.txt", lf, mode);
    vemo::ReadFileToBuffer(home.Path() + "/crlf.txt", crlf, mode);
    EXPECT_EQ(Contents(lf), Contents(crlf)) << "mode " << mode;
  }
}

TEST(FileReading, StreamSizeKeepsTheReadPosition) {
  std::istringstream stream("0123456789");
  stream.seekg(4);
  EXPECT_EQ(vemo::GetStreamSize(stream), 10);
  EXPECT_EQ(stream.tellg(), std::streampos(4));
  EXPECT_EQ(stream.get(), '4');
}

TEST(FileReading, MissingFileKeepsBufferAndLogsOneError) {
  CTempHome home;
  const std::string path = home.Path() + "/present";
  WriteFile(path, "xyz");
  EXPECT_EQ(vemo::GetFileSize(path), 3);

  CByteBuffer buffer;
  vemo::ReadFileToBuffer(path, buffer, vemo::READ_RAW);
  const std::string missing = home.Path() + "/missing";
  vemo::ReadFileToBuffer(missing, buffer, vemo::READ_RAW);
  EXPECT_EQ(Contents(buffer), "xyz");
  EXPECT_EQ(vemo::GetFileSize(missing), 0);

  const std::string log = ReadFile(home.Path() + "/.Tazzle/log.txt");
  const std::string line = "<!> Error! Could not open " + missing + " for reading\n";
  const size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos) << log;
  // Once for the read, once for the size.
  const size_t second = log.find(line, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(log.find(line, second + 1), std::string::npos);
  delete vemo::CLog::GetSingletonPtr();
}

TEST(FileReading, BufferReleaseAndMoveLeaveNoOwnerBehind) {
  CByteBuffer first;
  first.Allocate(4);
  EXPECT_EQ(first.data[3], 0);
  CByteBuffer second(std::move(first));
  EXPECT_EQ(first.data, nullptr);
  EXPECT_EQ(first.size, 0);
  EXPECT_EQ(second.size, 4);
  second.Release();
  EXPECT_EQ(second.data, nullptr);
  EXPECT_EQ(second.size, 0);
}
