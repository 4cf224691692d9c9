// The per-user and dropped files that are read whole or by line without the
// XML reader: the player identity, the update's checksum file and update
// file, the temporary recording, a solution and a dropped file. Each one is
// read only when it is a regular file within its bound: a link to a device, a
// FIFO, a folder and a file of one 100 MB line are refused, promptly, and
// what stood there is left as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/recordingpixel.h"
#include "tazzle_full/manager/ctazzlemanagertask.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/web/updatedownload.h"
#include "tazzle_full/web/userid.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"

namespace {

namespace fs = std::filesystem;

enum class EKind { kDevZeroLink, kFifo, kFolder, kHundredMegabyteLine };

const char* Name(EKind kind) {
  switch (kind) {
    case EKind::kDevZeroLink: return "a link to /dev/zero";
    case EKind::kFifo: return "a FIFO";
    case EKind::kFolder: return "a folder";
    case EKind::kHundredMegabyteLine: return "a 100 MB line";
  }
  return "?";
}

constexpr off_t kHundredMegabytes = 100LL * 1024 * 1024;

void Place(EKind kind, const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  switch (kind) {
    case EKind::kDevZeroLink:
      ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
      break;
    case EKind::kFifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case EKind::kFolder:
      fs::create_directory(path);
      break;
    case EKind::kHundredMegabyteLine:
      // Sparse: no line break in 100 MB, at the cost of no disk space.
      vemo_test::WriteFile(path, "");
      ASSERT_EQ(::truncate(path.c_str(), kHundredMegabytes), 0);
      break;
  }
}

// What stood at the path is still there: the link still names /dev/zero,
// which is still a character device; the FIFO and the folder are still what
// they were.
void ExpectUntouched(EKind kind, const std::string& path) {
  struct stat status;
  switch (kind) {
    case EKind::kDevZeroLink:
      ASSERT_EQ(::lstat(path.c_str(), &status), 0);
      EXPECT_TRUE(S_ISLNK(status.st_mode));
      EXPECT_EQ(fs::read_symlink(path), "/dev/zero");
      ASSERT_EQ(::stat("/dev/zero", &status), 0);
      EXPECT_TRUE(S_ISCHR(status.st_mode));
      break;
    case EKind::kFifo:
      ASSERT_EQ(::lstat(path.c_str(), &status), 0);
      EXPECT_TRUE(S_ISFIFO(status.st_mode));
      break;
    case EKind::kFolder:
      ASSERT_EQ(::lstat(path.c_str(), &status), 0);
      EXPECT_TRUE(S_ISDIR(status.st_mode));
      break;
    case EKind::kHundredMegabyteLine:
      break;
  }
}

// Runs the reader on a thread of its own. One that is still held after a
// generous wait (an open of a FIFO waiting for a writer) is let go by opening
// the FIFO's other end, with nothing written, and counts as a failure.
bool EndsWithoutBlocking(const std::function<void()>& reader, const std::string& path) {
  std::future<void> done = std::async(std::launch::async, reader);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
    done.get();
    return true;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  done.get();
  return false;
}

struct Reader {
  const char* name;
  std::function<std::string()> path;
  // True when the reader gave its answer for a file it cannot use.
  std::function<bool(const std::string& path)> refuses;
};

TEST(OutsideFiles, EveryReaderRefusesWhatIsNoRegularFileWithinItsBound) {
  tazzle_test::CGameTestEnvironment env;
  vemo_test::CRecordingGfx gfx;
  tazzle_test::CLogRecorder log;
  const std::vector<Reader> readers = {
      {"player identity", [&] { return env.UserFile("userid.txt"); },
       [](const std::string&) { return tazzle::IsValidUserId(tazzle::ReadUserIdFile()); }},
      {"checksum file", [&] { return env.UserFile("updates/checksum.txt"); },
       [](const std::string& path) { return tazzle::ReadFirstLine(path).empty(); }},
      {"update file", [&] { return env.UserFile("temp/abcdefghc1c2.tmp"); },
       [](const std::string& path) { return tazzle::UpdateFileDigest(path).empty(); }},
      {"temporary recording",
       [] { return vemo::GetWritePath(tazzle::CPlaybackRecorder::kRecordingFile); },
       [](const std::string& path) {
         tazzle::CPlaybackPlayer player;
         player.LoadFromFile(path);
         return player.GetLevelFileName().empty() && player.GetActions().empty();
       }},
      {"solution", [&] { return env.UserFile("My Solutions/a.xml"); },
       [](const std::string& path) {
         tazzle::CPlaybackPlayer player;
         player.LoadFromFile(path);
         return player.GetLevelText().empty();
       }},
      {"dropped file", [&] { return env.Path() + "/dropped/x.png"; },
       [](const std::string& path) {
         return tazzle::CTazzleManagerTask::RecogniseDroppedFile(path) == 0;
       }},
  };
  for (EKind kind : {EKind::kDevZeroLink, EKind::kFifo, EKind::kFolder, EKind::kHundredMegabyteLine}) {
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + ", " + Name(kind));
      const std::string path = reader.path();
      Place(kind, path);
      log.Clear();
      bool refused = false;
      EXPECT_TRUE(EndsWithoutBlocking([&] { refused = reader.refuses(path); }, path));
      EXPECT_TRUE(refused);
      ExpectUntouched(kind, path);
      if (kind != EKind::kHundredMegabyteLine) {
        bool said = false;
        for (const std::string& line : log.OfType(2))
          said = said || line.find("not a regular file") != std::string::npos;
        EXPECT_TRUE(said) << "a warning names the reason";
      }
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  }
}

}  // namespace
