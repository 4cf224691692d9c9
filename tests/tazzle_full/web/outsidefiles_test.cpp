// The per-user and dropped files that are read whole or by line without the
// XML reader: the player identity, the update's checksum file and update
// file, the temporary recording, a solution and a dropped file. Each one is
// read only when it is a regular file within its bound: a link to a device, a
// FIFO, a folder and a file of one 100 MB line are refused, promptly, and
// what stood there is left as it was. The files written in place (the log,
// the temporary recording, the map's camera report, the clearing of the
// map drawings, the input recording) and the level pictures, each as a link
// to a file outside, a link that leads nowhere outside and a FIFO: nothing
// outside changes or is made, and nothing blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/recordingpixel.h"
#include "tazzle_full/manager/ctazzlemanagertask.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/web/updatedownload.h"
#include "tazzle_full/web/userid.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/input/recordmouse.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/loglistenerforfile.h"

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

// Runs the reader (or writer) on a thread of its own. One that is still held
// after a generous wait (an open of a FIFO waiting for its other end) is let
// go by opening both ends of the FIFO for a moment, with nothing written, and
// counts as a failure.
bool EndsWithoutBlocking(const std::function<void()>& reader, const std::string& path) {
  std::future<void> done = std::async(std::launch::async, reader);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
    done.get();
    return true;
  }
  // A writer let go may write after the ends are closed again: no SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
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

// A regular file in the game's folders holding a PNG picture of one pixel.
const unsigned char kOnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

enum class EPlace { kLinkToOutsideFile, kLinkToNothingOutside, kFifo };

const char* Name(EPlace place) {
  switch (place) {
    case EPlace::kLinkToOutsideFile:
      return "a link to a file outside";
    case EPlace::kLinkToNothingOutside:
      return "a link to nothing outside";
    case EPlace::kFifo:
      return "a FIFO";
  }
  return "?";
}

struct User {
  const char* name;
  std::function<std::string()> path;
  std::function<void(const std::string& path)> use;
  // The clearing of the drawings removes the player's entry itself (never
  // what a link names).
  bool removesEntry;
};

TEST(OutsideFiles, NoFileWrittenInPlaceOrPictureReadLeavesTheGameFolders) {
  tazzle_test::CGameTestEnvironment env;
  vemo_test::CRecordingGfx gfx;
  tazzle_test::CLogRecorder log;
  vemo_test::CTempFolder outside;
  const std::string theirs = outside.Path() + "/theirs.png";
  const std::string theirsBytes(reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng);
  vemo_test::WriteFile(theirs, theirsBytes);
  {
    // The picture itself is one the reader takes, from inside the folders.
    const std::string mine = env.UserFile("mine.png");
    vemo_test::WriteFile(mine, theirsBytes);
    vemo::PngImage image;
    EXPECT_EQ(vemo::DecodePngFile(mine, &image), 0);
    EXPECT_EQ(vemo::LoadPngFileBytes(mine).size(), theirsBytes.size());
  }
  const std::vector<User> users = {
      {"log file", [&] { return env.UserFile("log/log.txt"); },
       [](const std::string& path) {
         vemo::CLogListenerForFile listener(path, "version", false);
         listener.OnLog("line\n", 1);
       },
       false},
      {"temporary recording",
       [] { return vemo::GetWritePath(tazzle::CPlaybackRecorder::kRecordingFile); },
       [](const std::string&) {
         tazzle::CPlaybackRecorder recorder;
         recorder.BeginLevel("data/levels/a.xml");
         recorder.OnLeftClick(vemo::CVector2<int>(1, 2));
         recorder.Restart();
         recorder.OnRightClick(vemo::CVector2<int>(3, 4));
       },
       false},
      {"camera report", [] { return vemo::GetWritePath(tazzle::kIslandCameraReport); },
       [](const std::string&) {
         tazzle::CTazzleLevelMap::CTazzleLevelMapImpl::SaveIslandCameraReport({});
       },
       false},
      {"map drawing", [&] { return env.UserFile("data/map/island01_drawing.xml"); },
       [](const std::string&) { tazzle::ClearUserDrawnMaps(); }, true},
      {"input recording", [&] { return env.UserFile("input.txt"); },
       [](const std::string& path) {
         vemo::CRecordMouse recorder(path);
         recorder.OnMouseMove(5, 6);
       },
       false},
      {"level picture", [&] { return env.UserFile("data/levels/a.png"); },
       [](const std::string& path) {
         vemo::PngImage image;
         EXPECT_NE(vemo::DecodePngFile(path, &image), 0);
         EXPECT_TRUE(vemo::LoadPngFileBytes(path).empty());
       },
       false},
      {"options check", [&] { return env.UserFile("data/dev/gameoptions.xml"); },
       [](const std::string& path) {
         // A link to a file outside is still a file there; it is only read.
         struct stat status;
         EXPECT_EQ(tazzle::FileExists(path), ::lstat(path.c_str(), &status) == 0 &&
                                                 S_ISLNK(status.st_mode) &&
                                                 ::stat(path.c_str(), &status) == 0);
       },
       false},
  };
  for (EPlace place : {EPlace::kLinkToOutsideFile, EPlace::kLinkToNothingOutside, EPlace::kFifo}) {
    for (const User& user : users) {
      SCOPED_TRACE(std::string(user.name) + ", " + Name(place));
      const std::string path = user.path();
      const std::string nothing = outside.Path() + "/nothing";
      // Each row starts from the same outside folder.
      std::error_code ignored;
      fs::remove(nothing, ignored);
      vemo_test::WriteFile(theirs, theirsBytes);
      fs::create_directories(fs::path(path).parent_path());
      switch (place) {
        case EPlace::kLinkToOutsideFile:
          ASSERT_EQ(::symlink(theirs.c_str(), path.c_str()), 0);
          break;
        case EPlace::kLinkToNothingOutside:
          ASSERT_EQ(::symlink(nothing.c_str(), path.c_str()), 0);
          break;
        case EPlace::kFifo:
          ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
          break;
      }
      EXPECT_TRUE(EndsWithoutBlocking([&] { user.use(path); }, path));
      EXPECT_EQ(vemo_test::ReadFile(theirs), theirsBytes);
      EXPECT_FALSE(fs::exists(fs::symlink_status(nothing)));
      struct stat status;
      if (!user.removesEntry) {
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_EQ(S_ISFIFO(status.st_mode), place == EPlace::kFifo);
      }
      fs::remove(path, ignored);
    }
  }
}

}  // namespace
