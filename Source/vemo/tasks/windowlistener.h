// IWindowListener: receives the window's resize, focus and file-drop events
// from the event bridge. A listener registers itself with
// CEventBridge::AddWindowListener; its destructor unregisters it (making the
// bridge if none exists), so a destroyed listener is never called again.
// Resizes arrive in registration order, focus and file drops in address order.
#pragma once

#include <string>

namespace vemo {

class IWindowListener {
 public:
  virtual ~IWindowListener();

  virtual void OnResize(int width, int height) = 0;
  // True when the window gained the input focus, false when it lost it.
  virtual void OnFocus(bool hasFocus) = 0;
  virtual void OnFileDrop(const std::string& path);
};

}  // namespace vemo
