// The game's picture comes back whole after its window lost it: the test
// build of the game (scripted file dialog) under Xvfb, with no window
// manager. After the save dialog of ctrl+s, in full screen (the game leaves
// it for the dialog and comes back) and in a window, the screen shows the
// editor as before the dialog. A still level (the editor, nothing moving)
// covered by another window and uncovered, and the game's window unmapped
// and mapped again, is drawn whole again, though no frame of the game
// differs from the one before.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/editor/editorscreen.h"
#include "vemo/io/temphome.h"

// Xlib last: its macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tazzle_test {
namespace {

namespace fs = std::filesystem;

// The window of the screen that shows the game's picture: left, top, width
// and height in screen pixels.
struct SArea {
  int x, y, width, height;
};

// The shipped game options with the fullscreen mode and offline play (no
// login box).
void WriteGameOptions(const std::string& home, const std::string& fullscreen) {
  std::string text = vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                                              "/data/dev/default_gameoptions.xml");
  const auto set = [&text](const std::string& key, const std::string& value) {
    const std::string open = "<" + key + ">";
    const std::size_t from = text.find(open);
    const std::size_t to = text.find("</" + key + ">");
    ASSERT_NE(from, std::string::npos) << key;
    ASSERT_NE(to, std::string::npos) << key;
    text.replace(from + open.size(), to - from - open.size(), value);
  };
  set("fullscreen", fullscreen);
  set("playOffline", "1");
  fs::create_directories(home + "/.Tazzle/data/dev");
  vemo_test::WriteFile(home + "/.Tazzle/data/dev/gameoptions.xml", text);
}

std::string EditorScript(const std::string& level) {
  return EditorStartLines() + "starttask(tazzle, Game, 50, Editor, \"" + level + "\")\n";
}

double AreaDifference(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b,
                      const SArea& area) {
  return RegionDifference(a, b, area.x, area.x + area.width, area.y, area.y + area.height);
}

// The paper of the editor's page (its grid lines and all) round a point a
// third down the middle of the area.
bool ShowsThePage(const vemo_test::CScreenshot& shot, const SArea& area) {
  const int x0 = area.x + area.width / 2 - area.width / 32;
  const int y0 = area.y + area.height / 3 - area.height / 24;
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y0 + area.height / 12; ++y)
    for (int x = x0; x < x0 + area.width / 16; ++x, ++n) {
      const auto p = shot.At(x, y);
      r += p.r;
      g += p.g;
      b += p.b;
    }
  return n > 0 && std::abs(r / n - 246) + std::abs(g / n - 238) + std::abs(b / n - 218) < 60;
}

class CScreen {
 public:
  CScreen(vemo_test::CXvfbSession& xvfb, const std::string& folder)
      : myXvfb(xvfb), myFile(folder + "/quick.xwd") {}
  vemo_test::CScreenshot Now() const { return myXvfb.QuickShot(myFile); }

  // The picture once two in a row are alike and show the page (at most 60 s).
  vemo_test::CScreenshot Settled(const SArea& area) const {
    vemo_test::CScreenshot last = Now();
    vemo_test::WaitUntil(
        [&] {
          const vemo_test::CScreenshot next = Now();
          const bool still = next.IsValid() && last.IsValid() && ShowsThePage(next, area) &&
                             AreaDifference(last, next, area) < 0.5;
          last = next;
          return still;
        },
        60.0);
    return last;
  }

  // Waits (at most `seconds`) until the area looks as in `shot`.
  bool ComesBackTo(const vemo_test::CScreenshot& shot, const SArea& area,
                   double seconds = 30.0) const {
    return vemo_test::WaitUntil(
        [&] {
          const vemo_test::CScreenshot next = Now();
          return next.IsValid() && AreaDifference(shot, next, area) < 2.0;
        },
        seconds);
  }

 private:
  vemo_test::CXvfbSession& myXvfb;
  std::string myFile;
};

void ExpectCleanEnd(vemo_test::CProgramRun& run) {
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(run.Output().find("AddressSanitizer"), std::string::npos) << run.Output();
  EXPECT_EQ(run.Output().find("runtime error"), std::string::npos) << run.Output();
}

TEST(RedrawDisplay, AfterTheSaveDialogTheEditorIsShownWholeInFullScreenAndInAWindow) {
  const struct {
    const char* name;
    const char* fullscreen;
    SArea picture;
  } cases[] = {
      // Full screen at the desktop's size: the 4:3 picture in 1280 x 960
      // from row 32.
      {"fullscreen", "2", {0, 32, 1280, 960}},
      {"window", "0", {0, 0, 640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vemo_test::CXvfbSession xvfb;
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::CTempFolder home;
    WriteGameOptions(home.Path(), c.fullscreen);
    vemo_test::WriteFile(home.Path() + "/edit.txt", EditorScript("data/editor/empty_level.xml"));
    const std::string picture = home.Path() + "/Tazzle/My Levels/saved.png";
    setenv("TAZZLE_TEST_DIALOG_ANSWERS", "My Levels/saved.png", 1);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EDITOR_PROGRAM, home.Path(), home.Path() + "/edit.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    unsetenv("TAZZLE_TEST_DIALOG_ANSWERS");
    ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
    if (std::string(c.fullscreen) != "0") {
      ASSERT_TRUE(run.WaitForLogLine("SDL_FULLSCREEN", 30.0)) << run.Log();
    }
    // The pointer on the page, where the keyboard goes without a window
    // manager; the pencil follows it.
    xvfb.Xdotool("mousemove 300 200 sleep 0.2 mousemove 320 220");
    const CScreen screen(xvfb, home.Path());
    const vemo_test::CScreenshot before = screen.Settled(c.picture);
    ASSERT_TRUE(ShowsThePage(before, c.picture));
    xvfb.Screenshot(std::string(c.name) + "_before_dialog");

    xvfb.Xdotool("key ctrl+s");
    ASSERT_TRUE(run.WaitForLogLine("Scripted dialog: Save File -> " + picture, 30.0)) << run.Log();
    ASSERT_TRUE(run.WaitForLogLine("Editor - level saved", 30.0)) << run.Log();
    EXPECT_TRUE(screen.ComesBackTo(before, c.picture)) << "the editor as before the dialog";
    const vemo_test::CScreenshot after = xvfb.Screenshot(std::string(c.name) + "_after_dialog");
    EXPECT_TRUE(ShowsThePage(after, c.picture));
    EXPECT_LT(AreaDifference(before, after, c.picture), 2.0);
    EXPECT_TRUE(fs::exists(picture));
    ExpectCleanEnd(run);
  }
}

// An X connection of the test's own, to lay windows over the game's and to
// unmap and map the game's window.
class CXClient {
 public:
  explicit CXClient(const std::string& display) : myDisplay(XOpenDisplay(display.c_str())) {}
  ~CXClient() {
    if (myDisplay != nullptr) XCloseDisplay(myDisplay);
  }
  CXClient(const CXClient&) = delete;
  CXClient& operator=(const CXClient&) = delete;

  bool IsOpen() const { return myDisplay != nullptr; }

  // The top-level window named `name` (0: none).
  Window Named(const std::string& name) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(myDisplay, DefaultRootWindow(myDisplay), &root, &parent, &children, &count) == 0)
      return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      char* title = nullptr;
      if (XFetchName(myDisplay, children[i], &title) != 0 && title != nullptr) {
        if (name == title) found = children[i];
        XFree(title);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // A magenta window that no window manager would handle, shown at once.
  Window Cover(int x, int y, int width, int height) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xFF00FF;
    const Window cover =
        XCreateWindow(myDisplay, DefaultRootWindow(myDisplay), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(myDisplay, cover);
    XSync(myDisplay, False);
    return cover;
  }
  void Destroy(Window window) {
    XDestroyWindow(myDisplay, window);
    XSync(myDisplay, False);
  }
  void Unmap(Window window) {
    XUnmapWindow(myDisplay, window);
    XSync(myDisplay, False);
  }
  void Map(Window window) {
    XMapWindow(myDisplay, window);
    XSync(myDisplay, False);
  }

 private:
  Display* myDisplay;
};

bool IsMagenta(const vemo_test::CScreenshot& shot, int x, int y) {
  const auto p = shot.At(x, y);
  return p.r > 240 && p.g < 16 && p.b > 240;
}

TEST(RedrawDisplay, AStillLevelCoveredAndUncoveredOrUnmappedAndMappedIsDrawnWholeAgain) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  WriteGameOptions(home.Path(), "0");
  vemo_test::WriteFile(home.Path() + "/edit.txt", EditorScript("data/levels/level_03.xml"));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EDITOR_PROGRAM, home.Path(), home.Path() + "/edit.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  // The pointer away from the window: nothing in the level moves, and no
  // focus comes and goes with the windows below.
  xvfb.Xdotool("mousemove 1200 1000");
  const SArea window{0, 0, 640, 480};
  const CScreen screen(xvfb, home.Path());
  const vemo_test::CScreenshot still = screen.Settled(window);
  ASSERT_TRUE(ShowsThePage(still, window));
  xvfb.Screenshot("still");
  CXClient x(xvfb.Display());
  ASSERT_TRUE(x.IsOpen());

  // Another window over the middle of the level, and away again.
  const Window cover = x.Cover(160, 120, 320, 240);
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return IsMagenta(screen.Now(), 320, 240); }, 20.0));
  xvfb.Screenshot("covered");
  x.Destroy(cover);
  EXPECT_TRUE(screen.ComesBackTo(still, window)) << "the covered part is drawn again";
  xvfb.Screenshot("uncovered");

  // The game's window unmapped (the screen's black shows) and mapped again.
  const Window game = x.Named("Tazzle");
  ASSERT_NE(game, 0u);
  x.Unmap(game);
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return screen.Now().AllDark(0, 640, 0, 480); }, 20.0));
  x.Map(game);
  EXPECT_TRUE(screen.ComesBackTo(still, window)) << "the mapped window is drawn again";
  xvfb.Screenshot("mapped");
  ExpectCleanEnd(run);
}

}  // namespace
}  // namespace tazzle_test
