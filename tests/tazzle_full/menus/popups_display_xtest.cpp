// The popups as a new player meets them: the built game under Xvfb (dummy
// audio) from the shipped game folder, a level started by the start-up
// script in a 1024 x 768 window (one window pixel per scene pixel), and the
// popups opened by console lines that F5 runs once the level stands (the
// level's own timed scripts may not open popups).
// - The message box slides in to (251, 250); while it stands there a stroke
//   drawn beside it leaves the level as it was; Enter closes it, and then the
//   same stroke draws.
// - The options box: a click on the effect slider plays the new volume, the
//   next-language arrow switches to German, and the close button applies the
//   options; the language message follows in German, and the options saved
//   at the end hold the volume and a width of 640, 800 or 1024.
// - The slide show: two slides, then the options box; a refused file shows
//   nothing. The slides last 3 s each here (the slide timing itself is the
//   unit tests'), since one look at the screen can take a second or two on
//   a loaded machine.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

std::string Script(const std::string& popUpLines) {
  return tazzle_test::PopUpLevelScript() + "Keyboard::Bind(return, \"Game::EnterPressed()\")\n" +
         popUpLines;
}

// Presses a key in the game's window.
std::string Key(const std::string& key) {
  return "search --name '^Tazzle$' windowfocus --sync %1 key " + key;
}

// A pointer command at a window point.
std::string At(int x, int y) {
  return "search --name '^Tazzle$' mousemove --window %1 " + std::to_string(x) + " " +
         std::to_string(y);
}

std::string Click(int x, int y) {
  return At(x, y) + " sleep 0.3 click 1";
}

// A stroke from (x, y) 120 pixels to the right and 40 down, slowly.
std::string Stroke(int x, int y) {
  std::string command = At(x, y) + " sleep 0.2 mousedown 1";
  for (int i = 1; i <= 12; ++i)
    command += " sleep 0.05 mousemove --window %1 " + std::to_string(x + 10 * i) + " " +
               std::to_string(y + 3 * i);
  return command + " sleep 0.2 mouseup 1";
}

// How many pixels of the region differ between the pictures by more than 40
// in a channel.
int Changed(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b, int x0, int x1,
            int y0, int y1) {
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = a.At(x, y);
      const auto q = b.At(x, y);
      if (std::abs(p.r - q.r) > 40 || std::abs(p.g - q.g) > 40 || std::abs(p.b - q.b) > 40)
        ++changed;
    }
  return changed;
}

bool IsInk(const vemo_test::CScreenshot::SRgb& p) {
  return p.r < 110 && p.g < 110 && p.b < 130;
}

// The message box's card at (251, 250): its ink rim down the left side and
// across the top, and paper just inside.
bool ShowsMessageBox(const vemo_test::CScreenshot& shot) {
  if (!shot.IsValid()) return false;
  int rim = 0;
  for (int y = 280; y < 400; y += 10) {
    for (int x = 254; x < 262; ++x)
      if (IsInk(shot.At(x, y))) {
        ++rim;
        break;
      }
  }
  const auto inside = shot.At(251 + 20, 250 + 140);
  return rim >= 10 && inside.r > 200 && inside.g > 190 && inside.b > 150;
}

// Takes screenshots until one shows what is looked for (a box glides in over
// frames, and a loaded machine runs few of them a second): the last one taken.
template <typename Shows>
vemo_test::CScreenshot ShotShowing(vemo_test::CXvfbSession& xvfb, const std::string& name,
                                   Shows shows, double seconds = 30.0) {
  vemo_test::CScreenshot shot;
  vemo_test::WaitUntil([&] {
    shot = xvfb.Screenshot(name);
    return shows(shot);
  }, seconds);
  return shot;
}

class PopUpsDisplay : public ::testing::Test {
 protected:
  // Starts the game with F5 bound to the lines given, and waits
  // until the level stands, its walls drawn.
  void Start(const std::string& popUpLines) {
    // A player whose stored window is 1024 x 768: the game keeps the
    // script's window at that size.
    std::string options = vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                                                   "/data/dev/default_gameoptions.xml");
    options = std::regex_replace(options, std::regex("<resolution>\\s*\\d+\\s*</resolution>"),
                                 "<resolution>1024</resolution>");
    std::filesystem::create_directories(home.Path() + "/.Tazzle/data/dev");
    vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/gameoptions.xml", options);
    vemo_test::WriteFile(home.Path() + "/popup.txt", popUpLines);
    vemo_test::WriteFile(home.Path() + "/start.txt",
                         Script("Keyboard::Bind(f5, \"load(" + home.Path() + "/popup.txt)\")\n"));
    run.reset(new vemo_test::CProgramRun(xvfb, TAZZLE_EXECUTABLE, home.Path(),
                                         home.Path() + "/start.txt", true,
                                         TAZZLE_SHIPPED_GAME_DIR));
    ASSERT_TRUE(run->WaitForLogLine("Loaded level: data/levels/level_02.xml", 60.0)) << run->Log();
    ASSERT_TRUE(run->WaitForLogLine("Level drawings done", 60.0)) << run->Log();
    Pause(1.0);
  }
  void OpenPopUps() { xvfb.Xdotool(Key("F5")); }
  // Draws a stroke on the paper under the message box, moves the pointer
  // away and tells how much of the paper there changed since `before`.
  int StrokeChanges(const vemo_test::CScreenshot& before, const std::string& name) {
    xvfb.Xdotool(Stroke(600, 450));
    xvfb.Xdotool(At(900, 100));
    // The paper there at rest: a stroke that was drawn has fallen onto the
    // platform below.
    vemo_test::SScreenRegion paper;
    paper.x0 = 560;
    paper.x1 = 760;
    paper.y0 = 430;
    paper.y1 = 620;
    const vemo_test::CScreenshot after = vemo_test::WaitForStillPicture(
        xvfb, name, "the paper under the box at rest after the stroke",
        [](const vemo_test::CScreenshot&) { return true; }, 60.0, paper, 0.2);
    return Changed(before, after, 560, 760, 430, 620);
  }
  void Pause(double seconds) {
    vemo_test::WaitUntil([] { return false; }, seconds);
  }

  vemo_test::CXvfbSession xvfb{1024, 768};
  vemo_test::CTempFolder home;
  std::unique_ptr<vemo_test::CProgramRun> run;
};

TEST_F(PopUpsDisplay, TheMessageBoxStandsOverTheLevelUntilEnterClosesIt) {
  ASSERT_TRUE(xvfb.IsRunning());
  Start("Game::OpenPopUp(\"popup_messagebox\", \"Hello\", \"Game::ClosePopUp()\", \"Title\")\n");
  OpenPopUps();
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_messagebox (2)", 60.0)) << run->Log();
  ShotShowing(xvfb, "message_box", ShowsMessageBox);
  xvfb.Xdotool(At(900, 100));
  const vemo_test::CScreenshot box =
      vemo_test::WaitForPicture(xvfb, "message_box", "the message box", ShowsMessageBox);
  EXPECT_TRUE(ShowsMessageBox(box));

  // A stroke on the paper under the box (once drawn, it falls onto the
  // platform below): the level is paused under the box and takes no input.
  EXPECT_LT(StrokeChanges(box, "stroke_behind_the_box"), 20);

  xvfb.Xdotool(Key("Return"));
  ASSERT_TRUE(run->WaitForLogLine("Popups closed", 20.0)) << run->Log();
  const vemo_test::CScreenshot closed = vemo_test::WaitForPicture(
      xvfb, "message_box_closed", "the message box gone",
      [](const vemo_test::CScreenshot& s) { return !ShowsMessageBox(s); });
  EXPECT_FALSE(ShowsMessageBox(closed));
  EXPECT_GT(StrokeChanges(closed, "stroke_after_the_box"), 100);
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

// Counts the lines of the log that match.
int CountMatches(const std::string& log, const std::string& pattern) {
  const std::regex expression(pattern);
  return static_cast<int>(std::distance(
      std::sregex_iterator(log.begin(), log.end(), expression), std::sregex_iterator()));
}

// The options box's heading band, yellow over the paper, at (290..460, 130).
bool ShowsOptionsBox(const vemo_test::CScreenshot& shot) {
  if (!shot.IsValid()) return false;
  int yellow = 0;
  for (int x = 290; x < 420; x += 10) {
    const auto p = shot.At(x, 138);
    if (p.r > 200 && p.g > 190 && p.b < 195 && p.r - p.b > 50) ++yellow;
  }
  return yellow >= 10;
}

TEST_F(PopUpsDisplay, TheOptionsBoxPlaysTheVolumeSwitchesTheLanguageAndAppliesAtTheClose) {
  ASSERT_TRUE(xvfb.IsRunning());
  Start("Game::OpenPopUp(popup_options)\n");
  OpenPopUps();
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_options (6)", 60.0)) << run->Log();
  EXPECT_TRUE(ShowsOptionsBox(ShotShowing(xvfb, "options_box", ShowsOptionsBox)));

  // The effect slider's track runs from x 523 to 690: a click at 643 plays
  // about 0.72. The box takes no click while it still glides in, and its
  // last steps are under a pixel, so a picture cannot tell when it stands:
  // the click comes again, every few seconds, until the box has taken it
  // (the same click sets the same value).
  const auto played = [&] {
    return CountMatches(run->Log(), "Options box: Audio::SetEffectVolume\\(0\\.7[0-9]*\\)") > 0;
  };
  ASSERT_TRUE(vemo_test::RepeatUntil(
      "the effect volume set by a click on its slider", [&] { xvfb.Xdotool(Click(643, 244)); },
      played, 3.0))
      << run->Log();

  // The next language after English is German (de before en, the first after the last).
  xvfb.Xdotool(Click(686, 186));
  Pause(1.0);
  xvfb.Screenshot("options_box_german");
  xvfb.Xdotool(Click(658, 583));
  ASSERT_TRUE(run->WaitForLogLine("Options box: Game::ApplyGameOptions()", 20.0)) << run->Log();
  ASSERT_TRUE(run->WaitForLogLine("Options box: Game::OpenPopUp(\"popup_messagebox\", \"Die neue "
                                  "Sprache gilt nach einem Neustart \xFC" "berall.\", \"\", \"\")"))
      << run->Log();
  ASSERT_TRUE(run->WaitForLogLine("Opened popup: popup_messagebox (2)")) << run->Log();
  EXPECT_TRUE(ShowsMessageBox(ShotShowing(xvfb, "language_message", ShowsMessageBox)));
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();

  const std::string saved =
      vemo_test::ReadWholeFile(home.Path() + "/.Tazzle/data/dev/gameoptions.xml");
  EXPECT_TRUE(std::regex_search(saved, std::regex("<soundFxVolume>\\s*0\\.7[0-9]*\\s*</soundFxVolume>")))
      << saved;
  EXPECT_TRUE(std::regex_search(saved, std::regex("<resolution>\\s*(640|800|1024)\\s*</resolution>")))
      << saved;
  EXPECT_TRUE(std::regex_search(saved, std::regex("<language>\\s*de\\s*</language>"))) << saved;
}

// A few pixels of the screen from one xwd run, read straight from its file:
// the whole picture would take too long to unpack on a loaded machine,
// where a slide lasts a second. Empty when the file cannot be read.
std::vector<vemo_test::CScreenshot::SRgb> ScreenPixels(const vemo_test::CXvfbSession& xvfb,
                                                       const std::string& file,
                                                       const std::vector<std::pair<int, int>>& at) {
  std::vector<vemo_test::CScreenshot::SRgb> pixels;
  if (xvfb.Shell("xwd -root -silent > '" + file + "'") != 0) return pixels;
  const std::string data = vemo_test::ReadWholeFile(file);
  if (data.size() < 100) return pixels;
  const auto field = [&data](int index) {
    unsigned long value = 0;
    for (int i = 0; i < 4; ++i)
      value = (value << 8) | static_cast<unsigned char>(data[static_cast<size_t>(index) * 4 + i]);
    return value;
  };
  // 32 bits a pixel, least significant byte first: blue, green, red.
  if (field(11) != 32 || field(7) != 0) return pixels;
  const size_t start = field(0) + field(19) * 12;
  for (const auto& point : at) {
    const size_t i = start + point.second * field(12) + point.first * 4;
    if (i + 3 >= data.size()) return {};
    pixels.push_back({static_cast<unsigned char>(data[i + 2]),
                      static_cast<unsigned char>(data[i + 1]),
                      static_cast<unsigned char>(data[i])});
  }
  return pixels;
}

TEST_F(PopUpsDisplay, TheSlideShowShowsItsSlidesInTurnThenItsLineOpensTheOptions) {
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/show.xml",
                       "<SlideShow><CommandAtEnd>Game::OpenPopUp(popup_options)</CommandAtEnd>"
                       "<Slide filename=\"data/gfx/credits/credits_01.xml\" wait_time=\"6000\"/>"
                       "<Slide filename=\"data/gfx/credits/credits_02.xml\" wait_time=\"6000\"/>"
                       "</SlideShow>\n");
  // Two refused files first: they show nothing and end at once.
  Start("Game::OpenPopUp(popup_slideshow, \"../x.xml\")\n"
        "Game::OpenPopUp(popup_slideshow, \"/etc/passwd\")\n"
        "Game::OpenPopUp(popup_slideshow, data/show.xml)\n");
  OpenPopUps();
  ASSERT_TRUE(run->WaitForLogLine("Refused file name: ../x.xml", 60.0)) << run->Log();
  ASSERT_TRUE(run->WaitForLogLine("Refused file name: /etc/passwd", 60.0)) << run->Log();
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return CountMatches(run->Log(), "Opened popup: popup_slideshow") == 3; }, 60.0))
      << run->Log();
  // Quick looks over a minute at the middle of the slides (the ball of the
  // first, the star of the second) and at the options box's heading band:
  // each is seen first in that order. Each slide stays six seconds, long
  // enough to be seen on a loaded machine whose frames come late.
  // TAZZLE_KEEP_SCREENSHOTS keeps the first picture of each.
  std::vector<std::pair<int, int>> points = {{512, 334}};
  for (int x = 290; x < 420; x += 10) points.push_back({x, 138});
  const auto started = std::chrono::steady_clock::now();
  double seen[3] = {-1.0, -1.0, -1.0};
  const char* names[3] = {"slide_1", "slide_2", "after_the_slides"};
  for (int shot = 0; seen[2] < 0 && std::chrono::steady_clock::now() - started <
                                        std::chrono::seconds(60);
       ++shot) {
    const std::string file = home.Path() + "/shot" + std::to_string(shot) + ".xwd";
    const auto pixels = ScreenPixels(xvfb, file, points);
    const double at =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (pixels.empty()) continue;
    const auto centre = pixels[0];
    int yellow = 0;
    for (size_t i = 1; i < pixels.size(); ++i)
      if (pixels[i].r > 200 && pixels[i].g > 190 && pixels[i].b < 195 &&
          pixels[i].r - pixels[i].b > 50)
        ++yellow;
    int kind = -1;
    if (centre.r > 190 && centre.g < 120 && centre.b < 100) kind = 0;
    if (centre.r > 220 && centre.g > 170 && centre.b < 120) kind = 1;
    if (yellow >= 10) kind = 2;
    if (kind < 0 || seen[kind] >= 0) continue;
    seen[kind] = at;
    if (std::getenv("TAZZLE_KEEP_SCREENSHOTS") != nullptr) {
      const std::string png = "/tmp/tazzle_popups_" + std::string(names[kind]) + ".png";
      xvfb.Shell("convert 'xwd:" + file + "' '" + png + "'");
      std::cout << "screenshot: " << png << " at " << at << " s" << std::endl;
    }
  }
  EXPECT_GE(seen[0], 0.0);
  EXPECT_GT(seen[1], seen[0]);
  EXPECT_GT(seen[2], seen[1]);
  EXPECT_GT(seen[1] - seen[0], 1.0);
  EXPECT_EQ(run->Stop(SIGTERM), 0) << run->Output();
}

}  // namespace
