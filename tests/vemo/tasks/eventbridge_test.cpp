/*
 * Checks how the event bridge passes window, mouse, keyboard and cursor events on, above all when
 * listeners leave or are destroyed in the middle of a call. Spies add a short word for each call
 * to one shared string, so a test compares which calls came, with what values and in what order,
 * as a single text. The bridge is a singleton, so the fixture replaces it and empties the string
 * before each test. Tests with several phases empty the string again between them, or words of the
 * earlier phase would show up in the later comparison.
 */
#include "vemo/tasks/eventbridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vemo {
namespace {

std::string g_events;

// Words are parted by one space with none in front, so an empty string means that no spy was
// called.
void Note(const std::string& event) {
  if (!g_events.empty()) g_events += ' ';
  g_events += event;
}

class EventBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // Deleting the old instance drops its listeners and its stored window size. HasInstance is
    // asked first because GetSingletonPtr would make a bridge only to have it deleted.
    if (CEventBridge::HasInstance()) delete CEventBridge::GetSingletonPtr();
    bridge = CEventBridge::GetSingletonPtr();
    g_events.clear();
  }
  CEventBridge* bridge = nullptr;
};

class CWindowSpy : public IWindowListener {
 public:
  explicit CWindowSpy(std::string name) : m_name(std::move(name)) {}
  void OnResize(int width, int height) override {
    // The number after the slash is read back from the bridge during the call. It equals the new
    // width only if the size was stored before the listeners were called.
    Note(m_name + ":size" + std::to_string(width) + "x" + std::to_string(height) + "/" +
         std::to_string(CEventBridge::GetSingletonPtr()->GetWindowWidth()));
    // An empty std::function throws when called, so it is tested first. The hook runs after the
    // note, so the call is on record even if the hook changes the listeners.
    if (onResize) onResize();
  }
  void OnFocus(bool hasFocus) override { Note(m_name + (hasFocus ? ":gain" : ":loss")); }
  std::function<void()> onResize;

 private:
  std::string m_name;
};

class CMouseSpy : public IMouseListener {
 public:
  explicit CMouseSpy(std::string name) : m_name(std::move(name)) {}
  void OnMouseMove(int x, int y) override {
    Note(m_name + ":move" + std::to_string(x) + "," + std::to_string(y));
    // Despite its name the hook runs at every move and every button press. It does not run for
    // relative moves or releases, which lets a test see whether those still arrive after it.
    if (onFirst) onFirst();
  }
  void OnMouseMoveRelative(int dx, int dy) override {
    Note(m_name + ":rel" + std::to_string(dx) + "," + std::to_string(dy));
  }
  void OnMouseButtonDown(int mask) override {
    Note(m_name + ":down" + std::to_string(mask));
    if (onFirst) onFirst();
  }
  void OnMouseButtonUp(int mask) override { Note(m_name + ":up" + std::to_string(mask)); }
  std::function<void()> onFirst;

 private:
  std::string m_name;
};

class CKeySpy : public IKeyboardListener {
 public:
  void SetCharacter(signed char character) override {
    // The base class keeps the character that GetCharacter returns later, so it has to be called
    // before the spy leaves.
    IKeyboardListener::SetCharacter(character);
    if (leaveOnCharacter) CEventBridge::GetSingletonPtr()->RemoveKeyboardListener(this);
  }
  void OnKeyDown(int key) override {
    // Notes the key and the stored character together, which shows that the character was set
    // before the key call.
    Note("down" + std::to_string(key) + "/" + std::to_string(GetCharacter()));
  }
  void OnKeyUp(int key) override {
    Note("up" + std::to_string(key) + "/" + std::to_string(GetCharacter()));
  }
  bool leaveOnCharacter = false;
};

class CHardwareSpy : public IMouseHardware {
 public:
  void ShowCursor() override { Note("show"); }
  void HideCursor() override { Note("hide"); }
  void SetCursor(int type) override { Note("cursor" + std::to_string(type)); }
  void GrabInput(bool on) override { Note(on ? "grab" : "release"); }
};

TEST_F(EventBridge, ResizeStoresTheSizeFirstThenCallsHoldersInRegistrationOrder) {
  EXPECT_EQ(bridge->GetWindowWidth(), 0);
  EXPECT_EQ(bridge->GetWindowHeight(), 0);
  // Array elements lie in ascending address order; register the higher first.
  CWindowSpy spies[2]{CWindowSpy("low"), CWindowSpy("high")};
  // The order of registration is the reverse of the order of addresses, so the two cannot be
  // confused in the expected text.
  bridge->AddWindowListener(&spies[1]);
  bridge->AddWindowListener(&spies[0]);
  bridge->SendResize(800, 600);
  EXPECT_EQ(g_events, "high:size800x600/800 low:size800x600/800");
  EXPECT_EQ(bridge->GetWindowHeight(), 600);
  g_events.clear();
  bridge->SendFocus(false);
  bridge->SendFileDrop("level.xml");
  // Focus goes by ascending address, so "low" comes first here although it was registered second.
  // The file drop leaves no word, since this spy does not override a handler for it.
  EXPECT_EQ(g_events, "low:loss high:loss");
}

TEST_F(EventBridge, DestroyedWindowListenerIsGoneFromSetAndResizeList) {
  CWindowSpy stays("stays");
  auto leaves = std::make_unique<CWindowSpy>("leaves");
  bridge->AddWindowListener(&stays);
  bridge->AddWindowListener(leaves.get());
  // Destroyed without being removed first, so its destruction alone has to take it out of both
  // collections.
  leaves.reset();
  bridge->SendResize(1, 2);
  bridge->SendFocus(true);
  EXPECT_EQ(g_events, "stays:size1x2/1 stays:gain");
}

TEST_F(EventBridge, ListenerRegisteredTwiceResizesTwiceAndOneRemovalEndsBoth) {
  CWindowSpy twice("w");
  bridge->AddWindowListener(&twice);
  bridge->AddWindowListener(&twice);
  bridge->SendResize(3, 4);
  bridge->SendFocus(true);
  // The resize list keeps both entries, while the set used for focus holds a listener once.
  EXPECT_EQ(g_events, "w:size3x4/3 w:size3x4/3 w:gain");
  g_events.clear();
  bridge->RemoveWindowListener(&twice);
  bridge->SendResize(5, 6);
  EXPECT_EQ(g_events, "");
}

TEST_F(EventBridge, ListenerDestroyingAnotherDuringAResizeIsSafe) {
  CWindowSpy spies[2]{CWindowSpy("first"), CWindowSpy("second")};
  auto victim = std::make_unique<CWindowSpy>("victim");
  bridge->AddWindowListener(&spies[0]);
  bridge->AddWindowListener(victim.get());
  bridge->AddWindowListener(&spies[1]);
  // The victim stands between the two spies, so it is destroyed just before its own turn. The
  // bridge must pass over it and still reach the second.
  spies[0].onResize = [&victim] { victim.reset(); };
  bridge->SendResize(7, 8);
  EXPECT_EQ(g_events, "first:size7x8/7 second:size7x8/7");
  g_events.clear();
  spies[0].onResize = nullptr;
  // A second round shows that the list is still in order once the call that changed it has ended.
  bridge->SendResize(9, 9);
  EXPECT_EQ(g_events, "first:size9x9/9 second:size9x9/9");
}

TEST_F(EventBridge, MouseListenerLeavingInItsCallDoesNotStopTheOthers) {
  struct Case {
    const char* event;
    const char* expected;
  };
  // Addresses: spies[0] < spies[1] < spies[2]; the middle one leaves.
  const Case kCases[] = {
      {"down", "a:down4 b:down4 c:down4"},
      {"move", "a:move1,2 a:rel3,4 b:move1,2 c:move1,2 c:rel3,4"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.event);
    CMouseSpy spies[3]{CMouseSpy("a"), CMouseSpy("b"), CMouseSpy("c")};
    for (CMouseSpy& spy : spies) bridge->AddMouseListener(&spy);
    // In the move case b notes its absolute move and leaves in that call, so its relative move is
    // missing. The others get both calls in turn before the next listener is served.
    spies[1].onFirst = [this, &spies] { bridge->RemoveMouseListener(&spies[1]); };
    g_events.clear();
    if (std::string(c.event) == "down") bridge->SendMouseButtonDown(4);
    if (std::string(c.event) == "move") bridge->SendMouseMove(1, 2, 3, 4);
    EXPECT_EQ(g_events, c.expected);
    g_events.clear();
    bridge->SendMouseButtonUp(1);
    EXPECT_EQ(g_events, "a:up1 c:up1");
  }
}

TEST_F(EventBridge, MouseListenerRemovingTheNextOneIsSafe) {
  CMouseSpy spies[3]{CMouseSpy("a"), CMouseSpy("b"), CMouseSpy("c")};
  for (CMouseSpy& spy : spies) bridge->AddMouseListener(&spy);
  spies[0].onFirst = [this, &spies] { bridge->RemoveMouseListener(&spies[1]); };
  bridge->SendMouseButtonDown(2);
  // b is removed before its turn and gets nothing, and c behind it is not skipped.
  EXPECT_EQ(g_events, "a:down2 c:down2");
}

TEST_F(EventBridge, KeysCarryTheirCharacterAndALeaverGetsNoKeyCall) {
  CKeySpy stays;
  CKeySpy leaves;
  leaves.leaveOnCharacter = true;
  bridge->AddKeyboardListener(&stays);
  bridge->AddKeyboardListener(&stays);  // kept once
  bridge->AddKeyboardListener(&leaves);
  bridge->SendKeyDown(97, 'a');
  bridge->SendKeyUp(300, 0);
  // One word per event although stays was added twice. The key up carries the character 0, so the
  // 'a' of the earlier press does not linger.
  EXPECT_EQ(g_events, "down97/97 up300/0");
  // The leaver did receive its character, and only the key call after it was left out.
  EXPECT_EQ(leaves.GetCharacter(), 'a');
  bridge->RemoveKeyboardListener(&leaves);  // not there: nothing
}

TEST_F(EventBridge, CursorRequestsReachTheHardwareOnlyWhenInstalled) {
  // The same requests are sent before a hardware object is installed, while it is there and after
  // it is cleared.
  auto sendAll = [this] {
    bridge->ShowCursor();
    bridge->HideCursor();
    bridge->SetCursor(4);
    bridge->GrabInput(true);
    bridge->GrabInput(false);
  };
  sendAll();
  EXPECT_EQ(g_events, "");
  CHardwareSpy hardware;
  bridge->SetMouseHardware(&hardware);
  sendAll();
  EXPECT_EQ(g_events, "show hide cursor4 grab release");
  g_events.clear();
  // The bridge holds the address of a local object, which is taken out again before that object
  // goes out of scope.
  bridge->ClearMouseHardware();
  sendAll();
  EXPECT_EQ(g_events, "");
}

}  // namespace
}  // namespace vemo
