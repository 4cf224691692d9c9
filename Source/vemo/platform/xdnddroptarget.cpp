/*
 * Plays the receiving side of the XDND drag-and-drop protocol for one X11 window. Attach announces
 * the window as a drop target, and HandleEvent then answers the source's client messages. A drop
 * only starts a selection request; the data comes in a later SelectionNotify event, whose first
 * file path goes to the event bridge before the source is told the result. All state is static, so
 * one window is served at a time, and the remembered source window links the steps of a drag.
 */
#include "vemo/platform/xdnddroptarget.h"

#include <X11/Xatom.h>

#include <iostream>
#include <ostream>

#include "vemo/platform/dropurilist.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/utils/log/log.h"

namespace vemo {

Display* CXdndDropTarget::ourDisplay = nullptr;
Window CXdndDropTarget::ourWindow = 0;
// The window whose drag is in progress, 0 when there is none. It has to survive from the drop
// until the SelectionNotify, which is when the final answer is sent to it.
Window CXdndDropTarget::ourSourceWindow = 0;
// Names the property on our own window that receives the converted data; the selection asked for
// is ourXdndSelection.
Atom CXdndDropTarget::ourPrimary = 0;
Atom CXdndDropTarget::ourXdndEnter = 0;
Atom CXdndDropTarget::ourXdndLeave = 0;
Atom CXdndDropTarget::ourXdndPosition = 0;
Atom CXdndDropTarget::ourXdndStatus = 0;
Atom CXdndDropTarget::ourXdndActionCopy = 0;
Atom CXdndDropTarget::ourXdndDrop = 0;
Atom CXdndDropTarget::ourXdndFinished = 0;
Atom CXdndDropTarget::ourXdndSelection = 0;
Atom CXdndDropTarget::ourXdndAware = 0;

namespace {

const long kXdndVersion = 5;

std::string AtomName(Display* display, Atom atom) {
  // Atom 0 is no valid atom, and asking the server for its name would raise an X error.
  if (atom == None) return "None";
  char* name = XGetAtomName(display, atom);
  if (name == nullptr) return "None";
  std::string text = name;
  XFree(name);
  return text;
}

}  // namespace

void CXdndDropTarget::Attach(Display* display, Window window) {
  if (display == nullptr || window == 0) return;
  ourDisplay = display;
  ourWindow = window;
  ourSourceWindow = 0;
  ourPrimary = XInternAtom(display, "PRIMARY", False);
  ourXdndEnter = XInternAtom(display, "XdndEnter", False);
  ourXdndLeave = XInternAtom(display, "XdndLeave", False);
  ourXdndPosition = XInternAtom(display, "XdndPosition", False);
  ourXdndStatus = XInternAtom(display, "XdndStatus", False);
  ourXdndActionCopy = XInternAtom(display, "XdndActionCopy", False);
  ourXdndDrop = XInternAtom(display, "XdndDrop", False);
  ourXdndFinished = XInternAtom(display, "XdndFinished", False);
  ourXdndSelection = XInternAtom(display, "XdndSelection", False);
  ourXdndAware = XInternAtom(display, "XdndAware", False);
  // Xlib takes format 32 property data as an array of long, even where long has 64 bits, so the
  // version must be a long and not an int.
  const long version = kXdndVersion;
  XChangeProperty(display, window, ourXdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
  XFlush(display);
}

// Makes no X call: the XdndAware property stays on the window, and clearing the display is what
// makes HandleEvent ignore further events.
void CXdndDropTarget::Detach() {
  ourDisplay = nullptr;
  ourWindow = 0;
  ourSourceWindow = 0;
}

// Puts our own window in the first data word, where XDND expects the sender, and the four given
// words after it. With NoEventMask the server delivers the event to the client that created the
// source window. Nothing is flushed here; the callers do that.
void CXdndDropTarget::SendToSource(Window source, Atom type, long word1, long word2, long word3,
                                   long word4) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.display = ourDisplay;
  message.xclient.window = source;
  message.xclient.message_type = type;
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(ourWindow);
  message.xclient.data.l[1] = word1;
  message.xclient.data.l[2] = word2;
  message.xclient.data.l[3] = word3;
  message.xclient.data.l[4] = word4;
  XSendEvent(ourDisplay, source, False, NoEventMask, &message);
}

void CXdndDropTarget::HandleEvent(const XEvent& event) {
  if (ourDisplay == nullptr) return;
  CLog& log = *CLog::GetSingletonPtr();
  if (event.type == ClientMessage) {
    const XClientMessageEvent& message = event.xclient;
    log.Debug() << "A X ClientMessage event has arrived. Type = "
                << AtomName(ourDisplay, message.message_type) << " (" << message.format << ")\n";
    const Window sender = static_cast<Window>(message.data.l[0]);
    if (message.message_type == ourXdndEnter) {
      ourSourceWindow = sender;
    } else if (message.message_type == ourXdndPosition) {
      // Set here as well as on enter, so the latest window to report a position is the one whose
      // drop is accepted.
      ourSourceWindow = sender;
      // The low bit of the first word tells the source that a drop is accepted, and 31 has it set.
      // The answer is the same for every position and offered type.
      SendToSource(sender, ourXdndStatus, 31, 0, 65537, static_cast<long>(ourXdndActionCopy));
      XFlush(ourDisplay);
    } else if (message.message_type == ourXdndLeave) {
      // A late leave from another window must not cancel the current drag.
      if (sender == ourSourceWindow) ourSourceWindow = 0;
    } else if (message.message_type == ourXdndDrop) {
      if (ourSourceWindow == 0 || sender != ourSourceWindow) {
        log.Warning() << "Ignored a drop from a window that did not announce the drag" << std::endl;
        return;
      }
      // Asynchronous: the source writes the text into the ourPrimary property and the result is
      // handled in the SelectionNotify branch below. The third data word is the drop's timestamp,
      // which ties the request to this drop.
      XConvertSelection(ourDisplay, ourXdndSelection, XA_STRING, ourPrimary, ourWindow,
                        static_cast<Time>(message.data.l[2]));
      XFlush(ourDisplay);
    }
    return;
  }
  if (event.type == SelectionNotify) {
    log.Debug() << "A X SelectionNotify event has arrived!\n";
    const XSelectionEvent& selection = event.xselection;
    // A property of None is how X reports that the conversion failed, so there is nothing to read.
    if (selection.target != XA_STRING || selection.property == None) return;
    if (ourSourceWindow == 0) return;
    const std::string path = ReadDroppedFile(ourDisplay, ourWindow, ourPrimary);
    if (!path.empty()) CEventBridge::GetSingletonPtr()->SendFileDrop(path);
    // Tells the source whether the drop was used: 1 with the copy action when a path was found, 0
    // with None otherwise. The source window may be cleared only after this.
    SendToSource(ourSourceWindow, ourXdndFinished, path.empty() ? 0 : 1,
                 path.empty() ? None : static_cast<long>(ourXdndActionCopy), 0, 0);
    XSync(ourDisplay, False);
    ourSourceWindow = 0;
  }
}

// Reads from the start with a doubled limit until everything fits. The limit counts 4-byte units:
// for 10000 bytes, 1024 units (4096 bytes) and 2048 (8192) fall short, and 4096 (16384) suffice.
// Growth stops at 2^26 units, beyond which the text is cut off. A failed read or a missing
// property gives an empty string.
std::string CXdndDropTarget::ReadProperty(Display* display, Window window, Atom property) {
  long length = 1024;
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long bytesLeft = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, length, False, AnyPropertyType, &type,
                           &format, &items, &bytesLeft, &data) != Success) {
      return std::string();
    }
    if (bytesLeft > 0 && length < (1L << 26)) {
      // Xlib allocates a new buffer on each call, so the partial one is freed before the retry.
      if (data != nullptr) XFree(data);
      length *= 2;
      continue;
    }
    std::string text;
    if (data != nullptr) {
      text.assign(reinterpret_cast<const char*>(data), items * format / 8);
      XFree(data);
    }
    return text;
  }
}

// An empty result covers a failed read, an empty property and text without a file path alike;
// HandleEvent then sends no file drop and reports the drop as not accepted.
std::string CXdndDropTarget::ReadDroppedFile(Display* display, Window window, Atom property) {
  const std::string text = ReadProperty(display, window, property);
  std::cout << text << std::endl;
  const std::string path = CDropUriList::FirstFilePath(text);
  if (path.empty()) {
    CLog::GetSingletonPtr()->Debug()
        << "Unable to parse x selection property. Expected file path." << std::endl;
  }
  return path;
}

}  // namespace vemo
