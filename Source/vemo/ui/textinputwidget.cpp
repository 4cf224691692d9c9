/*
 * Keeps a byte string, a cursor index into it and a cursor sprite in step while the user types,
 * clicks or moves the focus. A key press becomes a signal or an inserted character; the connected
 * slots edit a copy of the text, hand it to ChangeText, which refreshes the text sprite, then
 * adjust the index and call PlaceCursorSprite. Gaining focus creates the cursor sprite and losing
 * it drops the sprite, so the code that touches the sprite first checks that it exists.
 */
#include "vemo/ui/textinputwidget.h"

#include <algorithm>

#include "vemo/gfx/camera.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/ui/depthcontext.h"
#include "vemo/ui/focusevent.h"
#include "vemo/ui/keyboardevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"
#include "vemo/ui/widgetdepth.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/log/log.h"

namespace vemo::ui {

namespace {

// Brings an event position into the space of widget rectangles, which is also the space in which
// the text sprite is asked for an index.
CVector2<int> MapPosition(int x, int y) {
  const CVector2<int> point(x, y);
  if (UsesScreenCoordinates()) return point;
  return Gfx::GetCamera()->InverseTransform(point);
}

}  // namespace

CTextInputWidget::CTextInputWidget() {
  ConnectEditingKeys(false);
}

CTextInputWidget::CTextInputWidget(CWidget* parent, const CRect<int>& rect, bool relative,
                                   const std::string& name, const std::string& spriteFile,
                                   const std::string& cursorSpriteFile, bool singleLine)
    : CWidget(parent, rect, relative, name, spriteFile), cursorSpriteFile(cursorSpriteFile) {
  // The CWidget constructor has just marked both focus events as ignored. This call must follow
  // it, or DispatchFocusRequest would pass the field over.
  ConnectEditingKeys(singleLine);
  CTextSprite* textSprite = TextSprite();
  if (textSprite != nullptr && textSprite->GetFont() != nullptr)
    textSprite->GetFont()->SetSingleLine(singleLine);
}

CTextInputWidget::~CTextInputWidget() {
  cursorSprite = CSmartPtr<CSprite>();
}

CTextSprite* CTextInputWidget::TextSprite() const {
  if (!mySprite || mySprite->GetSpriteType() != CSprite::kSpriteText) return nullptr;
  // Checked, so that a sprite of another class claiming the text kind is
  // treated as no text sprite.
  return dynamic_cast<CTextSprite*>(mySprite.Get());
}

void CTextInputWidget::ConnectEditingKeys(bool singleLine) {
  SetEventIgnored(IEvent::event_focus_lost, false);
  SetEventIgnored(IEvent::event_focus_gained, false);
  onBackspace.Connect(this, &CTextInputWidget::DeleteBackward, mySlotHolder);
  onDelete.Connect(this, &CTextInputWidget::DeleteForward, mySlotHolder);
  onLeft.Connect(this, &CTextInputWidget::CursorLeft, mySlotHolder);
  onRight.Connect(this, &CTextInputWidget::CursorRight, mySlotHolder);
  onHome.Connect(this, &CTextInputWidget::CursorHome, mySlotHolder);
  onEnd.Connect(this, &CTextInputWidget::CursorEnd, mySlotHolder);
  // A single-line field has no line above or below, so Up and Down stay free for an owner to
  // connect.
  if (!singleLine) {
    onDown.Connect(this, &CTextInputWidget::CursorDown, mySlotHolder);
    onUp.Connect(this, &CTextInputWidget::CursorUp, mySlotHolder);
  }
}

std::string CTextInputWidget::GetDisplayText() const {
  if (text.empty()) return std::string();
  // One star per byte keeps the length equal to that of the text, so a cursor index means the same
  // place in both forms: "abc" with index 2 is "***" with index 2.
  if (password) return std::string(text.size(), '*');
  return text;
}

void CTextInputWidget::OnMouseEvent(CMouseEvent& event) {
  if (event.type != IEvent::event_mouse_button_down) return;
  SetCursorAt(MapPosition(event.x, event.y));
}

void CTextInputWidget::OnKeyboardEvent(CKeyboardEvent& event) {
  if (event.type != IEvent::event_key_down) return;
  switch (event.key) {
    case kKeyBackspace:
      onBackspace.Emit();
      break;
    case kKeyTab:
      onTab.Emit();
      break;
    case kKeyEnter:
      onEnter.Emit();
      break;
    case kKeyEscape:
      onEscape.Emit();
      break;
    case kKeyDelete:
      onDelete.Emit();
      break;
    case kKeyUp:
      onUp.Emit();
      break;
    case kKeyDown:
      onDown.Emit();
      break;
    case kKeyRight:
      onRight.Emit();
      break;
    case kKeyLeft:
      onLeft.Emit();
      break;
    case kKeyHome:
      onHome.Emit();
      break;
    case kKeyEnd:
      onEnd.Emit();
      break;
    default:
      // A key that produced no character reports 0 and leaves the text alone.
      if (event.character != 0) InsertChar(event.character);
      break;
  }
}

void CTextInputWidget::OnFocusEvent(CFocusEvent& event) {
  switch (event.type) {
    case IEvent::event_focus_gained:
      // The sprite has to exist first, because SetCursorAt returns at once without one and the
      // click would not set the index.
      ShowCursorSprite();
      SetCursorAt(MapPosition(event.x, event.y));
      break;
    case IEvent::event_focus_lost:
      HideCursorSprite();
      break;
    default:
      CLog::GetSingletonPtr()->Error()
          << "CTextInputWidget::OnFocusEvent() - Received an impossible event." << std::endl;
      break;
  }
}

// Runs on every SetRect, so the cursor follows the field when it is moved or resized.
void CTextInputWidget::UpdateSprite() {
  CWidget::UpdateSprite();
  PlaceCursorSprite();
}

void CTextInputWidget::UpdateSpriteDepth() {
  CWidget::UpdateSpriteDepth();
  if (!cursorSprite) return;
  // One step in front of the text; the widget sprite's z already holds the
  // context's base z.
  const int textZ = mySprite ? mySprite->GetZ() : myDepthContext->baseZ + myDepth->depth;
  cursorSprite->SetZ(textZ - 1);
}

void CTextInputWidget::SetText(const std::string& newText) {
  if (newText == text) return;
  ChangeText(newText);
  // A shorter text may end before the cursor: with index 5, replacing "hello" by "hi" pulls the
  // index back to 2.
  const int clamped = std::clamp(cursorIndex, 0, TextLength());
  if (clamped == cursorIndex) return;
  cursorIndex = clamped;
  PlaceCursorSprite();
}

std::string CTextInputWidget::GetText() const {
  return text;
}

// Stores the text and refreshes the sprite but leaves cursorIndex alone. Callers adjust the index
// themselves, and the editing methods clamp it before use because it may lie outside the text by
// then.
void CTextInputWidget::ChangeText(const std::string& newText) {
  if (newText == text) return;
  text = newText;
  if (mySprite) mySprite->SetText(GetDisplayText());
}

void CTextInputWidget::SetPassword(bool on) {
  if (on == password) return;
  password = on;
  if (mySprite) mySprite->SetText(GetDisplayText());
  // The index stays the same, but stars and real characters can differ in width, so the cursor's
  // pixel position has to be worked out again.
  PlaceCursorSprite();
}

void CTextInputWidget::PlaceCursorSprite() {
  if (!cursorSprite) return;
  CTextSprite* textSprite = TextSprite();
  if (textSprite != nullptr) textSprite->SetCursorIndex(cursorIndex);
  // The widget's top left corner is the fallback for an index outside the shown text.
  CVector2<int> position(myRect.x, myRect.y);
  if (cursorIndex >= 0 && cursorIndex <= static_cast<int>(GetDisplayText().size()))
    position =
        textSprite != nullptr ? textSprite->GetCursorPosition(cursorIndex) : CVector2<int>(0, 0);
  // Summed in 64 bits so that a large x plus width cannot overflow an int. With x 100 and width
  // 200, a cursor position of 340 is drawn at 300.
  const long long right = static_cast<long long>(myRect.x) + myRect.w;
  const int x = position.x > right ? static_cast<int>(right) : position.x;
  cursorSprite->SetPosition(x, position.y);
}

void CTextInputWidget::ShowCursorSprite() {
  if (cursorShown) return;
  // Set before the load and whatever its result, so cursorShown can be true while cursorSprite is
  // null.
  cursorShown = true;
  CSmartPtr<CSprite> sprite = LoadWidgetSprite(cursorSpriteFile);
  if (sprite && myDepthContext->screenCoordinates) sprite->SetUseCamera(false);
  cursorSprite = sprite;
  UpdateSpriteDepth();
  PlaceCursorSprite();
}

void CTextInputWidget::HideCursorSprite() {
  if (!cursorShown) return;
  cursorShown = false;
  cursorSprite = CSmartPtr<CSprite>();
}

// Picks the index nearest to what the text sprite reports for a point in widget coordinates, or 0
// without a text sprite. It does nothing while the field has no cursor sprite.
void CTextInputWidget::SetCursorAt(const CVector2<int>& point) {
  if (!cursorSprite) return;
  CTextSprite* textSprite = TextSprite();
  cursorIndex = textSprite != nullptr ? textSprite->GetIndexAt(point) : 0;
  PlaceCursorSprite();
}

void CTextInputWidget::CursorLeft() {
  if (cursorIndex < 1) return;
  --cursorIndex;
  PlaceCursorSprite();
}

void CTextInputWidget::CursorRight() {
  if (cursorIndex >= TextLength()) return;
  ++cursorIndex;
  PlaceCursorSprite();
}

void CTextInputWidget::CursorHome() {
  if (cursorIndex == 0) return;
  cursorIndex = 0;
  PlaceCursorSprite();
}

void CTextInputWidget::CursorEnd() {
  if (cursorIndex == TextLength()) return;
  cursorIndex = TextLength();
  PlaceCursorSprite();
}

void CTextInputWidget::CursorDown() {
  if (cursorIndex >= TextLength() || !cursorSprite) return;
  const CRect<int> rect = cursorSprite->GetRect();
  // Probes half a cursor height below the cursor's bottom edge and lets the text sprite find the
  // index there. A cursor at y 100 with height 20 probes y 130.
  SetCursorAt(CVector2<int>(rect.x, rect.y + static_cast<int>(rect.h * 1.5)));
}

void CTextInputWidget::CursorUp() {
  if (cursorIndex < 1 || !cursorSprite) return;
  const CRect<int> rect = cursorSprite->GetRect();
  // Probes half a cursor height above the cursor's top edge: y 100 and height 20 give y 90.
  SetCursorAt(CVector2<int>(rect.x, rect.y - static_cast<int>(rect.h * 0.5)));
}

void CTextInputWidget::InsertChar(unsigned char character) {
  // An index outside the text would make the insert below undefined. Typing "x" into "abc" at
  // index 1 gives "axbc" and index 2.
  cursorIndex = std::clamp(cursorIndex, 0, TextLength());
  std::string edited = text;
  edited.insert(edited.begin() + cursorIndex, static_cast<char>(character));
  ChangeText(edited);
  ++cursorIndex;
  PlaceCursorSprite();
}

// Removes the byte at the cursor, so the index stays and the following text moves up to it. At the
// end of the text there is nothing to remove.
void CTextInputWidget::DeleteForward() {
  if (text.empty()) return;
  if (cursorIndex < 0) cursorIndex = 0;
  if (cursorIndex >= TextLength()) return;
  std::string edited = text;
  edited.erase(static_cast<std::string::size_type>(cursorIndex), 1);
  ChangeText(edited);
  PlaceCursorSprite();
}

// Removes the byte before the cursor and steps back over the gap: "abc" with index 2 becomes "ac"
// with index 1.
void CTextInputWidget::DeleteBackward() {
  if (text.empty()) return;
  if (cursorIndex > TextLength()) cursorIndex = TextLength();
  if (cursorIndex <= 0) return;
  std::string edited = text;
  edited.erase(static_cast<std::string::size_type>(cursorIndex - 1), 1);
  ChangeText(edited);
  --cursorIndex;
  PlaceCursorSprite();
}

}  // namespace vemo::ui
