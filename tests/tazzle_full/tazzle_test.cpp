// The tazzle program end to end: each test writes small start-up scripts into
// a temporary folder that is also the program's HOME and working folder, runs
// the built program there (Qt on its offscreen platform, so no display is
// needed) and reads its exit code, its standard error and "$HOME/.Tazzle/log.txt".
//
// The game's options are read when the program starts and their per-user
// settings files written when it ends.
//
// Script results are not printed by the program; a test makes a result
// visible by handing it to "taskload", whose error line names the library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>  // std::system
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "programlog.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle_test::IsOptionsStartLine;
using tazzle_test::Lines;

struct SRun {
  int exitCode = -1;
  std::string errors;
  std::string log;
};

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

class TazzleProgram : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    vemo_test::WriteFile(home.Path() + "/" + name, text);
  }

  // Runs the program in `folder` (the temporary home by default) with the
  // arguments, bounded in time so that a hang fails instead of blocking.
  SRun Run(const std::vector<std::string>& arguments, std::string folder = std::string()) {
    if (folder.empty()) folder = home.Path();
    const std::string runtime = home.Path() + "/runtime";
    mkdir(runtime.c_str(), 0700);
    const std::string errors = home.Path() + "/stderr.txt";
    std::string command = "cd " + Quoted(folder) + " && HOME=" + Quoted(home.Path()) +
                          " XDG_RUNTIME_DIR=" + Quoted(runtime) +
                          " QT_QPA_PLATFORM=offscreen timeout 120 " + Quoted(TAZZLE_EXECUTABLE);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    command += " >/dev/null 2>" + Quoted(errors);

    SRun run;
    const int status = std::system(command.c_str());
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.errors = vemo_test::ReadFile(errors);
    run.log = vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt");
    return run;
  }

  vemo_test::CTempHome home;
};

bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

// The number of elements directly under the root of an indented XML text.
size_t TopLevelChildren(const std::string& text) {
  size_t count = 0;
  for (const std::string& line : Lines(text))
    if (line.rfind("  <", 0) == 0 && line.rfind("  </", 0) != 0) ++count;
  return count;
}

TEST_F(TazzleProgram, ScriptThatQuitsAtOnceExitsZeroLeavingTheLogHeaderAndRegistrations) {
  Write("quit.txt", "quit\n");
  const SRun run = Run({"quit.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;

  const std::vector<std::string> lines = Lines(run.log);
  ASSERT_GE(lines.size(), 5u) << run.log;
  const std::string rule = "( ) " + std::string(62, '-');
  EXPECT_EQ(lines[0], rule);
  EXPECT_EQ(lines[1].rfind("( ) New log created on ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "( ) Using Vemo version 0.3.0");
  EXPECT_EQ(lines[3].rfind("( ) Build in ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], rule);
  // Nothing but the registrations of the task classes and the self-checks and
  // the options' first read follows: "quit" logs nothing.
  for (size_t i = 5; i < lines.size(); ++i) {
    const bool registration = lines[i].rfind("(d) Registered task: ", 0) == 0 ||
                              lines[i].rfind("( ) Registered test: ", 0) == 0;
    EXPECT_TRUE(registration || IsOptionsStartLine(lines[i])) << lines[i];
  }
}

TEST_F(TazzleProgram, OptionsAreReadAtStartAndTheSettingsFilesWrittenAtTheEnd) {
  Write("quit.txt", "quit\n");
  const SRun run = Run({"quit.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Contains(run.log, "(d) No settings file yet: data/dev/debugoptions.xml\n"))
      << run.log;
  EXPECT_FALSE(Contains(run.log, "Unable to open xml-file")) << run.log;
  const struct {
    const char* file;
    const char* root;
    size_t keys;
  } files[] = {{"debugoptions.xml", "DebugOptions", 13},
               {"gameplayoptions.xml", "GameplayOptions", 60},
               {"gameoptions.xml", "GameOptions", 11}};
  for (const auto& f : files) {
    const std::string text = vemo_test::ReadFile(home.Path() + "/.Tazzle/data/dev/" + f.file);
    EXPECT_EQ(text.rfind(std::string("<") + f.root + ">\n", 0), 0u) << f.file << ": " << text;
    EXPECT_EQ(TopLevelChildren(text), f.keys) << f.file;
  }
  // The settings of this run are read by the next one: nothing is missing then.
  const SRun again = Run({"quit.txt"});
  EXPECT_FALSE(Contains(again.log, "No settings file yet")) << again.log;
}

TEST_F(TazzleProgram, StartingAnUnknownTypeFailsWithTheFactoryLine) {
  Write("start.txt", "taskload(starttask(zz))\nquit\n");
  const SRun run = Run({"start.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Contains(run.log, "( ) [ERROR] Trying to start a task zz that doesn't exist.\n"))
      << run.log;
  EXPECT_TRUE(Contains(run.log, "<!> TaskLoad failed - Couldn't load task: failed to start zz\n"))
      << run.log;
}

TEST_F(TazzleProgram, LineRoutedToAnUnknownNamespaceReachesNobody) {
  Write("route.txt", "space::Foo(1)\n");
  const SRun run = Run({"route.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Contains(run.log, "( ) [ERROR] Sorry the namespace or task space doesn't exist.\n"))
      << run.log;
}

TEST_F(TazzleProgram, LoadRunsASecondScript) {
  Write("first.txt", "load(second.txt)\n");
  Write("second.txt", "taskload(second_ran) // shows that this line ran\n");
  const SRun run = Run({"first.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Contains(run.log, "Couldn't load task: second_ran\n")) << run.log;
}

TEST_F(TazzleProgram, WindowsLineEndsRunLikeUnixOnes) {
  Write("crlf.txt", "taskload(crlf)\r\nQuit\r\n");
  const SRun run = Run({"crlf.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Contains(run.log, "Couldn't load task: crlf\n")) << run.log;
}

TEST_F(TazzleProgram, MissingStartUpScriptExitsNonZeroWithAnErrorLine) {
  const SRun run = Run({"missing.txt", "ignored.txt"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.errors, "Unable to open start-up script: missing.txt\n")) << run.errors;
  EXPECT_TRUE(Contains(run.log, "<!> Unable to open start-up script: missing.txt\n")) << run.log;
}

TEST_F(TazzleProgram, WithoutArgumentsRunsAutoexec) {
  Write("autoexec.txt", "taskload(from_autoexec)\n");
  const SRun run = Run({});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Contains(run.log, "Couldn't load task: from_autoexec\n")) << run.log;
}

}  // namespace
