// The window on a real X server: started through the console, it shows the
// internal picture in the largest centred 4:3 area with black bars, follows
// Window::Resize, answers GetFullscreen, and tells the device listeners to
// re-create their textures after every mode change but the first. The
// picture is a plain white quad over the whole internal screen.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platformsession.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/tasks/console.h"

namespace {

using vemo::impl::CGlobalOpenGL;

void DrawWhiteInternalScreen() {
  vemo_test::CIgnoreDriverLeaks driver;
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glVertex2f(0, 0);
  glVertex2f(1024, 0);
  glVertex2f(1024, 768);
  glVertex2f(0, 768);
  glEnd();
  SDL_GL_SwapBuffers();
  glFinish();
}

class CResetJournal : public CGlobalOpenGL::IDeviceListener {
 public:
  void OnReleaseTextures() override { text += "release "; }
  void OnRecreateTextures() override { text += "recreate "; }
  std::string text;
};

// Starts the window task at 640 x 480 through the console with `resets`
// listening to the shared state; the task, or null when it did not open.
vemo::CTaskWindowOpenGL* StartSmallWindow(vemo_test::CPlatformSession& session,
                                          CResetJournal& resets) {
  if (!session.xvfb.IsRunning()) return nullptr;
  CGlobalOpenGL::GetSingletonPtr()->AddDeviceListener(&resets);
  session.Execute("taskload(opengl)");
  session.Execute("starttask(window, Window, 10, 640, 480)");
  vemo::CTaskWindowOpenGL* window = session.Window();
  return window != nullptr && window->HasScreen() ? window : nullptr;
}

TEST(WindowDisplay, ConsoleStartsTheWindowAndResizeAddsBlackBars) {
  vemo_test::CPlatformSession session;
  CResetJournal resets;
  vemo::CTaskWindowOpenGL* window = StartSmallWindow(session, resets);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(resets.text, "");  // the first mode re-creates nothing
  const CGlobalOpenGL::CScreenState& screen = CGlobalOpenGL::GetSingletonPtr()->myScreenState;
  EXPECT_EQ(screen.myViewportWidth, 640);
  EXPECT_EQ(screen.myViewportXOffset, 0);

  DrawWhiteInternalScreen();
  const vemo_test::CScreenshot small = session.xvfb.Screenshot("window_640x480");
  ASSERT_TRUE(small.IsValid());
  EXPECT_TRUE(small.MostlyColour(2, 638, 2, 478, {255, 255, 255}));
  EXPECT_TRUE(small.AllDark(642, 1280, 0, 1024));

  {
    vemo_test::CIgnoreDriverLeaks driver;
    session.Execute("Window::Resize(1280, 720)");
  }
  EXPECT_EQ(resets.text, "release recreate ");
  EXPECT_EQ(screen.myViewportWidth, 960);
  EXPECT_EQ(screen.myViewportHeight, 720);
  EXPECT_EQ(screen.myViewportXOffset, 160);
  DrawWhiteInternalScreen();
  const vemo_test::CScreenshot wide = session.xvfb.Screenshot("window_1280x720");
  ASSERT_TRUE(wide.IsValid());
  EXPECT_TRUE(wide.AllDark(0, 160, 0, 720)) << "left bar";
  EXPECT_TRUE(wide.AllDark(1120, 1280, 0, 720)) << "right bar";
  EXPECT_TRUE(wide.MostlyColour(162, 1118, 2, 718, {255, 255, 255})) << "picture";

  EXPECT_EQ(window->GetConsole()->Execute("GetFullscreen()"), "0");
  // A size below 1 is refused: the window keeps its mode.
  session.Execute("Window::Resize(0, 720)");
  EXPECT_EQ(resets.text, "release recreate ");
  CGlobalOpenGL::GetSingletonPtr()->RemoveDeviceListener(&resets);
}

TEST(WindowDisplay, WideWindowWithoutFourByThreeLogsTheAspectWarning) {
  vemo_test::CPlatformSession session;
  ASSERT_TRUE(session.xvfb.IsRunning());
  session.Execute("taskload(opengl)");
  session.Execute("starttask(window, Window, 10, 1280, 800)");
  ASSERT_NE(session.Window(), nullptr);
  EXPECT_EQ(CGlobalOpenGL::GetSingletonPtr()->myScreenState.myViewportWidth, 1066);
  EXPECT_EQ(CGlobalOpenGL::GetSingletonPtr()->myScreenState.myViewportXOffset, 106);
  const std::string log = vemo_test::ReadWholeFile(session.home.Path() + "/.Tazzle/log.txt");
  EXPECT_NE(log.find("Weird aspect ration, the probably doesn't run properly"), std::string::npos);
  EXPECT_NE(log.find("SetExternalCoordinates() - new_internal_width: 1023"), std::string::npos);
}

TEST(WindowDisplay, ASizeLargerThanTheDesktopIsRefusedAndThePictureStays) {
  vemo_test::CPlatformSession session;
  CResetJournal resets;
  vemo::CTaskWindowOpenGL* window = StartSmallWindow(session, resets);
  ASSERT_NE(window, nullptr);

  for (const char* line : {"Window::Resize(40000, 30000)", "Window::Resize(1281, 720)",
                           "Window::Resize(640, 1025)"}) {
    SCOPED_TRACE(line);
    session.Execute(line);
    EXPECT_TRUE(window->HasScreen());
    EXPECT_EQ(window->GetModes().myWidth, 640);
    EXPECT_EQ(window->GetModes().myHeight, 480);
    EXPECT_EQ(resets.text, "") << "SDL was not asked";
    EXPECT_EQ(CGlobalOpenGL::GetSingletonPtr()->myScreenState.myViewportWidth, 640);
    DrawWhiteInternalScreen();
    const vemo_test::CScreenshot shot = session.xvfb.Screenshot("window_refused");
    ASSERT_TRUE(shot.IsValid());
    EXPECT_TRUE(shot.MostlyColour(2, 638, 2, 478, {255, 255, 255})) << "the picture";
  }
  const std::string log = vemo_test::ReadWholeFile(session.home.Path() + "/.Tazzle/log.txt");
  EXPECT_NE(log.find("(!) Window: size 40000 x 30000 refused; it is larger than the desktop, "
                     "1280 x 1024"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Error creating the new window"), std::string::npos);

  // The desktop's own size is still a mode the window can take.
  {
    vemo_test::CIgnoreDriverLeaks driver;
    session.Execute("Window::Resize(1280, 1024)");
  }
  EXPECT_EQ(resets.text, "release recreate ");
  EXPECT_EQ(window->GetModes().myWidth, 1280);
  CGlobalOpenGL::GetSingletonPtr()->RemoveDeviceListener(&resets);
}

}  // namespace
