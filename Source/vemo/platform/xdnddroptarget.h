// CXdndDropTarget: the window's side of X11 drag and drop (XDND version 5),
// spoken through Xlib below SDL. Attach marks the window as a drop target;
// HandleEvent takes every X event that SDL passes on as a system window event.
// A position message is answered with "XdndStatus" (copy accepted); a drop
// asks the source to convert "XdndSelection" to XA_STRING into the property
// "PRIMARY" of the own window; when the data arrives it is read whole, the
// path of its first "file:///" entry goes to the event bridge
// (SendFileDrop) and "XdndFinished" tells the source whether it was taken.
//
// What a caller must know:
//  - A drop is taken only from the source that announced this drag with
//    "XdndEnter" or "XdndPosition"; a drop message from any other window is
//    ignored (no conversion, no reply), so no other client on the display
//    can make the program open a path of its choosing.
//  - A drop whose text holds no usable file URI sends nothing to the bridge
//    and is finished as not accepted (data word 1 = 0).
//  - The state is process-wide (one window). It holds SDL's X display
//    connection, so the window task detaches it before SDL's video closes
//    that connection; a later window is attached anew. Main thread only.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace vemo {

class CXdndDropTarget {
 public:
  // Interns the atoms, sets "XdndAware" (version 5) on `window` and flushes.
  static void Attach(Display* display, Window window);
  static bool IsAttached() { return ourDisplay != nullptr; }
  // Forgets the window (its display is closing).
  static void Detach();
  // Client messages and selection notifications; other events are ignored.
  static void HandleEvent(const XEvent& event);
  // The whole text of `property` on `window`, read in growing pieces.
  static std::string ReadProperty(Display* display, Window window, Atom property);
  // Reads the dropped text, writes it to standard output and returns the path
  // of its first usable file URI (empty when there is none).
  static std::string ReadDroppedFile(Display* display, Window window, Atom property);

  // The announced source of the current drag (0 when none).
  static Window GetSourceWindow() { return ourSourceWindow; }

 private:
  static void SendToSource(Window source, Atom type, long word1, long word2, long word3,
                           long word4);

  static Display* ourDisplay;
  static Window ourWindow;
  static Window ourSourceWindow;
  static Atom ourPrimary;
  static Atom ourXdndEnter;
  static Atom ourXdndLeave;
  static Atom ourXdndPosition;
  static Atom ourXdndStatus;
  static Atom ourXdndActionCopy;
  static Atom ourXdndDrop;
  static Atom ourXdndFinished;
  static Atom ourXdndSelection;
  static Atom ourXdndAware;
};

}  // namespace vemo
