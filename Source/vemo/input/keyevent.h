// IKeyEvent: an action bound to keys in the keyboard state (CKeyboard). When a
// key goes down or up, the keyboard hands the transition to the events bound
// to that key and to its global key events, lowest priority value first; an
// event that fires on that kind of transition gets OnKeyDown or OnKeyUp (by
// default both run Fire) and is then asked ConsumesKey, and true stops the
// events behind it.
//
// What an implementer must know:
//  - The priority is read anew at every comparison the keyboard makes.
//  - SetKeyState hands over the keyboard's read-only table of held keys
//    (kKeyCodeCount entries, indexed by key code); it stays valid for as long
//    as the keyboard lives.
//  - Bound events are shared through CSmartPtr<IKeyEvent> handles and are
//    deleted with their last handle; global events belong to whoever added
//    them.
#pragma once

namespace vemo {

class IKeyEvent {
 public:
  virtual ~IKeyEvent() = default;

  virtual void Fire() = 0;
  virtual bool FiresOnKeyUp() const;
  virtual bool FiresOnKeyDown() const;
  // The transition's key; the defaults do not pass it on to Fire.
  virtual void OnKeyDown(int keyCode);
  virtual void OnKeyUp(int keyCode);
  virtual int GetPriority() const;
  // Asked right after the event has handled a transition.
  virtual bool ConsumesKey() const;
  virtual void SetPriority(int priority);
  virtual void SetKeyState(const bool* keyStates);

 private:
  int m_priority = 10;
};

}  // namespace vemo
