// The safe save: which targets it replaces and which it refuses (links to
// something that is not a regular file, or out of the game's folders), the
// mode of what it writes, and the one temporary name it leaves at most.
#include "vemo/io/safesave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

namespace {

namespace fs = std::filesystem;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

class CLogLines : public vemo::ILogListener {
 public:
  CLogLines() { vemo::CLog::GetSingletonPtr()->AddListener(this); }
  ~CLogLines() override { vemo::CLog::GetSingletonPtr()->RemoveListener(this); }
  void OnLog(const std::string& text, int) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// Three folders of the test's own: the home folder, a working folder that the
// test enters (and leaves again), and one outside both.
class SafeSave : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousFolder = fs::current_path();
    fs::current_path(m_work.Path());
    fs::create_directories(Hidden(""));
    m_mask = ::umask(022);
  }
  void TearDown() override {
    ::umask(m_mask);
    fs::current_path(m_previousFolder);
  }
  std::string Hidden(const std::string& name) const { return m_home.Path() + "/.Tazzle/" + name; }
  std::string Work(const std::string& name) const { return m_work.Path() + "/" + name; }
  std::string Outside(const std::string& name) const { return m_outside.Path() + "/" + name; }

  vemo_test::CTempHome m_home;
  vemo_test::CTempFolder m_work;
  vemo_test::CTempFolder m_outside;
  fs::path m_previousFolder;
  mode_t m_mask = 022;
};

fs::file_type TypeOf(const std::string& path) {
  return fs::symlink_status(path).type();
}

mode_t ModeOf(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 07777;
}

TEST_F(SafeSave, LinksAreSavedThroughOnlyToRegularFilesOrNewNamesInTheGameFolders) {
  WriteFile(Hidden("kept.xml"), "old");
  WriteFile(Work("data/level.xml"), "old");
  WriteFile(Outside("theirs.txt"), "theirs");
  WriteFile(m_home.Path() + "/mine.txt", "old");
  ASSERT_EQ(::mkfifo(Hidden("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Outside("pipe").c_str(), 0600), 0);
  fs::create_directories(Hidden("folder"));

  struct Case {
    const char* link;    // made in the hidden folder, or empty: the name itself
    std::string target;  // what the link names (relative to the link's folder or absolute)
    bool saved;
  };
  const Case kCases[] = {
      {"", Hidden("plain.xml"), true},                   // a new plain name
      {"", Hidden("kept.xml"), true},                    // a plain regular file
      {"", Hidden("pipe"), false},                       // a plain FIFO
      {"a.xml", "kept.xml", true},                       // to a regular file beside it
      {"b.xml", "new.xml", true},                        // to a name not there yet
      {"c.xml", Work("data/level.xml"), true},           // into the working folder
      {"d.xml", m_home.Path() + "/mine.txt", true},      // elsewhere in the home folder
      {"e.xml", "pipe", false},                          // to a FIFO
      {"f.xml", "folder", false},                        // to a folder
      {"g.xml", Outside("theirs.txt"), false},           // to a file outside
      {"h.xml", Outside("new.txt"), false},              // to a new name outside
      {"i.xml", Outside("pipe"), false},                 // to a FIFO outside
      {"j.xml", "../.Tazzle/../../" + fs::path(m_outside.Path()).filename().string() +
                    "/theirs.txt", false},               // climbing out
      {"k.xml", "k.xml", false},                         // a loop
      {"l.xml", "a.xml", true},                          // a chain to a regular file
  };
  for (const Case& c : kCases) {
    const std::string name = c.link[0] == '\0' ? c.target : Hidden(c.link);
    SCOPED_TRACE(name + " -> " + c.target);
    if (c.link[0] != '\0') {
      ASSERT_EQ(::symlink(c.target.c_str(), name.c_str()), 0);
    }
    CLogLines log;
    EXPECT_EQ(vemo::SaveFileSafely(name, "new"), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadFile(name), "new");
    } else {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].rfind("Refused to save " + name + ": ", 0), 0u) << log.lines[0];
    }
    if (c.link[0] != '\0') {
      EXPECT_EQ(TypeOf(name), fs::file_type::symlink);
    }
  }
  // What was refused is as it was.
  EXPECT_EQ(TypeOf(Hidden("pipe")), fs::file_type::fifo);
  EXPECT_EQ(TypeOf(Outside("pipe")), fs::file_type::fifo);
  EXPECT_EQ(TypeOf(Hidden("folder")), fs::file_type::directory);
  EXPECT_EQ(ReadFile(Outside("theirs.txt")), "theirs");
  EXPECT_FALSE(fs::exists(Outside("new.txt")));
  // Nothing is left under a temporary name anywhere.
  for (const std::string& folder : {Hidden(""), Work("data"), Outside("")})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SafeSave, TheSavedFileHasTheProgramsModeNotThatOfAnUnreadableFile) {
  constexpr int kNoFile = -1;
  struct Case {
    int before;  // the mode of the file replaced
    vemo::SavedFileAccess access;
    mode_t after;  // with the umask 022
  };
  const Case kCases[] = {
      {kNoFile, vemo::SavedFileAccess::kUsual, 0644},
      {0000, vemo::SavedFileAccess::kUsual, 0644},
      {0200, vemo::SavedFileAccess::kUsual, 0644},
      {0400, vemo::SavedFileAccess::kUsual, 0644},
      {0600, vemo::SavedFileAccess::kUsual, 0600},  // the player's narrowing stays
      {0640, vemo::SavedFileAccess::kUsual, 0640},
      {0666, vemo::SavedFileAccess::kUsual, 0644},  // but is never widened
      {kNoFile, vemo::SavedFileAccess::kPrivate, 0600},
      {0000, vemo::SavedFileAccess::kPrivate, 0600},
      {0644, vemo::SavedFileAccess::kPrivate, 0600},
  };
  int index = 0;
  for (const Case& c : kCases) {
    const std::string path = Hidden("file" + std::to_string(index++));
    SCOPED_TRACE(path);
    if (c.before != kNoFile) {
      WriteFile(path, "old");
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.before)), 0);
    }
    ASSERT_TRUE(vemo::SaveFileSafely(path, "new", c.access));
    EXPECT_EQ(ModeOf(path), c.after);
  }
}

TEST_F(SafeSave, TheNextSaveRemovesTheLeftoverTemporaryFileWithoutFollowingIt) {
  const std::string path = Hidden("picture.png");
  const std::string leftover = vemo::TemporaryFileNameFor(path);
  EXPECT_EQ(leftover, path + ".tmp");
  WriteFile(Outside("theirs.txt"), "theirs");
  // A killed save's leftover, then one that is a link to someone else's file.
  WriteFile(leftover, "half");
  ASSERT_TRUE(vemo::SaveFileSafely(path, "one"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(leftover)));
  ASSERT_EQ(::symlink(Outside("theirs.txt").c_str(), leftover.c_str()), 0);
  ASSERT_TRUE(vemo::SaveFileSafely(path, "two"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(leftover)));
  EXPECT_EQ(ReadFile(path), "two");
  EXPECT_EQ(ReadFile(Outside("theirs.txt")), "theirs");
  // Names of earlier forms of a save are removed when the caller names them.
  WriteFile(path + ".tmp-a1B2c3", "half");
  WriteFile(path + ".tmpnotes", "mine");
  vemo::RemoveOldTemporaryFiles(path, [](const std::string& rest) { return rest == "-a1B2c3"; });
  EXPECT_FALSE(fs::exists(path + ".tmp-a1B2c3"));
  EXPECT_EQ(ReadFile(path + ".tmpnotes"), "mine");
}

}  // namespace
