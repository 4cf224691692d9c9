// The sharing boxes as a new player meets them: the built game under Xvfb
// with a fresh HOME whose server settings point at the loopback test server.
// The login box opens over the game; Register leads to the sign-up box,
// which is filled in by typing and submitted by clicks; the server then has
// the account, the log says "Register successful!" and "Login successful!"
// in that order, and the account message box shows. The remembered login
// file is private and holds no password element (remember me was not set).
// The login starts the update downloader: the canned update lands in the
// per-user "temp" folder with mode 0600, beside its checksum and record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/web/webtestserver.h"
#include "vemo/io/temphome.h"

namespace {

// The game's 1024 x 768 shown at 0.625 in the 640 x 480 window at the
// screen's top left corner: a click at a point of the game.
std::string ClickAt(int gameX, int gameY) {
  return "search --name '^Tazzle$' mousemove --window %1 " + std::to_string(gameX * 5 / 8) + " " +
         std::to_string(gameY * 5 / 8) + " sleep 0.2 click 1";
}

bool Has(const std::string& log, const std::string& text) {
  return log.find(text) != std::string::npos;
}

TEST(SharingDisplay, ANewPlayerSignsUpThroughTheBoxes) {
  tazzle_test::CWebTestServer server;
  ASSERT_TRUE(server.Started());
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  std::filesystem::create_directories(home.Path() + "/.Tazzle/updates");
  vemo_test::WriteFile(home.Path() + "/.Tazzle/updates/server.xml",
                       "<Server crypted=\"0\">\n  <ServerAddress>" + server.Base() +
                           "</ServerAddress>\n  <UpdateServer>" + server.Base() +
                           "update.php</UpdateServer>\n</Server>\n");
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\nGame::OpenPopUp(popup_login)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_login (0)", 60.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 2.0);
  xvfb.Screenshot("sharing_login_box");

  // Register (the login box stands at 276, 250; the button at 211, 218).
  xvfb.Xdotool(ClickAt(276 + 265, 250 + 240));
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_register (7)", 20.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 2.0);
  // The sign-up box at 265, 250: the e-mail input holds the focus.
  xvfb.Xdotool(ClickAt(265 + 150, 250 + 136));
  xvfb.Xdotool("type --delay 30 'new@example.org'");
  xvfb.Xdotool("key Tab");
  xvfb.Xdotool("type --delay 30 'newbie'");
  xvfb.Xdotool("key Tab");
  xvfb.Xdotool("type --delay 30 'pass1'");
  xvfb.Xdotool("key Tab");
  xvfb.Xdotool("type --delay 30 'pass1'");
  // The terms square, left of its link.
  xvfb.Xdotool(ClickAt(265 + 95, 250 + 241));
  vemo_test::WaitUntil([] { return false; }, 1.0);
  xvfb.Screenshot("sharing_register_box");
  xvfb.Xdotool(ClickAt(265 + 410, 250 + 293));
  ASSERT_TRUE(run.WaitForLogLine("Login successful!", 30.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 2.0);
  xvfb.Screenshot("sharing_account_message");
  const std::string log = run.Log();
  ASSERT_TRUE(Has(log, "Register successful!")) << log;
  EXPECT_LT(log.find("Register successful!"), log.find("Login successful!"));
  EXPECT_TRUE(Has(log, "Opened popup: popup_connecting (1)")) << log;
  EXPECT_TRUE(Has(log, "Opened popup: popup_messagebox (2)")) << log;
  EXPECT_FALSE(Has(log, "pass1")) << log;
  // Automatic updates are on by default: the login starts the update
  // downloader, which keeps the canned update privately in "temp".
  EXPECT_TRUE(Has(log, "Starting the automatic patch downloading\t[done]")) << log;
  const std::string temp = home.Path() + "/.Tazzle/temp";
  std::string update;
  vemo_test::WaitUntil(
      [&] {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(temp, ignored))
          if (entry.path().extension() == ".bin") update = entry.path().string();
        return !update.empty() && std::filesystem::exists(home.Path() + "/.Tazzle/updates/update_info.xml");
      },
      20.0);
  ASSERT_FALSE(update.empty());
  struct stat updateStatus {};
  ASSERT_EQ(stat(update.c_str(), &updateStatus), 0);
  EXPECT_EQ(updateStatus.st_mode & 0777, 0600u);
  EXPECT_EQ(vemo_test::ReadWholeFile(update), "canned update");
  EXPECT_TRUE(std::filesystem::exists(home.Path() + "/.Tazzle/updates/checksum.txt"));
  bool madeAccount = false;
  for (const std::string& request : server.Requests())
    madeAccount = madeAccount || (Has(request, "subjoin") && Has(request, "newbie"));
  EXPECT_TRUE(madeAccount);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();

  struct stat status {};
  const std::string userInfo = home.Path() + "/.Tazzle/updates/userinfo.xml";
  ASSERT_EQ(stat(userInfo.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_FALSE(Has(vemo_test::ReadWholeFile(userInfo), "Password"));
}

}  // namespace
