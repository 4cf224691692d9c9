// The keyboard state: transitions sent through the event bridge are queued
// and replayed by Update into the key table and the bound and global key
// events, which here are recording test events.
#include "vemo/input/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/input/multikeyevent.h"
#include "vemo/tasks/eventbridge.h"

namespace {

using vemo::CKeyboard;
using vemo::CSmartPtr;
using vemo::IKeyEvent;

// Sends key transitions through the event bridge and checks which events CKeyboard fires, and in
// what order. Each recording event appends its name to one shared journal, so a whole dispatch is
// compared as a string such as "b3 g5". Transitions are only queued when sent; Update replays
// them, first into the key table and then to the events. Bound events are shared with the keyboard
// through smart pointers, whereas global events stay owned by the fixture and must outlive the
// keyboard that points to them.
constexpr int kGlobal = -1;

// Writes its name into the journal whenever it fires; counts the times it is
// asked whether it consumes.
class CRecordingKeyEvent : public IKeyEvent {
 public:
  CRecordingKeyEvent(std::string* journal, std::string name, bool onDown, bool onUp, bool consumes,
                     int* destroyed = nullptr)
      : m_journal(journal),
        m_name(std::move(name)),
        m_onDown(onDown),
        m_onUp(onUp),
        m_consumes(consumes),
        m_destroyed(destroyed) {}
  ~CRecordingKeyEvent() override {
    // The counter is optional and lies outside the event, so a test can read it after the event is
    // gone.
    if (m_destroyed != nullptr) ++*m_destroyed;
  }

  void Fire() override {
    if (!m_journal->empty()) *m_journal += ' ';
    *m_journal += m_name;
    // Runs after the name is written, so whatever the hook sets off appears later in the journal.
    if (onFire) onFire();
  }
  bool FiresOnKeyDown() const override { return m_onDown; }
  bool FiresOnKeyUp() const override { return m_onUp; }
  bool ConsumesKey() const override {
    // Counted even though the method is const, hence the mutable field: tests need to tell "asked
    // and declined" from "never asked".
    ++asked;
    return m_consumes;
  }

  std::function<void()> onFire;
  mutable int asked = 0;

 private:
  // Not owned; the journal has to outlive every event that writes to it.
  std::string* m_journal;
  std::string m_name;
  bool m_onDown;
  bool m_onUp;
  bool m_consumes;
  int* m_destroyed;
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // A fresh keyboard without events, and an empty journal. Global events are
  // not the keyboard's: they go after it.
  void Reset() {
    // Drops the old keyboard together with its hold on the bound events. The global events are
    // cleared only afterwards, as the keyboard keeps bare pointers to them.
    CKeyboard::SetSingletonPtr(nullptr);
    globals.clear();
    journal.clear();
    // Fetched again on each reset, since the earlier pointer refers to the keyboard just dropped.
    keyboard = CKeyboard::GetSingletonPtr();
  }

  // `kind`: "d" fires on down, "u" on up, "c" consumes.
  CRecordingKeyEvent* MakeEvent(const std::string& name, const std::string& kind) {
    // The letters may stand in any order and a missing one means false: "dc" fires on down and
    // consumes, "u" fires on up only.
    return new CRecordingKeyEvent(&journal, name, kind.find('d') != std::string::npos,
                                  kind.find('u') != std::string::npos,
                                  kind.find('c') != std::string::npos);
  }

  CRecordingKeyEvent* BindEvent(const std::string& name, int key, int priority,
                                const std::string& kind) {
    CRecordingKeyEvent* event = MakeEvent(name, kind);
    // The handle takes over the new event and lets go at the end of this method. From then on the
    // keyboard's own hold keeps it alive, so the returned pointer is good only as long as the
    // keyboard is.
    CSmartPtr<IKeyEvent> handle(event);
    keyboard->BindKey(key, handle, priority);
    return event;
  }

  CRecordingKeyEvent* AddGlobal(const std::string& name, int priority, const std::string& kind) {
    // The vector holds owning pointers, so when it grows the events themselves do not move and the
    // address given to the keyboard stays valid.
    globals.emplace_back(MakeEvent(name, kind));
    keyboard->AddGlobalKeyEvent(globals.back().get(), priority);
    return globals.back().get();
  }

  // "+97" sends a down of key 97, "-97" an up, "|" replays what is queued;
  // the whole is replayed at the end.
  void Play(const std::string& transitions) {
    std::istringstream words(transitions);
    for (std::string word; words >> word;) {
      if (word == "|") {
        keyboard->Update();
        continue;
      }
      // Only the first character is the direction; the rest is read as a signed number, so "+-1"
      // sends a down of key -1.
      const int key = std::stoi(word.substr(1));
      if (word[0] == '+')
        vemo::CEventBridge::GetSingletonPtr()->SendKeyDown(key, 0);
      else
        vemo::CEventBridge::GetSingletonPtr()->SendKeyUp(key, 0);
    }
    // Replays whatever follows the last "|", so "+97 | -97 +97" makes two updates, the second with
    // two transitions.
    keyboard->Update();
  }

  CKeyboard* keyboard = nullptr;
  std::string journal;
  std::vector<std::unique_ptr<CRecordingKeyEvent>> globals;
};

struct SEventSpec {
  const char* name;
  int key;  // kGlobal for a global event
  int priority;
  const char* kind;
};

struct SDispatchCase {
  const char* what;
  std::vector<SEventSpec> events;  // in the order they are bound or added
  const char* transitions;
  const char* fired;
  bool keyHeldAfter;  // key 97
};

// Lower priority values fire first. At equal priority globals come before bound events, globals
// run oldest first and bound events newest first. A consuming global ends the whole walk: with g5
// between b3, b5 and b10 the journal is "b3 g5". A consuming bound event skips only the bound ones
// behind it, so g9 still fires after "stop".
TEST_F(KeyboardTest, TransitionsReplayIntoTheTableAndTheEventsByPriority) {
  const SDispatchCase kCases[] = {
      {"a key without bound events fires not even the globals",
       {{"g", kGlobal, 5, "d"}, {"other", 115, 10, "d"}},
       "+97",
       "",
       true},
      {"press and release in one frame: down handlers, then up handlers",
       {{"down", 97, 10, "d"}, {"up", 97, 10, "u"}},
       "+97 -97",
       "down up",
       false},
      {"release then press in one frame replay in arrival order, key held",
       {{"down", 97, 10, "d"}, {"up", 97, 10, "u"}},
       "+97 | -97 +97",
       "down up down",
       true},
      {"one key bound twice: both fire, the newer first",
       {{"older", 97, 10, "d"}, {"newer", 97, 10, "d"}},
       "+97",
       "newer older",
       true},
      {"a consuming global of 5 between bound events of 3, 5 and 10",
       {{"b3", 97, 3, "d"}, {"b5", 97, 5, "d"}, {"b10", 97, 10, "d"}, {"g5", kGlobal, 5, "dc"}},
       "+97",
       "b3 g5",
       true},
      {"a consuming bound event stops the bound ones behind it, not the globals",
       {{"stop", 97, 5, "dc"}, {"behind", 97, 7, "d"}, {"g9", kGlobal, 9, "d"}},
       "+97",
       "stop g9",
       true},
      {"a global fires before a bound event of equal priority",
       {{"b", 97, 5, "d"}, {"g", kGlobal, 5, "d"}},
       "+97",
       "g b",
       true},
      {"globals of equal priority fire oldest first",
       {{"g1", kGlobal, 5, "d"}, {"g2", kGlobal, 5, "d"}, {"b", 97, 10, "d"}},
       "+97",
       "g1 g2 b",
       true},
      {"an event that does not fire on a transition is not asked to consume",
       {{"upOnly", 97, 3, "uc"}, {"d", 97, 5, "d"}},
       "+97",
       "d",
       true},
      {"the same event fires on down and up",
       {{"both", 97, 10, "du"}},
       "+97 | -97",
       "both both",
       false},
      {"priorities compare as signed numbers",
       {{"g0", kGlobal, 0, "d"}, {"neg", 97, -5, "d"}, {"pos", 97, 5, "d"}},
       "+97",
       "neg g0 pos",
       true},
      {"globals of higher priority value fire after every bound event",
       {{"b1", 97, 1, "d"}, {"g50", kGlobal, 50, "d"}, {"b2", 97, 2, "d"}},
       "+97",
       "b1 b2 g50",
       true},
      {"a consuming global stops the globals behind it too",
       {{"g1", kGlobal, 1, "dc"}, {"g2", kGlobal, 2, "d"}, {"b", 97, 10, "d"}},
       "+97",
       "g1",
       true},
  };
  for (const SDispatchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each row needs its own keyboard; events and held keys of the row before would otherwise
    // change the result.
    Reset();
    for (const SEventSpec& spec : c.events) {
      if (spec.key == kGlobal)
        AddGlobal(spec.name, spec.priority, spec.kind);
      else
        BindEvent(spec.name, spec.key, spec.priority, spec.kind);
    }
    Play(c.transitions);
    EXPECT_EQ(journal, c.fired);
    EXPECT_EQ(keyboard->IsKeyDown(97), c.keyHeldAfter);
  }
}

// Sending alone must not touch the table, so code that asks IsKeyDown between two updates gets one
// steady answer.
TEST_F(KeyboardTest, TheTableChangesOnlyInsideAnUpdate) {
  vemo::CEventBridge::GetSingletonPtr()->SendKeyDown(97, 'a');
  EXPECT_FALSE(keyboard->IsKeyDown(97));
  keyboard->Update();
  EXPECT_TRUE(keyboard->IsKeyDown(97));
  // Codes outside the table are dropped, not written anywhere.
  Play("+323 +-1 +100000");
  EXPECT_FALSE(keyboard->IsKeyDown(323));
}

// Both transitions wait in the same update. Each is written to the table just before its own
// events run, giving true and then false; writing all of them first would give false twice.
TEST_F(KeyboardTest, EventsSeeTheTableAfterTheirOwnTransition) {
  CRecordingKeyEvent* down = BindEvent("down", 97, 10, "d");
  CRecordingKeyEvent* up = BindEvent("up", 97, 10, "u");
  std::vector<bool> seen;
  down->onFire = [&] { seen.push_back(keyboard->IsKeyDown(97)); };
  up->onFire = [&] { seen.push_back(keyboard->IsKeyDown(97)); };
  Play("+97 -97");
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// Adding does not look for duplicates: two entries fire twice, and a removal takes out one entry
// rather than all entries of that event.
TEST_F(KeyboardTest, GlobalAddedTwiceFiresTwiceAndOneRemovalLeavesOne) {
  BindEvent("b", 97, 10, "d");
  CRecordingKeyEvent* global = AddGlobal("g", 5, "d");
  keyboard->AddGlobalKeyEvent(global, 5);
  Play("+97");
  EXPECT_EQ(journal, "g g b");
  journal.clear();
  keyboard->RemoveGlobalKeyEvent(global);
  // The key is released first so that a new press follows; the release fires nothing, as these
  // events take downs only.
  Play("-97 +97");
  EXPECT_EQ(journal, "g b");
}

// The event is set to consume, yet once it has removed itself the keyboard no longer asks it. So
// "staying" and "b" still fire in the same walk, and the walk survives losing the entry it stands
// on.
TEST_F(KeyboardTest, GlobalThatRemovesItselfWhileFiringIsNotAskedAndTheWalkGoesOn) {
  BindEvent("b", 97, 10, "d");
  CRecordingKeyEvent* leaving = AddGlobal("leaving", 1, "dc");
  AddGlobal("staying", 2, "d");
  leaving->onFire = [&] { keyboard->RemoveGlobalKeyEvent(leaving); };
  Play("+97");
  EXPECT_EQ(journal, "leaving staying b");
  EXPECT_EQ(leaving->asked, 0);
  journal.clear();
  Play("-97 +97");
  EXPECT_EQ(journal, "staying b");
}

TEST_F(KeyboardTest, EventBoundDuringADispatchBehindTheWalkIsReachedByIt) {
  CRecordingKeyEvent* binder = BindEvent("binder", 97, 1, "d");
  bool bound = false;
  binder->onFire = [&] {
    // Binds once only; otherwise each further firing would add another "late" event.
    if (bound) return;
    bound = true;
    // Priority 20 lies behind the binder's 1, at a place the running walk has yet to reach, so the
    // new event fires for the same press.
    BindEvent("late", 97, 20, "d");
  };
  Play("+97");
  EXPECT_EQ(journal, "binder late");
}

// Neither kind may leave an entry behind, as the replay below would then call through a null
// pointer. The table still follows keys 97 and 98.
TEST_F(KeyboardTest, EmptyHandlesAndNullGlobalsAreIgnored) {
  CSmartPtr<IKeyEvent> empty;
  keyboard->BindKey(97, empty, 10);
  std::vector<int> keys{97, 98};
  keyboard->BindKeys(keys, empty, 10);
  keyboard->AddGlobalKeyEvent(nullptr, 10);
  keyboard->RemoveGlobalKeyEvent(nullptr);
  Play("+97 +98");
  EXPECT_TRUE(keyboard->IsKeyDown(98));
}

TEST_F(KeyboardTest, BoundEventsGoWithTheKeyboardOnceNobodyElseHoldsThem) {
  int destroyed = 0;
  CSmartPtr<IKeyEvent> kept(
      new CRecordingKeyEvent(&journal, "kept", true, false, false, &destroyed));
  keyboard->BindKey(97, kept, 10);
  {
    CSmartPtr<IKeyEvent> shared(
        new CRecordingKeyEvent(&journal, "shared", true, false, false, &destroyed));
    std::vector<int> keys{97, 98, 99};
    keyboard->BindKeys(keys, shared, 10);
  }
  // The local handle to "shared" is gone, but the keyboard still holds that event under three
  // keys.
  EXPECT_EQ(destroyed, 0);
  CKeyboard::SetSingletonPtr(nullptr);
  // "shared" goes once, not once for each key, and "kept" lives on through the handle held here
  // until its Release.
  EXPECT_EQ(destroyed, 1);
  kept.Release();
  EXPECT_EQ(destroyed, 2);
  // Gives the fixture a live keyboard again in place of the pointer to the dropped one.
  keyboard = CKeyboard::GetSingletonPtr();
}

TEST_F(KeyboardTest, CombinationConsumesOnlyWithATableAndAllItsKeysDown) {
  // Never bound, so it has no key table to look into and cannot tell whether its keys are down.
  vemo::CMultiKeyEvent noTable({306, 115});
  EXPECT_FALSE(noTable.ConsumesKey());

  // Once bound it has a table, and with no keys in its list the condition "all are down" holds at
  // once.
  CSmartPtr<IKeyEvent> noKeys(new vemo::CMultiKeyEvent(std::vector<int>{}));
  keyboard->BindKeys({}, noKeys, 10);
  EXPECT_TRUE(noKeys->ConsumesKey());

  CSmartPtr<IKeyEvent> ctrlS(new vemo::CMultiKeyEvent({306, 115}));
  keyboard->BindKeys({306, 115}, ctrlS, 10);
  // Placed behind the combination, 20 against 10, so it fires only when the combination lets the
  // key through.
  BindEvent("s", 115, 20, "d");
  Play("+115");
  EXPECT_FALSE(ctrlS->ConsumesKey());
  EXPECT_EQ(journal, "s");
  journal.clear();
  // Key 115 is released and pressed again after 306, so at its second press both keys are down;
  // the combination consumes it and "s" stays silent.
  Play("-115 +306 +115");
  EXPECT_TRUE(ctrlS->ConsumesKey());
  EXPECT_EQ(journal, "");
}

}  // namespace
