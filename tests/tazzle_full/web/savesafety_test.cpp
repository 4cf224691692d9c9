// The game's saves of its per-user files never write through a link to a FIFO
// or out of the player's folders, give each file the game's own mode, and
// leave no temporary file behind the next save, a level picture's save killed
// at any moment included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/web/cwebfilecache.h"
#include "tazzle_full/web/cwebuserinfo.h"
#include "tazzle_full/web/privatefile.h"
#include "tazzle_full/web/userid.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle_test {
namespace {

namespace fs = std::filesystem;

// A save of one per-user file as the game makes it; false when it reports a
// failure. Some saves report nothing: `reports` is false for those.
struct SaveCase {
  const char* file;  // below the hidden per-user folder
  std::function<bool()> save;
  bool reports = true;
};

std::vector<SaveCase> PerUserSaves() {
  const std::vector<unsigned char> pixels(4 * 4 * 4, 0x80);
  return {
      {"cache/cache_manager.xml",
       [] {
         tazzle::CWebFileCache::Get()->Save();
         return true;
       },
       false},
      {"updates/userinfo.xml",
       [] {
         tazzle::CWebUserInfo info;
         info.email = "player@example.org";
         return tazzle::SaveUserInfoFile(&info);
       }},
      {"data/dev/gameoptions.xml",
       [] {
         tazzle::CGlobalOptions::GetSingletonPtr()->SaveGameOptions();
         return true;
       },
       false},
      {"data/solution_manager.xml",
       [] {
         tazzle::CSolutionManager solutions;
         return solutions.Save(vemo::GetWritePath(tazzle::CSolutionManager::kFileName));
       }},
      {"updates/update.xml",
       [] { return tazzle::WritePrivateFile(vemo::GetWritePath("updates/update.xml"), "<U/>\n"); }},
      // A new identity, made when the file holds none, and its save.
      {"userid.txt",
       [] {
         tazzle::ReadUserIdFile();
         return true;
       },
       false},
      {"temp/shot.png",
       [pixels] {
         return vemo::WritePngFile(vemo::GetWritePath("temp/shot.png"), 4, 4, pixels.data(),
                                   vemo::PngTexts());
       }},
  };
}

// The saves the player's progress or settings depend on, each as its writer
// makes it; true when it reports success.
std::vector<SaveCase> ProgressAndSettingsSaves() {
  using namespace tazzle::optionfiles;
  using tazzle::CGlobalOptions;
  return {
      {kGameSettings,
       [] {
         CGlobalOptions::GetSingletonPtr()->SaveGameOptions();
         return true;
       },
       false},
      {kGameplaySettings,
       [] {
         return CGlobalOptions::WriteGameplayOptions(
             CGlobalOptions::GetSingletonPtr()->gameplayOptions,
             vemo::GetWritePath(kGameplaySettings), kGameplayRoot);
       }},
      {kDebugSettings,
       [] {
         return CGlobalOptions::WriteDebugOptions(CGlobalOptions::GetSingletonPtr()->debugOptions,
                                                  vemo::GetWritePath(kDebugSettings), kDebugRoot);
       }},
      {"data/player_level_list.xml",
       [] { return tazzle::CTazzleLevelList::GetSingletonPtr()->SavePlayerCopy(); }},
      {"data/solution_manager.xml",
       [] {
         tazzle::CSolutionManager solutions;
         return solutions.Save(vemo::GetWritePath(tazzle::CSolutionManager::kFileName));
       }},
      {"cache/cache_manager.xml",
       [] {
         tazzle::CWebFileCache::Get()->Save();
         return true;
       },
       false},
      {"data/map/map_colors.xml",
       [] {
         vemo::CXmlNode* node = vemo::CXmlNode::CreateTree("MapColors");
         const bool saved = tazzle::SaveXmlNodeToFile(node, "data/map/map_colors.xml");
         vemo::CXmlNode::DeleteNode(node);
         return saved;
       }},
      {"userid.txt",
       [] {
         tazzle::ReadUserIdFile();
         return true;
       },
       false},
      {"updates/userinfo.xml",
       [] {
         tazzle::CWebUserInfo info;
         info.email = "player@example.org";
         return tazzle::SaveUserInfoFile(&info);
       }},
  };
}

bool HasTemporaryFile(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
  return false;
}

mode_t ModeOf(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 07777;
}

class SaveSafetyTest : public ::testing::Test {
 protected:
  SaveSafetyTest() : m_mask(::umask(022)) {}
  ~SaveSafetyTest() override { ::umask(m_mask); }

  CGameTestEnvironment env;
  CLogRecorder log;
  // Outside the home folder (which is also the working folder).
  vemo_test::CTempFolder outside;
  mode_t m_mask;
};

TEST_F(SaveSafetyTest, APerUserFileLinkedToAFifoOrOutsideTheHomeIsLeftAsItWas) {
  const std::string fifo = env.Path() + "/pipe";
  const std::string theirs = outside.Path() + "/theirs.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  vemo_test::WriteFile(theirs, "not the game's");
  // Made, and their files read, before the links are: only the saves meet them.
  tazzle::CGlobalOptions::GetSingletonPtr();
  tazzle::CWebFileCache::Get();
  for (const SaveCase& c : PerUserSaves()) {
    for (const std::string& target : {fifo, theirs}) {
      SCOPED_TRACE(std::string(c.file) + " -> " + target);
      const std::string link = env.UserFile(c.file);
      fs::create_directories(fs::path(link).parent_path());
      ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
      log.Clear();
      const bool saved = c.save();
      if (c.reports) {
        EXPECT_FALSE(saved);
      }
      EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
      EXPECT_EQ(vemo_test::ReadFile(theirs), "not the game's");
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(log.Count("Refused to save " + link + ": " +
                          (target == fifo ? "its link leads to something that is not a regular file"
                                          : "its link leads outside the game's folders")),
                1);
      EXPECT_FALSE(HasTemporaryFile(fs::path(link).parent_path()));
      fs::remove(link);
    }
  }
  EXPECT_FALSE(HasTemporaryFile(env.Path()));
  EXPECT_FALSE(HasTemporaryFile(outside.Path()));
}

// A FIFO in the place of each file, or a link to a name that does not exist
// outside the game's folders: the save is refused, nothing is made or written
// outside, and the player is told once, naming the file, however often the
// save is tried; the log keeps its refusal line each time.
TEST_F(SaveSafetyTest, ARefusedSaveOfTheProgressOrSettingsIsToldOnceNamingTheFile) {
  const std::string nowhere = outside.Path() + "/nothing";
  tazzle::CGlobalOptions::GetSingletonPtr();
  tazzle::CWebFileCache::Get();
  tazzle::CTazzleLevelList::GetSingletonPtr();
  for (const SaveCase& c : ProgressAndSettingsSaves()) {
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (fifo ? " as a FIFO" : " linked nowhere"));
      vemo::ResetFileNotices();
      const std::string path = env.UserFile(c.file);
      fs::create_directories(fs::path(path).parent_path());
      fs::remove(path);
      if (fifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      } else {
        ASSERT_EQ(::symlink(nowhere.c_str(), path.c_str()), 0);
      }
      log.Clear();
      for (int time = 0; time < 2; ++time) {
        const bool saved = c.save();
        if (c.reports) {
          EXPECT_FALSE(saved);
        }
      }
      EXPECT_EQ(log.Count("Refused to save " + path + ": " +
                          (fifo ? "it is not a regular file"
                                : "its link leads outside the game's folders")),
                2);
      const std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kNotSaved);
      EXPECT_EQ(notices[0].fileName, path);
      EXPECT_EQ(fs::symlink_status(path).type(),
                fifo ? fs::file_type::fifo : fs::file_type::symlink);
      EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
      EXPECT_FALSE(HasTemporaryFile(fs::path(path).parent_path()));
      fs::remove(path);
    }
  }
  EXPECT_TRUE(fs::is_empty(outside.Path()));
}

TEST_F(SaveSafetyTest, AnUnreadableIdentityFileIsReplacedByAReadableOne) {
  // Holding no identity, the file is made anew; it must not stay mode 000, or
  // the identity would change at every start.
  const std::string path = env.UserFile("userid.txt");
  vemo_test::WriteFile(path, "");
  ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
  const std::string id = tazzle::ReadUserIdFile();
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_EQ(vemo_test::ReadFile(path), id + "\n");
}

TEST_F(SaveSafetyTest, SavedFilesGetTheGamesModeWhateverTheyReplace) {
  // The game's own mode with the umask 022: 0644, and 0600 for the login.
  for (const SaveCase& c : PerUserSaves()) {
    SCOPED_TRACE(c.file);
    const std::string path = env.UserFile(c.file);
    vemo_test::WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
    EXPECT_TRUE(c.save());
    const bool isPrivate = std::string(c.file).rfind("updates/", 0) == 0;
    EXPECT_EQ(ModeOf(path), isPrivate ? 0600u : 0644u);
  }
}

TEST_F(SaveSafetyTest, LeftoversOfEarlierKilledSavesGoAtTheNextSave) {
  // The names the picture and private-file writers once made with mkstemp.
  const std::vector<unsigned char> pixels(4 * 4 * 4, 0x80);
  const std::string picture = env.UserFile("temp/shot.png");
  const std::string login = env.UserFile("updates/update.xml");
  fs::create_directories(fs::path(picture).parent_path());
  fs::create_directories(fs::path(login).parent_path());
  for (const std::string& leftover :
       {picture + ".tmp-Ab12Cd", picture + ".tmp", login + ".tmpXy34Zw", login + ".tmp"})
    vemo_test::WriteFile(leftover, "half");
  ASSERT_TRUE(vemo::WritePngFile(picture, 4, 4, pixels.data(), vemo::PngTexts()));
  ASSERT_TRUE(tazzle::WritePrivateFile(login, "<U/>\n"));
  EXPECT_FALSE(HasTemporaryFile(fs::path(picture).parent_path()));
  EXPECT_FALSE(HasTemporaryFile(fs::path(login).parent_path()));
}

TEST_F(SaveSafetyTest, AKilledLevelPictureSaveLeavesAWholePictureAndNothingAfterTheNextSave) {
  // A large level picture of noise, which compresses badly: its encoding and
  // writing take long enough for kills to fall inside them.
  const int kWidth = 1024;
  const int kHeight = 768;
  std::mt19937 random(20240611);
  std::vector<unsigned char> pixels(4 * kWidth * kHeight);
  for (unsigned char& byte : pixels) byte = static_cast<unsigned char>(random());
  const vemo::PngTexts keys = {{"TazzleLevel", std::string(200000, 'L')},
                               {"Checksum", "0"},
                               {"Version", "1"}};
  const std::string path = vemo::GetVisibleWritePath("My Levels/big.png");
  const std::string folder = fs::path(path).parent_path();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(vemo::WritePngFile(path, kWidth, kHeight, pixels.data(), keys));
  // Kills spread over about two saves of this machine.
  const long long oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
  std::uniform_int_distribution<long long> pause(0, 2 * oneSave);
  int killsLeavingOne = 0;
  for (int kill = 0; kill < 20; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) vemo::WritePngFile(path, kWidth, kHeight, pixels.data(), keys);
    }
    ::usleep(static_cast<useconds_t>(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The picture is always whole: the one before or a new one.
    vemo::PngImage image;
    EXPECT_EQ(vemo::DecodePngFile(path, &image, false), 0) << "kill " << kill;
    EXPECT_EQ(image.width, kWidth);
    if (HasTemporaryFile(folder)) ++killsLeavingOne;
  }
  ASSERT_TRUE(vemo::WritePngFile(path, kWidth, kHeight, pixels.data(), keys));
  EXPECT_FALSE(HasTemporaryFile(folder));
  std::printf("kills leaving a temporary picture until the next save: %d of 20\n",
              killsLeavingOne);
}

}  // namespace
}  // namespace tazzle_test
