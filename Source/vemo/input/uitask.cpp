/*
 * Passes the bridge's mouse and key events to the desktop widget as ui events. Init registers the
 * listeners and readies the sprite source and desktop; from then on each press, release or move
 * first updates the mouse or keyboard object and then sends its event, so a widget that reads the
 * mouse while handling an event sees the new state. Exit takes the desktop down, while the
 * listeners stay registered until the destructor runs.
 */
#include "vemo/input/uitask.h"

#include "vemo/ui/widgetspritesource.h"

#include <cctype>

#include "vemo/input/keyboard.h"
#include "vemo/input/keynames.h"
#include "vemo/input/vemotouikeyboard.h"
#include "vemo/input/vemotouimouse.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/keyboardevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"

namespace vemo {

namespace {

const CTaskPlugFactory::RegisterMaker<CUiTask> s_uiMaker("ui");

const char* const kPasteLine = "PasteText()";

// The platform layer offers no clipboard.
std::string ClipboardText() {
  return std::string();
}

ui::CDesktopWidget* Desktop() {
  return ui::CDesktopWidget::GetSingletonPtr();
}

}  // namespace

// Firing does nothing: the guard takes effect through ConsumesKey alone.
void CUiTask::CKeyGuard::Fire() {}
bool CUiTask::CKeyGuard::FiresOnKeyUp() const {
  return true;
}
bool CUiTask::CKeyGuard::FiresOnKeyDown() const {
  return true;
}
// A null holder stands for no widget having the keyboard, so the answer is true as soon as some
// widget holds it.
bool CUiTask::CKeyGuard::ConsumesKey() const {
  return !ui::IsKeyboardHolder(nullptr);
}

CUiTask::CUiTask() : myMouse(new CVemoToUiMouse), myKeyboard(new CVemoToUiKeyboard) {}

CUiTask::~CUiTask() {
  delete myMouse;
  delete myKeyboard;
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
  bridge->RemoveWindowListener(this);
  bridge->RemoveMouseListener(this);
  bridge->RemoveKeyboardListener(this);
  // The keyboard is deleted at program exit; do not make a new one then.
  if (CKeyboard::HasInstance()) CKeyboard::GetSingletonPtr()->RemoveGlobalKeyEvent(&myKeyGuard);
}

bool CUiTask::Init() {
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
  bridge->AddKeyboardListener(this);
  bridge->AddMouseListener(this);
  bridge->AddWindowListener(this);
  CKeyboard::GetSingletonPtr()->AddGlobalKeyEvent(&myKeyGuard, kKeyEventPriority);
  // A sprite source that is already set is kept; the factory's is only the fallback.
  if (ui::GetWidgetSpriteSource() == nullptr) ui::SetWidgetSpriteSource(ui::GetSpriteFactorySource());
  const ui::CUiSettings& settings = ui::GetUiSettings();
  Desktop()->ResizeXY(settings.defaultDesktopWidth, settings.defaultDesktopHeight);
  return true;
}

void CUiTask::Update() {
  Desktop()->UpdateKeyRepeat();
}

// Asks only a desktop that exists, so the question is also valid after Exit.
unsigned int CUiTask::MillisecondsUntilWork() const {
  if (!ui::CDesktopWidget::HasInstance()) return kNoDeadline;
  return Desktop()->MillisecondsUntilKeyRepeat();
}

// The desktop goes first, so its widgets are destroyed while their sprite source is still set.
// Only the factory's source is taken back; one that somebody else set stays.
void CUiTask::Exit() {
  if (ui::CDesktopWidget::HasInstance()) delete ui::CDesktopWidget::GetSingletonPtr();
  if (ui::GetWidgetSpriteSource() == ui::GetSpriteFactorySource()) ui::SetWidgetSpriteSource(nullptr);
}

bool CUiTask::ExecuteCommand(const std::string& line) {
  if (line != kPasteLine) return false;
  TypeText(ClipboardText());
  return true;
}

// The character must be set before OnKeyDown, because SendKeyEvent reads it back through
// GetCharacter. The key name is lower case while the character keeps its case: "A" sends the key
// code of "a" with character 65. Bytes outside 32 to 126 are skipped, so a line break or a
// multi-byte letter types nothing.
void CUiTask::TypeText(const std::string& text) {
  for (char raw : text) {
    const unsigned char character = static_cast<unsigned char>(raw);
    if (character < 32 || character > 126) continue;
    const std::string keyName(1, static_cast<char>(std::tolower(character)));
    const int code = KeyNameToCode(keyName);
    SetCharacter(static_cast<signed char>(character));
    OnKeyDown(code);
    OnKeyUp(code);
  }
}

void CUiTask::SendKeyEvent(int type, int keyCode) {
  const auto character = static_cast<unsigned char>(GetCharacter());
  ui::CKeyboardEvent event(type, keyCode, character);
  Desktop()->HandleEvent(event);
}

void CUiTask::OnKeyDown(int keyCode) {
  myKeyboard->OnKeyDown(keyCode);
  SendKeyEvent(ui::IEvent::event_key_down, keyCode);
}

void CUiTask::OnKeyUp(int keyCode) {
  myKeyboard->OnKeyUp(keyCode);
  SendKeyEvent(ui::IEvent::event_key_up, keyCode);
}

void CUiTask::OnMouseMove(int x, int y) {
  myMouse->MoveTo(x, y);
  const CVector2<int> position = myMouse->GetPosition();
  // A move carries all held buttons, unlike a press or release, which carries just the mask that
  // changed.
  ui::CMouseEvent event(ui::IEvent::event_mouse_move, position.x, position.y,
                        static_cast<int>(myMouse->GetButtons()), myMouse);
  Desktop()->HandleEvent(event);
}

void CUiTask::OnMouseButtonDown(int buttonMask) {
  const CVector2<int> position = myMouse->GetPosition();
  ui::CMouseEvent event(ui::IEvent::event_mouse_button_down, position.x, position.y, buttonMask,
                        myMouse);
  // With mask 1 held and mask 2 pressed, the event carries 2 while GetButtons already answers 3.
  myMouse->PressButton(buttonMask);
  Desktop()->HandleEvent(event);
}

void CUiTask::OnMouseButtonUp(int buttonMask) {
  const CVector2<int> position = myMouse->GetPosition();
  ui::CMouseEvent event(ui::IEvent::event_mouse_button_up, position.x, position.y, buttonMask,
                        myMouse);
  myMouse->ReleaseButton(buttonMask);
  Desktop()->HandleEvent(event);
}

// The desktop keeps its size whatever the window's size.
void CUiTask::OnResize(int, int) {}

void CUiTask::OnFocus(bool hasFocus) {
  if (!hasFocus && ui::CDesktopWidget::HasInstance()) Desktop()->ReleaseHeldKeys();
}

}  // namespace vemo
