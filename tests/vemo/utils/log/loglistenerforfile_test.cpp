#include "vemo/utils/log/loglistenerforfile.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "vemo/io/temphome.h"

using vemo::CLogListenerForFile;
using vemo_test::CTempHome;
using vemo_test::ReadFile;

namespace {

const char kVersion[] = "Vemo version 0.3.0";

// The file's text after its five header lines.
std::string Body(const std::string& path) {
  const std::string text = ReadFile(path);
  size_t at = 0;
  for (int line = 0; line < 5 && at != std::string::npos; ++line) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? std::string() : text.substr(at);
}

}  // namespace

TEST(LogListenerForFile, MinimumLevelFiltersLinesButNotGroupMarkers) {
  CTempHome home;
  const std::string path = home.Path() + "/a.txt";
  CLogListenerForFile listener(path, kVersion, false);
  listener.SetMinimumLevel(2);
  listener.OnLog("normal\n", 1);
  listener.OnLog("debug\n", 0);
  listener.OnLog("", -2);
  listener.OnLog("warn\n", 2);
  listener.OnLog("err\n", 3);
  EXPECT_EQ(Body(path), "(!)   warn\n<!>   err\n");
}

TEST(LogListenerForFile, GroupDepthIndentsAndNeverGoesBelowZero) {
  CTempHome home;
  const std::string path = home.Path() + "/a.txt";
  CLogListenerForFile listener(path, kVersion, false);
  listener.OnLog("", -2);
  listener.OnLog("in\n", 1);
  listener.OnLog("", -1);
  listener.OnLog("out\n", 1);
  listener.OnLog("", -1);  // an end without a begin
  listener.OnLog("still out\n", 1);
  listener.OnLog("", -2);  // the depth was reset to 0, so this is level 1
  listener.OnLog("again in\n", 1);
  listener.OnLog("begin with text\n", -2);
  listener.OnLog("untyped\n", 7);
  listener.OnLog("end with text\n", -1);
  EXPECT_EQ(Body(path),
            "( )   in\n( ) out\n( ) still out\n( )   again in\n(+)     begin with text\n"
            "    untyped\n(-)   end with text\n");
}

TEST(LogListenerForFile, OnlyAnotherPathInBetweenStartsTheFileAfresh) {
  CTempHome home;
  const std::string a = home.Path() + "/a.txt";
  const std::string b = home.Path() + "/b.txt";
  CLogListenerForFile listener(a, kVersion, false);
  listener.OnLog("one\n", 1);
  listener.Open(a, kVersion, false);  // same path: append, no header
  listener.OnLog("two\n", 1);
  EXPECT_EQ(Body(a), "( ) one\n( ) two\n");

  listener.Open(b, kVersion, false);
  listener.Open(a, kVersion, false);
  listener.OnLog("three\n", 1);
  EXPECT_EQ(Body(a), "( ) three\n");
  EXPECT_EQ(ReadFile(a).rfind("( ) " + std::string(62, '-') + "\n", 0), 0u);
}

TEST(LogListenerForFile, ClosedOrUnwritableListenerLosesLinesSilently) {
  CTempHome home;
  CLogListenerForFile closed;
  closed.OnLog("nothing\n", 1);
  CLogListenerForFile missing(home.Path() + "/no/such/folder/log.txt", kVersion, true);
  missing.OnLog("lost\n", 3);
  missing.Close();
  SUCCEED();
}

TEST(LogListenerForFile, SummaryListsWarningsAndErrorsWithCounts) {
  CTempHome home;
  const std::string path = home.Path() + "/a.txt";
  {
    CLogListenerForFile listener(path, kVersion, true);
    listener.OnLog("w1\n", 2);
    listener.OnLog("fine\n", 1);
    listener.OnLog("e1 [WARNING]\n", 3);
    listener.OnLog("w2\n", 2);
  }
  const std::string body = Body(path);
  const std::string rule(24, '-');
  const std::regex summary(
      "\\(!\\) w1\n\\( \\) fine\n<!> e1 \\[WARNING\\]\n\\(!\\) w2\n"
      "\n" +
      rule + "Vemo version 0.3.0" + rule +
      "\n\n"
      "\\d\\d:\\d\\d:\\d\\d \\[WARNING\\] w1\n\n"
      "\\d\\d:\\d\\d:\\d\\d \\[ERROR\\] e1 \\[WARNING\\]\n\n"
      "\\d\\d:\\d\\d:\\d\\d \\[WARNING\\] w2\n\n"
      "\nVemo version 0.3.0 - 1 error\\(s\\), 3 warning\\(s\\)\n");
  EXPECT_TRUE(std::regex_match(body, summary)) << body;
}

// The file stays open between lines, yet every line is in the file when
// OnLog returns, and a file removed or moved away is made again by the next
// line (the moved one keeps what it had).
TEST(LogListenerForFile, EveryLineReachesTheFileAndARemovedOrMovedFileIsMadeAgain) {
  CTempHome home;
  const std::string path = home.Path() + "/kept.txt";
  CLogListenerForFile listener(path, kVersion, false);
  listener.OnLog("first\n", 1);
  EXPECT_EQ(Body(path), "( ) first\n");
  listener.OnLog("second\n", 2);
  EXPECT_EQ(Body(path), "( ) first\n(!) second\n");

  ASSERT_EQ(std::remove(path.c_str()), 0);
  listener.OnLog("after removal\n", 1);
  EXPECT_EQ(ReadFile(path), "( ) after removal\n");

  const std::string moved = home.Path() + "/moved.txt";
  ASSERT_EQ(std::rename(path.c_str(), moved.c_str()), 0);
  listener.OnLog("after move\n", 3);
  EXPECT_EQ(ReadFile(path), "<!> after move\n");
  EXPECT_EQ(ReadFile(moved), "( ) after removal\n");

  // A file put in its place by someone else is the one written to.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  { std::ofstream(path) << "other\n"; }
  listener.OnLog("appended\n", 1);
  EXPECT_EQ(ReadFile(path), "other\n( ) appended\n");
}

// What the path names may also change through a file moved onto it or through
// a folder on the way: the next line still goes to the file the path names.
TEST(LogListenerForFile, AFileMovedOntoThePathOrAMovedFolderIsFollowed) {
  CTempHome home;
  const std::string folder = home.Path() + "/logs";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/kept.txt";
  CLogListenerForFile listener(path, kVersion, false);
  listener.OnLog("first\n", 1);

  const std::string other = folder + "/other.txt";
  { std::ofstream(other) << "other\n"; }
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  listener.OnLog("onto the moved file\n", 1);
  EXPECT_EQ(ReadFile(path), "other\n( ) onto the moved file\n");

  // The folder moved away: a line with no folder to go to is lost, and the
  // next one after the folder is back makes the file again.
  const std::string movedFolder = home.Path() + "/old";
  ASSERT_EQ(std::rename(folder.c_str(), movedFolder.c_str()), 0);
  listener.OnLog("lost\n", 1);
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  listener.OnLog("in the new folder\n", 1);
  EXPECT_EQ(ReadFile(path), "( ) in the new folder\n");
  EXPECT_EQ(ReadFile(movedFolder + "/kept.txt"), "other\n( ) onto the moved file\n");

  // A link on the path turned to another folder.
  const std::string linked = home.Path() + "/linked";
  ASSERT_EQ(::symlink(movedFolder.c_str(), linked.c_str()), 0);
  CLogListenerForFile throughLink(linked + "/kept.txt", kVersion, false);
  throughLink.OnLog("through the link\n", 1);
  EXPECT_EQ(Body(movedFolder + "/kept.txt"), "( ) through the link\n");
  ASSERT_EQ(std::remove(linked.c_str()), 0);
  ASSERT_EQ(::symlink(folder.c_str(), linked.c_str()), 0);
  throughLink.OnLog("after the link turned\n", 1);
  EXPECT_EQ(ReadFile(path), "( ) in the new folder\n( ) after the link turned\n");
}

// A relative path is looked at before every line: removal still makes it again.
TEST(LogListenerForFile, ARelativePathIsMadeAgainAfterRemoval) {
  CTempHome home;
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir(home.Path().c_str()), 0);
  {
    CLogListenerForFile listener("relative.txt", kVersion, false);
    listener.OnLog("first\n", 1);
    ASSERT_EQ(std::remove("relative.txt"), 0);
    listener.OnLog("again\n", 1);
    EXPECT_EQ(ReadFile(home.Path() + "/relative.txt"), "( ) again\n");
  }
  ASSERT_EQ(::chdir(before), 0);
}

// The listener learns of changes on its path through a signal; with the
// signal blocked the watches are still read now and then, so a removed file
// is made again within a few dozen lines.
TEST(LogListenerForFile, ARemovalIsNoticedEvenWhileTheSignalIsBlocked) {
  CTempHome home;
  const std::string path = home.Path() + "/blocked.txt";
  CLogListenerForFile listener(path, kVersion, false);
  listener.OnLog("first\n", 1);
  listener.OnLog("second\n", 1);

  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGURG);
  sigset_t before;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  int lines = 0;
  while (lines < 200 && ReadFile(path).empty())
    listener.OnLog("line " + std::to_string(++lines) + "\n", 1);
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &before, nullptr), 0);
  EXPECT_LE(lines, 64);
  EXPECT_EQ(ReadFile(path), "( ) line " + std::to_string(lines) + "\n");
}

// The log's file as a FIFO or as a link out of the game's folders: nothing
// blocks, nothing outside is written or made, and the refusal is told once
// on the standard error. A link inside the home folder is written through.
TEST(LogListenerForFile, AFifoOrALinkOutOfTheGameFoldersIsNeverOpened) {
  CTempHome home;
  vemo_test::CTempFolder outside;
  vemo_test::WriteFile(outside.Path() + "/theirs.txt", "theirs");
  const std::string fifo = home.Path() + "/fifo.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string mine = home.Path() + "/mine.txt";
  vemo_test::WriteFile(mine, "old");
  struct Case {
    const char* name;
    std::string target;  // of the link at the log's path; empty: the FIFO itself
    bool written;
  };
  const Case kCases[] = {
      {"fifo.txt", "", false},
      {"theirs.txt", outside.Path() + "/theirs.txt", false},
      {"new.txt", outside.Path() + "/new.txt", false},
      {"pipe.txt", fifo, false},
      {"mine.txt.link", mine, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.target.empty() ? fifo : home.Path() + "/" + c.name;
    if (!c.target.empty()) {
      ASSERT_EQ(::symlink(c.target.c_str(), path.c_str()), 0);
    }
    // A listener held by a FIFO is ended by the test's own alarm.
    ::alarm(60);
    testing::internal::CaptureStderr();
    {
      CLogListenerForFile listener(path, kVersion, false);
      listener.OnLog("one\n", 1);
      listener.OnLog("two\n", 1);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    ::alarm(0);
    if (c.written) {
      EXPECT_EQ(Body(c.target), "( ) one\n( ) two\n");
      EXPECT_EQ(told, "");
    } else {
      EXPECT_EQ(told, "Refused to open the log file " + path + ": " +
                          (c.target.empty() || c.target == fifo
                               ? std::string(c.target.empty()
                                                 ? "it is not a regular file"
                                                 : "its link leads to something that is not a "
                                                   "regular file")
                               : std::string("its link leads outside the game's folders")) +
                          "\n");
    }
  }
  EXPECT_EQ(ReadFile(outside.Path() + "/theirs.txt"), "theirs");
  EXPECT_FALSE(std::filesystem::exists(outside.Path() + "/new.txt"));
  struct stat status;
  ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A log file that is a second hard link of a file elsewhere (`ln theirs
// $HOME/.Tazzle/log.txt`) is refused like a link out: the other name's file
// stays as it was, and the refusal is told once.
TEST(LogListenerForFile, AFileWithASecondHardLinkIsNeverWrittenInPlace) {
  CTempHome home;
  vemo_test::CTempFolder outside;
  const std::string theirs = outside.Path() + "/theirs.txt";
  vemo_test::WriteFile(theirs, "theirs");
  const std::string path = home.Path() + "/.Tazzle/log.txt";
  std::filesystem::create_directories(home.Path() + "/.Tazzle");
  // Another file system cannot hold the link; the test has nothing to show there.
  if (::link(theirs.c_str(), path.c_str()) != 0) GTEST_SKIP() << "no hard link across folders";
  testing::internal::CaptureStderr();
  {
    CLogListenerForFile listener(path, kVersion, false);
    listener.OnLog("one\n", 1);
    listener.OnLog("two\n", 1);
  }
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFile(theirs), "theirs");
  EXPECT_EQ(told, "Refused to open the log file " + path +
                      ": it has more than one hard link, and another may lie outside the "
                      "game's folders\n");
}
