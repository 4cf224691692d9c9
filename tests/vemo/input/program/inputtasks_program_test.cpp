// The keyboard and mouse tasks in the built program: a start-up script in a
// temporary HOME starts both, sends them lines by their names and quits; the
// test reads the exit code and "$HOME/.Tazzle/log.txt". Qt runs on its
// offscreen platform and no window is opened, so no key can be pressed here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tazzle_full/programlog.h"
#include "vemo/io/temphome.h"

namespace {

struct SRun {
  int exitCode = -1;
  std::string log;
};

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

SRun RunScript(const vemo_test::CTempHome& home, const std::string& script) {
  vemo_test::WriteFile(home.Path() + "/script.txt", script);
  const std::string runtime = home.Path() + "/runtime";
  mkdir(runtime.c_str(), 0700);
  const std::string command = "cd " + Quoted(home.Path()) + " && HOME=" + Quoted(home.Path()) +
                              " XDG_RUNTIME_DIR=" + Quoted(runtime) +
                              " QT_QPA_PLATFORM=offscreen timeout 60 " + Quoted(TAZZLE_EXECUTABLE) +
                              " script.txt >/dev/null 2>&1";
  SRun run;
  const int status = std::system(command.c_str());
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.log = vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt");
  return run;
}

bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

TEST(InputTasksProgram, TasksRegisterBeforeTheScriptAndAnswerLinesByTheirNames) {
  vemo_test::CTempHome home;
  const SRun run = RunScript(home,
                             "starttask(keyboard, Keyboard, 20)\n"
                             "starttask(mouse, Mouse, 20)\n"
                             "Keyboard::Bind(q, \"quit\")\n"
                             "Keyboard::BindOnUp(\"left_ctrl s\", \"quit\", 5)\n"
                             "Keyboard::Bind(Q, \"quit\")\n"
                             "Mouse::CursorChangeTo(cursor_hand)\n"
                             "Mouse::CursorChangeTo(hand)\n"
                             "Mouse::CaptureInput(0)\n"
                             "quit\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.log, "(d) Registered task: keyboard\n")) << run.log;
  EXPECT_TRUE(Contains(run.log, "(d) Registered task: mouse\n")) << run.log;
  // Both tasks took their lines: no namespace is reported missing.
  EXPECT_FALSE(Contains(run.log, "[ERROR]")) << run.log;
  EXPECT_EQ(tazzle_test::UnexpectedWarnings(run.log), "");
  EXPECT_TRUE(Contains(run.log,
                       "(!) Keyboard: \"Q\" is no key name; the binding gets key code 0, which "
                       "belongs to no named key\n"))
      << run.log;
  EXPECT_TRUE(
      Contains(run.log, "(!) CursorChangeTo: \"hand\" is no cursor name; using cursor_none\n"))
      << run.log;
}

}  // namespace
