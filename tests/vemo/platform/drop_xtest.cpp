// Dropping onto the window through XDND version 5, with a small Xlib drag
// source of the test's own on a second display connection: it announces the
// drag (Enter, Position), drops, serves the selection as XA_STRING and
// records the target's "XdndFinished".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platformsession.h"
#include "vemo/tasks/eventbridge.h"

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

class CDropJournal : public vemo::IWindowListener {
 public:
  CDropJournal() { vemo::CEventBridge::GetSingletonPtr()->AddWindowListener(this); }
  void OnResize(int, int) override {}
  void OnFocus(bool) override {}
  // Paths are kept in order of arrival and repeats are kept too, so comparing the whole vector
  // also shows a drop that was delivered twice.
  void OnFileDrop(const std::string& path) override { paths.push_back(path); }
  std::vector<std::string> paths;
};

// The drag source: one window that owns "XdndSelection" and offers `text`.
class CDragSource {
 public:
  CDragSource(const std::string& display, const std::string& text) : myText(text) {
    myDisplay = XOpenDisplay(display.c_str());
    // A failed open leaves myDisplay null. Send, Announce, Drop and Pump use it unchecked, so a
    // test has to ask IsOpen first.
    if (myDisplay == nullptr) return;
    myWindow = XCreateSimpleWindow(myDisplay, DefaultRootWindow(myDisplay), 0, 0, 10, 10, 0, 0, 0);
    mySelection = XInternAtom(myDisplay, "XdndSelection", False);
    // A selection has one owner per display, so a source built later takes it from an earlier one.
    // The SelectionClear that the earlier one then gets is read and ignored by Pump.
    XSetSelectionOwner(myDisplay, mySelection, myWindow, CurrentTime);
    XFlush(myDisplay);
  }
  ~CDragSource() {
    if (myDisplay == nullptr) return;
    XDestroyWindow(myDisplay, myWindow);
    XCloseDisplay(myDisplay);
  }
  bool IsOpen() const { return myDisplay != nullptr; }

  // Word 0 of each message is the source's own window, by which the target tells sources apart;
  // the meaning of the other four words depends on the message type.
  void Send(Window target, const char* type, long word1, long word2, long word3, long word4) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = target;
    message.xclient.message_type = XInternAtom(myDisplay, type, False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(myWindow);
    message.xclient.data.l[1] = word1;
    message.xclient.data.l[2] = word2;
    message.xclient.data.l[3] = word3;
    message.xclient.data.l[4] = word4;
    // With an empty event mask the X server delivers the message to the client that created the
    // target window, whatever events that client selected.
    XSendEvent(myDisplay, target, False, NoEventMask, &message);
    XFlush(myDisplay);
  }
  void Announce(Window target) {
    // The protocol version sits in the top byte of word 1. The low bit stays 0, which says that
    // the offered types fit into words 2 to 4; here XA_STRING is the one type.
    Send(target, "XdndEnter", 5L << 24, XA_STRING, 0, 0);
    // Word 2 packs the pointer's root position, x in the upper 16 bits and y in the lower: (100 <<
    // 16) | 100 is 6553700, the point (100, 100).
    Send(target, "XdndPosition", 0, (100L << 16) | 100L, CurrentTime,
         static_cast<long>(XInternAtom(myDisplay, "XdndActionCopy", False)));
  }
  void Drop(Window target) { Send(target, "XdndDrop", 0, CurrentTime, 0, 0); }

  // Answers selection requests and records the target's replies.
  void Pump() {
    // XNextEvent blocks on an empty queue, and the target is stepped on this same thread, so
    // waiting here would stop the side that has to answer.
    while (XPending(myDisplay) > 0) {
      XEvent event;
      XNextEvent(myDisplay, &event);
      if (event.type == SelectionRequest) {
        ++selectionRequests;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        // The data must be on the requestor's window before the notification goes out, because the
        // notification is what tells the requestor to read the property.
        XChangeProperty(myDisplay, request.requestor, request.property, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(myText.data()),
                        static_cast<int>(myText.size()));
        // The reply repeats the request's selection, target, property and time, so that the
        // requestor can match it to what it asked for.
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = request.property;
        notify.xselection.time = request.time;
        XSendEvent(myDisplay, request.requestor, False, NoEventMask, &notify);
        XFlush(myDisplay);
      } else if (event.type == ClientMessage) {
        // Xlib allocates the name, so it goes back through XFree once copied. A null name becomes
        // an empty type, which matches neither reply.
        char* name = XGetAtomName(myDisplay, event.xclient.message_type);
        const std::string type = name != nullptr ? name : "";
        if (name != nullptr) XFree(name);
        if (type == "XdndStatus") ++statuses;
        if (type == "XdndFinished") {
          ++finished;
          // Bit 0 of word 1 says whether the target accepted the drop. The initial -1 therefore
          // keeps "no answer" apart from a refusal, which is 0.
          finishedAccepted = event.xclient.data.l[1];
        }
      }
    }
  }

  int selectionRequests = 0;
  int statuses = 0;
  int finished = 0;
  long finishedAccepted = -1;

 private:
  Display* myDisplay = nullptr;
  Window myWindow = 0;
  Atom mySelection = 0;
  std::string myText;
};

class DropDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.xvfb.IsRunning());
    session.Execute("taskload(opengl)");
    OpenWindow();
  }

  void OpenWindow() {
    session.Execute("starttask(window, Window, 10, 640, 480)");
    session.Execute("starttask(event, Event, 0)");
    ASSERT_NE(session.Events(), nullptr);
    SDL_SysWMinfo info;
    // SDL_GetWMInfo checks the version in the structure, so it has to be filled in before the
    // call.
    SDL_VERSION(&info.version);
    ASSERT_GT(SDL_GetWMInfo(&info), 0);
    // The id belongs to this one window. A window opened again has another, which is why
    // OpenWindow reads it each time.
    target = info.info.x11.wmwindow;
  }

  // Announces and drops `text` from a new source; the source's finish word
  // (-1 when none came).
  long DropFromNewSource(const std::string& text) {
    CDragSource source(session.xvfb.Display(), text);
    if (!source.IsOpen()) return -1;
    source.Announce(target);
    if (!PumpBoth(source, [&] { return source.statuses > 0; })) return -1;
    source.Drop(target);
    // The result can be ignored: after a timeout finishedAccepted is still -1, which is what the
    // caller gets.
    PumpBoth(source, [&] { return source.finished > 0; });
    return source.finishedAccepted;
  }

  // Pumps both sides until `done`, for at most `seconds`.
  template <class Condition>
  bool PumpBoth(CDragSource& source, Condition done, double seconds = 5.0) {
    // Each round steps the event task first, then lets the source answer, then tests the
    // condition, so neither side waits for the other within a round.
    return session.PumpUntil(
        [&] {
          source.Pump();
          return done();
        },
        seconds);
  }

  vemo_test::CPlatformSession session;
  CDropJournal drops;
  Window target = 0;
};

TEST_F(DropDisplay, AnnouncedFileDropReachesTheListenersAndIsAccepted) {
  CDragSource source(session.xvfb.Display(), "file:///home/player/a%20b.png\r\n");
  ASSERT_TRUE(source.IsOpen());
  source.Announce(target);
  ASSERT_TRUE(PumpBoth(source, [&] { return source.statuses > 0; }));
  source.Drop(target);
  ASSERT_TRUE(PumpBoth(source, [&] { return source.finished > 0; }));
  EXPECT_EQ(source.finishedAccepted, 1);
  EXPECT_EQ(drops.paths, (std::vector<std::string>{"/home/player/a b.png"}));
}

TEST_F(DropDisplay, WebAddressIsNotAcceptedAndDropsNoFile) {
  CDragSource source(session.xvfb.Display(), "https://example.org/level.xml\r\n");
  ASSERT_TRUE(source.IsOpen());
  source.Announce(target);
  ASSERT_TRUE(PumpBoth(source, [&] { return source.statuses > 0; }));
  source.Drop(target);
  // A refused drop is still finished, with 0. Waiting for that answer first means the empty list
  // below is a result and not just a check made too early.
  ASSERT_TRUE(PumpBoth(source, [&] { return source.finished > 0; }));
  EXPECT_EQ(source.finishedAccepted, 0);
  EXPECT_TRUE(drops.paths.empty());
}

// The window closed (its display connection with it) and opened again in
// the same process: the new window takes drops, and nothing reads the old
// connection.
TEST_F(DropDisplay, AWindowOpenedAgainTakesDrops) {
  EXPECT_EQ(DropFromNewSource("file:///home/player/first.xml\r\n"), 1);
  session.EndTasks();
  OpenWindow();
  EXPECT_EQ(DropFromNewSource("file:///home/player/second.xml\r\n"), 1);
  EXPECT_EQ(drops.paths,
            (std::vector<std::string>{"/home/player/first.xml", "/home/player/second.xml"}));
}

TEST_F(DropDisplay, DropFromAWindowThatAnnouncedNothingIsIgnored) {
  CDragSource announced(session.xvfb.Display(), "file:///home/player/mine.xml\r\n");
  CDragSource intruder(session.xvfb.Display(), "file:///etc/passwd\r\n");
  ASSERT_TRUE(announced.IsOpen() && intruder.IsOpen());
  announced.Announce(target);
  ASSERT_TRUE(PumpBoth(announced, [&] { return announced.statuses > 0; }));
  // The target has an open drag at this point, but from another window: word 0 of this message
  // names the intruder, not the source that was announced.
  intruder.Drop(target);
  // Nothing may happen: pump for a while and look.
  PumpBoth(
      intruder, [] { return false; }, 1.0);
  // The intruder was built second and so owns the selection. Had the target asked for the data,
  // the request would have arrived here.
  EXPECT_EQ(intruder.selectionRequests, 0);
  EXPECT_EQ(intruder.finished, 0);
  EXPECT_TRUE(drops.paths.empty());
}

}  // namespace
