/*
 * Draws and measures byte strings with glyphs cut from one image. DrawAt walks the text, moves the
 * pen itself for spaces, tabs and newlines, and leaves the other bytes to DrawChar, which places,
 * shakes and blits a glyph and returns how far the pen moves. DrawInRect goes through DrawAligned,
 * which leaves the layout to the alignment object when there is one. Two scales work together:
 * myScale sizes the glyphs, the image's own scale corrects advances and widths, and SetScale sets
 * both.
 */
#include "vemo/gfx/font.h"

#include <cstdint>
#include <cstdio>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/pixel.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace vemo {

namespace {

constexpr int kGridCells = 16;
constexpr int kGridCellSize = 16;

// The shake hash: ((v XOR s) + v / 7) mod 3v, a v of 0 taken as 65; the
// remainder keeps the sign of the dividend. Worked in 64 bits so that no
// position can overflow it.
int ShakeHash(std::int64_t v, int s) {
  // Replacing 0 keeps the remainder below from dividing by zero. For v = 10 and s = 3 the hash is
  // (9 + 1) mod 30 = 10.
  const std::int64_t value = v == 0 ? 65 : v;
  const std::int64_t hashed = (value ^ static_cast<std::int64_t>(s)) + value / 7;
  return static_cast<int>(hashed % (3 * value));
}

int Truncate(float value) {
  return static_cast<int>(value);
}

}  // namespace

CFont::CFont() : myShakeSeed(RandomInt(1000, 100000)) {}

CFont::CFont(const std::string& widthFile, const std::string& imageFile) : CFont() {
  myName = widthFile;
  myImage = Gfx::LoadImage(imageFile, kColorKey);
  if (std::FILE* file = std::fopen(widthFile.c_str(), "rb")) {
    for (int i = 0; i < kGlyphCount; ++i) {
      const int byte = std::fgetc(file);
      // A stored 7 means a width of 8; entries past the end of a short file get 256.
      const int width = (byte == EOF ? 255 : byte) + 1;
      // Cells run row by row: byte 65 is column 1, row 4, so its rectangle starts at (16, 64).
      myGlyphs[i] = CRect<int>((i % kGridCells) * kGridCellSize, (i / kGridCells) * kGridCellSize,
                               width, kGridCellSize);
    }
    std::fclose(file);
  }
  myAlign = IFontAlign::Create(IFontAlign::kAlignLeft);
  myLineHeight = kGridCellSize;
  // Must follow the reading of the width file, which fills the entry for the space.
  mySpaceWidth = myGlyphs[static_cast<unsigned char>(' ')].w;
}

CFont::~CFont() {
  Gfx::FreeImage(myImage);
  delete myAlign;
}

CFont* CFont::Clone() {
  // The default constructor draws the copy's own shake seed, which is why the seed is not among
  // the copied fields.
  CFont* copy = new CFont();
  if (myImage != nullptr) {
    copy->myImage = Gfx::NewBuffer(myImage);
    const CVector2<float> scale = myImage->GetScale();
    copy->myImage->SetScale(scale.x, scale.y);
  }
  for (int i = 0; i < kGlyphCount; ++i) copy->myGlyphs[i] = myGlyphs[i];
  if (myAlign != nullptr) copy->myAlign = IFontAlign::Create(myAlign->GetAlignType());
  copy->myLineHeight = myLineHeight;
  copy->myLetterSpacing = myLetterSpacing;
  copy->mySpaceWidth = mySpaceWidth;
  copy->myScale = myScale;
  copy->myShaking = myShaking;
  copy->myShakeInterval = myShakeInterval;
  copy->mySingleLine = mySingleLine;
  copy->myCursorIndex = myCursorIndex;
  copy->myName = myName;
  return copy;
}

CVector2<int> CFont::Draw(IPixel* target, const std::string& text) {
  return DrawAt(target, text, 0, 0);
}

CVector2<int> CFont::DrawAt(IPixel* target, const std::string& text, int x, int y) {
  if (text.empty()) return CVector2<int>(0, 0);
  int penX = x;
  int penY = y;
  for (const char ch : text) {
    // Where char is signed, a byte above 127 would otherwise be a negative index into the glyph
    // table.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      penX += Truncate(static_cast<float>(mySpaceWidth) * myScale);
    } else if (c == '\t') {
      // Truncated once for the whole tab: a space width of 5 at scale 1.5 gives 30, while four
      // single spaces give 4 * 7 = 28.
      penX += Truncate(static_cast<float>(mySpaceWidth) * myScale * 4.0f);
    } else if (c == '\n') {
      penY += Truncate(static_cast<float>(myLineHeight) * myScale);
      penX = x;
    } else {
      penX += DrawChar(target, c, penX, penY);
    }
  }
  return CVector2<int>(penX, penY);
}

CVector2<int> CFont::DrawInRect(IPixel* target, const std::string& text, const CRect<int>& rect) {
  return DrawAligned(target, text, rect, CVector2<int>(rect.x, rect.y));
}

CVector2<int> CFont::DrawAligned(IPixel* target, const std::string& text, const CRect<int>& rect,
                                 const CVector2<int>& start) {
  if (myAlign != nullptr) return myAlign->DrawText(this, target, text, rect);
  return DrawAt(target, text, start.x, start.y);
}

IFontAlign* CFont::SetAlign(int kind) {
  // Pointers obtained earlier from GetAlign or SetAlign are dead after this.
  delete myAlign;
  myAlign = IFontAlign::Create(kind);
  return myAlign;
}

IFontAlign* CFont::GetAlign() {
  return myAlign;
}

int CFont::DrawChar(IPixel* target, unsigned char c, int x, int y) {
  const CRect<int>& glyph = myGlyphs[c];
  // A byte without a glyph moves the pen by nothing, not even the letter spacing.
  if (glyph.w == 0 && glyph.h == 0) return 0;

  // The height missing to the full line goes above the glyph: line height 16, glyph height 10 and
  // scale 2 put it 12 pixels below y.
  CRect<int> destination(x, y + Truncate(static_cast<float>(myLineHeight - glyph.h) * myScale),
                         Truncate(static_cast<float>(glyph.w) * myScale),
                         Truncate(static_cast<float>(glyph.h) * myScale));
  // A glyph taller than the line starts at the pen.
  if (destination.y < y) destination.y = y;

  if (myShaking) {
    const unsigned int now = CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
    // The unsigned difference stays right when the millisecond counter wraps around.
    if (now - static_cast<unsigned int>(myShakeTime) > static_cast<unsigned int>(myShakeInterval)) {
      myShakeTime = static_cast<int>(now);
      myShakeSeed = RandomInt(1000, 100000);
    }
    const std::int64_t penX = x;
    const std::int64_t penY = y;
    // A hash of 0 or more gives a shift of -2 to 2 and an angle of -15 to 15. Byte and pen
    // position feed the hash, so a glyph drawn again at the same place keeps its displacement
    // until the seed is renewed. Only the destination moves; the advance is unaffected.
    destination.x += ShakeHash(penX + c, myShakeSeed) % 5 - 2;
    destination.y += ShakeHash(c + penY + 57, myShakeSeed + 33) % 5 - 2;
    const int angle = ShakeHash(penX + c + penY + 413, myShakeSeed + 731) % 31 - 15;
    if (myImage != nullptr) myImage->Rotate(static_cast<float>(angle));
  }

  if (myImage != nullptr && !myImage->IsEmpty() && target != nullptr)
    myImage->BlitTo(target, glyph, destination);
  // The angle belongs to the image that all glyphs share, so it is put back before the next one is
  // drawn.
  if (myImage != nullptr) myImage->Rotate(0.0f);

  // With letter spacing 2, glyph width 9, scale 1.5 and image scale 0.75 this is 0.75 * (3 + 13) =
  // 12.
  const float advance =
      ImageScale().x * static_cast<float>(Truncate(static_cast<float>(myLetterSpacing) * myScale) +
                                          Truncate(static_cast<float>(glyph.w) * myScale));
  return Truncate(advance + 0.5f);
}

// Tabs and newlines are looked up like other glyphs here, so the result is one running sum and not
// the width of the longest line. The numbers of the DrawChar example give 13.5 + 2, truncated to
// 15, and 0.75 * 15 + 0.5 = 11.75, so 11 against an advance of 12.
int CFont::GetTextWidth(const std::string& text) {
  int sum = 0;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      sum += Truncate(static_cast<float>(mySpaceWidth) * myScale);
    } else {
      const CRect<int>& glyph = myGlyphs[c];
      if (glyph.w != 0 || glyph.h != 0)
        sum +=
            Truncate(static_cast<float>(glyph.w) * myScale + static_cast<float>(myLetterSpacing));
    }
  }
  return Truncate(ImageScale().x * static_cast<float>(sum) + 0.5f);
}

void CFont::SetImage(IPixel* image) {
  // Without this check, setting the current image again would free the image the font goes on
  // using.
  if (image == myImage) return;
  Gfx::FreeImage(myImage);
  myImage = image;
}

void CFont::SetScale(float scale) {
  myScale = scale;
  if (myImage != nullptr) myImage->SetScale(scale * 0.5f, scale * 0.5f);
}

int CFont::GetLineHeight() const {
  return Truncate(ImageScale().y * static_cast<float>(myLineHeight) + 0.5f);
}

void CFont::SetSingleLine(bool singleLine) {
  mySingleLine = singleLine;
  if (myAlign != nullptr) myAlign->SetSingleLine(singleLine);
}

void CFont::SetCursorIndex(int index) {
  if (myAlign != nullptr) myAlign->SetCursorIndex(index);
  myCursorIndex = index;
}

int CFont::GetIndexAt(const CVector2<int>& point, const std::string& text, const CRect<int>& rect) {
  if (myAlign == nullptr) return 0;
  return myAlign->GetIndexAt(point, this, text, rect);
}

CVector2<int> CFont::GetCursorPosition(int index, const std::string& text, const CRect<int>& rect) {
  if (myAlign == nullptr) return CVector2<int>(0, 0);
  // The alignment object works from its own stored index, so a changed one is handed over before
  // the position is asked for.
  if (index != myCursorIndex) {
    myAlign->SetCursorIndex(index);
    myCursorIndex = index;
  }
  return myAlign->GetCursorPosition(this, text, rect);
}

CVector2<float> CFont::ImageScale() const {
  return myImage != nullptr ? myImage->GetScale() : CVector2<float>(1.0f, 1.0f);
}

}  // namespace vemo
