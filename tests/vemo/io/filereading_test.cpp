/*
 * Checks the functions that bring whole files into memory: reads with line-end conversion, size
 * queries, the buffer that owns the bytes and a bounded reader for outside files. Tests that touch
 * the disk work in a temporary home of their own. ReadFileToBuffer returns no status, so a failure
 * is seen through an unchanged buffer and a line in the log under that home. ReadOutsideFile
 * instead names its outcome in the return value and clears its output when it refuses.
 */
#include "vemo/io/filereading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

using vemo::CByteBuffer;
using vemo_test::CTempHome;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

namespace {

// Built from the stored size and not up to a terminator, so a zero byte inside the file does not
// cut the comparison short.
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
  // READ_LF_TO_CRLF adds a carriage return only where none stands before the line feed: the mixed
  // text grows from 6 to 7 bytes, and "\r\r\n" stays as it is. A lone carriage return at the end
  // is kept. Mode 3 is none of the three modes and leaves the fresh buffer empty. The binary row
  // needs its explicit length, or the string would end at the leading zero byte.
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
    // Dropping gives plain line feeds for both files, and the other mode gives pairs for both.
    EXPECT_EQ(Contents(lf), Contents(crlf)) << "mode " << mode;
  }
}

TEST(FileReading, StreamSizeKeepsTheReadPosition) {
  std::istringstream stream("0123456789");
  // Starting away from 0 catches a size query that goes back to the start, or stays at the end,
  // instead of returning to 4.
  stream.seekg(4);
  EXPECT_EQ(vemo::GetStreamSize(stream), 10);
  EXPECT_EQ(stream.tellg(), std::streampos(4));
  EXPECT_EQ(stream.get(), '4');
}

TEST(FileReading, MissingFileOrFolderKeepsBufferAndLogsOneErrorPerCall) {
  CTempHome home;
  const std::string path = home.Path() + "/present";
  WriteFile(path, "xyz");
  EXPECT_EQ(vemo::GetFileSize(path), 3);

  CByteBuffer buffer;
  // Filled first, so that the failed reads below have contents they could wrongly clear or
  // replace.
  vemo::ReadFileToBuffer(path, buffer, vemo::READ_RAW);
  const std::string missing = home.Path() + "/missing";
  vemo::ReadFileToBuffer(missing, buffer, vemo::READ_RAW);
  EXPECT_EQ(Contents(buffer), "xyz");
  // A failed size query gives 0, so the caller can tell it from a real size of 0 only by the log.
  EXPECT_EQ(vemo::GetFileSize(missing), 0);
  // A folder opens as a stream but is no file to read.
  const std::string folder = home.Path() + "/folder";
  std::filesystem::create_directory(folder);
  for (int mode : {vemo::READ_RAW, vemo::READ_LF_TO_CRLF}) {
    vemo::ReadFileToBuffer(folder, buffer, mode);
    EXPECT_EQ(Contents(buffer), "xyz");
  }
  EXPECT_EQ(vemo::GetFileSize(folder), 0);

  const std::string log = ReadFile(home.Path() + "/.Tazzle/log.txt");
  struct Expected {
    std::string path;
    int times;  // one per read and one per size
  };
  // The missing path had one read and one size query, 2 in all; the folder had a read in each of
  // two modes and one size query, 3 in all.
  for (const Expected& e : {Expected{missing, 2}, Expected{folder, 3}}) {
    const std::string line = "<!> Error! Could not open " + e.path + " for reading\n";
    int found = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++found;
    EXPECT_EQ(found, e.times) << line << log;
  }
  // The folder must be refused as unreadable before any size reported for it is judged.
  EXPECT_EQ(log.find("too large"), std::string::npos) << log;
  // The log singleton would otherwise outlive the temporary home that holds its file.
  delete vemo::CLog::GetSingletonPtr();
}

TEST(FileReading, BufferReleaseAndMoveLeaveNoOwnerBehind) {
  CByteBuffer first;
  first.Allocate(4);
  // Allocate fills with zeros; index 3 is the last of the four bytes.
  EXPECT_EQ(first.data[3], 0);
  CByteBuffer second(std::move(first));
  // The source must give up its pointer, or both buffers would free the same block.
  EXPECT_EQ(first.data, nullptr);
  EXPECT_EQ(first.size, 0);
  EXPECT_EQ(second.size, 4);
  second.Release();
  EXPECT_EQ(second.data, nullptr);
  EXPECT_EQ(second.size, 0);
}

// The reader of outside files: regular files within the bound only, what
// stands there left as it was.
TEST(FileReading, OutsideFilesAreReadOnlyWhenRegularAndWithinTheBound) {
  CTempHome home;
  const std::string dir = home.Path();
  WriteFile(dir + "/ten", "0123456789");
  WriteFile(dir + "/empty", "");
  std::filesystem::create_symlink(dir + "/ten", dir + "/link_to_ten");
  // This device delivers bytes without end, so reading it until the end would never finish.
  std::filesystem::create_symlink("/dev/zero", dir + "/zero");
  std::filesystem::create_symlink(dir + "/nowhere", dir + "/dangling");
  vemo_test::CTempFolder outside;
  WriteFile(outside.Path() + "/theirs", "theirs");
  std::filesystem::create_symlink(outside.Path() + "/theirs", dir + "/link_outside");
  std::filesystem::create_directory(dir + "/folder");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here; a reader
  // that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  WriteFile(dir + "/line", "");
  ASSERT_EQ(::truncate((dir + "/line").c_str(), 100LL * 1024 * 1024), 0);  // sparse
  using R = vemo::EOutsideRead;
  // The bound is inclusive: ten bytes pass with 10 and fail with 9, and an empty file passes with
  // 0. A link is followed when its target lies in the same home. A dangling link counts as not
  // regular and not as missing, because the link itself exists. The link to the device also leads
  // outside, yet it is reported by its kind.
  const struct {
    const char* name;
    std::size_t bound;
    R result;
    const char* bytes;
  } kCases[] = {
      {"ten", 10, R::kRead, "0123456789"},
      {"ten", 9, R::kTooLarge, ""},
      {"empty", 0, R::kRead, ""},
      {"link_to_ten", 64, R::kRead, "0123456789"},
      {"missing", 64, R::kMissing, ""},
      {"dangling", 64, R::kNotRegular, ""},
      {"link_outside", 64, R::kLinkOutside, ""},
      {"zero", 64, R::kNotRegular, ""},
      {"folder", 64, R::kNotRegular, ""},
      {"fifo", 64, R::kNotRegular, ""},
      {"line", 16u * 1024 * 1024, R::kTooLarge, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starts non-empty, so the rows that expect no bytes prove that the output is cleared on
    // refusal too.
    std::string bytes = "left over";
    EXPECT_EQ(vemo::ReadOutsideFile(dir + "/" + c.name, c.bound, &bytes), c.result);
    EXPECT_EQ(bytes, c.bytes);
  }
  std::string none;
  EXPECT_EQ(vemo::ReadOutsideFile("", 64, &none), R::kMissing);
  struct stat status;
  ASSERT_EQ(::stat("/dev/zero", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  // Uses lstat to look at the entry itself: after the refused read it must still be a pipe and not
  // a file put in its place.
  ASSERT_EQ(::lstat((dir + "/fifo").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
