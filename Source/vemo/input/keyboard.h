// CKeyboard: the keyboard state of the program. It knows which keys are held
// and runs the key events bound to them. Its implementation listens to the
// event bridge, but a key that goes down or up there is only queued; once per
// frame the keyboard task calls Update, which replays the queued transitions
// in the order they arrived, marks each key held or released in the table of
// kKeyCodeCount keys, and then dispatches the transition:
//  - only keys with at least one bound event dispatch anything; for such a
//    key its bound events (newest first among equal priorities) and the
//    global key events (oldest first among equal priorities) fire in one walk
//    by ascending priority, a global event before a bound one of the same
//    priority;
//  - an event that consumes stops the rest: a consuming global event ends the
//    transition, a consuming bound event only skips the key's remaining bound
//    events (the global events behind it still fire).
// The table already shows the transition that is being dispatched.
//
// What a caller must know:
//  - Made on first access, deleted at program exit; bindings live here, not
//    in the task that made them, and nothing unbinds a key.
//  - Transitions that arrive before the singleton exists are lost; while no
//    keyboard task runs they pile up and the next Update replays them all.
//  - Global events are not owned; whoever adds one removes it before it dies.
//    Events may be bound, added or removed from inside a dispatch.
// Main thread only.
#pragma once

#include <vector>

#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/input/keyevent.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {

class CKeyboard : public CSingleton<CKeyboard> {
 public:
  class CKeyboardImpl;

  CKeyboard();
  virtual ~CKeyboard();

  // Replays every transition queued since the last call.
  void Update();
  // Whether transitions wait for the next Update.
  bool HasQueuedTransitions() const;

  // Sets the event's priority and registers it under the key. An empty
  // handle is ignored.
  void BindKey(int keyCode, CSmartPtr<IKeyEvent>& event, int priority);
  // As BindKey for every key of the list, in order, after handing the event
  // the table of held keys. An empty list registers nothing.
  void BindKeys(const std::vector<int>& keyCodes, CSmartPtr<IKeyEvent>& event, int priority);
  // Stores a copy of the handle in the key's list, before every event of
  // equal or higher priority value.
  void RegisterKeyEvent(int keyCode, CSmartPtr<IKeyEvent>& event);

  // Sets the event's priority and places it behind the global events of
  // lower or equal priority value. The same event may be added twice.
  void AddGlobalKeyEvent(IKeyEvent* event, int priority);
  // Takes out the first entry of the event; an absent one is ignored.
  void RemoveGlobalKeyEvent(IKeyEvent* event);

  // Whether the key counts as held after the transitions replayed so far;
  // false for codes outside the table.
  bool IsKeyDown(int keyCode) const;

 private:
  CKeyboardImpl* m_impl;
};

}  // namespace vemo
