/*
 * Keeps the registered receivers of window, keyboard and mouse events and passes each Send call on
 * to them. Sets of listeners are walked by FanOut, which searches for its next position after each
 * call, while resizes walk an owned list whose entries must stay in place until the outermost
 * SendResize ends. A window listener is entered in both, so it hears resizes through a holder and
 * focus changes and file drops through its set. Cursor and grab requests go to the installed mouse
 * hardware and are dropped when there is none.
 */
#include "vemo/tasks/eventbridge.h"

namespace vemo {

namespace {

// Calls `deliver` for every listener of `listeners` in address order. The
// next listener is looked up after each call, so listeners may leave (or
// join) the set during a call; a removed listener is never reached.
template <class Listener, class Deliver>
void FanOut(std::set<Listener*>& listeners, Deliver deliver) {
  auto it = listeners.begin();
  while (it != listeners.end()) {
    Listener* current = *it;
    deliver(current);
    if (listeners.empty()) return;
    // Searches by address alone, so `current` may already be gone. With listeners at 10, 20 and
    // 30, the call to 20 may remove 20 and the walk still goes on to 30; one that joins at 15
    // meanwhile waits for the next event.
    it = listeners.upper_bound(current);
  }
}

}  // namespace

CEventBridge::CEventBridge() = default;

CEventBridge::~CEventBridge() {
  for (auto& entry : m_resizeHolders) delete entry.second;
  m_resizeHolders.clear();
  m_windowListeners.clear();
  m_keyboardListeners.clear();
  m_mouseListeners.clear();
}

void CEventBridge::AddResizeHolder(const std::string& key, CEventResizeBase* holder) {
  m_resizeHolders.emplace_back(key, holder);
}

void CEventBridge::InsertResizeHolderFront(const std::string& key, CEventResizeBase* holder) {
  m_resizeHolders.emplace_front(key, holder);
}

void CEventBridge::RemoveResizeHolders(const std::string& key) {
  for (auto it = m_resizeHolders.begin(); it != m_resizeHolders.end();) {
    if (it->first != key) {
      ++it;
      continue;
    }
    // The holder may be inside its own OnResize at this moment, so OnResize must not touch its
    // members once the target has returned.
    delete it->second;
    it->second = nullptr;
    if (m_resizeFanOutDepth == 0) {
      it = m_resizeHolders.erase(it);
    } else {
      ++it;
    }
  }
}

void CEventBridge::AddWindowListener(IWindowListener* listener) {
  // Adding a listener twice makes two holders but one set entry: it then hears each resize twice
  // and other window events once.
  AddResizeTarget(listener);
  m_windowListeners.insert(listener);
}

void CEventBridge::RemoveWindowListener(IWindowListener* listener) {
  // Holders are matched by address, so this also drops those added for the same address through
  // AddResizeTarget.
  RemoveResizeTarget(listener);
  m_windowListeners.erase(listener);
}

void CEventBridge::AddKeyboardListener(IKeyboardListener* listener) {
  m_keyboardListeners.insert(listener);
}

void CEventBridge::RemoveKeyboardListener(IKeyboardListener* listener) {
  m_keyboardListeners.erase(listener);
}

void CEventBridge::AddMouseListener(IMouseListener* listener) {
  m_mouseListeners.insert(listener);
}

void CEventBridge::RemoveMouseListener(IMouseListener* listener) {
  m_mouseListeners.erase(listener);
}

void CEventBridge::SetMouseHardware(IMouseHardware* hardware) {
  m_mouseHardware = hardware;
}

void CEventBridge::ClearMouseHardware() {
  m_mouseHardware = nullptr;
}

void CEventBridge::SendResize(int width, int height) {
  // The size is stored before the walk, so a target that asks the bridge for it during OnResize
  // gets the new one.
  m_windowWidth = width;
  m_windowHeight = height;
  ++m_resizeFanOutDepth;
  for (auto& entry : m_resizeHolders) {
    // A null holder was removed during this walk or an enclosing one.
    if (entry.second != nullptr) entry.second->OnResize(width, height);
  }
  // A target may call SendResize again from OnResize, raising the depth to 2; the inner call then
  // leaves null entries for the outer walk to sweep.
  if (--m_resizeFanOutDepth == 0) {
    m_resizeHolders.remove_if([](const auto& entry) { return entry.second == nullptr; });
  }
}

void CEventBridge::SendFocus(bool hasFocus) {
  FanOut(m_windowListeners, [hasFocus](IWindowListener* listener) { listener->OnFocus(hasFocus); });
}

void CEventBridge::SendFileDrop(const std::string& path) {
  FanOut(m_windowListeners, [&path](IWindowListener* listener) { listener->OnFileDrop(path); });
}

void CEventBridge::SendKeyDown(int keyCode, int character) {
  FanOut(m_keyboardListeners, [this, keyCode, character](IKeyboardListener* listener) {
    // The cast narrows the character to a signed byte: 233 becomes -23.
    listener->SetCharacter(static_cast<signed char>(character));
    if (m_keyboardListeners.count(listener) != 0) listener->OnKeyDown(keyCode);
  });
}

void CEventBridge::SendKeyUp(int keyCode, int character) {
  FanOut(m_keyboardListeners, [this, keyCode, character](IKeyboardListener* listener) {
    listener->SetCharacter(static_cast<signed char>(character));
    if (m_keyboardListeners.count(listener) != 0) listener->OnKeyUp(keyCode);
  });
}

void CEventBridge::SendMouseMove(int x, int y, int dx, int dy) {
  FanOut(m_mouseListeners, [this, x, y, dx, dy](IMouseListener* listener) {
    listener->OnMouseMove(x, y);
    if (m_mouseListeners.count(listener) != 0) listener->OnMouseMoveRelative(dx, dy);
  });
}

void CEventBridge::SendMouseButtonDown(int buttonMask) {
  FanOut(m_mouseListeners,
         [buttonMask](IMouseListener* listener) { listener->OnMouseButtonDown(buttonMask); });
}

void CEventBridge::SendMouseButtonUp(int buttonMask) {
  FanOut(m_mouseListeners,
         [buttonMask](IMouseListener* listener) { listener->OnMouseButtonUp(buttonMask); });
}

void CEventBridge::ShowCursor() {
  if (m_mouseHardware != nullptr) m_mouseHardware->ShowCursor();
}

void CEventBridge::HideCursor() {
  if (m_mouseHardware != nullptr) m_mouseHardware->HideCursor();
}

void CEventBridge::SetCursor(int cursorType) {
  if (m_mouseHardware != nullptr) m_mouseHardware->SetCursor(cursorType);
}

void CEventBridge::GrabInput(bool on) {
  if (m_mouseHardware != nullptr) m_mouseHardware->GrabInput(on);
}

}  // namespace vemo
