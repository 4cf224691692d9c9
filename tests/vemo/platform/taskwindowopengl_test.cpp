// The window task before it has a window: its maker's name and priority, the
// command answers that need no video mode, and the warnings for bad values.
#include "vemo/platform/taskwindowopengl.h"

#include <gtest/gtest.h>

#include "vemo/platform/opengltasklibrary.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/tasklibrary.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/log/loglistener.h"

namespace vemo {
namespace {

// Counts the warnings logged while it is alive. It registers with the shared log on construction
// and takes itself out again on destruction, so the log is not left holding a pointer to a
// listener that has gone.
class CWarnings : public ILogListener {
 public:
  CWarnings() { CLog::GetSingletonPtr()->AddListener(this); }
  ~CWarnings() override { CLog::GetSingletonPtr()->RemoveListener(this); }
  void OnLog(const std::string& text, int type) override {
    if (type == CLog::MESSAGE_WARNING) ++count;
    (void)text;
  }
  int count = 0;
};

TEST(TaskWindowOpenGL, MakerBuildsTheWindowWithPriority1000) {
  CTaskWindowOpenGL task;
  EXPECT_EQ(task.GetName(), "window");
  EXPECT_EQ(task.GetPriority(), 1000);
  EXPECT_EQ(task.GetModes().myWidth, 640);
  EXPECT_EQ(task.GetModes().myHeight, 480);
  EXPECT_EQ(task.GetCaption(), "SDL Window");
  ASSERT_EQ(OpenGLTaskClasses().size(), 3u);
  EXPECT_EQ(OpenGLTaskClasses()[0].typeName, "window");
  EXPECT_EQ(OpenGLTaskClasses()[1].typeName, "event");
  EXPECT_TRUE(HasTaskLibrary("opengl"));
}

TEST(TaskWindowOpenGL, ParametersAreReadByPositionAndWrongTypesKeepDefaults) {
  CTaskWindowOpenGL task;
  CParameterList parameters;
  // The fraction is dropped, not rounded: 800.9 becomes a width of 800.
  parameters.PushNumber(800.9);
  parameters.PushString("tall");  // not a number: 480 stays
  parameters.PushNumber(16);
  parameters.PushNumber(1);
  // This value is not checked below, but it fills the fifth position, so that the caption is read
  // from the sixth.
  parameters.PushNumber(0);
  parameters.PushString("Tazzle");
  task.ReadParameters(&parameters);
  EXPECT_EQ(task.GetModes().myWidth, 800);
  EXPECT_EQ(task.GetModes().myHeight, 480);
  EXPECT_EQ(task.GetBitsPerPixel(), 16);
  EXPECT_EQ(task.GetModes().myFullscreenMode, 1);
  EXPECT_EQ(task.GetCaption(), "Tazzle");
}

TEST(TaskWindowOpenGL, CommandsAnswerAndBadValuesWarnAndChangeNothing) {
  CTaskWindowOpenGL task;
  CWarnings warnings;
  CTaskWindowOpenGL::CCommandResize resize;
  resize.myTask = &task;
  CTaskWindowOpenGL::CCommandSetIcon icon;
  icon.myTask = &task;
  CTaskWindowOpenGL::CCommandGetFullscreen get;
  get.myTask = &task;
  CTaskWindowOpenGL::CCommandSetFullscreen set;
  set.myTask = &task;

  EXPECT_EQ(resize.Execute(), "[ERROR] You should give atleast two parameters");
  EXPECT_EQ(icon.Execute(), "[ERROR] You have to give atleast one parameter");
  // An empty list has to give the same answer as no list at all, which is the path Execute()
  // takes.
  CParameterList none;
  EXPECT_EQ(icon.ExecuteWithParameters(&none), "[ERROR] You have to give atleast one parameter");
  EXPECT_EQ(get.Execute(), "0");

  // The task holds no resize holder yet, so the bridge only records the size.
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
  // The bridge is a singleton, so the test sets a known size first. The one-parameter resize below
  // then changes only the width and leaves 480 as the height.
  bridge->SendResize(640, 480);
  EXPECT_EQ(resize.ExecuteWithParameters(&none), "");  // keeps the size: no resize
  CParameterList one;
  one.PushNumber(800);
  resize.ExecuteWithParameters(&one);
  EXPECT_EQ(bridge->GetWindowWidth(), 800);
  EXPECT_EQ(bridge->GetWindowHeight(), 480);

  struct Bad {
    double width, height;
  };
  // Each pair has one usable value and one below 1. The second carries a valid width of 640, so
  // the width still being 800 afterwards shows that a pair is refused as a whole.
  for (const Bad& bad : {Bad{0, 480}, Bad{640, -3}}) {
    CParameterList list;
    list.PushNumber(bad.width);
    list.PushNumber(bad.height);
    resize.ExecuteWithParameters(&list);
  }
  EXPECT_EQ(bridge->GetWindowWidth(), 800);
  CParameterList three;
  three.PushNumber(3);
  set.ExecuteWithParameters(&three);
  EXPECT_EQ(get.Execute(), "0");
  // Two refused sizes and the unknown fullscreen mode 3 make three warnings. The calls with
  // missing parameters answer without adding one.
  EXPECT_EQ(warnings.count, 3);
}

}  // namespace
}  // namespace vemo
