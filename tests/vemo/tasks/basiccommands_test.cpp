// The basic commands through the shared console: usage texts, results and
// what they do to the kernel and the task factory.
#include "vemo/tasks/basiccommands.h"

#include <gtest/gtest.h>

#include <string>

#include "consoletestsupport.h"
#include "vemo/tasks/cmdlib.h"
#include "vemo/tasks/commandfactory.h"

namespace vemo::testing {
namespace {

using BasicCommands = ShellFixture;

// Pairs a console line with the text it must lead to. In the usage and `not` tables that is the
// answer of Execute(); in the start table it is what the probe task recorded, since the answer
// there is the same for each row.
struct ResultCase {
  const char* line;
  const char* result;
};

// A first argument of the wrong type is treated like a missing one: a number is no file, library,
// type or task name. The spellings load, Load and LOAD reach the same command, and a name without
// brackets acts like an empty argument list.
const ResultCase kUsageCases[] = {
    {"load", "Error: Load() You need to give a filename as a parameter."},
    {"Load()", "Error: Load() You need to give a filename as a parameter."},
    {"LOAD(5)", "Error: Load() You need to give a filename as a parameter."},
    {"taskload", "Error: TaskLoad() You need to give a task library name as a parameter."},
    {"taskload(1)", "Error: TaskLoad() You need to give a task library name as a parameter."},
    {"starttask",
     "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter."},
    {"StartTask()",
     "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter."},
    {"starttask(3, probe)",
     "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter."},
    {"pausetask", "Error: PauseTask( taskname ) requires atleast one parameter."},
    {"pausetask(3)", "Error: PauseTask( taskname ) requires atleast one parameter."},
    {"resumetask()", "Error: ResumeTask( taskname ) requires atleast one parameter."},
    {"resumetask(3)", "Error: ResumeTask( taskname ) requires atleast one parameter."},
    {"stoptask", "Error: StopTask( taskname ) requires atleast one parameter."},
    {"stoptask(-1)", "Error: StopTask( taskname ) requires atleast one parameter."},
    {"not", "Error: Not( value ) requires at least one parameter."},
    {"not()", "Error: Not( value ) requires at least one parameter."},
    {"setfocuslose", "Error: SetFocusLose( boolean ) requires atleast one parameter."},
    {"setfocuslose()", "Error: SetFocusLose( boolean ) requires atleast one parameter."},
};

TEST_F(BasicCommands, MissingOrWronglyTypedArgumentsGiveTheUsageText) {
  for (const ResultCase& c : kUsageCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(console->Execute(c.line), c.result);
  }
  // Usage errors are results, not log lines, and start nothing.
  EXPECT_EQ(log.Text(), "");
  // Take() also empties the record, so each check sees only what happened since the one before.
  EXPECT_EQ(ProbeRecord().Take(), "");
}

// Zero in any form negates to 1 and other numbers to 0. Quotes make no difference to the text
// true, but capitals do: True is not understood. In not(not(0)) the inner call gives 1, which the
// outer one turns into 0. Arguments after the first are ignored.
const ResultCase kNotCases[] = {
    {"not(0)", "1"},
    {"not(2.5)", "0"},
    {"not(-0)", "1"},
    {"not(true)", "0"},
    {"not(false)", "1"},
    {"not(\"true\")", "0"},
    {"not(True)", "Error - Couldn't figure out the whole thing"},
    {"not(maybe)", "Error - Couldn't figure out the whole thing"},
    {"not(not(0))", "0"},
    {"Not(0, 5)", "1"},
};

TEST_F(BasicCommands, NotNegatesNumbersAndTheTextsTrueAndFalse) {
  for (const ResultCase& c : kNotCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(console->Execute(c.line), c.result);
  }
  CParameterList empty;
  // An empty parameter is not the same as no parameter: it counts as false and gives 1, where an
  // empty list gives the usage text.
  empty.PushEmpty();
  EXPECT_EQ(console->GetCommand("not")->ExecuteWithParameters(&empty), "1");
  empty.DeleteAll();
}

TEST_F(BasicCommands, QuitWithOrWithoutArgumentsAsksTheKernelToQuit) {
  EXPECT_FALSE(CKernel::GetSingletonPtr()->IsQuitRequested());
  EXPECT_EQ(console->Execute("QUIT(now, 1)"), "bye bye");
  EXPECT_TRUE(CKernel::GetSingletonPtr()->IsQuitRequested());
  EXPECT_EQ(console->Execute("quit"), "bye bye");
}

TEST_F(BasicCommands, SetFocusLoseReadsItsArgumentAsANumber) {
  CKernel* kernel = CKernel::GetSingletonPtr();
  // The three calls take the setting to false, true and false again, so both later ones have to
  // change it. The quoted "2" is read as the number 2, while yes holds no number and counts as 0.
  EXPECT_EQ(console->Execute("setfocuslose(0)"), "");
  EXPECT_FALSE(kernel->GetPauseOnFocusLoss());
  EXPECT_EQ(console->Execute("setfocuslose(\"2\")"), "");
  EXPECT_TRUE(kernel->GetPauseOnFocusLoss());
  EXPECT_EQ(console->Execute("setfocuslose(yes)"), "");
  EXPECT_FALSE(kernel->GetPauseOnFocusLoss());
}

// A record reads init:name:priority[other parameters]. Without a name the type serves as one, and
// the priority defaults to 100. A number in second place is the priority, so (probe, 5, 6) leaves
// 6 as a parameter. Fractions are cut towards zero, -7.9 to -7, and a value too large for an int
// becomes 2147483647. The quoted "3" is a text, so it is passed on as a parameter and the priority
// stays 100.
const ResultCase kStartCases[] = {
    {"starttask(probe)", "init:probe:100[]"},
    {"starttask(probe, 5)", "init:probe:5[]"},
    {"starttask(probe, Bob, 7.9)", "init:Bob:7[]"},
    {"starttask(probe, Bob, -7.9)", "init:Bob:-7[]"},
    {"starttask(probe, Bob, \"3\")", "init:Bob:100['3']"},
    {"starttask(probe, Bob, 1, x, 2)", "init:Bob:1['x',2]"},
    {"starttask(probe, 5, 6)", "init:probe:5[6]"},
    {"starttask(probe, Bob, 99999999999)", "init:Bob:2147483647[]"},
};

TEST_F(BasicCommands, StartTaskTakesTypeThenOptionalNameAndPriority) {
  for (const ResultCase& c : kStartCases) {
    SCOPED_TRACE(c.line);
    // The answer names the task's type, not its name, so it reads the same for Bob.
    EXPECT_EQ(console->Execute(c.line), "probe started");
    EXPECT_EQ(ProbeRecord().Take(), c.result);
  }
}

TEST_F(BasicCommands, StartTaskOfATypeWithoutMakerFails) {
  EXPECT_EQ(console->Execute("starttask(zz)"), "failed to start zz");
  EXPECT_EQ(log.Text(), "[ERROR] Trying to start a task zz that doesn't exist.\n");
}

TEST_F(BasicCommands, PauseResumeAndStopReachTheNamedTask) {
  ASSERT_EQ(console->Execute("starttask(probe, Bob)"), "probe started");
  // Drops the record of the start, so that the check below sees only the three calls.
  ProbeRecord().Take();
  // Each of the three commands answers with an empty text, and in a line of several commands each
  // answer is followed by a line break.
  EXPECT_EQ(console->Execute("pausetask(Bob); resumetask(Bob); stoptask(Bob)"), "\n\n\n");
  EXPECT_EQ(ProbeRecord().Take(), "pause:Bob resume:Bob exit:Bob");
  // The answer for an unknown task is as empty as for a known one; only the log tells them apart.
  EXPECT_EQ(console->Execute("pausetask(Nobody)"), "");
  EXPECT_NE(log.Text().find("[ERROR] Trying to pause a task Nobody that doesn't exist.\n"),
            std::string::npos);
}

TEST_F(BasicCommands, TaskLoadOfAnUnknownLibraryIsTheLoadersLogLine) {
  EXPECT_EQ(console->Execute("taskload(nothing)"), "");
  EXPECT_EQ(log.Text(), "TaskLoad failed - Couldn't load task: nothing\n");
  EXPECT_EQ(log.lines.at(0).second, CLog::MESSAGE_ERROR);
}

TEST_F(BasicCommands, LoadRunsTheScriptInTheSharedConsoleWhoeverCalls) {
  const std::string script = home.Path() + "/second.txt";
  vemo_test::WriteFile(script, "ran = yes\n");
  CConsole* own = CApplicationFactory::GetSingletonPtr()->CreateConsole();
  // A created console has no commands of its own, so load would be unknown in it without this
  // library.
  CCommandFactory::GetSingletonPtr()->AttachLibrary("basic", own);
  EXPECT_EQ(own->Execute("load(\"" + script + "\")"), "");
  EXPECT_EQ(console->GetVariableText("ran"), "yes");
  EXPECT_EQ(own->FindVariable("ran"), nullptr);
  // The console is detached before it is deleted, so the command factory does not keep a console
  // that no longer exists.
  CCommandFactory::GetSingletonPtr()->DetachConsole(own);
  delete own;
}

TEST_F(BasicCommands, ScriptThatLoadsItselfStopsAtTheNestingLimit) {
  const std::string script = home.Path() + "/self.txt";
  // The script loads itself twice, so every level doubles the work. Stopping only the deepest line
  // would still leave about 2 to the power of 64 branches to run; reaching the limit has to end
  // the whole top-level line.
  vemo_test::WriteFile(script,
                       "count = more\nload(\"" + script + "\")\nload(\"" + script + "\")\n");
  console->Execute("load(\"" + script + "\")");
  const std::string text = log.Text();
  const std::string limit = "Console lines nested deeper than 64 levels";
  EXPECT_NE(text.find(limit), std::string::npos);
  // Stopped once per top-level line, not once per branch.
  EXPECT_EQ(text.find(limit, text.find(limit) + 1), std::string::npos);
}

TEST_F(BasicCommands, RegisteringASecondTimeAddsNothing) {
  CCmdLib* basic = CCommandFactory::GetSingletonPtr()->GetLibrary("basic");
  ASSERT_NE(basic, nullptr);
  // Declared with plain auto, this is a copy, so the later comparison is not the library's table
  // against itself.
  const auto before = basic->GetCommands();
  EXPECT_EQ(before.size(), 9u);
  RegisterBasicCommands();
  EXPECT_EQ(basic->GetCommands(), before);
  // The table's keys are in lower case, whatever spelling the usage texts show.
  for (const char* name : {"quit", "load", "taskload", "starttask", "pausetask", "resumetask",
                           "stoptask", "not", "setfocuslose"})
    EXPECT_EQ(before.count(name), 1u) << name;
}

}  // namespace
}  // namespace vemo::testing
