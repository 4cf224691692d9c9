// What a won level's solution becomes when its recording could not be kept,
// when its name is held by a link that leads nowhere, and when a killed save
// of an earlier minute left its temporary file in the player's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"
#include "vemo/xml/xmlfile.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CPlaybackRecorder;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

const char kLevelFile[] = "data/levels/named.xml";
const char kLevel[] =
    "<Level version=\"1.8.0\"><MetaData><LevelName>Sea Saw</LevelName></MetaData></Level>\n";

// The minute's part of a solution's name, "yymmdd-hhmm" with a 12-hour clock,
// `minutesAhead` from now.
std::string DateText(int minutesAhead) {
  const std::time_t when = std::time(nullptr) + 60 * minutesAhead;
  std::tm local{};
  localtime_r(&when, &local);
  char text[32] = {0};
  std::strftime(text, sizeof text, "%y%m%d-%I%M", &local);
  return text;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    names.push_back(entry.path().filename().string());
  return names;
}

class SolutionSave : public ::testing::Test {
 protected:
  SolutionSave() {
    tazzle::CSolutionManager::GetSingletonPtr()->Clear();
    vemo::ResetFileNotices();
    WriteFile(kLevelFile, kLevel);
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(kLevel);
    physics.LoadLevelFromNode(root);
    vemo::CXmlNode::DeleteNode(root);
  }
  ~SolutionSave() override {
    tazzle::CSolutionManager::GetSingletonPtr()->Clear();
    vemo::ResetFileNotices();
  }
  std::string Solutions() const { return env.Path() + "/Tazzle/My Solutions"; }
  // One attempt with a click and a stroke, won.
  void WinOnce(CPlaybackRecorder* recorder) {
    recorder->BeginLevel(kLevelFile);
    recorder->Tick();
    recorder->OnLeftClick({1, 2});
    tazzle::CMousePath path;
    path.PathPoints = {{0, 0}, {10, 0}, {10, 10}};
    path.SimplifiedPathPoints = path.PathPoints;
    recorder->OnStrokeFinished(path, vemo::CColor<unsigned char>());
    recorder->OnLevelCompleted(&physics);
  }
  std::size_t Registered() const {
    return tazzle::CSolutionManager::GetSingletonPtr()->GetSolutions(kLevelFile).size();
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo_test::CTempFolder outside;
  tazzle::CPhysicsTask physics;
};

// The recording (or a stroke's path beside it) refused: a link out of the
// game's folders, one that leads nowhere, a FIFO, a second hard link of a file
// outside. No solution is saved or
// listed, nothing outside is written, and the player is told once, naming the
// solution.
TEST_F(SolutionSave, AWinWhoseRecordingWasRefusedSavesNoSolutionAndIsTold) {
  const std::string theirs = outside.Path() + "/theirs.txt";
  const std::string nowhere = outside.Path() + "/nothing";
  const struct {
    const char* what;
    const char* file;  // below the hidden folder
    std::string link;  // the link's target; empty: a FIFO in the file's place
    bool hard = false;  // a second hard link of the target rather than a symbolic one
  } kCases[] = {
      {"recording linked out", CPlaybackRecorder::kRecordingFile, theirs},
      {"recording linked nowhere", CPlaybackRecorder::kRecordingFile, nowhere},
      {"recording a FIFO", CPlaybackRecorder::kRecordingFile, ""},
      {"recording a second name of theirs", CPlaybackRecorder::kRecordingFile, theirs, true},
      {"stroke a FIFO", "data/recordings/temp/mouse_path_1.xml", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteFile(theirs, "theirs");
    const std::string path = env.UserFile(c.file);
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    if (c.link.empty()) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (c.hard) {
      if (::link(c.link.c_str(), path.c_str()) != 0) continue;  // another file system
    } else {
      ASSERT_EQ(::symlink(c.link.c_str(), path.c_str()), 0);
    }
    log.Clear();
    CPlaybackRecorder recorder;
    WinOnce(&recorder);
    EXPECT_EQ(recorder.GetLastSolutionFile(), "");
    EXPECT_EQ(Entries(Solutions()), std::vector<std::string>());
    EXPECT_EQ(Registered(), 0u);
    const std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kNotSaved);
    EXPECT_EQ(notices[0].fileName.rfind(Solutions() + "/Sea Saw - ", 0), 0u) << notices[0].fileName;
    EXPECT_EQ(log.Count("Solution not saved, its recording was refused or broke off: " +
                        notices[0].fileName),
              1);
    EXPECT_EQ(ReadFile(theirs), "theirs");
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    fs::remove(path);
    vemo::ResetFileNotices();
  }
  // The same attempt with nothing in the way is saved whole, and listed.
  CPlaybackRecorder recorder;
  WinOnce(&recorder);
  ASSERT_NE(recorder.GetLastSolutionFile(), "");
  tazzle::CPlaybackPlayer player;
  player.LoadFromFile(recorder.GetLastSolutionFile());
  EXPECT_TRUE(player.ChecksumMatched());
  EXPECT_EQ(player.GetActions().size(), 2u);
  EXPECT_EQ(Registered(), 1u);
  EXPECT_TRUE(vemo::TakeFileNotices().empty());
}

// A link that leads nowhere under the name the solution would take: the name
// counts as taken, the solution is saved under the next one, and nothing is
// made where the link leads.
TEST_F(SolutionSave, ALinkThatLeadsNowhereUnderTheSolutionsNameIsPassedOver) {
  fs::create_directories(Solutions());
  const std::string nowhere = outside.Path() + "/nothing.xml";
  // This minute and the next, should the test cross one.
  for (int ahead = 0; ahead <= 1; ++ahead)
    ASSERT_EQ(::symlink(nowhere.c_str(),
                        (Solutions() + "/Sea Saw - " + DateText(ahead) + ".xml").c_str()),
              0);
  CPlaybackRecorder recorder;
  WinOnce(&recorder);
  const std::string saved = recorder.GetLastSolutionFile();
  ASSERT_NE(saved, "");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saved)));
  EXPECT_EQ(saved.substr(saved.size() - 5), "1.xml");
  EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
  const auto records = tazzle::CSolutionManager::GetSingletonPtr()->GetSolutions(kLevelFile);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].PlaybackFile, saved);
  EXPECT_TRUE(vemo::TakeFileNotices().empty());
}

// A save killed an earlier minute left "<name> - <minute>.xml.tmp", cut short
// (as a kill leaves it), in the player's folder; no later save has its name.
// The next solution's save removes it, and no other file of the player's.
TEST_F(SolutionSave, TheNextSolutionSaveRemovesTheTemporaryFileAKillLeftAnEarlierMinute) {
  fs::create_directories(Solutions());
  const std::vector<std::string> leftovers = {
      "Sea Saw - 261227-1059.xml.tmp", "Cut Loose - 250101-1200.xml.tmp",
      "Cut Loose - 250101-12003.xml.tmp"};
  const std::vector<std::string> players = {"notes.xml.tmp", "Sea Saw - draft.xml.tmp",
                                            "Sea Saw - 261227-1059.xml", "Kept - 261227-1059.tmp"};
  for (const std::string& name : leftovers)
    WriteFile(Solutions() + "/" + name, "<?xml version=\"1.0\"?>\n<Playback version=\"1.0\"><Le");
  for (const std::string& name : players) WriteFile(Solutions() + "/" + name, "mine");
  // A leftover that is a link goes itself; what it names stays.
  const std::string theirs = outside.Path() + "/theirs.xml";
  WriteFile(theirs, "theirs");
  ASSERT_EQ(::symlink(theirs.c_str(), (Solutions() + "/Linked - 240101-0101.xml.tmp").c_str()), 0);

  CPlaybackRecorder recorder;
  WinOnce(&recorder);
  const std::string saved = recorder.GetLastSolutionFile();
  ASSERT_NE(saved, "");
  std::vector<std::string> expected = players;
  expected.push_back(fs::path(saved).filename().string());
  std::vector<std::string> found = Entries(Solutions());
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
  for (const std::string& name : players) EXPECT_EQ(ReadFile(Solutions() + "/" + name), "mine");
  EXPECT_EQ(ReadFile(theirs), "theirs");
}

}  // namespace
