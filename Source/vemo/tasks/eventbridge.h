// CEventBridge: the one meeting point between the platform's event source and
// everything that reacts to the window, the keyboard and the mouse. The
// platform's event task (and the mouse playback) calls the Send operations;
// the bridge fans each event out to the registered listeners. Cursor and grab
// requests go the other way, to the installed mouse hardware.
//
// What a caller must know:
//  - Listeners are not owned; resize holders are. A listener may unregister
//    itself, or any other listener, from inside a call: every fan-out keeps
//    its own position and looks the next listener up after each call, so no
//    fan-out ever touches a removed listener.
//  - Window, keyboard and mouse listeners are called in address order;
//    resize holders in registration order (a holder inserted at the front
//    comes before all of them).
//  - A listener that unregisters itself in the first call of a pair
//    (SetCharacter, OnMouseMove) does not get the second one.
//  - Made on first use and never deleted by the program.
// Main thread only.
#pragma once

#include <list>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/tasks/keyboardlistener.h"
#include "vemo/tasks/mousehardware.h"
#include "vemo/tasks/mouselistener.h"
#include "vemo/tasks/windowlistener.h"

namespace vemo {

class CEventBridge : public CStaticSingleton<CEventBridge> {
 public:
  // Receives the new window size; owned by the bridge.
  class CEventResizeBase {
   public:
    virtual ~CEventResizeBase() = default;
    virtual void OnResize(int width, int height) = 0;
  };

  // Forwards resizes to a target of type T through its OnResize(width,
  // height). Other kinds of target get a specialisation of their own.
  template <class T>
  class CEventResize : public CEventResizeBase {
   public:
    explicit CEventResize(T* target) : m_target(target) {}
    void OnResize(int width, int height) override { m_target->OnResize(width, height); }

   private:
    T* m_target;
  };

  CEventBridge();
  ~CEventBridge() override;

  // Appends a holder for `target`; the same target may be added twice.
  template <class T>
  void AddResizeTarget(T* target) {
    AddResizeHolder(AddressKey(target), new CEventResize<T>(target));
  }
  // Puts a holder for `target` before every other holder, so that it hears
  // each resize first (the window sets the video mode before anyone else
  // learns the new size).
  template <class T>
  void InsertResizeTargetFront(T* target) {
    InsertResizeHolderFront(AddressKey(target), new CEventResize<T>(target));
  }
  // Removes and deletes every holder of `target`.
  template <class T>
  void RemoveResizeTarget(T* target) {
    RemoveResizeHolders(AddressKey(target));
  }

  void AddWindowListener(IWindowListener* listener);
  void RemoveWindowListener(IWindowListener* listener);
  void AddKeyboardListener(IKeyboardListener* listener);
  void RemoveKeyboardListener(IKeyboardListener* listener);
  void AddMouseListener(IMouseListener* listener);
  void RemoveMouseListener(IMouseListener* listener);

  void SetMouseHardware(IMouseHardware* hardware);
  void ClearMouseHardware();

  void SendResize(int width, int height);
  void SendFocus(bool hasFocus);
  void SendFileDrop(const std::string& path);
  void SendKeyDown(int keyCode, int character);
  void SendKeyUp(int keyCode, int character);
  void SendMouseMove(int x, int y, int dx, int dy);
  void SendMouseButtonDown(int buttonMask);
  void SendMouseButtonUp(int buttonMask);

  void ShowCursor();
  void HideCursor();
  void SetCursor(int cursorType);
  void GrabInput(bool on);

  // The last size given to SendResize; 0 by 0 before the first.
  int GetWindowWidth() const { return m_windowWidth; }
  int GetWindowHeight() const { return m_windowHeight; }

 private:
  template <class T>
  static std::string AddressKey(T* target) {
    std::ostringstream key;
    key << static_cast<const void*>(target);
    return key.str();
  }

  void AddResizeHolder(const std::string& key, CEventResizeBase* holder);
  void InsertResizeHolderFront(const std::string& key, CEventResizeBase* holder);
  void RemoveResizeHolders(const std::string& key);

  // Holders removed while a resize fan-out runs are deleted at once but their
  // entries stay (with a null holder) until the outermost fan-out ends, so
  // the walk's position is never invalidated.
  std::list<std::pair<std::string, CEventResizeBase*>> m_resizeHolders;
  int m_windowWidth = 0;
  int m_windowHeight = 0;
  std::set<IWindowListener*> m_windowListeners;
  std::set<IKeyboardListener*> m_keyboardListeners;
  std::set<IMouseListener*> m_mouseListeners;
  IMouseHardware* m_mouseHardware = nullptr;
  int m_resizeFanOutDepth = 0;
};

}  // namespace vemo
