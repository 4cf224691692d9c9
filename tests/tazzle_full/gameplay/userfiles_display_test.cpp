// The built game under Xvfb, started by the shipped script straight into the
// first level, with the per-user files it opens first as a FIFO or as a link
// out of the game's folders: the log ("log.txt", opened before main), the
// recording of the level in play ("data/recordings/temp/current_recording.tmp",
// written at the level's start) and the player's game options
// ("data/dev/gameoptions.xml", looked at while the options are made). The game
// starts and draws its level all the same, SIGTERM ends it, and nothing
// outside the game's folders is written or made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

namespace fs = std::filesystem;

const char kLog[] = "log.txt";
const char kRecording[] = "data/recordings/temp/current_recording.tmp";
const char kGameOptions[] = "data/dev/gameoptions.xml";

enum class EEntry {
  kRegular,  // left to the game
  kFifo,
  kLinkToTheirs,   // a link to a file of the test's outside folder
  kLinkToNothing,  // a link to a name in the outside folder that does not exist
};

struct Case {
  const char* name;
  EEntry log;
  EEntry recording;
  EEntry options;
};

// Whether the screen's picture reaches the middle of the 640 x 480 window
// (anything but the black root window of the server or the fade's black).
bool Drawn(const vemo_test::CScreenshot& shot) {
  const auto p = shot.At(320, 240);
  return p.r + p.g + p.b > 60;
}

TEST(UserFilesDisplay, TheGameStartsAndEndsWithItsFirstFilesAsFifosOrLinksOutside) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  const std::vector<std::string> levels =
      tazzle_test::ListedLevels(TAZZLE_SHIPPED_GAME_DIR "/data/level_list.xml");
  ASSERT_FALSE(levels.empty());
  const Case kCases[] = {
      {"fifos", EEntry::kFifo, EEntry::kFifo, EEntry::kFifo},
      {"links", EEntry::kLinkToTheirs, EEntry::kLinkToTheirs, EEntry::kLinkToNothing},
      {"dangling", EEntry::kLinkToNothing, EEntry::kLinkToNothing, EEntry::kLinkToTheirs},
      {"logged", EEntry::kRegular, EEntry::kFifo, EEntry::kFifo},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    vemo_test::CTempFolder home;
    vemo_test::CTempFolder outside;
    const std::string theirs = outside.Path() + "/theirs.txt";
    const std::string nothing = outside.Path() + "/nothing.txt";
    vemo_test::WriteFile(theirs, "theirs\n");
    struct Placed {
      std::string path;
      EEntry entry;
    };
    const std::vector<Placed> placed = {
        {home.Path() + "/.Tazzle/" + kLog, c.log},
        {home.Path() + "/.Tazzle/" + kRecording, c.recording},
        {home.Path() + "/.Tazzle/" + kGameOptions, c.options},
    };
    for (const Placed& p : placed) {
      fs::create_directories(fs::path(p.path).parent_path());
      switch (p.entry) {
        case EEntry::kRegular:
          break;
        case EEntry::kFifo:
          ASSERT_EQ(::mkfifo(p.path.c_str(), 0600), 0);
          break;
        case EEntry::kLinkToTheirs:
          ASSERT_EQ(::symlink(theirs.c_str(), p.path.c_str()), 0);
          break;
        case EEntry::kLinkToNothing:
          ASSERT_EQ(::symlink(nothing.c_str(), p.path.c_str()), 0);
          break;
      }
    }
    vemo_test::WriteFile(home.Path() + "/play.txt", tazzle_test::ShippedScriptInto(levels[0]));
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    if (c.log == EEntry::kRegular) {
      EXPECT_TRUE(run.WaitForLogLine("Loaded level: " + levels[0], 120.0)) << run.Log();
      EXPECT_TRUE(run.WaitForLogLine("Refused to open " + placed[1].path, 30.0)) << run.Log();
    } else {
      // No log to read: the refusal is on the standard error, the level on
      // the screen.
      EXPECT_TRUE(vemo_test::WaitUntil(
          [&] {
            return run.Output().find("Refused to open the log file " + placed[0].path) !=
                   std::string::npos;
          },
          60.0))
          << run.Output();
    }
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] { return run.HasExited() || Drawn(xvfb.QuickShot(home.Path() + "/quick.xwd")); },
        120.0));
    EXPECT_FALSE(run.HasExited()) << run.Output();
    vemo_test::WaitUntil([] { return false; }, 2.0);
    xvfb.Screenshot(std::string("userfiles_") + c.name);
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();

    EXPECT_EQ(vemo_test::ReadFile(theirs), "theirs\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(nothing)));
    // Each entry is still what was placed; the options file, which the game
    // could not read, may have been moved aside ("….broken") for a new one.
    for (const Placed& p : placed) {
      SCOPED_TRACE(p.path);
      const auto isPlaced = [&](const std::string& path) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0) return false;
        switch (p.entry) {
          case EEntry::kRegular:
            return S_ISREG(status.st_mode);
          case EEntry::kFifo:
            return S_ISFIFO(status.st_mode);
          case EEntry::kLinkToTheirs:
          case EEntry::kLinkToNothing:
            return S_ISLNK(status.st_mode);
        }
        return false;
      };
      const bool options = p.path == placed[2].path;
      EXPECT_TRUE(isPlaced(p.path) || (options && isPlaced(p.path + ".broken")));
    }
  }
}

// A save at the game's end that is refused (the shared levels' cache as a
// link to a name outside that does not exist) finds no box to tell it: the
// next start tells it in the message box, once, naming the file, and nothing
// outside is made.
TEST(UserFilesDisplay, ASaveRefusedAtTheEndIsToldAtTheNextStart) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  const std::vector<std::string> levels =
      tazzle_test::ListedLevels(TAZZLE_SHIPPED_GAME_DIR "/data/level_list.xml");
  ASSERT_FALSE(levels.empty());
  vemo_test::CTempFolder home;
  vemo_test::CTempFolder outside;
  const std::string nothing = outside.Path() + "/nothing.xml";
  const std::string cache = home.Path() + "/.Tazzle/cache/cache_manager.xml";
  const std::string note = home.Path() + "/.Tazzle/file_notices.txt";
  fs::create_directories(fs::path(cache).parent_path());
  ASSERT_EQ(::symlink(nothing.c_str(), cache.c_str()), 0);
  vemo_test::WriteFile(home.Path() + "/play.txt", tazzle_test::ShippedScriptInto(levels[0]));
  const char kBox[] = "Opened popup: popup_messagebox (2)";
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + levels[0], 120.0)) << run.Log();
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
    EXPECT_NE(run.Log().find("Refused to save " + cache), std::string::npos) << run.Log();
    EXPECT_EQ(run.Log().find(kBox), std::string::npos) << run.Log();
  }
  EXPECT_TRUE(fs::is_regular_file(note));
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine(kBox, 120.0)) << run.Log();
    EXPECT_FALSE(fs::exists(note));
    // The box is drawn over the level within a few frames.
    vemo_test::WaitUntil([] { return false; }, 3.0);
    xvfb.Screenshot("userfiles_refused_at_the_end");
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
    EXPECT_EQ(run.LogCount(kBox), 1) << run.Log();
  }
  // Told once: the same refusal at the second end leaves no note.
  EXPECT_FALSE(fs::exists(note));
  EXPECT_TRUE(fs::is_symlink(cache));
  EXPECT_FALSE(fs::exists(fs::symlink_status(nothing)));
}

}  // namespace
