// The widget toolkit's process-wide state: the focused widget, the keyboard
// holder (always set together with the focused widget), the hovered widget,
// the dragged list, and the UI settings with the screen-coordinate flag.
//
// None of the pointers owns its object; a dying widget or receiver takes
// itself out (the widget and receiver destructors), so nothing here ever
// points at a destroyed object.
//
// The screen-coordinate flag: while set, event positions are desktop
// positions and the desktop sits at (0, 0) with the default size; while
// clear, positions go through the camera's inverse transform and the desktop
// is a 20480 x 15360 area around the world's origin.
// Main thread only.
#pragma once

namespace vemo::ui {

class CWidget;
class IEventBase;
class CMouseEvent;
class CKeyboardEvent;

// The default desktop size, which the UI task gives the desktop.
struct CUiSettings {
  int defaultDesktopWidth = 1024;
  int defaultDesktopHeight = 768;
};
const CUiSettings& GetUiSettings();

CWidget* GetFocusedWidget();
// Focused widget and keyboard holder := widget. Sends no event.
void SetFocusedWidget(CWidget* widget);
CWidget* GetHoveredWidget();
void SetHoveredWidget(CWidget* widget);

IEventBase* GetKeyboardHolder();
void SetKeyboardHolder(IEventBase* receiver);
// With null: true while nobody holds the keyboard.
bool IsKeyboardHolder(const IEventBase* receiver);
// Clears the keyboard holder when it is `receiver`.
void ReleaseKeyboardHolder(const IEventBase* receiver);
void SendToKeyboardHolder(CKeyboardEvent& event);

// Appends unless already there.
void AddDraggedWidget(IEventBase* receiver);
bool IsDraggedWidget(const IEventBase* receiver);
void RemoveDraggedWidget(const IEventBase* receiver);
// Every dragged receiver, oldest first, gets the event; a receiver may take
// itself (or others) out of the list during its call.
void SendToDraggedWidgets(CMouseEvent& event);

bool UsesScreenCoordinates();
// Turning the flag off makes the desktop the large world-sized area (once);
// turning it on only stores the flag.
void SetUseScreenCoordinates(bool use);

}  // namespace vemo::ui
