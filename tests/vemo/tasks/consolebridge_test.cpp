// The bridge: echoing to the log and routing namespace lines to tasks.
#include "vemo/tasks/consolebridge.h"

#include <gtest/gtest.h>

#include <string>

#include "consoletestsupport.h"

namespace vemo::testing {
namespace {

// A task whose private console answers every routed line with "0", as the
// window task answers "GetFullscreen()".
class CAnsweringTask : public CTask {
 public:
  bool Init() override { return true; }
  void Update() override {}
  // Returning true means that the line was accepted, whatever it said. The answer pointer may be
  // null when the caller wants no answer, so it is checked before writing.
  bool ExecuteCommandWithAnswer(const std::string&, std::string* answer) override {
    if (answer != nullptr) *answer = "0";
    return true;
  }
};

class ConsoleBridge : public ShellFixture {
 protected:
  void SetUp() override {
    // The base part comes first: it attaches the recorder that the tests read through log.
    ShellFixture::SetUp();
    bridge.AddCommand("Silent", &silent);
    bridge.AddCommand("Loud", &loud);
    bridge.AddCommand("A", &a);
    bridge.AddCommand("B", &b);
  }

  CCallRecord record;
  CRecordingCommand silent{&record, "Silent", ""};
  CRecordingCommand loud{&record, "Loud", "noise"};
  CRecordingCommand a{&record, "A", "rA"};
  CRecordingCommand b{&record, "B", "rB"};
  CConsoleBridge bridge;
};

TEST_F(ConsoleBridge, EchoWritesTheLineAndAnyResult) {
  EXPECT_EQ(bridge.Execute("Silent(1)", true), "");
  // An empty result gets no line of its own, so the log holds the command line alone.
  EXPECT_EQ(log.Text(), "Silent(1)\n");
  log.lines.clear();
  EXPECT_EQ(bridge.Execute("Loud(1)", true), "noise");
  EXPECT_EQ(log.Text(), "Loud(1)\nnoise\n");
  ASSERT_EQ(log.lines.size(), 2u);
  // The echoed line is logged as an ordinary message.
  EXPECT_EQ(log.lines[0].second, CLog::MESSAGE_NORMAL);
  log.lines.clear();
  bridge.Execute("Loud(1)");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ConsoleBridge, EchoOfACompoundLineWritesItOnceWithTheJoinedResults) {
  EXPECT_EQ(bridge.Execute("A(1); B(2)", true), "rA\nrB\n");
  // The result's own last line feed and the echo's make an empty line.
  EXPECT_EQ(log.Text(), "A(1); B(2)\nrA\nrB\n\n");
  EXPECT_EQ(record.Take(), "A[1] B[2]");
}

TEST_F(ConsoleBridge, EchoShowsControlCharactersOfTheLineEscapedOnOneLogLine) {
  // The length 7 keeps the NUL and the x behind it in the string.
  EXPECT_EQ(bridge.Execute(std::string("A(1)\r\0x", 7), true), "rA");
  EXPECT_EQ(log.Text(), "A(1)\\r\\x00x\nrA\n");
  // Escaping concerns the log only. The line itself runs unchanged, and what follows the closing
  // parenthesis is ignored.
  EXPECT_EQ(record.Take(), "A[1]");
}

TEST_F(ConsoleBridge, LineForATaskThatIsNotRunningReachesNobody) {
  // The result is a fixed text that does not name the namespace asked for; only the log line does.
  EXPECT_EQ(bridge.Execute("Nobody::Echo(1)"), "No namespace named space\n");
  EXPECT_EQ(log.Text(), "[ERROR] Sorry the namespace or task Nobody doesn't exist.\n");
}

TEST_F(ConsoleBridge, AcceptedLineReturnsEmptyWhateverTheTaskAnswered) {
  ASSERT_TRUE(CTaskFactory::GetSingletonPtr()->StartTask("probe", "Game", 10, nullptr));
  // The probe's Echo returns "echoed", but its ExecuteCommand drops that text, so the bridge has
  // no answer to pass on.
  EXPECT_EQ(bridge.Execute("Game::Echo(popup_login)"), "");
  EXPECT_EQ(ProbeRecord().Take(), "Echo['popup_login']");
  // Several statements of a line may each be routed.
  EXPECT_EQ(bridge.Execute("Game::Echo(1); Game::Echo(2)"), "\n\n");
  // Both statements ran although each result was empty, which is why the joined result is just two
  // line feeds.
  EXPECT_EQ(ProbeRecord().Take(), "Echo[1] Echo[2]");
}

TEST_F(ConsoleBridge, ARoutedLinesAnswerIsItsResultAndTheEchoWritesIt) {
  CTaskFactory::GetSingletonPtr()->AddMaker("answering",
                                            CTaskPlugFactory::NewMaker<CAnsweringTask>());
  ASSERT_TRUE(CTaskFactory::GetSingletonPtr()->StartTask("answering", "Asked", 10, nullptr));
  EXPECT_EQ(bridge.Execute("Asked::GetFullscreen()", true), "0");
  EXPECT_EQ(log.Text(), "Asked::GetFullscreen()\n0\n");
  // A start value other than the expected one shows that the call really writes the answer.
  std::string answer = "untouched";
  EXPECT_TRUE(CTaskFactory::GetSingletonPtr()->ExecuteInNamespace("Asked", "x", &answer));
  EXPECT_EQ(answer, "0");
  // The task lives in the process-wide factory and not in the fixture, so it is stopped here.
  CTaskFactory::GetSingletonPtr()->StopTask("Asked");
}

TEST_F(ConsoleBridge, NamespaceMatchesTheTaskNameExactly) {
  ASSERT_TRUE(CTaskFactory::GetSingletonPtr()->StartTask("probe", "Game", 10, nullptr));
  // Task names are not folded, unlike command names: "game" does not find "Game".
  EXPECT_EQ(bridge.Execute("game::Echo(1)"), "No namespace named space\n");
  EXPECT_EQ(ProbeRecord().Take(), "");
}

TEST_F(ConsoleBridge, TaskWithoutAConsoleRefusesWithoutTheFactoryLine) {
  ASSERT_TRUE(CTaskFactory::GetSingletonPtr()->StartTask("deaf", "Deaf", 10, nullptr));
  // Drops whatever starting the task has logged, so the check below sees the routed line alone.
  log.lines.clear();
  EXPECT_EQ(bridge.Execute("Deaf::Echo(1)"), "No namespace named space\n");
  // The result is the same as for a missing task; only the absent error line tells the two cases
  // apart.
  EXPECT_EQ(log.Text(), "");
}

TEST_F(ConsoleBridge, EchoOfAFailedRouteLogsTheFactoryLineAndTheResult) {
  // The echo is written before the line runs, so the factory's error falls between the line and
  // its result.
  EXPECT_EQ(bridge.Execute("Space::A()", true), "No namespace named space\n");
  EXPECT_EQ(log.Text(),
            "Space::A()\n[ERROR] Sorry the namespace or task Space doesn't exist.\n"
            "No namespace named space\n\n");
}

}  // namespace
}  // namespace vemo::testing
