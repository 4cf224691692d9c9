// The texts of the boxes and of the sea map as a new player reads them: the
// built game under Xvfb (dummy audio) from the shipped game folder.
// - The new-star box over a level (a 1024 x 768 window, one window pixel per
//   scene pixel): its whole headline stands on one line inside its
//   rectangle; nothing of it wraps below the rectangle.
// - The login box's "Trouble signing in?" link under the pointer: its letters
//   stay where they stand without the pointer, so the hovered link reads as
//   the plain one.
// - The German login box: its title "Anmelden" stands clear of the card's
//   left rim.
// - The sea map (the shipped 640 x 480 window over the 1024 x 768 scene): each
//   island's name and its "done / total" count stand one above the other
//   without touching.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/screenblobs.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle_test::Blob;
using tazzle_test::Find;
using tazzle_test::Rgb;

std::string At(int x, int y) {
  return "search --name '^Tazzle$' mousemove --window %1 " + std::to_string(x) + " " +
         std::to_string(y);
}

std::string Key(const std::string& key) {
  return "search --name '^Tazzle$' windowfocus --sync %1 key " + key;
}

void Pause(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

// Dark text on the boxes' light paper.
bool IsText(const Rgb& p) {
  return p.r < 120 && p.g < 120 && p.b < 140;
}

// The rows of a region that hold text pixels: the first and the last one
// (-1 when none).
struct Rows {
  int first = -1;
  int last = -1;
  int pixels = 0;
};

template <class Take>
Rows TextRows(Take take, int x0, int x1, int y0, int y1) {
  Rows rows;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!take(x, y)) continue;
      if (rows.first < 0) rows.first = y;
      rows.last = y;
      ++rows.pixels;
    }
  return rows;
}

// The words of a line of text in a region: runs of columns holding text,
// parted by at least six columns without any.
int Words(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int words = 0;
  int gap = 6;
  for (int x = x0; x < x1; ++x) {
    bool ink = false;
    for (int y = y0; y < y1 && !ink; ++y) ink = IsText(shot.At(x, y));
    if (ink && gap >= 6) ++words;
    gap = ink ? 0 : gap + 1;
  }
  return words;
}

// A level in a 1024 x 768 window, with F5 bound to the lines given.
class BoxTextsDisplay : public ::testing::Test {
 protected:
  void Start(const std::string& lines, const std::string& language = "en") {
    ASSERT_TRUE(xvfb.IsRunning());
    if (language != "en") {
      // The stored options, with the window's width (the game puts it into
      // effect) and the language.
      tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR, 1024);
      const std::string file = home.Path() + "/.Tazzle/data/dev/gameoptions.xml";
      std::string options = vemo_test::ReadFile(file);
      const size_t start = options.find("<language>");
      const size_t end = options.find("</language>");
      ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << options;
      options.replace(start + 10, end - start - 10, language);
      vemo_test::WriteFile(file, options);
    }
    vemo_test::WriteFile(home.Path() + "/popup.txt", lines);
    vemo_test::WriteFile(
        home.Path() + "/start.txt",
        tazzle_test::PopUpLevelScript() + "Keyboard::Bind(f5, \"load(" + home.Path() +
            "/popup.txt)\")\n");
    run.reset(new vemo_test::CProgramRun(xvfb, TAZZLE_EXECUTABLE, home.Path(),
                                         home.Path() + "/start.txt", true,
                                         TAZZLE_SHIPPED_GAME_DIR));
    ASSERT_TRUE(run->WaitForLogLine("Loaded level: data/levels/level_02.xml", 60.0)) << run->Log();
    ASSERT_TRUE(run->WaitForLogLine("Level drawings done", 60.0)) << run->Log();
    Pause(1.0);
    xvfb.Xdotool(At(900, 100));
    xvfb.Xdotool(Key("F5"));
  }
  // Pictures until `shows` holds of one (a box glides in over frames): the
  // last one taken.
  template <class Shows>
  vemo_test::CScreenshot ShotShowing(const std::string& name, Shows shows) {
    vemo_test::CScreenshot shot;
    vemo_test::WaitUntil([&] {
      shot = xvfb.Screenshot(name);
      return shot.IsValid() && shows(shot);
    }, 30.0);
    return shot;
  }

  vemo_test::CXvfbSession xvfb{1024, 768};
  vemo_test::CTempFolder home;
  std::unique_ptr<vemo_test::CProgramRun> run;
};

TEST_F(BoxTextsDisplay, TheNewStarHeadlineStandsWholeInItsRectangle) {
  Start("Game::OpenPopUp(popup_newstarbox)\n");
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_newstarbox (12)", 60.0)) << run->Log();
  // The box stands at (251, 250); its OK button at (208, 124) inside it.
  const int left = 251 + 172;
  const int top = 250 + 51;
  const auto text = [](const vemo_test::CScreenshot& s) {
    return [&s](int x, int y) { return IsText(s.At(x, y)); };
  };
  vemo_test::CScreenshot shot = ShotShowing("new_star_box", [&](const vemo_test::CScreenshot& s) {
    return TextRows(text(s), left, left + 315, top, top + 30).pixels > 100;
  });
  // The box at rest at its place.
  vemo_test::SScreenRegion headlineArea;
  headlineArea.x0 = left;
  headlineArea.x1 = left + 315;
  headlineArea.y0 = top;
  headlineArea.y1 = top + 30;
  shot = vemo_test::WaitForStillPicture(
      xvfb, "new_star_box", "the new-star box at rest with its headline",
      [&](const vemo_test::CScreenshot& s) {
        return TextRows(text(s), left, left + 315, top, top + 30).pixels > 100;
      },
      30.0, headlineArea, 0.2);
  const Rows headline = TextRows(text(shot), left, left + 315, top, top + 30);
  EXPECT_GT(headline.pixels, 100);
  // All five words of "You've earned a new star!" show: five runs of ink
  // columns parted by gaps of at least six empty columns (a word space of
  // every font here; the letters of a word stand closer).
  EXPECT_EQ(Words(shot, left, left + 315, top, top + 30), 5);
  // Between the headline's rectangle and the second line's (y 84 in the box)
  // there is nothing of a wrapped headline.
  EXPECT_EQ(TextRows(text(shot), left, left + 315, top + 30, 250 + 84).pixels, 0);
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

TEST_F(BoxTextsDisplay, TheTroubleLinkKeepsItsLettersUnderThePointer) {
  Start("Game::OpenPopUp(popup_login)\n");
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_login (0)", 60.0)) << run->Log();
  // The box stands at (276, 250); the link at (64, 186, 341, 21) inside it.
  const int left = 276 + 64;
  const int top = 250 + 186;
  const auto inLink = [&](const vemo_test::CScreenshot& s) {
    return TextRows([&s](int x, int y) { return IsText(s.At(x, y)); }, left, left + 341, top,
                    top + 21);
  };
  // The box at rest at its place, its link shown.
  vemo_test::SScreenRegion link;
  link.x0 = left;
  link.x1 = left + 341;
  link.y0 = top;
  link.y1 = top + 21;
  const vemo_test::CScreenshot plain = vemo_test::WaitForStillPicture(
      xvfb, "login_trouble", "the login box at rest with its trouble link",
      [&](const vemo_test::CScreenshot& s) { return inLink(s).pixels > 50; }, 30.0, link, 0.1);
  xvfb.Xdotool(At(left + 60, top + 12));
  Pause(1.0);
  for (int i = 0; i < 3; ++i) {
    const vemo_test::CScreenshot hovered =
        xvfb.Screenshot("login_trouble_hovered_" + std::to_string(i));
    ASSERT_TRUE(hovered.IsValid());
    int moved = 0;
    for (int y = top; y < top + 21; ++y)
      for (int x = left; x < left + 341; ++x)
        if (IsText(plain.At(x, y)) != IsText(hovered.At(x, y))) ++moved;
    EXPECT_LT(moved, 20) << i;
    Pause(0.3);
  }
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

TEST_F(BoxTextsDisplay, TheGermanLoginTitleStandsClearOfTheCardsRim) {
  Start("Game::OpenPopUp(popup_login)\n", "de");
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_login (0)", 60.0)) << run->Log();
  // The box stands at (276, 250); its title picture at its top left corner,
  // 130 x 51, the card's ink rim 6 px in from the box's left edge.
  const int left = 276;
  const int top = 250;
  const auto text = [](const vemo_test::CScreenshot& s) {
    return [&s](int x, int y) { return IsText(s.At(x, y)); };
  };
  ShotShowing("login_title_german", [&](const vemo_test::CScreenshot& s) {
    return TextRows(text(s), left + 18, left + 130, top + 14, top + 45).pixels > 100;
  });
  Pause(1.0);
  const vemo_test::CScreenshot shot = xvfb.Screenshot("login_title_german");
  EXPECT_GT(TextRows(text(shot), left + 18, left + 130, top + 14, top + 45).pixels, 100);
  // Between the rim and the lettering, below the card's rounded corner: paper.
  EXPECT_EQ(TextRows(text(shot), left + 10, left + 17, top + 14, top + 45).pixels, 0)
      << "the title's first letter stands on the rim";
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

// The player's level list: the first two levels completed, five stars of
// the first level collected (island 2 is open), the first level played last.
std::string OpenSeaList() {
  std::string text = "<LevelList show_map=\"1\" version=\"2\">\n"
                     "  <LastPlayedLevel>data/levels/tutorial_draw_a_box.xml</LastPlayedLevel>\n";
  for (int i = 1; i <= 10; ++i) {
    const std::string file = i == 1 ? std::string(tazzle_test::kFirst)
                                    : "data/levels/level_" + std::string(i < 10 ? "0" : "") +
                                          std::to_string(i) + ".xml";
    text += "  <Level position=\"" + std::to_string(i) + "\" filename=\"" + file +
            "\" completed=\"" + (i <= 2 ? "1" : "0") + "\"/>\n";
  }
  text += "  <StarManager>\n";
  for (int s = 0; s < 5; ++s)
    text += "    <StarData id=\"data/levels/tutorial_draw_a_box.xml_s" + std::to_string(s) +
            "\" value=\"1\"/>\n";
  return text + "  </StarManager>\n</LevelList>\n";
}

// The grey ink of an island's count (not the names' brown or green).
bool IsCountInk(const Rgb& p) {
  const int high = std::max({p.r, p.g, p.b});
  const int low = std::min({p.r, p.g, p.b});
  return high < 110 && high - low < 30;
}

TEST(SeaMapDisplay, EachIslandsCountStandsBelowItsName) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  std::filesystem::create_directories(home.Path() + "/.Tazzle/data");
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", OpenSeaList());
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       "load(autoexec.txt)\nGame::StartSubTask( Game, \"?open_map?\");\n"
                       "setfocuslose(0)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + tazzle_test::kFirst, 90.0))
      << run.Log();
  const Rgb boat{52, 100, 200};
  vemo_test::CScreenshot island;
  vemo_test::WaitUntil([&] {
    island = xvfb.QuickShot(home.Path() + "/map.xwd");
    return island.IsValid() && Find(island, tazzle_test::kSea, 10).count > 2000 &&
           Find(island, boat, 12).count > 150;
  }, 90.0);
  const Blob harbour = Find(island, boat);
  ASSERT_GT(harbour.count, 100);
  xvfb.Xdotool("mousemove " + std::to_string(static_cast<int>(harbour.x)) + " " +
               std::to_string(static_cast<int>(harbour.y)) + " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Map shows the sea", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove 600 20");
  const Rgb names[] = {{40, 90, 40}, {120, 70, 30}};
  vemo_test::CScreenshot sea;
  vemo_test::WaitUntil([&] {
    sea = xvfb.QuickShot(home.Path() + "/sea.xwd");
    return sea.IsValid() && Find(sea, names[0], 20).count > 100 &&
           Find(sea, names[1], 20).count > 100;
  }, 60.0);
  // The fade ends: the labels at full strength, the picture at rest.
  sea = vemo_test::WaitForStillPicture(
      xvfb, "sea_map_labels", "the sea map's labels faded in",
      [&](const vemo_test::CScreenshot& s) {
        return Find(s, names[0], 20).count > 100 && Find(s, names[1], 20).count > 100;
      },
      60.0, vemo_test::SScreenRegion(), 0.5);
  // Island 2's label stands in open sea; island 1's lies under the harbour's
  // card at the window's lower edge, whose outline is as grey as the count.
  {
    const int k = 1;
    int x0 = 640, x1 = 0;
    const Rows name = TextRows(
        [&](int x, int y) {
          if (!tazzle_test::Near(sea.At(x, y), names[k], 20)) return false;
          x0 = std::min(x0, x);
          x1 = std::max(x1, x + 1);
          return true;
        },
        0, 640, 0, 480);
    ASSERT_GT(name.pixels, 100);
    // Nothing of the count among the name's rows, and the count right under
    // them.
    const auto count = [&](int x, int y) { return IsCountInk(sea.At(x, y)); };
    EXPECT_EQ(TextRows(count, x0, x1, name.first, name.last + 1).pixels, 0);
    EXPECT_GT(TextRows(count, x0, x1, name.last + 1, name.last + 30).pixels, 30);
  }
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

}  // namespace
