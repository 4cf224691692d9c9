// CTextSprite: the sprite that shows a text: captions, button labels, help
// texts, the debug display and the text field's contents. It owns a bitmap
// font (without one it draws nothing and is empty), an optional backdrop
// sprite kept one z step behind it (z + 1) at its position, and a drawing
// strategy. The text is laid out by the font in the font rectangle, and
// drawn from the start position when the font has no alignment; both are
// relative to the sprite's position.
//
// The only strategy draws immediately: the text is laid out and drawn onto
// the target on every draw, no image is kept per text, and editing only
// marks the sprite dirty. The sprite's own image is the null surface; the
// backdrop is drawn by its layer as a sprite of its own.
//
// Descriptions ("sprite_text"): the plain sprite keys, then
// "FontStartPosition", "FontRect", "Text" (a localisation id),
// "HackAnimation" (1: "mouse_over"/"mouse_out" switch the font's shaking,
// 2: shaking for good), "BackdropFile" (a sprite file), "FontFile" (an OGF
// file, or "nothing" for the built-in font; an OGF file that cannot be read
// or is refused gives the built-in font under the file's name) and
// "FontAlignment" ("left",
// "center", "right", "justify"; anything else is left). Reading replaces the
// font and the backdrop as a whole. Backdrops are loaded by the sprite
// factory (tests may install another loader with SetSpriteLoader).
//
// Editing positions and counts are byte indexes; calls outside the text, with
// nothing to insert or a count below 1 change nothing. Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class CFont;

// How a text sprite gets its image and whether it renders its text into it
// ahead of drawing.
class ITextSpriteStrategy {
 public:
  virtual ~ITextSpriteStrategy() = default;
  virtual IPixel* CreateImage(int width, int height) = 0;
  virtual bool PrerendersText() const = 0;
};

class CTextSprite : public CSprite {
 public:
  // Loads the sprite of a file (an image or a description); never null.
  using SpriteLoader = CSprite* (*)(const std::string& fileName);

  CTextSprite();
  // Owns `font` from now on.
  explicit CTextSprite(CFont* font);
  // Font rectangle (0, 0, width, height).
  CTextSprite(CFont* font, int width, int height);
  // Also owns `backdrop`, which is sized to (width, height).
  CTextSprite(CFont* font, int width, int height, CSprite* backdrop);
  ~CTextSprite() override;

  int GetSpriteType() const override;
  bool IsEmpty() const override;
  void Serialize(CXmlSerializer* serializer) override;
  void SetZ(int z) override;
  bool Draw(CSprite* target) override;
  bool DrawClipped(CSprite* target, const CRect<int>& area) override;
  void Resize(int w, int h) override;
  void Scale(float sx, float sy) override;
  void SetAlpha(unsigned char alpha) override;
  // The backdrop shows and hides with the text.
  void SetVisible(bool visible) override;
  void SetPosition(int x, int y) override;
  void PlayAnimation(const std::string& name) override;
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  void SetUseCamera(bool useCamera) override;

  virtual int GetTextLength() const;
  virtual const char* GetTextData() const;
  virtual void InsertText(int position, const std::string& text);
  virtual void AppendText(const std::string& text);
  virtual void EraseText(int position, int count);
  virtual void EraseLastChar();
  virtual CFont* GetFont() const;
  // Deletes the old font; the new one (may be null) is owned from now on.
  virtual void SetFont(CFont* font);
  virtual CSprite* GetBackdrop() const;
  // Deletes the old backdrop; the new one (a sprite) is owned and sized to
  // the text sprite.
  virtual void SetBackdrop(CSprite* backdrop);
  virtual void RenderText();

  // Cursor support of the text field, in the font rectangle moved by the
  // sprite's position. Setting the index lays the text out again without
  // drawing, so that a scrolling single line follows the cursor.
  void SetCursorIndex(int index);
  CVector2<int> GetCursorPosition(int index);
  int GetIndexAt(const CVector2<int>& point);

  void SetStartPosition(const CVector2<int>& start) { myStartPosition = start; }
  CVector2<int> GetStartPosition() const { return myStartPosition; }
  void SetFontRect(const CRect<int>& rect) { myFontRect = rect; }
  CRect<int> GetFontRect() const { return myFontRect; }
  int GetAnimationMode() const { return myAnimationMode; }

  // The loader of backdrop files (tests install their own); null puts the
  // sprite factory back.
  static void SetSpriteLoader(SpriteLoader loader);

 private:
  CRect<int> LaidOutRect() const;
  CVector2<int> MovedStart() const;
  // Resize's work; `always` carries it out although the size is the same.
  void ResizeText(int w, int h, bool always);

  ITextSpriteStrategy* myStrategy;
  CVector2<int> myStartPosition;
  CRect<int> myFontRect;
  CSprite* myBackdrop = nullptr;
  CFont* myFont = nullptr;
  std::string myText;
  int myAnimationMode = 0;
};

}  // namespace vemo
