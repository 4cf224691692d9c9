/*
 * Drives the process-wide log and checks what its listeners and its file receive. Inserted text
 * stays pending until a line end, then goes out as one line with a numeric type: 0 debug, 1
 * normal, 2 warning, 3 error, with -2 and -1 marking the begin and end of a group. The recorder
 * keeps these pairs for comparison, while the same lines land in .Tazzle/log.txt under a temporary
 * home. That home must exist before the log is first asked for, and the log is deleted after each
 * fixture test so that the next one starts with a new log.
 */
#include "vemo/utils/log/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/logbridge.h"

using vemo::CLog;
using vemo_test::CTempHome;
using vemo_test::ReadFile;

namespace {

// Keeps each delivered line with its type in order of arrival. It takes no lock, so a test may
// read the lines only when no other thread is logging.
struct CRecorder : vemo::ILogListener {
  std::vector<std::pair<std::string, int>> lines;
  // Set by the destructor when a test supplies a flag, which shows whether somebody deleted the
  // listener.
  bool* deleted = nullptr;
  ~CRecorder() override {
    if (deleted != nullptr) *deleted = true;
  }
  void OnLog(const std::string& text, int type) override { lines.emplace_back(text, type); }
};

using Lines = std::vector<std::pair<std::string, int>>;

// A log in a temporary home with a recorder attached.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { CLog::GetSingletonPtr()->AddListener(&recorder); }
  void TearDown() override {
    // Asking for the singleton would make a new log, so a test that has already deleted it must be
    // recognised first.
    if (CLog::HasInstance()) {
      // The recorder is a fixture member and not the log's property; it is taken out before the
      // log is deleted.
      CLog::GetSingletonPtr()->RemoveListener(&recorder);
      delete CLog::GetSingletonPtr();
    }
  }
  // Looks the log up on each call instead of keeping a reference, so a test can delete the log and
  // simply go on: the next call makes a new one.
  CLog& Log() { return *CLog::GetSingletonPtr(); }

  // As a member it is constructed before SetUp makes the log and destroyed after TearDown deletes
  // it, so the log's file has its folder for the whole test.
  CTempHome home;
  CRecorder recorder;
};

}  // namespace

TEST_F(LogTest, WritesAreCutIntoLinesAtEveryKindOfLineEnd) {
  struct WriteCase {
    std::vector<std::string> writes;
    Lines expected;
  };
  // "\n\r" within one write is a single line end, but in "\r\n" the '\r' ends "x" and the '\n'
  // then ends an empty line. The pair is not joined across two writes, so "x\n" followed by "\r"
  // also gives two lines. A NUL byte ends a line too, which is why that string is built with an
  // explicit length of 3.
  const WriteCase kCases[] = {
      {{"a\nb"}, {{"a\n", 1}}},
      {{"x\n\ry"}, {{"x\n", 1}}},
      {{"x\r\ny"}, {{"x\n", 1}, {"\n", 1}}},
      {{"x\n", "\r"}, {{"x\n", 1}, {"\n", 1}}},
      {{std::string("p\0q", 3)}, {{"p\n", 1}}},
      {{"", "\n"}, {{"\n", 1}}},
  };
  for (const WriteCase& c : kCases) {
    SCOPED_TRACE(c.writes.front());
    // Drops the line that the previous case's closing flush delivered.
    recorder.lines.clear();
    for (const std::string& w : c.writes) Log().Write(w);
    // Compared before the flush, so a remainder such as the "b" of "a\nb" must not have been
    // delivered yet.
    EXPECT_EQ(recorder.lines, c.expected);
    Log() << std::endl;  // flushes what is pending for the next case
  }
}

TEST_F(LogTest, PendingTextWaitsForTheLineEnd) {
  Log().Write("a\nb");
  Log() << std::endl;
  EXPECT_EQ(recorder.lines, (Lines{{"a\n", 1}, {"b\n", 1}}));
}

TEST_F(LogTest, LineTypeAppliesToTheNextLineEndOnly) {
  Log().Error();
  // The error type is used up by "p", and "q" in the same write is back to normal.
  Log().Write("p\nq\n");
  Log().Write("abc");
  // The type is taken when the line ends, not when its text is written: "abc" was already pending
  // and still goes out as a warning.
  Log().Warning() << std::endl;
  Log().Debug() << "d" << std::endl;
  EXPECT_EQ(recorder.lines, (Lines{{"p\n", 3}, {"q\n", 1}, {"abc\n", 2}, {"d\n", 0}}));
}

TEST_F(LogTest, InsertionsFormatEachValueAfresh) {
  const char* none = nullptr;
  // A null C string adds nothing, and std::flush, unlike std::endl, does not complete a line.
  Log() << "" << none << std::flush;
  EXPECT_TRUE(recorder.lines.empty());

  // Doubles come out with the six significant digits of a default stream, so 1234567.0 becomes
  // 1.23457e+06, and true is written as 1.
  Log() << 0.1 << " " << true << " " << 1.0 / 3 << " " << 1234567.0 << " " << -7 << " " << 42u
        << " " << 'c' << " " << std::string("s") << std::endl;
  Log() << std::hex << 255 << std::endl;  // a manipulator does not carry over
  Log() << reinterpret_cast<void*>(0x10) << std::endl;
  EXPECT_EQ(recorder.lines,
            (Lines{{"0.1 1 0.333333 1.23457e+06 -7 42 c s\n", 1}, {"255\n", 1}, {"0x10\n", 1}}));
}

TEST_F(LogTest, PrintfWritesLongOutputWhole) {
  Log().Printf("[ERROR] Trying to start a task %s that doesn't exist.\n", "foo");
  // Long enough to show up a formatter that cuts its output at a modest fixed buffer size.
  const std::string longText(3000, 'z');
  // PrintfChain returns something to insert into, so std::endl can end the line; the Printf call
  // above carries its own '\n' in the format.
  Log().PrintfChain("%s", longText.c_str()) << std::endl;
  ASSERT_EQ(recorder.lines.size(), 2u);
  EXPECT_EQ(recorder.lines[0].first, "[ERROR] Trying to start a task foo that doesn't exist.\n");
  EXPECT_EQ(recorder.lines[1].first, longText + "\n");
}

TEST_F(LogTest, ListenerAddedTwiceHearsTwiceUntilRemovedOnce) {
  Log().AddListener(&recorder);
  // A null listener must be ignored, or delivering the next line would go through a null pointer.
  Log().AddListener(nullptr);
  Log() << "one" << std::endl;
  // Takes out one of the two registrations, so "two" is heard once where "one" was heard twice.
  Log().RemoveListener(&recorder);
  Log() << "two" << std::endl;
  CRecorder absent;
  // Removing a listener that was never added changes nothing.
  Log().RemoveListener(&absent);
  EXPECT_EQ(recorder.lines, (Lines{{"one\n", 1}, {"one\n", 1}, {"two\n", 1}}));
}

TEST_F(LogTest, ALineReachesEveryListenerThatWasListeningWhenItWasWritten) {
  // Leaves inside OnLog and brings a late listener in; the recorder behind it
  // still hears the line, the late one only the lines after.
  struct CLeaver : vemo::ILogListener {
    CRecorder* late = nullptr;
    int heard = 0;
    void OnLog(const std::string&, int) override {
      ++heard;
      // Changes the listener list from within a delivery. The listeners for a line are settled
      // before the first of them is called, so the recorder is not skipped and the late one does
      // not hear "one".
      CLog::GetSingletonPtr()->RemoveListener(this);
      CLog::GetSingletonPtr()->AddListener(late);
    }
  };
  CRecorder late;
  CLeaver leaver;
  leaver.late = &late;
  // The recorder is added again behind the leaver, so that the removal happens before the
  // recorder's turn comes.
  Log().RemoveListener(&recorder);
  Log().AddListener(&leaver);
  Log().AddListener(&recorder);
  Log() << "one" << std::endl;
  Log() << "two" << std::endl;
  // late is a local while the log lives until TearDown, so it must be taken out here; the leaver
  // has already removed itself.
  Log().RemoveListener(&late);
  EXPECT_EQ(leaver.heard, 1);
  EXPECT_EQ(recorder.lines, (Lines{{"one\n", 1}, {"two\n", 1}}));
  EXPECT_EQ(late.lines, (Lines{{"two\n", 1}}));
}

TEST_F(LogTest, GroupMarkersGoOutAheadOfThePendingLine) {
  Log() << "abc";
  // The marker is delivered at once while "abc" is still pending, so a line begun before the group
  // but ended after it counts as inside.
  Log().BeginGroup();
  Log() << std::endl;
  Log().EndGroup();
  EXPECT_EQ(recorder.lines, (Lines{{"", -2}, {"abc\n", 1}, {"", -1}}));
}

TEST_F(LogTest, DeletingTheLogKeepsForeignListenersAlive) {
  bool deleted = false;
  auto* foreign = new CRecorder;
  foreign->deleted = &deleted;
  Log().AddListener(foreign);
  // TearDown will find no log to remove the recorder from, so the test does it before deleting the
  // log.
  Log().RemoveListener(&recorder);
  delete CLog::GetSingletonPtr();
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(foreign->lines.empty());
  EXPECT_FALSE(CLog::HasInstance());
  delete foreign;
  EXPECT_TRUE(deleted);
}

TEST_F(LogTest, FileHoldsHeaderMarkersAndGroupIndentation) {
  Log() << "normal" << std::endl;
  Log().Error() << "bad" << std::endl;
  Log().Warning() << "careful" << std::endl;
  Log().BeginGroup();
  Log().Debug() << "inside" << std::endl;
  Log().BeginGroup();
  Log() << "deeper" << std::endl;
  Log().EndGroup();
  Log().EndGroup();
  Log() << "out" << std::endl;

  const std::string text = ReadFile(home.Path() + "/.Tazzle/log.txt");
  std::istringstream lines(text);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // Five header lines plus six logged ones. The assertion stops the test here because the code
  // below indexes the header lines and steps five past the beginning.
  ASSERT_EQ(got.size(), 11u) << text;
  const std::string rule = "( ) " + std::string(62, '-');
  EXPECT_EQ(got[0], rule);
  // The time of the run varies, so only the shape of the date is matched.
  EXPECT_TRUE(std::regex_match(
      got[1],
      std::regex(R"(\( \) New log created on [A-Z][a-z]{2},[A-Z][a-z]{2} \d\d,\d\d:\d\d [AP]M)")))
      << got[1];
  EXPECT_EQ(got[2], "( ) Using Vemo version 0.3.0");
  EXPECT_TRUE(std::regex_match(
      got[3], std::regex(R"(\( \) Build in .+ at [A-Z][a-z]{2} [ \d]\d \d{4} \d\d:\d\d:\d\d)")))
      << got[3];
  EXPECT_EQ(got[4], rule);
  const std::vector<std::string> body(got.begin() + 5, got.end());
  // The four-character type prefix comes first, then two spaces for each open group: two before
  // "inside", four before "deeper".
  EXPECT_EQ(body, (std::vector<std::string>{"( ) normal", "<!> bad", "(!) careful", "(d)   inside",
                                            "( )     deeper", "( ) out"}));
}

TEST_F(LogTest, FirstOpenInRunTruncatesAndLaterLogsAppend) {
  const std::string path = home.Path() + "/.Tazzle/log.txt";
  Log() << "first" << std::endl;
  CLog::GetSingletonPtr()->RemoveListener(&recorder);
  delete CLog::GetSingletonPtr();

  // A log made after tear-down continues the file without a new header.
  Log() << "second" << std::endl;
  const std::string text = ReadFile(path);
  // Equal first and last positions mean that the header text does not occur a second time.
  EXPECT_EQ(text.find("New log created on"), text.rfind("New log created on"));
  const std::string tail = "( ) first\n( ) second\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  // Another path in between makes the next open start the file afresh.
  Log().SetLogFile(home.Path() + "/other.txt");
  Log().SetLogFile(path);
  Log() << "third" << std::endl;
  const std::string fresh = ReadFile(path);
  EXPECT_EQ(fresh.find("first"), std::string::npos);
  // "( ) third\n" is ten characters long.
  EXPECT_EQ(fresh.substr(fresh.size() - 10), "( ) third\n");
  // rfind with position 0 can match only at the start, so this checks that the file begins with
  // the header's rule.
  EXPECT_EQ(fresh.rfind("( ) -", 0), 0u);
}

TEST_F(LogTest, FileLogLevelFiltersLowerTypes) {
  Log().SetFileLogLevel(2);
  // Normal is type 1, below the level of 2, so this line stays out of the file; a warning is
  // exactly 2 and is kept.
  Log() << "plain" << std::endl;
  Log().Warning() << "kept" << std::endl;
  const std::string text = ReadFile(home.Path() + "/.Tazzle/log.txt");
  EXPECT_EQ(text.find("plain"), std::string::npos);
  EXPECT_NE(text.find("(!) kept\n"), std::string::npos);
  EXPECT_EQ(recorder.lines.size(), 2u);  // other listeners get everything
}

TEST_F(LogTest, ThreadsLoggingAtOnceNeverMixWithinALine) {
  constexpr int kThreads = 6;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kLines; ++i) {
        // Sets the type in a statement of its own, so other threads may finish lines before this
        // one ends. The type and the pending text must therefore be kept per thread.
        if (i % 3 == 0) Log().Warning();
        Log() << "thread " << t << " line " << i << " end" << std::endl;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  const std::regex whole(R"(thread (\d) line (\d+) end\n)");
  std::vector<int> next(kThreads, 0);
  // 6 threads times 200 lines makes 1200. As the recorder has no lock, this count also relies on
  // the log calling its listeners one at a time.
  ASSERT_EQ(recorder.lines.size(), static_cast<size_t>(kThreads * kLines));
  for (const auto& [text, type] : recorder.lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, whole)) << text;
    const int t = std::stoi(m[1]);
    const int i = std::stoi(m[2]);
    EXPECT_EQ(i, next[t]++);  // each thread's lines in its own order
    EXPECT_EQ(type, i % 3 == 0 ? 2 : 1);
  }

  std::istringstream file(ReadFile(home.Path() + "/.Tazzle/log.txt"));
  int fileLines = 0;
  const std::regex fileLine(R"(\((!| )\) thread \d line \d+ end)");
  for (std::string line; std::getline(file, line);) {
    // Skips the header lines, which do not contain the word.
    if (line.find("thread") == std::string::npos) continue;
    EXPECT_TRUE(std::regex_match(line, fileLine)) << line;
    ++fileLines;
  }
  EXPECT_EQ(fileLines, kThreads * kLines);
}

// A bridge has extra listeners besides the ones a log has itself. Each listener here appends its
// letter to one shared string, so the string shows the order of the calls.
TEST(LogBridge, ForwardReachesExtraListenersFirstAndRemoveSwapsInTheLast) {
  CTempHome home;
  struct COrder : vemo::ILogListener {
    std::string* order;
    char name;
    COrder(std::string* o, char n) : order(o), name(n) {}
    void OnLog(const std::string&, int) override { *order += name; }
  };
  std::string order;
  COrder a(&order, 'a'), b(&order, 'b'), c(&order, 'c'), own(&order, 'o');
  {
    vemo::CLogBridge bridge;
    bridge.AddListener(&own);
    for (int i = 0; i < 6; ++i) bridge.Add(&b);  // grows past its first slots
    // Add returns the number of extra listeners: six times b and now a.
    EXPECT_EQ(bridge.Add(&a), 7);
    bridge.Remove(&b);
    // The result 2 shows that the single Remove took out all six entries of b, leaving a and now
    // c.
    EXPECT_EQ(bridge.Add(&c), 2);
    bridge.Forward("x\n", 1);
    // The extra listeners a and c come first, then own, which was added through AddListener.
    EXPECT_EQ(order, "aco");
    bridge.Remove(&a);
    order.clear();
    bridge.Forward("y\n", 1);
    EXPECT_EQ(order, "co");
  }
  EXPECT_NE(ReadFile(home.Path() + "/.Tazzle/log.txt").find("( ) y\n"), std::string::npos);
}

TEST_F(LogTest, PendingLineOutlivesTheLogButItsTypeDoesNot) {
  // The text is pending when the log is deleted and is completed through the next log. The error
  // type is lost with the old one, so the joined line arrives as normal.
  Log().Error() << "begun";
  Log().RemoveListener(&recorder);
  delete CLog::GetSingletonPtr();
  Log().AddListener(&recorder);
  Log() << " ended" << std::endl;
  EXPECT_EQ(recorder.lines, (Lines{{"begun ended\n", 1}}));
}

// An object whose destructor logs and which a thread made before its first
// line is destroyed after that thread's own line storage: its line still
// arrives whole.
TEST_F(LogTest, ALineWrittenWhileTheThreadEndsArrivesWhole) {
  struct CLogsAtThreadEnd {
    ~CLogsAtThreadEnd() {
      *CLog::GetSingletonPtr() << "at the thread's "
                               << "end" << std::endl;
    }
  };
  // join returns only after the thread's thread_local objects are destroyed, so the destructor's
  // line is recorded before the comparison.
  std::thread([this] {
    thread_local CLogsAtThreadEnd early;
    (void)&early;
    // Long enough that the kept line storage is on the heap.
    Log() << "a first line of more than a few characters" << std::endl;
  }).join();
  const Lines expected = {{"a first line of more than a few characters\n", CLog::MESSAGE_NORMAL},
                          {"at the thread's end\n", CLog::MESSAGE_NORMAL}};
  EXPECT_EQ(recorder.lines, expected);
}
