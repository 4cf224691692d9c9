// The safe save and the guarded opening: which targets they replace or open
// and which they refuse (links to something that is not a regular file, or
// out of the game's folders; FIFOs, promptly), what counts as a game folder,
// the mode of what the save writes, and the one temporary name it leaves at
// most.
#include "vemo/io/safesave.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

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
  // Someone else's file outside, a FIFO in the hidden folder and one outside,
  // and a folder in the hidden folder.
  void PlaceTheirsPipesAndFolder() const {
    WriteFile(Outside("theirs.txt"), "theirs");
    ASSERT_EQ(::mkfifo(Hidden("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Outside("pipe").c_str(), 0600), 0);
    fs::create_directories(Hidden("folder"));
  }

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
  WriteFile(m_home.Path() + "/mine.txt", "old");
  ASSERT_NO_FATAL_FAILURE(PlaceTheirsPipesAndFolder());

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

// Runs the opening on a thread of its own; one still held after a generous
// wait (an open of a FIFO waiting for its other end) is let go by opening that
// end, and counts as blocked.
bool EndsWithoutBlocking(const std::function<void()>& call, const std::string& fifo) {
  std::future<void> done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
  const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  done.get();
  if (fd >= 0) ::close(fd);
  return false;
}

TEST_F(SafeSave, TheGuardedOpeningTakesRegularFilesAndNewNamesInTheGameFoldersOnly) {
  using Opening = vemo::UserFileOpening;
  using Opened = vemo::UserFileOpened;
  WriteFile(Hidden("kept.txt"), "kept");
  ASSERT_NO_FATAL_FAILURE(PlaceTheirsPipesAndFolder());
  ASSERT_EQ(::mkfifo(Hidden("pi\x01pe").c_str(), 0600), 0);

  struct Case {
    const char* link;    // made in the hidden folder, or empty: the name itself
    std::string target;  // what the link names (relative to the link's folder or absolute)
    Opening opening;
    Opened opened;
    const char* logged;  // the escaped name in the refusal line, or null: no line
  };
  const Case kCases[] = {
      {"", Hidden("kept.txt"), Opening::kRead, Opened::kOpened, nullptr},
      {"", Hidden("made.txt"), Opening::kTruncate, Opened::kOpened, nullptr},
      {"", Hidden("missing.txt"), Opening::kRead, Opened::kMissing, nullptr},
      {"", Hidden("pipe"), Opening::kRead, Opened::kNotRegular, "pipe"},
      {"", Hidden("pipe"), Opening::kAppend, Opened::kNotRegular, "pipe"},
      {"", Hidden("pi\x01pe"), Opening::kTruncate, Opened::kNotRegular, "pi\\x01pe"},
      {"", Hidden("folder"), Opening::kRead, Opened::kNotRegular, "folder"},
      {"a.txt", "kept.txt", Opening::kAppend, Opened::kOpened, nullptr},
      {"b.txt", "new.txt", Opening::kTruncate, Opened::kOpened, nullptr},
      {"c.txt", "pipe", Opening::kAppend, Opened::kNotRegular, "c.txt"},
      {"d.txt", "nowhere.txt", Opening::kRead, Opened::kNotRegular, "d.txt"},
      {"e.txt", Outside("theirs.txt"), Opening::kTruncate, Opened::kLinkOutside, "e.txt"},
      {"f.txt", Outside("theirs.txt"), Opening::kRead, Opened::kLinkOutside, "f.txt"},
      {"g.txt", Outside("new.txt"), Opening::kAppend, Opened::kLinkOutside, "g.txt"},
      {"h.txt", Outside("pipe"), Opening::kAppend, Opened::kNotRegular, "h.txt"},
      {"i.txt", "i.txt", Opening::kTruncate, Opened::kNoLinkEnd, "i.txt"},
  };
  for (const Case& c : kCases) {
    const std::string name = c.link[0] == '\0' ? c.target : Hidden(c.link);
    SCOPED_TRACE(vemo::EscapeControlCharacters(name) + " -> " + c.target);
    if (c.link[0] != '\0') {
      ASSERT_EQ(::symlink(c.target.c_str(), name.c_str()), 0);
    }
    CLogLines log;
    Opened opened = Opened::kMissing;
    int fd = -1;
    EXPECT_TRUE(EndsWithoutBlocking([&] { fd = vemo::OpenUserFile(name, c.opening, &opened); },
                                    c.link[0] == '\0'    ? name
                                    : c.target[0] == '/' ? c.target
                                                         : Hidden(c.target)));
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(fd >= 0, c.opened == Opened::kOpened);
    if (fd >= 0) {
      // Blocking again, and a regular file.
      EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      struct stat status;
      ASSERT_EQ(::fstat(fd, &status), 0);
      EXPECT_TRUE(S_ISREG(status.st_mode));
      ::close(fd);
    }
    if (c.logged == nullptr) {
      EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    } else {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].rfind("Refused to open " + Hidden(c.logged) + ": ", 0), 0u)
          << log.lines[0];
    }
  }
  // What was refused is as it was.
  EXPECT_EQ(ReadFile(Outside("theirs.txt")), "theirs");
  EXPECT_FALSE(fs::exists(fs::symlink_status(Outside("new.txt"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Hidden("nowhere.txt"))));
  EXPECT_EQ(TypeOf(Hidden("pipe")), fs::file_type::fifo);
  EXPECT_EQ(TypeOf(Outside("pipe")), fs::file_type::fifo);
  EXPECT_EQ(ReadFile(Hidden("kept.txt")), "kept");
  EXPECT_TRUE(fs::exists(Hidden("made.txt")));
  EXPECT_TRUE(fs::exists(Hidden("new.txt")));
}

// What counts as inside the game's folders: not a folder beside the home
// whose name starts with the home's, and nothing at all for a home or a
// working folder that is "/", which would hold every path.
TEST_F(SafeSave, NeitherASiblingOfTheHomeNorTheRootFolderIsAGameFolder) {
  const std::string base = m_home.Path();
  fs::create_directories(base + "/h/.Tazzle");
  WriteFile(base + "/h2/theirs.txt", "theirs");
  WriteFile(Outside("theirs.txt"), "theirs");
  struct Case {
    const char* why;
    std::string home;
    std::string work;  // the working folder during the save
    std::string link;
    std::string target;
  };
  const Case kCases[] = {
      {"a sibling of the home", base + "/h", Work(""), base + "/h/.Tazzle/a.txt",
       base + "/h2/theirs.txt"},
      {"the home is /", "/", Work(""), Work("b.txt"), Outside("theirs.txt")},
      {"the working folder is /", base, "/", Hidden("c.txt"), Outside("theirs.txt")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(::symlink(c.target.c_str(), c.link.c_str()), 0);
    CLogLines log;
    ::setenv("HOME", c.home.c_str(), 1);
    fs::current_path(c.work);
    const bool saved = vemo::SaveFileSafely(c.link, "new");
    const int fd = vemo::OpenUserFile(c.link, vemo::UserFileOpening::kAppend);
    fs::current_path(Work(""));
    ::setenv("HOME", base.c_str(), 1);
    EXPECT_FALSE(saved);
    EXPECT_LT(fd, 0);
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(ReadFile(c.target), "theirs");
    EXPECT_EQ(log.lines.size(), 2u);
    for (const std::string& line : log.lines) {
      EXPECT_NE(line.find("outside the game's folders"), std::string::npos) << line;
      const bool rootNamed = line.find("folder of \"/\"") != std::string::npos;
      EXPECT_EQ(rootNamed, c.home == "/" || c.work == "/") << line;
    }
  }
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
