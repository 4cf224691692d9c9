// Start-up and tear-down, and the consoles the application factory hands out.
#include "vemo/tasks/applicationrunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "vemo/io/temphome.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/consolebridge.h"
#include "vemo/tasks/kernel.h"
#include "vemo/utils/log/log.h"

namespace vemo {
namespace {

// Counts the occurrences of `needle` in `text`.
int Count(const std::string& text, const std::string& needle) {
  int count = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++count;
  return count;
}

// A temporary HOME that is also the working folder, where the scripts lie.
class ApplicationRunner : public ::testing::Test {
 protected:
  // The `home` member exists before SetUp runs, so its path is ready here. Script names without a
  // folder are then found in it.
  void SetUp() override { ASSERT_EQ(chdir(home.Path().c_str()), 0); }
  // TearDown runs before the members are destroyed, so the process has left the folder by the time
  // `home` goes.
  void TearDown() override { (void)chdir("/"); }

  void Write(const std::string& name, const std::string& text) {
    vemo_test::WriteFile(home.Path() + "/" + name, text);
  }
  std::string LogText() { return vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt"); }

  vemo_test::CTempHome home;
};

TEST_F(ApplicationRunner, WithoutArgumentsRunsAutoexec) {
  Write("autoexec.txt", "ran = autoexec\n");
  // The constructor already runs the script: the variable is checked below without any call to
  // Run().
  CApplicationRunner runner({});
  EXPECT_EQ(runner.GetScriptName(), "autoexec.txt");
  EXPECT_FALSE(runner.ScriptFailed());
  EXPECT_EQ(CApplicationFactory::GetSingletonPtr()->GetConsole()->GetVariableText("ran"),
            "autoexec");
}

TEST_F(ApplicationRunner, OnlyTheFirstArgumentNamesTheScript) {
  Write("a.txt", "ran = a\n");
  Write("b.txt", "ran = b\n");
  // Both scripts set the same variable, so running b.txt as well, after a.txt, would leave "b" in
  // it.
  CApplicationRunner runner({"a.txt", "b.txt"});
  EXPECT_EQ(CApplicationFactory::GetSingletonPtr()->GetConsole()->GetVariableText("ran"), "a");
}

TEST_F(ApplicationRunner, EmptyScriptStartsNothingAndTheLoopEndsAtOnce) {
  Write("empty.txt", "");
  CApplicationRunner runner({"empty.txt"});
  EXPECT_FALSE(runner.ScriptFailed());
  // No task was started, so Run() has to return by itself; a loop that waited for work would hang
  // the test.
  EXPECT_EQ(runner.Run(), 0);
}

TEST_F(ApplicationRunner, MissingScriptIsReportedAndMarkedFailed) {
  {
    CApplicationRunner runner({"none.txt"});
    EXPECT_TRUE(runner.ScriptFailed());
    // A failed script does not show in the exit value, which is still 0; callers have to ask
    // ScriptFailed().
    EXPECT_EQ(runner.Run(), 0);
  }
  EXPECT_EQ(Count(LogText(), "<!> Unable to open start-up script: none.txt\n"), 1);
}

TEST_F(ApplicationRunner, ADeviceAFifoOrAFolderIsNoScript) {
  const std::string fifo = "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir("folder.txt", 0700), 0);
  // Reading any of these like a plain file would go wrong: /dev/zero has no end, and opening a
  // FIFO that has no writer normally blocks. A regression here may therefore appear as a hang and
  // not as a failed check.
  for (const std::string& name : {std::string("/dev/zero"), fifo, std::string("folder.txt")}) {
    SCOPED_TRACE(name);
    {
      CApplicationRunner runner({name});
      EXPECT_TRUE(runner.ScriptFailed());
    }
    // The runner is gone by now, and the name is part of the text searched for, so lines from
    // earlier rounds cannot be counted.
    EXPECT_EQ(Count(LogText(), "<!> Unable to open start-up script: " + name + "\n"), 1);
  }
}

TEST_F(ApplicationRunner, TearDownDeletesKernelFactoryAndLogAndALaterLineAppends) {
  Write("quit.txt", "quit\n");
  {
    CApplicationRunner runner({"quit.txt"});
    EXPECT_EQ(runner.Run(), 0);
  }
  EXPECT_FALSE(CKernel::HasInstance());
  EXPECT_FALSE(CApplicationFactory::HasInstance());
  EXPECT_FALSE(CLog::HasInstance());
  *CLog::GetSingletonPtr() << "after tear-down" << std::endl;
  const std::string text = LogText();
  // Writing the line above made a new log object, yet the heading occurs once and the first
  // session's text is still there: the file was continued, not started again.
  EXPECT_EQ(Count(text, "New log created on "), 1);
  EXPECT_EQ(text.compare(0, 4, "( ) "), 0);
  EXPECT_EQ(Count(text, "( ) after tear-down\n"), 1);
}

TEST_F(ApplicationRunner, RunnerAfterAnEarlierTearDownMakesTheEngineAnew) {
  Write("quit.txt", "quit\n");
  Write("again.txt", "ran = again\nquit\n");
  { CApplicationRunner({"quit.txt"}).Run(); }
  // The earlier runner was a temporary and was destroyed at the end of its statement, so this one
  // starts without a kernel or factory.
  CApplicationRunner runner({"again.txt"});
  EXPECT_TRUE(CKernel::HasInstance());
  EXPECT_EQ(CApplicationFactory::GetSingletonPtr()->GetConsole()->GetVariableText("ran"), "again");
  EXPECT_TRUE(CKernel::GetSingletonPtr()->IsQuitRequested());
  // The script has already asked to quit during construction, so the loop ends at once.
  EXPECT_EQ(runner.Run(), 0);
}

TEST(ApplicationFactory, SharedConsoleIsOneBridgeWithTheBasicCommandsOnce) {
  vemo_test::CTempHome home;
  CApplicationFactory* factory = CApplicationFactory::GetSingletonPtr();
  CConsole* console = factory->GetConsole();
  EXPECT_EQ(factory->GetConsole(), console);
  EXPECT_NE(dynamic_cast<CConsoleBridge*>(console), nullptr);
  EXPECT_EQ(console->GetCommands().size(), 9u);
  EXPECT_NE(console->GetCommand("StartTask"), nullptr);
  // Deleting the singleton here lets the next test begin with a new factory and a new shared
  // console.
  delete factory;
}

TEST(ApplicationFactory, CreateConsoleMakesANewBridgeWithoutCommands) {
  vemo_test::CTempHome home;
  CApplicationFactory* factory = CApplicationFactory::GetSingletonPtr();
  CConsole* first = factory->CreateConsole();
  CConsole* second = factory->CreateConsole();
  EXPECT_NE(first, second);
  // The shared console is asked for only after two others were made, which shows that
  // CreateConsole() does not put its result in that place.
  EXPECT_NE(first, factory->GetConsole());
  EXPECT_NE(dynamic_cast<CConsoleBridge*>(first), nullptr);
  EXPECT_TRUE(first->GetCommands().empty());
  // Consoles from CreateConsole() belong to the caller, so the test deletes them itself.
  delete first;
  delete second;
  delete factory;
}

}  // namespace
}  // namespace vemo
