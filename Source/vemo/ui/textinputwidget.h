// CTextInputWidget: the toolkit's editable text field. Its own sprite is a
// text sprite that shows the text; a second sprite, the text cursor, exists
// only while the field has the focus. It edits one byte string at a cursor
// index (the cursor stands before the byte of that index).
//
// Every special key (Backspace, Tab, Enter, Escape, Delete, the four arrows,
// Home, End) emits a signal of its own and inserts nothing; the field
// connects its own editing operations to six of them (eight unless it is
// single-line) when it is made, so its own slot runs before any owner's.
// Enter, Tab, Escape and, in a single-line field, Up and Down do only what
// an owner connects. Any other key inserts the character it produced.
//
// What a caller must know:
//  - Key events reach the field only while it is the keyboard holder, that is
//    while it has the focus.
//  - In password mode the sprite shows one "*" per byte; GetText returns the
//    real text. Switching the mode shows the text in the new form at once.
//  - The cursor sprite is never placed right of the widget's right edge and
//    lies one z step in front of the text.
//  - No operation reports a changed text: owners read GetText.
// Main thread only.
#pragma once

#include <string>

#include "vemo/ui/widget.h"
#include "vemo/utils/signalslot/signal.h"

namespace vemo {
class CTextSprite;
}

namespace vemo::ui {

class CTextInputWidget : public CWidget {
 public:
  // The key codes with a signal of their own.
  enum Key {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeyDelete = 127,
    kKeyUp = 273,
    kKeyDown = 274,
    kKeyRight = 275,
    kKeyLeft = 276,
    kKeyHome = 278,
    kKeyEnd = 279,
  };

  CTextInputWidget();
  CTextInputWidget(CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                   const std::string& spriteFile, const std::string& cursorSpriteFile,
                   bool singleLine);
  ~CTextInputWidget() override;

  void OnMouseEvent(CMouseEvent& event) override;
  void OnKeyboardEvent(CKeyboardEvent& event) override;
  void OnFocusEvent(CFocusEvent& event) override;
  void UpdateSprite() override;
  void UpdateSpriteDepth() override;

  virtual void SetText(const std::string& text);
  virtual std::string GetText() const;
  virtual void DeleteBackward();
  virtual void DeleteForward();
  virtual void InsertChar(unsigned char character);
  virtual void CursorLeft();
  virtual void CursorRight();
  virtual void CursorDown();
  virtual void CursorUp();
  virtual void CursorHome();
  virtual void CursorEnd();
  virtual void SetCursorAt(const CVector2<int>& point);
  virtual void ChangeText(const std::string& text);

  void ConnectEditingKeys(bool singleLine);
  std::string GetDisplayText() const;
  void PlaceCursorSprite();
  void ShowCursorSprite();
  void HideCursorSprite();

  int GetCursorIndex() const { return cursorIndex; }
  bool IsCursorShown() const { return cursorShown; }
  CSmartPtr<CSprite> GetCursorSprite() const { return cursorSprite; }
  // Shows the text in the new form at once.
  void SetPassword(bool password);
  bool IsPassword() const { return password; }

  CSignal onBackspace;
  CSignal onEnter;
  CSignal onTab;
  CSignal onUp;
  CSignal onDown;
  CSignal onLeft;
  CSignal onRight;
  CSignal onDelete;
  CSignal onHome;
  CSignal onEnd;
  CSignal onEscape;

 private:
  // The widget's sprite as a text sprite, or null.
  CTextSprite* TextSprite() const;
  int TextLength() const { return static_cast<int>(text.size()); }

  std::string text;
  std::string cursorSpriteFile;
  CSmartPtr<CSprite> cursorSprite;
  int cursorIndex = 0;
  bool cursorShown = false;
  bool password = false;
};

}  // namespace vemo::ui
