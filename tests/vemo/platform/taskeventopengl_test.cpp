// The event pump's translation of SDL events into event-bridge calls, driven
// with made-up events (no display): characters, button masks, mapped motion,
// focus, resize and quit; the focus pair sent at creation; and the events
// after which the next frame is drawn whole (the window's pixels may be gone).
#include "vemo/platform/taskeventopengl.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "support/recordingopengldriver.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/kernel.h"

namespace vemo {
namespace {

// Writes window, keyboard and mouse calls into one journal, so a test can compare their order
// across the three interfaces as a single string.
class CRecorder : public IWindowListener, public IKeyboardListener, public IMouseListener {
 public:
  CRecorder() {
    CEventBridge* bridge = CEventBridge::GetSingletonPtr();
    bridge->AddWindowListener(this);
    bridge->AddKeyboardListener(this);
    bridge->AddMouseListener(this);
  }
  ~CRecorder() override {
    CEventBridge::GetSingletonPtr()->RemoveKeyboardListener(this);
    CEventBridge::GetSingletonPtr()->RemoveMouseListener(this);
  }
  void OnResize(int w, int h) override {
    Add("resize " + std::to_string(w) + "x" + std::to_string(h));
  }
  void OnFocus(bool focus) override { Add(focus ? "focus" : "blur"); }
  // A character makes no entry of its own. It is remembered and written with the next key, so the
  // entries are right only if the bridge passes the character before the key.
  void SetCharacter(signed char c) override { myCharacter = c; }
  void OnKeyDown(int key) override {
    Add("down " + std::to_string(key) + "/" + std::to_string(myCharacter));
  }
  void OnKeyUp(int key) override {
    Add("up " + std::to_string(key) + "/" + std::to_string(myCharacter));
  }
  void OnMouseMove(int x, int y) override {
    Add("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnMouseMoveRelative(int dx, int dy) override {
    Add("rel " + std::to_string(dx) + "," + std::to_string(dy));
  }
  void OnMouseButtonDown(int mask) override { Add("press " + std::to_string(mask)); }
  void OnMouseButtonUp(int mask) override { Add("release " + std::to_string(mask)); }

  // Taking the journal also empties it, so a later check sees just what came after this one.
  std::string Take() {
    std::string text = myJournal;
    myJournal.clear();
    return text;
  }

 private:
  void Add(const std::string& entry) {
    if (!myJournal.empty()) myJournal += "; ";
    myJournal += entry;
  }
  std::string myJournal;
  // Starts at -1, which no test expects, so a key that arrives without a character is told apart
  // from one that arrives with character 0.
  signed char myCharacter = -1;
};

SDL_Event Key(Uint8 type, SDLKey symbol, Uint16 unicode) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = symbol;
  event.key.keysym.unicode = unicode;
  return event;
}

// The recorder has to exist before the task, since the pair is sent while the task is constructed.
// The tests that compare other events create the task first, which keeps the pair out of their
// journals.
TEST(TaskEventOpenGL, CreationSendsAFocusLossThenAGain) {
  CRecorder recorder;
  CTaskEventOpenGL task;
  EXPECT_EQ(recorder.Take(), "blur; focus");
  EXPECT_FALSE(task.PauseOnFocusLoss());
}

// 97 is passed on unchanged. 233 does not fit into a signed char and arrives as 0, the same as a
// key without a character, while the key code 101 still comes through.
TEST(TaskEventOpenGL, KeysCarryOnlyCharactersBelow128) {
  CTaskEventOpenGL task;
  CRecorder recorder;
  task.HandleEvent(Key(SDL_KEYDOWN, SDLK_a, 97));
  task.HandleEvent(Key(SDL_KEYUP, SDLK_e, 233));
  task.HandleEvent(Key(SDL_KEYDOWN, SDLK_LSHIFT, 0));
  EXPECT_EQ(recorder.Take(), "down 97/97; up 101/0; down 304/0");
}

// Button n from 1 to 5 becomes the single bit 1 << (n - 1), so 3 gives 4 and 5 gives 16. Buttons 6
// and 7 are still reported, with an empty mask.
TEST(TaskEventOpenGL, ButtonsBecomeMasksAndOthersZero) {
  CTaskEventOpenGL task;
  CRecorder recorder;
  for (Uint8 button : {1, 2, 3, 4, 5, 6, 7}) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    task.HandleEvent(event);
  }
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = 1;
  task.HandleEvent(up);
  EXPECT_EQ(recorder.Take(),
            "press 1; press 2; press 4; press 8; press 16; press 0; press 0; release 1");
}

// One event gives two calls, the position and then the motion. The position loses the bar first,
// (1120 - 160) * 1024 / 960 = 1024; the motion is scaled only, 15 * 1024 / 960 = 16.
TEST(TaskEventOpenGL, MotionIsMappedThroughTheScreenState) {
  CTaskEventOpenGL task;
  CRecorder recorder;
  impl::CGlobalOpenGL::CScreenState& screen = impl::CGlobalOpenGL::GetSingletonPtr()->myScreenState;
  screen.myViewportWidth = 960;
  screen.myViewportHeight = 720;
  screen.myViewportXOffset = 160;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 1120;
  event.motion.y = 720;
  event.motion.xrel = 15;
  event.motion.yrel = -15;
  task.HandleEvent(event);
  EXPECT_EQ(recorder.Take(), "move 1024,768; rel 16,-16");
  // The state belongs to a singleton, so the defaults are put back for the tests that run after
  // this one in the same process.
  screen = impl::CGlobalOpenGL::CScreenState();
}

TEST(TaskEventOpenGL, FocusResizeAndQuitReachBridgeAndKernel) {
  CTaskEventOpenGL task;
  CRecorder recorder;
  SDL_Event event{};
  event.type = SDL_ACTIVEEVENT;
  event.active.state = SDL_APPMOUSEFOCUS;  // mouse focus alone: ignored
  event.active.gain = 0;
  task.HandleEvent(event);
  // The state is a set of bits, and the keyboard focus bit counts even when others are set with
  // it. The gain then decides between "blur" for 0 and "focus" for 1.
  event.active.state = SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
  task.HandleEvent(event);
  event.active.gain = 1;
  task.HandleEvent(event);
  SDL_Event resize{};
  resize.type = SDL_VIDEORESIZE;
  resize.resize.w = 800;
  resize.resize.h = 600;
  task.HandleEvent(resize);
  EXPECT_EQ(recorder.Take(), "blur; focus; resize 800x600");

  // The kernel is shared by the whole process, so this first makes sure that the request seen
  // below comes from this event.
  EXPECT_FALSE(CKernel::GetSingletonPtr()->IsQuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  task.HandleEvent(quit);
  EXPECT_TRUE(CKernel::GetSingletonPtr()->IsQuitRequested());
}

// Counts the requests to draw the next frame whole.
class CRedrawCounter : public vemo_test::CRecordingOpenGLDriver {
 public:
  // Counts the request without passing it on to the recording driver.
  void RedrawNextFrame() override { ++redraws; }
  int redraws = 0;
};

TEST(TaskEventOpenGL, ExposeFocusBackAndRestoreFromAnIconMakeTheNextFrameDrawnWhole) {
  const struct {
    const char* name;
    Uint8 type;
    Uint8 state;
    Uint8 gain;
    bool redraw;
  } cases[] = {
      {"expose", SDL_VIDEOEXPOSE, 0, 0, true},
      {"restored from an icon", SDL_ACTIVEEVENT, SDL_APPACTIVE, 1, true},
      {"keyboard focus back", SDL_ACTIVEEVENT, SDL_APPINPUTFOCUS, 1, true},
      {"pointer back over the window", SDL_ACTIVEEVENT, SDL_APPMOUSEFOCUS, 1, false},
      {"iconified, focus lost", SDL_ACTIVEEVENT, SDL_APPACTIVE | SDL_APPINPUTFOCUS, 0, false},
      {"resize", SDL_VIDEORESIZE, 0, 0, false},
      {"motion", SDL_MOUSEMOTION, 0, 0, false},
  };
  // Created before the first counter, so nothing the task does at creation is counted. It serves
  // every case in turn.
  CTaskEventOpenGL task;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new counter for each case starts again from 0, so a request made for one event cannot be
    // credited to the next.
    CRedrawCounter driver;
    SDL_Event event{};
    event.type = c.type;
    // SDL_Event is a union, so only the member that belongs to the type is filled in; writing the
    // size as well would overwrite the focus fields.
    if (c.type == SDL_ACTIVEEVENT) {
      event.active.state = c.state;
      event.active.gain = c.gain;
    } else if (c.type == SDL_VIDEORESIZE) {
      event.resize.w = 640;
      event.resize.h = 480;
    }
    task.HandleEvent(event);
    EXPECT_EQ(driver.redraws, c.redraw ? 1 : 0);
  }
}

// Tries a value on each side of the range. The type stays at its initial 0, and the count of 0
// shows that no cursor was built on the way.
TEST(TaskEventOpenGL, CursorTypeOutsideZeroToNineChangesNothing) {
  CTaskEventOpenGL task;
  task.SetCursor(12);
  task.SetCursor(-1);
  EXPECT_EQ(task.GetCursorType(), 0);
  EXPECT_EQ(task.GetCursorsBuilt(), 0);
}

}  // namespace
}  // namespace vemo
