// The sharing boxes as a new player meets them: the built game under Xvfb
// with a fresh HOME whose server settings point at the loopback test server.
// The main menu's first start opens the login box (no login is remembered);
// Register leads to the sign-up box, which is filled in by typing and
// submitted by clicks; the server then has the account, the log says
// "Register successful!" and "Login successful!" in that order, and the
// account message box shows. The remembered login file is private and holds
// no password element (remember me was not set). The login starts the
// update downloader: the canned update lands in the per-user "temp" folder
// with mode 0600, beside its checksum and record.
//
// A player who ticked remember me is logged in silently at the next start;
// a level made in the editor is saved as a picture and uploaded from the
// editor's pause menu through the upload box, and played by its id: downloaded into the cache and opened in
// the editor, the second time with no request. Bad replies (HTTP 500 on the
// login, a truncated or broken level, an update file with one byte changed
// after its checksum) end in their failure boxes, leave nothing in the cache
// or "temp" and change no kept file, and the next request works. A level the
// service made with a newer game's version opens in the editor.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/web/cwebuserinfo.h"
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

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void Sleep(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

// A popup box whose top left corner stands at the game point (x, y): its
// upper part (300 x 120 game pixels) at rest, the slide-in done, so that
// clicks reach its fields.
void PopupAtRest(vemo_test::CXvfbSession& xvfb, const std::string& name, int x, int y) {
  vemo_test::SScreenRegion box;
  box.x0 = x * 5 / 8;
  box.x1 = (x + 300) * 5 / 8;
  box.y0 = y * 5 / 8;
  box.y1 = (y + 120) * 5 / 8;
  vemo_test::WaitForStillPicture(
      xvfb, name, "the popup box at (" + std::to_string(x) + ", " + std::to_string(y) + ") at rest",
      [&](const vemo_test::CScreenshot& shot) {
        // Not the black of a fade: the box's paper shows.
        const auto p = shot.At(box.x0 + 20, box.y0 + 40);
        return p.r + p.g + p.b > 3 * 120;
      },
      60.0, box, 0.5);
}

// The server settings of a fresh HOME: the loopback server for the service
// and the updates.
void WriteServerSettings(const std::string& home, const tazzle_test::CWebTestServer& server) {
  std::filesystem::create_directories(home + "/.Tazzle/updates");
  vemo_test::WriteFile(home + "/.Tazzle/updates/server.xml",
                       "<Server crypted=\"0\">\n  <ServerAddress>" + server.Base() +
                           "</ServerAddress>\n  <UpdateServer>" + server.Base() +
                           "update.php</UpdateServer>\n</Server>\n");
}

// How many requests so far went to the page.
int RequestsTo(const tazzle_test::CWebTestServer& server, const std::string& page) {
  int count = 0;
  for (const std::string& request : server.Requests()) count += Has(request, "\"path\": \"/" + page + "\"");
  return count;
}

// The account of the remembered-login runs: its password "pw1" and the
// password's MD5 digest, which the service keeps.
const char kEmail[] = "ann@example.org";
const char kPassword[] = "pw1";
const char kPasswordDigest[] = "6e6fdf956d04289354dcf1619e28fe77";

// Types the login into the login box (at 276, 250 once in place), ticks
// remember me when asked to, and logs in with Enter.
void LogInByHand(const vemo_test::CXvfbSession& xvfb, bool rememberMe) {
  xvfb.Xdotool(ClickAt(276 + 73 + 74, 250 + 115 + 13));
  xvfb.Xdotool(std::string("type --delay 30 '") + kEmail + "'");
  xvfb.Xdotool("key Tab");
  xvfb.Xdotool(std::string("type --delay 30 '") + kPassword + "'");
  if (rememberMe) xvfb.Xdotool(ClickAt(276 + 74 + 20, 250 + 146 + 20));
  Sleep(0.5);
  xvfb.Xdotool(ClickAt(276 + 250 + 74, 250 + 115 + 13));
  xvfb.Xdotool("key Return");
}

// Each run: the loopback server, an X server of its own and a new player's
// home whose server settings point at that server. Mesa's own blocks would
// fail the leak check at exit.
class SharingDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(xvfb.IsRunning());
    WriteServerSettings(home.Path(), server);
  }

  tazzle_test::CWebTestServer server;
  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
};

TEST_F(SharingDisplay, ANewPlayerSignsUpThroughTheBoxes) {
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_login (0)", 60.0)) << run.Log();
  // Over the menu, once its logo has gone.
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 60.0)) << run.Log();
  PopupAtRest(xvfb, "sharing_login_box", 276, 250);

  // Register (the login box stands at 276, 250; the button at 211, 218).
  xvfb.Xdotool(ClickAt(276 + 265, 250 + 240));
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_register (7)", 20.0)) << run.Log();
  PopupAtRest(xvfb, "sharing_register_box_shown", 265, 250);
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
  // The service's checksum, the printable digest of the file's bytes.
  EXPECT_EQ(vemo_test::ReadWholeFile(home.Path() + "/.Tazzle/updates/checksum.txt"),
            server.Digest("canned update", 32) + "\n");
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

TEST_F(SharingDisplay, ARememberedPlayerSharesALevelAndPlaysItAgainFromTheCache) {
  server.AddAccount("ann%40example.org", kPasswordDigest, "annie");
  const std::string userInfo = home.Path() + "/.Tazzle/updates/userinfo.xml";
  std::string logs;

  // The first run: the login box, filled in with remember me ticked.
  vemo_test::WriteFile(home.Path() + "/start.txt", "load(autoexec.txt)\nsetfocuslose(0)\n");
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                               TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_login (0)", 60.0)) << run.Log();
    ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 60.0)) << run.Log();
    PopupAtRest(xvfb, "sharing_login_box", 276, 250);
    LogInByHand(xvfb, true);
    ASSERT_TRUE(run.WaitForLogLine("Login successful!", 30.0)) << run.Log();
    // The update of this version is kept, so the next run asks for none.
    ASSERT_TRUE(vemo_test::WaitUntil(
        [&] { return std::filesystem::exists(home.Path() + "/.Tazzle/updates/update_info.xml"); }, 30.0))
        << run.Log();
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
    logs += run.Log();
  }
  // The next run's lines alone.
  std::filesystem::remove(home.Path() + "/.Tazzle/log.txt");
  struct stat status {};
  ASSERT_EQ(stat(userInfo.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_TRUE(Has(vemo_test::ReadWholeFile(userInfo), "Password")) << "remember me keeps the digest";

  // The restart: a silent login, the welcome panel with the user name, a
  // level made and saved in the editor as a picture, its upload from the
  // editor's menu, and playing it by its id twice. Keys run the scripts the
  // test writes.
  const std::string level = home.Path() + "/mylevel";
  const std::string picture = level + ".png";
  vemo_test::WriteFile(level, vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                                                       "/data/editor/empty_level.xml"));
  vemo_test::WriteFile(home.Path() + "/edit.txt", "Game::StartSubTask( Editor, \"" + level + "\" )\n");
  vemo_test::WriteFile(home.Path() + "/again.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\n"
                       "Keyboard::Bind(f5, \"load(" + home.Path() + "/edit.txt)\")\n"
                       "Keyboard::Bind(f7, \"load(" + home.Path() + "/play.txt)\")\n");
  const int updatesBefore = RequestsTo(server, "update.php");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/again.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Login successful!", 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Starting the automatic patch downloading\t[done]", 30.0)) << run.Log();
  EXPECT_FALSE(Has(run.Log(), "Opened popup: popup_login")) << run.Log();
  // The welcome panel, at the top right, with the name.
  Sleep(4.0);
  xvfb.Screenshot("sharing_welcome_panel");
  EXPECT_EQ(RequestsTo(server, "update.php"), updatesBefore) << "the kept update needs no request";

  xvfb.Xdotool("key F5");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 60.0)) << run.Log();
  Sleep(2.0);
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 187 187 sleep 0.3 key b");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 600 60 sleep 0.3 key ctrl+s");
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return std::filesystem::exists(picture); }, 30.0)) << run.Log();

  // Esc opens the editor's menu; its Upload level button saves the level
  // as a picture of its own and opens the upload box with it.
  xvfb.Xdotool("key Escape");
  Sleep(3.0);
  xvfb.Screenshot("sharing_editor_menu");
  xvfb.Xdotool(ClickAt(511, 394));
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_upload (3)", 30.0)) << run.Log();
  PopupAtRest(xvfb, "sharing_upload_box_shown", 274, 170);
  xvfb.Xdotool(ClickAt(274 + 83 + 150, 170 + 153 + 13));
  xvfb.Xdotool("type --delay 30 'Ball Drop'");
  xvfb.Xdotool("key Tab");
  xvfb.Xdotool("type --delay 30 'A ball falls'");
  xvfb.Xdotool("key Tab");
  xvfb.Xdotool("type --delay 30 'ball'");
  Sleep(0.5);
  xvfb.Screenshot("sharing_upload_box");
  xvfb.Xdotool("key Return");
  std::string levelId;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        const std::string uploads = server.Page("_test/uploads");
        levelId = uploads.substr(0, uploads.find(' '));
        return Has(uploads, " Ball Drop ");
      },
      60.0))
      << run.Log();
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return Occurrences(run.Log(), "Opened popup: popup_messagebox (2)") >= 1; }, 30.0))
      << run.Log();
  Sleep(2.5);
  xvfb.Screenshot("sharing_upload_link");
  xvfb.Xdotool("key Return");
  Sleep(1.0);

  // Played by its id: downloaded into the cache, then opened in the editor
  // as a dropped file; the second time from the cache, with no request.
  vemo_test::WriteFile(home.Path() + "/play.txt", "Game::DownloadAndPlayLevel(\"" + levelId + "\")\n");
  const std::string cache = home.Path() + "/.Tazzle/cache/";
  xvfb.Xdotool("key F7");
  ASSERT_TRUE(run.WaitForLogLine("Drag-n-dropped: " + cache, 30.0)) << run.Log();
  const std::string log = run.Log();
  const size_t dropped = log.find("Drag-n-dropped: " + cache);
  const std::string cached = log.substr(dropped + 16, log.find(", ", dropped) - dropped - 16);
  EXPECT_EQ(log.substr(dropped + 16 + cached.size(), 3), ", 1") << log;
  EXPECT_TRUE(std::filesystem::exists(cached)) << cached;
  EXPECT_EQ(vemo_test::ReadWholeFile(cached).substr(0, 8), "\x89PNG\r\n\x1a\n");
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return Occurrences(run.Log(), "UndoQueue size: 0") >= 2; }, 60.0))
      << run.Log();
  Sleep(2.0);
  xvfb.Screenshot("sharing_played_level");
  EXPECT_EQ(RequestsTo(server, "api_download.php"), 1);
  xvfb.Xdotool("key F7");
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return Occurrences(run.Log(), "Drag-n-dropped: " + cached + ", 1") >= 2; }, 30.0))
      << run.Log();
  EXPECT_EQ(RequestsTo(server, "api_download.php"), 1) << "the cache needs no request";
  EXPECT_FALSE(Has(run.Log(), "Loaded level: ")) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  logs += run.Log();
  EXPECT_TRUE(Has(vemo_test::ReadWholeFile(cache + "cache_manager.xml"), "tz://" + levelId));
  EXPECT_FALSE(Has(logs, kPassword));
  EXPECT_FALSE(Has(logs, kPasswordDigest));
}

// A small level, which the service hands out as a level picture it makes.
const char kSmallLevel[] = "<Level version=\"1.8.0\"><World><Bodies/></World></Level>";

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

// After a failure: its message box is the last popup opened, after any
// connecting box, which it thus replaced.
bool FailureBoxIsUp(const std::string& log) {
  const size_t box = log.rfind("Opened popup: popup_messagebox (2)");
  const size_t connecting = log.rfind("Opened popup: popup_connecting (1)");
  return box != std::string::npos && (connecting == std::string::npos || connecting < box);
}

TEST_F(SharingDisplay, BadRepliesEndInTheirBoxesAndLeaveNothingBehind) {
  server.AddAccount("ann%40example.org", kPasswordDigest, "annie");
  server.PutSharedLevel("good", kSmallLevel);
  server.PutSharedLevel("good2", kSmallLevel);
  const std::string updates = home.Path() + "/.Tazzle/updates/";
  const std::string cache = home.Path() + "/.Tazzle/cache/";
  const std::string temp = home.Path() + "/.Tazzle/temp/";
  // A remembered login, so that every run logs in by itself.
  tazzle::CWebUserInfo remembered;
  remembered.email = kEmail;
  remembered.passwordHash = kPasswordDigest;
  remembered.rememberMe = true;
  ASSERT_TRUE(tazzle::SaveUserInfoFile(&remembered, updates + "userinfo.xml"));
  const std::string userInfo = vemo_test::ReadWholeFile(updates + "userinfo.xml");
  // An earlier update's record, for another version.
  const std::string record =
      "<UpdateInfo update_version=\"00.00.55\" update_from_version=\"00.00.54\" checksum_file=\"\" filename=\"\"/>";
  vemo_test::WriteFile(updates + "update_info.xml", record);
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\n"
                       "Keyboard::Bind(f7, \"load(" + home.Path() + "/play.txt)\")\n");
  const auto play = [&](const std::string& id) {
    vemo_test::WriteFile(home.Path() + "/play.txt", "Game::DownloadAndPlayLevel(\"" + id + "\")\n");
    // The keys go to the window under the pointer.
    xvfb.Xdotool("mousemove 600 20 sleep 0.3 key F7");
  };
  const auto start = [&]() {
    std::filesystem::remove(home.Path() + "/.Tazzle/log.txt");
    return std::make_unique<vemo_test::CProgramRun>(xvfb, TAZZLE_EXECUTABLE, home.Path(),
                                                    home.Path() + "/start.txt", true, TAZZLE_SHIPPED_GAME_DIR);
  };

  // An update whose file does not match its checksum: removed, and the
  // earlier record stays. Then a good level download.
  server.SetFault("bad_update");
  std::string cacheFile;
  {
    auto run = start();
    ASSERT_TRUE(run->WaitForLogLine("Login successful!", 60.0)) << run->Log();
    ASSERT_TRUE(run->WaitForLogLine("The downloaded update does not match its checksum; it was removed", 30.0))
        << run->Log();
    EXPECT_EQ(FilesIn(temp), std::vector<std::string>());
    EXPECT_EQ(vemo_test::ReadWholeFile(updates + "update_info.xml"), record);
    server.SetFault("none");
    Sleep(2.0);
    play("good");
    ASSERT_TRUE(run->WaitForLogLine("Drag-n-dropped: " + cache, 30.0)) << run->Log();
    EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
    cacheFile = vemo_test::ReadWholeFile(cache + "cache_manager.xml");
  }
  ASSERT_TRUE(Has(cacheFile, "tz://good")) << cacheFile;
  const std::vector<std::string> cachedBefore = FilesIn(cache);
  ASSERT_EQ(cachedBefore.size(), 2u);

  // HTTP 500 on the login: its failure box.
  server.SetFault("500");
  {
    auto run = start();
    ASSERT_TRUE(run->WaitForLogLine("Login failed :(", 60.0)) << run->Log();
    ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_messagebox (2)", 30.0)) << run->Log();
    Sleep(2.5);
    xvfb.Screenshot("sharing_login_failed");
    EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
  }
  EXPECT_EQ(vemo_test::ReadWholeFile(updates + "userinfo.xml"), userInfo);

  // The next login works. A truncated download and a level of broken XML:
  // the failure box each time, and nothing new in the cache; then the next
  // download works.
  server.SetFault("none");
  auto run = start();
  ASSERT_TRUE(run->WaitForLogLine("Login successful!", 60.0)) << run->Log();
  ASSERT_TRUE(run->WaitForLogLine("Main menu shown", 60.0)) << run->Log();
  Sleep(2.0);
  for (const char* fault : {"truncated", "broken_level"}) {
    SCOPED_TRACE(fault);
    const int failures = Occurrences(run->Log(), "Download failed :(");
    server.SetFault(fault);
    play("good2");
    ASSERT_TRUE(vemo_test::WaitUntil([&] { return Occurrences(run->Log(), "Download failed :(") > failures; },
                                     40.0))
        << run->Log();
    EXPECT_TRUE(vemo_test::WaitFor("the failure's message box after the connecting box",
                                   [&] { return FailureBoxIsUp(run->Log()); }, 30.0))
        << run->Log();
    EXPECT_EQ(FilesIn(cache), cachedBefore);
    server.SetFault("none");
    xvfb.Xdotool(ClickAt(512, 390));
    Sleep(2.0);
  }
  play("good2");
  ASSERT_TRUE(run->WaitForLogLine("Drag-n-dropped: " + cache, 30.0)) << run->Log();
  // A level the service made, saved by a newer game: it opens in the editor.
  server.PutSharedLevel("newer", kSmallLevel, "00.00.56");
  Sleep(2.0);
  const int opened = Occurrences(run->Log(), "UndoQueue size: 0");
  play("newer");
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return Occurrences(run->Log(), "UndoQueue size: 0") > opened; }, 40.0))
      << run->Log();
  EXPECT_TRUE(Has(run->Log(), "The level requires newer version of the game: 00.00.56")) << run->Log();
  Sleep(2.0);
  xvfb.Screenshot("sharing_newer_level");
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
  EXPECT_EQ(vemo_test::ReadWholeFile(updates + "userinfo.xml"), userInfo);
  const std::string cacheAfter = vemo_test::ReadWholeFile(cache + "cache_manager.xml");
  EXPECT_EQ(Occurrences(cacheAfter, "<Entry "), 3) << cacheAfter;
  EXPECT_TRUE(Has(cacheAfter, "tz://good2")) << cacheAfter;
  EXPECT_TRUE(Has(cacheAfter, cache + server.CacheName("tz://newer") + ".png")) << cacheAfter;
  EXPECT_EQ(FilesIn(cache).size(), 4u);
  for (const std::string& file : FilesIn(temp))
    EXPECT_EQ(vemo_test::ReadWholeFile(temp + file), "canned update") << file;
  EXPECT_FALSE(Has(run->Log(), kPasswordDigest));
}

}  // namespace
