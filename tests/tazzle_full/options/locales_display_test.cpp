// German as a player who chose it sees it: the built game under Xvfb (dummy
// audio) from the shipped game folder, with the player's game options set to
// the language "de" and to offline play, a level started by the start-up
// script in a 1024 x 768 window (one window pixel per scene pixel), and the
// boxes opened by console lines that F5 runs once the level stands.
// - The options box: the resolution label reads "Auflösung", its "ö" one
//   glyph of the font, so the label's ink is as wide as the font's advances
//   for the word (a missing glyph makes it narrower, an umlaut drawn as the
//   two glyphs of its UTF-8 bytes wider).
// - The offline box and the register box show their German texts (pictures
//   "offline_box_de" and "register_box_de").
// - The shipped game from its start-up script: the logo, the main menu, the
//   boxes and popups a player meets (options, a message box without a
//   title, the new-star box, the credits, login; the pause menu and the
//   upload box over the first level; the solutions popup and the pause menu
//   over the map), the map, the sea map, the load-level screen and the
//   first level's tutorial note, each in a picture "de_..." to look at for
//   English; the map's boxes name the shipped levels in German; the German
//   pictures are the ones loaded (no locale file or picture is missing from
//   the log).
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/screenblobs.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

// The shipped game options with the language German, offline play and the
// 1024 x 768 window of the script.
void WriteGermanOptions(const std::string& home) {
  std::string text = vemo_test::ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                                         "/data/dev/default_gameoptions.xml");
  const auto set = [&text](const std::string& option, const std::string& value) {
    const std::string open = "<" + option + ">";
    const size_t start = text.find(open);
    const size_t end = text.find("</" + option + ">");
    ASSERT_NE(start, std::string::npos) << option;
    ASSERT_NE(end, std::string::npos) << option;
    text.replace(start + open.size(), end - start - open.size(), value);
  };
  set("language", "de");
  set("playOffline", "1");
  set("resolution", "1024");
  std::filesystem::create_directories(home + "/.Tazzle/data/dev");
  vemo_test::WriteFile(home + "/.Tazzle/data/dev/gameoptions.xml", text);
}

std::string Key(const std::string& key) {
  return "search --name '^Tazzle$' windowfocus --sync %1 key " + key;
}

void Pause(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

bool IsInk(const vemo_test::CScreenshot::SRgb& p) {
  return p.r < 110 && p.g < 110 && p.b < 130;
}

// The options box stands at (276, 110): its yellow band at y 138.
bool ShowsOptionsBox(const vemo_test::CScreenshot& shot) {
  if (!shot.IsValid()) return false;
  int yellow = 0;
  for (int x = 290; x < 420; x += 10) {
    const auto p = shot.At(x, 138);
    if (p.r > 200 && p.g > 190 && p.b < 195 && p.r - p.b > 50) ++yellow;
  }
  return yellow >= 10;
}

// Leftmost and rightmost columns with ink in the rectangle; -1 without ink.
std::pair<int, int> InkColumns(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int left = -1;
  int right = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if (IsInk(shot.At(x, y))) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

// The game on its display with the German options, from a start-up script
// that also binds F5 to run the lines of f5.txt.
class GermanGame : public ::testing::Test {
 protected:
  void Launch(const std::string& script) {
    WriteGermanOptions(home.Path());
    vemo_test::WriteFile(home.Path() + "/start.txt",
                         script + "Keyboard::Bind(f5, \"load(" + home.Path() + "/f5.txt)\")\n");
    run.reset(new vemo_test::CProgramRun(xvfb, TAZZLE_EXECUTABLE, home.Path(),
                                         home.Path() + "/start.txt", true,
                                         TAZZLE_SHIPPED_GAME_DIR));
  }
  void Press(const std::string& lines) {
    vemo_test::WriteFile(home.Path() + "/f5.txt", lines);
    xvfb.Xdotool(Key("F5"));
  }

  vemo_test::CXvfbSession xvfb{1024, 768};
  vemo_test::CTempFolder home;
  std::unique_ptr<vemo_test::CProgramRun> run;
};

// A level of the popup script; the lines run once it stands.
class GermanDisplay : public GermanGame {
 protected:
  void Start(const std::string& lines) {
    Launch(tazzle_test::PopUpLevelScript());
    ASSERT_TRUE(run->WaitForLogLine("Loaded level: data/levels/level_02.xml", 60.0)) << run->Log();
    ASSERT_TRUE(run->WaitForLogLine("Level drawings done", 60.0)) << run->Log();
    Pause(1.0);
    Press(lines);
  }
};

TEST_F(GermanDisplay, TheOptionsBoxDrawsEachUmlautAsOneGlyph) {
  ASSERT_TRUE(xvfb.IsRunning());
  Start("Game::OpenPopUp(popup_options)\n");
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_options (6)", 60.0)) << run->Log();
  // The box settled at its place: its inside at rest.
  vemo_test::SScreenRegion inside;
  inside.x0 = 276 + 20;
  inside.x1 = 276 + 440;
  inside.y0 = 110 + 20;
  inside.y1 = 110 + 480;
  const vemo_test::CScreenshot shot = vemo_test::WaitForStillPicture(
      xvfb, "options_box_de", "the options box at its place", ShowsOptionsBox, 60.0, inside, 0.5);
  ASSERT_TRUE(ShowsOptionsBox(shot));

  // The resolution label: rectangle (37, 191, 167, 35) of the box, its text
  // 8 pixels down, sans_16 on a 20-pixel line. The advances of "Auflösung"
  // in sans_16 add up to 79 pixels; the ink spans a pixel or two less.
  const auto [left, right] =
      InkColumns(shot, 276 + 37, 276 + 37 + 167, 110 + 191 + 6, 110 + 191 + 8 + 20);
  ASSERT_GE(left, 0) << "no ink in the resolution label";
  EXPECT_GE(right - left + 1, 74);
  EXPECT_LE(right - left + 1, 81);
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

TEST_F(GermanDisplay, TheOfflineAndRegisterBoxesShowTheirGermanTexts) {
  ASSERT_TRUE(xvfb.IsRunning());
  Start("Game::OpenPopUp(popup_offline)\n");
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_offline (10)", 60.0)) << run->Log();
  Pause(3.0);
  EXPECT_TRUE(xvfb.Screenshot("offline_box_de").IsValid());
  // The register box's first input takes the keys, so it comes last.
  Press("Game::ClosePopUp()\nGame::OpenPopUp(popup_register)\n");
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_register (7)", 60.0)) << run->Log();
  Pause(3.0);
  EXPECT_TRUE(xvfb.Screenshot("register_box_de").IsValid());
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

// The shipped start-up script into `start` (the main menu when empty), with
// F5 bound to run the lines of f5.txt.
class GermanShippedGame : public GermanGame {
 protected:
  void Start(const std::string& start) {
    Launch(start.empty() ? "load(autoexec.txt)\nsetfocuslose(0)\n"
                         : tazzle_test::ShippedScriptInto(start));
  }

  // Runs the lines through F5, waits for the log line, lets the box stand
  // and takes the picture.
  void Show(const std::string& lines, const std::string& logLine, const std::string& shot) {
    SCOPED_TRACE(shot);
    Press(lines);
    ASSERT_TRUE(run->WaitForLogLine(logLine, 60.0)) << run->Log();
    Pause(2.5);
    EXPECT_TRUE(xvfb.Screenshot(shot).IsValid());
  }

  // Presses the key and waits for the log line.
  void KeyUntil(const std::string& key, const std::string& logLine) {
    xvfb.Xdotool(Key(key));
    ASSERT_TRUE(run->WaitForLogLine(logLine, 30.0)) << run->Log();
  }
  // The same, then lets the screen stand and takes the picture.
  void ShowByKey(const std::string& key, const std::string& logLine, const std::string& shot) {
    SCOPED_TRACE(shot);
    KeyUntil(key, logLine);
    Pause(2.5);
    EXPECT_TRUE(xvfb.Screenshot(shot).IsValid());
  }

  // Nothing the German game names is missing: no locale file, no picture.
  void ExpectNothingMissing() {
    const std::string log = run->Log();
    EXPECT_EQ(log.find("Unable to open"), std::string::npos) << log;
    EXPECT_EQ(log.find("data/locales/de/"), std::string::npos) << log;
  }
};

TEST_F(GermanShippedGame, TheMenusAndBoxesShowGermanWordsAndPictures) {
  ASSERT_TRUE(xvfb.IsRunning());
  Start("");
  ASSERT_TRUE(run->WaitForLogLine("Creating OpenGL device [OK]", 60.0)) << run->Log();
  Pause(1.5);
  EXPECT_TRUE(xvfb.Screenshot("de_logo").IsValid());
  ASSERT_TRUE(run->WaitForLogLine("Main menu shown", 90.0)) << run->Log();
  Pause(2.0);
  EXPECT_TRUE(xvfb.Screenshot("de_main_menu").IsValid());
  Show("Game::OpenPopUp(popup_options)\n", "Opened popup: popup_options (6)", "de_options");
  Show("Game::ClosePopUp()\nGame::OpenPopUp(popup_messagebox, \"Text\", \"Game::ClosePopUp()\")\n",
       "Opened popup: popup_messagebox (2)", "de_message_box");
  Show("Game::ClosePopUp()\nGame::OpenPopUp(popup_newstarbox)\n",
       "Opened popup: popup_newstarbox (12)", "de_new_star");
  Show("Game::ClosePopUp()\nGame::OpenPopUp(popup_slideshow, \"data/gfx/credits.xml\")\n",
       "Opened popup: popup_slideshow (5)", "de_credits");
  Pause(3.0);
  EXPECT_TRUE(xvfb.Screenshot("de_credits_2").IsValid());
  // The login box's first input takes the keys, so it comes last.
  Show("Game::ClosePopUp()\nGame::OpenPopUp(popup_login)\n", "Opened popup: popup_login (0)",
       "de_login");
  ExpectNothingMissing();
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

TEST_F(GermanShippedGame, TheFirstTutorialNoteAndTheUploadBoxAreGerman) {
  ASSERT_TRUE(xvfb.IsRunning());
  Start("data/levels/tutorial_draw_a_box.xml");
  ASSERT_TRUE(run->WaitForLogLine("Tutorial page shown: data/tutorials/text_draw_a_box.xml", 120.0))
      << run->Log();
  Pause(2.0);
  EXPECT_TRUE(xvfb.Screenshot("de_tutorial_note").IsValid());
  ShowByKey("Escape", "Menu opened", "de_pause_menu");
  KeyUntil("Escape", "Menu closed");
  // The load-level screen numbers the levels; its title is a picture.
  ShowByKey("l", "Load-level screen shown", "de_load_level");
  KeyUntil("Escape", "Load-level screen closed");
  Pause(2.0);
  // The upload box's first input takes the keys.
  Show("Game::OpenPopUp(popup_upload)\n", "Opened popup: popup_upload (3)", "de_upload");
  ExpectNothingMissing();
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

TEST_F(GermanShippedGame, TheMapIsGerman) {
  ASSERT_TRUE(xvfb.IsRunning());
  Start("?open_map?");
  ASSERT_TRUE(run->WaitForLogLine("Map opened at:", 120.0)) << run->Log();
  Pause(4.0);
  EXPECT_TRUE(xvfb.Screenshot("de_map").IsValid());
  Show("Game::OpenPopUp(popup_levelsolutions, \"data/levels/tutorial_draw_a_box.xml\")\n",
       "Opened popup: popup_levelsolutions (11)", "de_solutions");
  Press("Game::ClosePopUp()\n");
  Pause(2.0);
  xvfb.Xdotool(Key("Escape"));
  ASSERT_TRUE(run->WaitForLogLine("Menu opened", 30.0)) << run->Log();
  Pause(2.0);
  EXPECT_TRUE(xvfb.Screenshot("de_map_menu").IsValid());
  ExpectNothingMissing();
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

// Under the pointer a level's box names its level at the bottom of the
// screen: the shipped levels by their German names. The first two levels are
// won. The name's ink (what the hover adds in the bottom rows) is as wide as
// sans_16 draws the German name: "Zeichne eine Kiste" 145 pixels, "Vorsicht,
// Lücke" 122 (the English "Draw a Box" 89, "Mind the Gap" 103).
TEST_F(GermanShippedGame, TheMapNamesTheLevelsInGerman) {
  ASSERT_TRUE(xvfb.IsRunning());
  // The player's copy as the game writes it: the installed list with its
  // names, the first two levels completed.
  std::string list =
      vemo_test::ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/level_list.xml");
  for (int i = 0; i < 2; ++i) {
    const size_t at = list.find("completed=\"0\"");
    ASSERT_NE(at, std::string::npos);
    list.replace(at, 13, "completed=\"1\"");
  }
  std::filesystem::create_directories(home.Path() + "/.Tazzle/data");
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", list);
  Start("?open_map?");
  ASSERT_TRUE(run->WaitForLogLine("Map opened at:", 120.0)) << run->Log();
  tazzle_test::Blob won;
  vemo_test::WaitUntil(
      [&] {
        won = tazzle_test::Find(xvfb.QuickShot(home.Path() + "/map.xwd"), tazzle_test::kCompleted,
                                10, 0, 0, 1024, 768);
        return won.count > 600;
      },
      60.0);
  // The window grown to the stored 1024 x 768: on a loaded machine the
  // server can still show it at the script's 640 x 480, the map's boxes in it,
  // while the game already draws at the stored size. Its far corner then is
  // the screen's black.
  const vemo_test::CScreenshot before = vemo_test::WaitForStillPicture(
      xvfb, "de_map_before_hover", "the map at rest with its won boxes, in the grown window",
      [](const vemo_test::CScreenshot& shot) {
        const auto corner = shot.At(1000, 740);
        return corner.r + corner.g + corner.b > 60 &&
               tazzle_test::Find(shot, tazzle_test::kCompleted, 10, 0, 0, 1024, 768).count > 600;
      },
      60.0, vemo_test::SScreenRegion(), 0.5);
  ASSERT_TRUE(before.IsValid());
  // The won boxes, left and right of their middle: the hover goes to each.
  const int widths[] = {145, 122};
  for (const int side : {0, 1}) {
    const tazzle_test::Blob box = side == 0
                                      ? tazzle_test::Find(before, tazzle_test::kCompleted, 10, 0, 0,
                                                          static_cast<int>(won.x), 768)
                                      : tazzle_test::Find(before, tazzle_test::kCompleted, 10,
                                                          static_cast<int>(won.x), 0, 1024, 768);
    ASSERT_GT(box.count, 100) << side;
    xvfb.Xdotool("mousemove " + std::to_string(static_cast<int>(box.x)) + " " +
                 std::to_string(static_cast<int>(box.y)));
    // The columns of new ink in the name strip; -1 without any.
    const auto nameSpan = [&before](const vemo_test::CScreenshot& hover) {
      int left = -1;
      int right = -1;
      for (int x = 150; x < 874; ++x)
        for (int y = 725; y < 760; ++y) {
          const auto p = hover.At(x, y);
          const auto q = before.At(x, y);
          if (IsInk(p) && std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) {
            if (left < 0) left = x;
            right = x;
            break;
          }
        }
      return std::make_pair(left, right);
    };
    // The name comes in under the box; it is measured once it stands still.
    vemo_test::SScreenRegion strip;
    strip.x0 = 150;
    strip.x1 = 874;
    strip.y0 = 725;
    strip.y1 = 760;
    // Still: the strip alike and the name's span the same in two pictures in
    // a row (a name fading in or out changes too few pixels to move the mean).
    vemo_test::CScreenshot previous;
    std::pair<int, int> previousSpan(-1, -1);
    const vemo_test::CScreenshot hover = vemo_test::WaitForPicture(
        xvfb, "de_map_hover_" + std::to_string(side), "the name under the hovered box at rest",
        [&](const vemo_test::CScreenshot& shot) {
          const std::pair<int, int> span = nameSpan(shot);
          const bool still = span.first >= 0 && span == previousSpan &&
                             vemo_test::PictureDifference(previous, shot, strip.x0, strip.x1,
                                                          strip.y0, strip.y1) <= 0.2;
          previous = shot;
          previousSpan = span;
          return still;
        },
        60.0);
    ASSERT_TRUE(hover.IsValid());
    const auto [left, right] = nameSpan(hover);
    ASSERT_GE(left, 0) << "no name under box " << side;
    EXPECT_NEAR(right - left + 1, widths[side], 3) << "box " << side;
  }
  ExpectNothingMissing();
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

// The boat at island 1's harbour takes a player with the stars to the sea
// map, where the islands' names are pictures.
TEST_F(GermanShippedGame, TheSeaMapNamesTheIslandsInGerman) {
  ASSERT_TRUE(xvfb.IsRunning());
  std::filesystem::create_directories(home.Path() + "/.Tazzle/data");
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml",
                       tazzle_test::PlayerList(2, 5));
  Start("?open_map?");
  ASSERT_TRUE(run->WaitForLogLine("Map opened at:", 120.0)) << run->Log();
  const tazzle_test::Rgb boat{52, 100, 200};
  // The boat is clicked once it stands still: found in two pictures in a row
  // at the same place, the map's move to the island over.
  tazzle_test::Blob harbour;
  tazzle_test::Blob last;
  vemo_test::WaitUntil(
      [&] {
        harbour = tazzle_test::Find(xvfb.QuickShot(home.Path() + "/island.xwd"), boat, 12, 0, 0,
                                    1024, 768);
        const bool still = harbour.count > 100 && last.count > 100 &&
                           std::abs(harbour.x - last.x) < 1.0 && std::abs(harbour.y - last.y) < 1.0;
        last = harbour;
        if (!still) vemo_test::WaitUntil([] { return false; }, 0.2);
        return still;
      },
      60.0);
  ASSERT_GT(harbour.count, 100);
  // The pointer stays on the boat until the sea shows: on a loaded machine
  // the click may be read in a later frame, where the pointer is. Two alike
  // pictures of a program that draws few frames may still catch the map on
  // its way, so until the sea shows the boat is clicked again, every 5 s,
  // where a fresh picture finds it.
  ASSERT_TRUE(vemo_test::RepeatUntil(
      "the sea after a click on the boat",
      [&] {
        const tazzle_test::Blob now = tazzle_test::Find(
            xvfb.QuickShot(home.Path() + "/island.xwd"), boat, 12, 0, 0, 1024, 768);
        if (now.count > 100) harbour = now;
        xvfb.Xdotool(tazzle_test::Click(harbour));
      },
      [&] { return run->LogCount("Map shows the sea") > 0; }, 5.0))
      << run->Log();
  xvfb.Xdotool("mousemove 700 300");
  Pause(4.0);
  EXPECT_TRUE(xvfb.Screenshot("de_sea").IsValid());
  ExpectNothingMissing();
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

}  // namespace
