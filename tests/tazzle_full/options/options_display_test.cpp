// The player's game options as the shipped game meets them under Xvfb, run
// from the game folder with a temporary HOME and the shipped start-up script:
// a new player's first start is quiet (nothing of the game's own on the
// terminal, no error or warning for the per-user files not written yet) and
// keeps the script's 640 x 480 window, also when the options box is opened and
// closed untouched; a stored window size, fullscreen mode and effect volume
// are in effect before the main menu shows, and a stored fullscreen is still
// stored after a run; a box still open when the program ends leaves the
// window alone; the credits after a language change show, take no click
// through to the box, and the box they bring back applies and announces; the
// resolution slider takes a click on its bar; in a 1024 x 768 window the
// sliders end inside the box, and its title picture follows a language step.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

const char kShippedScript[] = "load(autoexec.txt)\nsetfocuslose(0)\n";

// Every "Setting screen mode: w, h" of the log, as "w x h".
std::vector<std::string> ScreenModes(const std::string& log) {
  std::vector<std::string> modes;
  const std::regex mode("Setting screen mode: (\\d+), (\\d+)");
  for (std::sregex_iterator i(log.begin(), log.end(), mode), end; i != end; ++i)
    modes.push_back((*i)[1].str() + " x " + (*i)[2].str());
  return modes;
}

// The log's lines marked as errors or warnings.
std::vector<std::string> Complaints(const std::string& log) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < log.size()) {
    size_t end = log.find('\n', from);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(from, end - from);
    if (line.rfind("<!>", 0) == 0 || line.rfind("(!)", 0) == 0) lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

// The stored text of one key of the player's game options file.
std::string StoredGameOption(const std::string& home, const std::string& key) {
  const std::string file = vemo_test::ReadWholeFile(home + "/.Tazzle/data/dev/gameoptions.xml");
  const std::regex value("<" + key + ">\\s*([^<\\s]*)\\s*</" + key + ">");
  std::smatch match;
  return std::regex_search(file, match, value) ? match[1].str() : "(missing)";
}

// The player's game options file: the shipped defaults with the given keys
// changed, offline (no login box over the menu).
void WriteGameOptions(const std::string& home,
                      std::vector<std::pair<std::string, std::string>> changes) {
  std::string text = vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                                              "/data/dev/default_gameoptions.xml");
  changes.emplace_back("playOffline", "1");
  for (const auto& change : changes) {
    const std::regex value("(<" + change.first + ">)\\s*[^<\\s]*\\s*(</" + change.first + ">)");
    text = std::regex_replace(text, value, "$01" + change.second + "$02");
  }
  std::filesystem::create_directories(home + "/.Tazzle/data/dev");
  vemo_test::WriteFile(home + "/.Tazzle/data/dev/gameoptions.xml", text);
}

// Opens the options box as a player does: the main menu's Options button, at
// (521, 565) of the game's 1024 x 768, in the 640 x 480 window.
bool Drawn(const vemo_test::CScreenshot& shot, int x, int y);

// The main menu faded in far enough that the window point (x, y) is drawn.
void MenuFadedInAt(vemo_test::CXvfbSession& xvfb, int x, int y) {
  vemo_test::WaitForPicture(
      xvfb, "menu_faded_in", "the main menu faded in at the button to click",
      [&](const vemo_test::CScreenshot& shot) { return Drawn(shot, x, y); }, 60.0);
}

// The options box (its top left corner at (276, 110) of the game's
// 1024 x 768) slid in and at rest, in a window `width` pixels wide.
void OptionsBoxAtRest(vemo_test::CXvfbSession& xvfb, int width = 640) {
  const int height = width * 3 / 4;
  vemo_test::SScreenRegion box;
  // Well inside the box: the menu's flight goes on round it.
  box.x0 = (276 + 20) * width / 1024;
  box.x1 = (276 + 440) * width / 1024;
  box.y0 = (110 + 20) * height / 768;
  box.y1 = (110 + 480) * height / 768;
  vemo_test::WaitForStillPicture(
      xvfb, "options_box_in", "the options box slid in and at rest",
      [&](const vemo_test::CScreenshot& shot) {
        return Drawn(shot, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
      },
      60.0, box, 0.5);
}

void OpenOptionsFromTheMenu(vemo_test::CXvfbSession& xvfb, vemo_test::CProgramRun& run) {
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  MenuFadedInAt(xvfb, 326, 353);
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 326 353 sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_options (6)", 30.0)) << run.Log();
  OptionsBoxAtRest(xvfb);
}

// Whether the screen's picture reaches the point (anything but the black
// root window of the server).
bool Drawn(const vemo_test::CScreenshot& shot, int x, int y) {
  const auto p = shot.At(x, y);
  return p.r + p.g + p.b > 60;
}

// The first screenshot in which the menu's fade from black has brought the
// point up (a loaded machine may take longer than the fade's time).
vemo_test::CScreenshot ShotOnceDrawn(vemo_test::CXvfbSession& xvfb, const std::string& name, int x,
                                     int y) {
  return vemo_test::WaitForPicture(
      xvfb, name, "the point " + std::to_string(x) + "," + std::to_string(y) + " drawn",
      [&](const vemo_test::CScreenshot& shot) { return Drawn(shot, x, y); }, 90.0);
}

// A first start in a fresh HOME: no option file, no solutions folder, nothing
// of the player's yet.
TEST(OptionsDisplay, ANewPlayersFirstStartIsQuiet) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 3.0);
  xvfb.Screenshot("options_first_start");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();

  const std::string log = run.Log();
  EXPECT_EQ(ScreenModes(log), (std::vector<std::string>{"640 x 480"})) << log;
  // Nothing of the game's own on the terminal, and no complaint about the
  // player's files that a first start has not written yet.
  const std::string output = run.Output();
  EXPECT_EQ(output.find("My Solutions"), std::string::npos) << output;
  EXPECT_EQ(output.find("warning:"), std::string::npos) << output;
  for (const std::string& line : Complaints(log)) {
    EXPECT_EQ(line.find("data/dev/"), std::string::npos) << line;
    EXPECT_EQ(line.find(".Tazzle"), std::string::npos) << line;
    EXPECT_EQ(line.find("My Solutions"), std::string::npos) << line;
    EXPECT_EQ(line.find("solution_manager"), std::string::npos) << line;
    EXPECT_EQ(line.find("Unable to open xml-file"), std::string::npos) << line;
  }
  // The end wrote the player's options, with the shipped window size.
  EXPECT_EQ(StoredGameOption(home.Path(), "resolution"), "640");
}

// The shipped defaults (offline, so that no login box stands over the menu).
TEST(OptionsDisplay, AnUntouchedOptionsBoxKeepsTheWindow) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  WriteGameOptions(home.Path(), {});
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_NO_FATAL_FAILURE(OpenOptionsFromTheMenu(xvfb, run));
  xvfb.Screenshot("options_box_shipped_defaults");
  // Its close button, at (597..720, 556..610) of the game, closes it.
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 411 364 sleep 0.2 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Options box: Game::ApplyGameOptions()", 30.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 2.0);
  const vemo_test::CScreenshot after = xvfb.Screenshot("options_box_closed_untouched");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();

  // The script's window, and only that size, all through.
  for (const std::string& mode : ScreenModes(run.Log())) EXPECT_EQ(mode, "640 x 480");
  EXPECT_TRUE(Drawn(after, 630, 470));
  EXPECT_FALSE(Drawn(after, 660, 500));
  EXPECT_EQ(StoredGameOption(home.Path(), "resolution"), "640");
  EXPECT_EQ(StoredGameOption(home.Path(), "fullscreen"), "0");
}

TEST(OptionsDisplay, AStoredSizeAndEffectVolumeAreInEffectBeforeTheMenuShows) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  WriteGameOptions(home.Path(), {{"resolution", "800"}, {"soundFxVolume", "0.25"}});
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  const vemo_test::CScreenshot menu =
      ShotOnceDrawn(xvfb, "options_stored_800x600", 790, 590);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();

  const std::string log = run.Log();
  EXPECT_EQ(ScreenModes(log), (std::vector<std::string>{"640 x 480", "800 x 600"})) << log;
  // Before the main menu's first picture: the size and the volume come while
  // the manager starts, before its first sub-task.
  const size_t resized = log.find("Setting screen mode: 800, 600");
  const size_t volume = log.find("Effect volume: 0.25\n");
  const size_t menuStarts = log.find("Main menu shown");
  EXPECT_NE(volume, std::string::npos) << log;
  EXPECT_LT(resized, menuStarts);
  EXPECT_LT(volume, menuStarts);
  // The window is 800 x 600 at the screen's top left corner.
  EXPECT_TRUE(Drawn(menu, 790, 590));
  EXPECT_FALSE(Drawn(menu, 810, 610));
  EXPECT_EQ(StoredGameOption(home.Path(), "resolution"), "800");
  EXPECT_EQ(StoredGameOption(home.Path(), "soundFxVolume"), "0.25");
}

TEST(OptionsDisplay, AStoredFullscreenIsAppliedAndStillStoredAfterARestart) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  // What the options box stores for its ticked fullscreen box.
  WriteGameOptions(home.Path(), {{"fullscreen", "2"}});
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  for (const char* name : {"options_fullscreen_first_run", "options_fullscreen_second_run"}) {
    SCOPED_TRACE(name);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
    const vemo_test::CScreenshot menu = ShotOnceDrawn(xvfb, name, 5, 900);
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
    const std::string log = run.Log();
    // Fullscreen at the desktop's size: the picture fills the screen's width
    // (4:3 in the 1280 x 1024 screen: 960 rows from row 32).
    EXPECT_NE(log.find("SDL_FULLSCREEN"), std::string::npos) << log;
    EXPECT_TRUE(Drawn(menu, 1270, 900));
    EXPECT_TRUE(Drawn(menu, 5, 900));
    EXPECT_EQ(StoredGameOption(home.Path(), "fullscreen"), "2");
  }
}

// A window point of a control of the options box standing at scene
// (276, 110), from its rectangle's centre relative to the box.
std::string BoxPoint(int x, int y) {
  return std::to_string((276 + x) * 640 / 1024) + " " + std::to_string((110 + y) * 480 / 768);
}

void ClickAt(const vemo_test::CXvfbSession& xvfb, const std::string& point) {
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + point + " sleep 0.2 click 1");
}

// Credits right after a language change show the credits (not the language
// message), and the box is not applied underneath them; clicks on the cards
// reach no control of the box; the box the credits bring back applies the
// choices and announces the language when it closes.
TEST(OptionsDisplay, TheCreditsShowAfterALanguageChangeAndClicksOnThemReachNoBox) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  WriteGameOptions(home.Path(), {});
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_NO_FATAL_FAILURE(OpenOptionsFromTheMenu(xvfb, run));
  ClickAt(xvfb, BoxPoint(410, 76));  // the next-language arrow
  vemo_test::WaitUntil([] { return false; }, 1.0);
  xvfb.Screenshot("options_language_stepped");
  ClickAt(xvfb, BoxPoint(102, 474));  // Credits
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_slideshow (5)", 30.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 1.5);
  xvfb.Screenshot("options_credits_after_language_change");
  // Clicks where the fullscreen checkbox stood, on the cards, until the box
  // comes back (sliding in).
  const auto reopened = [&run] {
    const std::string log = run.Log();
    return log.find("Opened popup: popup_options (6)") !=
           log.rfind("Opened popup: popup_options (6)");
  };
  for (int i = 0; i < 60 && !reopened(); ++i) ClickAt(xvfb, BoxPoint(237, 297));
  ASSERT_TRUE(vemo_test::WaitUntil(reopened, 30.0)) << run.Log();
  const std::string duringCredits = run.Log();
  EXPECT_EQ(duringCredits.find("Opened popup: popup_messagebox"), std::string::npos)
      << duringCredits;
  EXPECT_EQ(duringCredits.find("Options box: Game::ApplyGameOptions()"), std::string::npos)
      << duringCredits;
  vemo_test::WaitUntil([] { return false; }, 2.0);
  xvfb.Screenshot("options_back_after_credits");
  ClickAt(xvfb, BoxPoint(382, 473));  // Close
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_messagebox (2)", 30.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 2.0);
  xvfb.Screenshot("options_language_message_after_credits");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(StoredGameOption(home.Path(), "fullscreen"), "0");
  // English to the next code, German.
  EXPECT_EQ(StoredGameOption(home.Path(), "language"), "de");
}

// In a 1024 x 768 window (one window pixel per scene pixel) the resolution
// slider takes a click on its bar as the effect slider does; the close
// stores what the clicks chose.
TEST(OptionsDisplay, TheResolutionSliderTakesAClickOnItsBarAsTheVolumeSlidersDo) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  WriteGameOptions(home.Path(), {{"resolution", "1024"}});
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  MenuFadedInAt(xvfb, 521, 565);
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 521 565 sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_options (6)", 30.0)) << run.Log();
  OptionsBoxAtRest(xvfb, 1024);
  const auto at = [](int x, int y) {
    return std::to_string(276 + x) + " " + std::to_string(110 + y);
  };
  xvfb.Screenshot("options_1024_sliders_before");
  ClickAt(xvfb, at(260, 208));  // near the resolution bar's left end
  ClickAt(xvfb, at(280, 134));  // the effect bar's first fifth
  vemo_test::WaitUntil([] { return false; }, 1.0);
  xvfb.Screenshot("options_1024_sliders_clicked");
  ClickAt(xvfb, at(382, 473));  // Close
  ASSERT_TRUE(run.WaitForLogLine("Options box: Game::ApplyGameOptions()", 30.0)) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(StoredGameOption(home.Path(), "resolution"), "640");
  EXPECT_LT(std::stof(StoredGameOption(home.Path(), "soundFxVolume")), 0.3f);
}

// The ink pixels (dark) of a region of a picture, row by row.
std::vector<bool> InkOf(const vemo_test::CScreenshot& shot, int x0, int y0, int x1, int y1) {
  std::vector<bool> ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      ink.push_back(p.r + p.g + p.b < 300);
    }
  return ink;
}

int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) ++count;
  return count;
}

// The box at (276, 110), 475 x 529, one window pixel per scene pixel. Its
// sliders stand at x 247 to 414 of the box: nothing of theirs reaches past
// the box's right edge, where the main menu's sky shows. The title picture
// (190 x 46 at x 148) has words in the language in force: a step from English
// to German changes it with the other texts, while the box stays open.
TEST(OptionsDisplay, At1024x768TheSlidersEndInsideTheBoxAndTheTitleFollowsTheLanguage) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  WriteGameOptions(home.Path(), {{"resolution", "1024"}, {"language", "en"}});
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  // The menu's Options button, once the menu has faded in and its buttons
  // have come to rest.
  std::vector<bool> last;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        const vemo_test::CScreenshot shot = xvfb.QuickShot(home.Path() + "/menu.xwd");
        std::vector<bool> now = InkOf(shot, 264, 540, 780, 592);
        const bool still = !last.empty() && Differing(now, last) == 0 &&
                           std::count(now.begin(), now.end(), true) > 200;
        last = std::move(now);
        return still;
      },
      60.0));
  ClickAt(xvfb, "521 565");
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_options (6)", 30.0)) << run.Log();
  const auto at = [](int x, int y) {
    return std::to_string(276 + x) + " " + std::to_string(110 + y);
  };
  // The box has come to rest when its title and its close button stand
  // still in their places, drawn: ink on paper, not a screen still dark
  // from the menu's fade (all of it "ink").
  vemo_test::CScreenshot open;
  last.clear();
  const auto drawn = [](const std::vector<bool>& ink) {
    const auto count = std::count(ink.begin(), ink.end(), true);
    return count > 50 && count * 2 < static_cast<long>(ink.size());
  };
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        open = xvfb.QuickShot(home.Path() + "/open.xwd");
        std::vector<bool> now = InkOf(open, 276 + 148, 110, 276 + 338, 110 + 46);
        const std::vector<bool> close = InkOf(open, 276 + 321, 110 + 446, 276 + 444, 110 + 500);
        const bool still =
            !last.empty() && Differing(now, last) == 0 && drawn(now) && drawn(close);
        last = std::move(now);
        return still;
      },
      60.0));
  xvfb.Screenshot("options_1024_english");
  // Right of the box's right edge (751), along the three sliders' rows.
  int inkRightOfTheBox = 0;
  for (bool dark : InkOf(open, 760, 110 + 117, 830, 110 + 225)) inkRightOfTheBox += dark;
  EXPECT_LT(inkRightOfTheBox, 5) << "a slider runs past the box's right edge";
  // Each slider's ink (its outline) reaches its own right end, inside the box.
  for (int row : {117, 154, 191}) {
    int ink = 0;
    for (bool dark : InkOf(open, 276 + 400, 110 + row, 276 + 414, 110 + row + 34)) ink += dark;
    EXPECT_GT(ink, 5) << "the slider of row " << row;
  }

  // English to the next code, German.
  const std::vector<bool> title = InkOf(open, 276 + 148, 110, 276 + 338, 110 + 46);
  const std::vector<bool> language = InkOf(open, 276 + 247, 110 + 50, 276 + 384, 110 + 102);
  ClickAt(xvfb, at(410, 76));
  vemo_test::CScreenshot german;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        german = xvfb.QuickShot(home.Path() + "/german.xwd");
        return Differing(InkOf(german, 276 + 247, 110 + 50, 276 + 384, 110 + 102), language) > 50;
      },
      30.0))
      << "the language button kept its text";
  // The title comes with the texts; pictures until it shows, for at most
  // 10 s (a frame may have been taken halfway).
  vemo_test::WaitUntil(
      [&] {
        german = xvfb.QuickShot(home.Path() + "/german.xwd");
        return Differing(InkOf(german, 276 + 148, 110, 276 + 338, 110 + 46), title) > 50;
      },
      10.0);
  xvfb.Screenshot("options_1024_german");
  EXPECT_GT(Differing(InkOf(german, 276 + 148, 110, 276 + 338, 110 + 46), title), 50)
      << "the title kept the English picture";
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

TEST(OptionsDisplay, AnOptionsBoxOpenWhenTheProgramEndsLeavesTheWindowAlone) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  WriteGameOptions(home.Path(), {});
  vemo_test::WriteFile(home.Path() + "/start.txt", kShippedScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_NO_FATAL_FAILURE(OpenOptionsFromTheMenu(xvfb, run));
  xvfb.Screenshot("options_box_open_at_the_end");
  const size_t before = ScreenModes(run.Log()).size();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_EQ(ScreenModes(log).size(), before) << log;
  EXPECT_EQ(log.find("Options box: Game::ApplyGameOptions()"), std::string::npos) << log;
}

}  // namespace
