// Every XML record the game keeps for the player is well-formed, and reads
// back as it was written, for any path or text it holds: each record is
// written through the game's own writer from a home folder whose name holds
// XML's own characters (& < > " '), checked by python3's XML parser (a reader
// of its own, stricter than the engine's), and read back by the game's reader.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccolorcollection.h"
#include "tazzle_full/web/cwebfilecache.h"
#include "tazzle_full/web/cwebuserinfo.h"
#include "tazzle_full/web/updatedownload.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/localization/localization.h"
#include "vemo/xml/xmlfile.h"

namespace {

namespace fs = std::filesystem;

// A text with every character XML gives a meaning to.
const std::string kOdd = "a&b <c> \"d\" 'e' &amp;";

// Whether python3's parser takes the file as well-formed XML.
bool WellFormed(const std::string& path) {
  // Python is started without a shell, so the quotes, spaces and ampersands in the path need no
  // escaping: it arrives as one argument, sys.argv[1].
  const pid_t child = fork();
  if (child < 0) return false;
  // The child either becomes Python or ends at _exit; it must not return, or a second copy of the
  // test run would go on from here.
  if (child == 0) {
    const char* args[] = {TAZZLE_PYTHON3, "-c",
                          "import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])",
                          path.c_str(), nullptr};
    execv(TAZZLE_PYTHON3, const_cast<char* const*>(args));
    // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and its non-zero code makes the answer false, so an interpreter that cannot be
    // started counts as a failed check and not as a pass.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  // A parse error raises an exception, which ends Python with a non-zero code. The exit code has a
  // meaning only after a normal exit, so WIFEXITED is asked first; a child killed by a signal
  // gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One record: `write` saves it through the game's writer and gives the file's
// path; `readBack` reads it through the game's reader and checks its values.
struct RecordCase {
  const char* name;
  // Gives back a string, so its body can use EXPECT_ checks only: a failing ASSERT_ returns
  // without a value.
  std::function<std::string()> write;
  // Shares nothing with `write` but the file on disk. As it returns void it may use ASSERT_, which
  // then leaves this function and not the test that called it.
  std::function<void()> readBack;
};

// Builds the table without touching a file. The lambdas capture nothing and work out their paths
// when called, so they follow the home folder the fixture has set by then.
std::vector<RecordCase> EveryRecord() {
  using tazzle::CGlobalOptions;
  return {
      {"game options",
       [] {
         tazzle::COptionsGame options;
         options.language = kOdd;
         const std::string path = vemo::GetWritePath(tazzle::optionfiles::kGameSettings);
         EXPECT_TRUE(CGlobalOptions::WriteGameOptions(&options, path, tazzle::optionfiles::kGameRoot));
         return path;
       },
       [] {
         tazzle::COptionsGame options;
         CGlobalOptions::ReadGameOptions(&options, vemo::GetWritePath(tazzle::optionfiles::kGameSettings));
         EXPECT_EQ(options.language, kOdd);
       }},
      {"gameplay options",
       [] {
         tazzle::COptionsGameplay options;
         options.mouseOnlyMenuExecute = "Game::Print(\"" + kOdd + "\")";
         const std::string path = vemo::GetWritePath(tazzle::optionfiles::kGameplaySettings);
         EXPECT_TRUE(
             CGlobalOptions::WriteGameplayOptions(&options, path, tazzle::optionfiles::kGameplayRoot));
         return path;
       },
       [] {
         tazzle::COptionsGameplay options;
         CGlobalOptions::ReadGameplayOptions(&options,
                                             vemo::GetWritePath(tazzle::optionfiles::kGameplaySettings));
         EXPECT_EQ(options.mouseOnlyMenuExecute, "Game::Print(\"" + kOdd + "\")");
       }},
      {"debug options",
       [] {
         tazzle::COptionsDebug options;
         const std::string path = vemo::GetWritePath(tazzle::optionfiles::kDebugSettings);
         // This record is checked for being written and well-formed only; its reader below is
         // empty.
         EXPECT_TRUE(CGlobalOptions::WriteDebugOptions(&options, path, tazzle::optionfiles::kDebugRoot));
         return path;
       },
       [] {}},
      {"level list and progress",
       [] {
         tazzle::CTazzleLevelList list;
         list.AddLevel("");  // the placeholder at position 0 of every list
         list.AddLevel(vemo::GetVisibleWritePath("My Levels/" + kOdd + ".xml"));
         // The level played last is one of the list's: another is dropped at start.
         list.LastPlayedLevel = vemo::GetVisibleWritePath("My Levels/" + kOdd + ".xml");
         // The list picks the file itself, so the path returned next states where the player's
         // copy has to be.
         EXPECT_TRUE(list.SavePlayerCopy());
         return vemo::GetWritePath("data/player_level_list.xml");
       },
       [] {
         // No load call: a newly made list must already hold the player's copy from the disk.
         tazzle::CTazzleLevelList list;
         EXPECT_EQ(list.LastPlayedLevel, vemo::GetVisibleWritePath("My Levels/" + kOdd + ".xml"));
         EXPECT_EQ(list.GetLevelFilename(1), vemo::GetVisibleWritePath("My Levels/" + kOdd + ".xml"));
       }},
      {"solution manager",
       [] {
         tazzle::CSolutionManager solutions;
         tazzle::CLevelStats stats;
         stats.LevelFilename = vemo::GetVisibleWritePath("my levels/" + kOdd + ".xml");
         stats.PlaybackFile = vemo::GetVisibleWritePath("My Solutions/" + kOdd + ".xml");
         solutions.AddSolution(stats);
         const std::string path = vemo::GetWritePath(tazzle::CSolutionManager::kFileName);
         EXPECT_TRUE(solutions.Save(path));
         return path;
       },
       [] {
         tazzle::CSolutionManager solutions;
         solutions.Load(vemo::GetWritePath(tazzle::CSolutionManager::kFileName));
         const auto found = solutions.GetSolutions(vemo::GetVisibleWritePath("my levels/" + kOdd + ".xml"));
         ASSERT_EQ(found.size(), 1u);
         EXPECT_EQ(found[0].PlaybackFile, vemo::GetVisibleWritePath("My Solutions/" + kOdd + ".xml"));
       }},
      {"solution",
       [] {
         tazzle::CPlaybackPlayer solution;
         solution.SetLevelFileName(vemo::GetVisibleWritePath("My Levels/" + kOdd + ".xml"));
         // The level text is XML itself, so its own tags and quotes must not upset the record
         // around it. Only the parser's check covers this; the reader compares the level's path
         // alone.
         solution.SetLevelText("<Level name=\"x\"></Level>");
         const std::string path = vemo::GetVisibleWritePath("My Solutions/" + kOdd + ".xml");
         EXPECT_TRUE(solution.SaveToFile(path));
         return path;
       },
       [] {
         tazzle::CPlaybackPlayer solution;
         solution.LoadFromFile(vemo::GetVisibleWritePath("My Solutions/" + kOdd + ".xml"));
         EXPECT_EQ(solution.GetLevelFileName(), vemo::GetVisibleWritePath("My Levels/" + kOdd + ".xml"));
       }},
      {"web cache",
       [] {
         const std::string level = vemo::GetWritePath("cache/" + kOdd + ".png");
         // The cached file has to exist, since a cache drops entries of missing files when it
         // reads its record back.
         vemo_test::WriteFile(level, "png");
         tazzle::CWebFileCache cache;
         cache.Add("tz://" + kOdd, level);
         cache.Save();
         return vemo::GetWritePath("cache/cache_manager.xml");
       },
       [] {
         tazzle::CWebFileCache cache;
         EXPECT_EQ(cache.Find("tz://" + kOdd), vemo::GetWritePath("cache/" + kOdd + ".png"));
       }},
      {"map colours",
       [] {
         tazzle::CColorCollection colors;
         colors.colors = {vemo::CColor<unsigned char>(1, 2, 3, 4), vemo::CColor<unsigned char>(5, 6, 7, 8)};
         colors.current = 1;
         vemo::CXmlNode* tree = vemo::XmlWriteNode(&colors, "ColorScheme");
         // Saved by a relative name, yet expected in the player's write folder: the path returned
         // below is the GetWritePath form of the same name.
         EXPECT_TRUE(tazzle::SaveXmlNodeToFile(tree, "data/map/map_colors.xml"));
         vemo::CXmlNode::DeleteNode(tree);
         return vemo::GetWritePath("data/map/map_colors.xml");
       },
       [] {
         tazzle::CColorCollection colors;
         vemo::XmlLoadFromFile(&colors, vemo::GetWritePath("data/map/map_colors.xml"));
         ASSERT_EQ(colors.colors.size(), 2u);
         // The second colour was written as (5, 6, 7, 8), so its g is 6; with the two colours
         // exchanged it would be 2.
         EXPECT_EQ(colors.colors[1].g, 6);
         EXPECT_EQ(colors.current, 1);
       }},
      {"remembered login",
       [] {
         tazzle::CWebUserInfo info;
         info.email = kOdd + "@example.org";
         info.passwordHash = "0123456789abcdef0123456789abcdef";
         info.rememberMe = true;
         EXPECT_TRUE(tazzle::SaveUserInfoFile(&info));
         return vemo::GetWritePath("updates/userinfo.xml");
       },
       [] {
         tazzle::CWebUserInfo info;
         tazzle::LoadUserInfoFile(&info);
         EXPECT_EQ(info.email, kOdd + "@example.org");
         EXPECT_EQ(info.passwordHash, "0123456789abcdef0123456789abcdef");
       }},
      {"update record",
       [] {
         tazzle::CUpdateDownloadInfo info;
         info.checksum = "0123456789abcdef0123456789abcdef";
         info.checksumFilePath = vemo::GetWritePath("updates/checksum.txt");
         info.updateRecordPath = vemo::GetWritePath("updates/update_info.xml");
         info.localFile = vemo::GetTempPath("Ab12Cd34c1c2.bin");
         info.updateFrom = "1";
         info.updateTo = "2";
         // The record goes to the path held in the info itself. ReadKeptUpdate is given no path,
         // so it has to look in the same place, and it names the fields differently: localFile
         // comes back as fileName, updateTo as updateVersion.
         EXPECT_TRUE(tazzle::WriteUpdateInfo(info));
         return info.updateRecordPath;
       },
       [] {
         const tazzle::CUpdateInfo kept = tazzle::ReadKeptUpdate();
         EXPECT_EQ(kept.fileName, vemo::GetTempPath("Ab12Cd34c1c2.bin"));
         EXPECT_EQ(kept.checksumFile, vemo::GetWritePath("updates/checksum.txt"));
         EXPECT_EQ(kept.updateFromVersion, "1");
         EXPECT_EQ(kept.updateVersion, "2");
       }},
      {"recorded texts",
       [] {
         vemo::CLocalization texts;
         texts.SetText("id " + kOdd, kOdd);
         // There is no save call: the file must be on the disk by the time `texts` is destroyed at
         // the end of this lambda.
         texts.SetRecordMode(true);
         return std::string("temp/localization.xml");
       },
       [] {
         vemo::CLocalization texts;
         texts.Load("temp/localization.xml");
         EXPECT_EQ(texts.GetText("id " + kOdd), kOdd);
       }},
  };
}

// Members are built in the order they are declared, so m_oddHome, derived from env.Path(), must
// stay below env. The destructor's body runs before the members go, so env.Path() can still be
// used to put the home back.
class UserRecords : public ::testing::Test {
 protected:
  // The home (and working) folder is one whose name holds every character
  // XML gives a meaning to.
  UserRecords() : m_oddHome(env.Path() + "/pl&y<er> \"one's\"") {
    // The folder has to exist before chdir, and temp is made after it, as its name is relative to
    // the new working folder.
    fs::create_directories(m_oddHome);
    setenv("HOME", m_oddHome.c_str(), 1);
    if (chdir(m_oddHome.c_str()) != 0) ADD_FAILURE() << "chdir";
    fs::create_directories("temp");
  }
  ~UserRecords() override {
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    setenv("HOME", env.Path().c_str(), 1);
    if (chdir(env.Path().c_str()) != 0) ADD_FAILURE() << "chdir back";
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  std::string m_oddHome;
};

TEST_F(UserRecords, EveryRecordIsWellFormedAndReadsBackFromAnOddHomeFolder) {
  // The test rests on this: if the write folder lay elsewhere, the paths in the records would lack
  // the odd characters and the checks would prove little.
  ASSERT_NE(vemo::GetWritePath("x").find(m_oddHome), std::string::npos);
  for (const RecordCase& c : EveryRecord()) {
    SCOPED_TRACE(c.name);
    const std::string path = c.write();
    // A missing file ends the whole test, as there is nothing to parse or read. An ill-formed one
    // counts as a failure, prints its text, and is still read back.
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(WellFormed(path)) << vemo_test::ReadFile(path);
    c.readBack();
  }
}

}  // namespace
