/*
 * Shows a text by having its font draw it straight onto the target, while edits only change the
 * string and mark the sprite dirty. The strategy's PrerendersText decides the path: when it is
 * false, Draw goes to the font and RenderText returns at once; when it is true, the text is
 * rendered into the sprite's own base image. Position, z, alpha, visibility and camera changes are
 * passed on to the backdrop, which is a separate sprite. Serialize rebuilds the font and backdrop
 * from their file names and then forces a resize to bring everything into line.
 */
#include "vemo/gfx/textsprite.h"

#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/ogffontloader.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/utils/localization/localization.h"
#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

namespace {

// Draws the text straight onto the target at every draw; keeps no image.
class CTextSpriteStrategyImmediateMode : public ITextSpriteStrategy {
 public:
  IPixel* CreateImage(int, int) override { return CPixelNull::GetInstance(); }
  bool PrerendersText() const override { return false; }
};

// Backdrops come from the sprite factory, like every other sprite file.
CSprite* LoadFactorySprite(const std::string& fileName) {
  return CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName);
}

// Shared by all text sprites; a change affects only descriptions read afterwards.
CTextSprite::SpriteLoader g_spriteLoader = &LoadFactorySprite;

// The index of a name is the alignment kind that is passed to SetAlign and compared with
// GetAlignType, so the order must match the font's kinds.
const char* const kAlignNames[] = {"left", "center", "right", "justify"};

// The match is exact and case-sensitive; an unknown name falls back to left.
int AlignKindOf(const std::string& name) {
  for (int kind = 0; kind < 4; ++kind)
    if (name == kAlignNames[kind]) return kind;
  return IFontAlign::kAlignLeft;
}

}  // namespace

void CTextSprite::SetSpriteLoader(SpriteLoader loader) {
  g_spriteLoader = loader != nullptr ? loader : &LoadFactorySprite;
}

CTextSprite::CTextSprite() : myStrategy(new CTextSpriteStrategyImmediateMode()) {}

CTextSprite::CTextSprite(CFont* font) : CTextSprite() {
  myFont = font;
}

CTextSprite::CTextSprite(CFont* font, int width, int height) : CTextSprite(font) {
  myFontRect = CRect<int>(0, 0, width, height);
  SetImage(myStrategy->CreateImage(width, height));
}

CTextSprite::CTextSprite(CFont* font, int width, int height, CSprite* backdrop)
    : CTextSprite(font, width, height) {
  myBackdrop = backdrop;
  if (myBackdrop != nullptr) myBackdrop->Resize(width, height);
  RenderText();
}

// The font and backdrop are deleted here, so neither may be shared with another text sprite or
// deleted by its creator.
CTextSprite::~CTextSprite() {
  delete myStrategy;
  delete myFont;
  delete myBackdrop;
}

int CTextSprite::GetSpriteType() const {
  return kSpriteText;
}

// A sprite without a font counts as empty whatever its image is, and this also affects base class
// code that asks IsEmpty, as the alpha handling in Serialize shows.
bool CTextSprite::IsEmpty() const {
  return myFont == nullptr || CSprite::IsEmpty();
}

// A font rectangle of (5, 3, 100, 20) in a sprite at (50, 10) becomes (55, 13, 100, 20).
CRect<int> CTextSprite::LaidOutRect() const {
  return CRect<int>(myFontRect.x + myRect.x, myFontRect.y + myRect.y, myFontRect.w, myFontRect.h);
}

CVector2<int> CTextSprite::MovedStart() const {
  return CVector2<int>(myStartPosition.x + myRect.x, myStartPosition.y + myRect.y);
}

// Larger z is farther away, so z + 1 puts the backdrop directly behind the text.
void CTextSprite::SetZ(int z) {
  CSprite::SetZ(z);
  if (myBackdrop != nullptr) myBackdrop->SetZ(z + 1);
}

bool CTextSprite::Draw(CSprite* target) {
  if (myStrategy->PrerendersText()) return CSprite::Draw(target);
  if (myFont == nullptr || myFont->GetImage() == nullptr) return false;
  IPixel* fontImage = myFont->GetImage();
  // The alpha is set on the font's image because the glyphs are copied from there. It goes back to
  // 255 after drawing, so the sprite's fade does not stay on the font.
  fontImage->SetAlpha(myAlpha);
  myFont->DrawAligned(target != nullptr ? GetImage(target) : nullptr, myText, LaidOutRect(),
                      MovedStart());
  fontImage->SetAlpha(255);
  return true;
}

// In immediate mode the area is not used and the whole text is drawn.
bool CTextSprite::DrawClipped(CSprite* target, const CRect<int>& area) {
  if (myStrategy->PrerendersText()) return CSprite::DrawClipped(target, area);
  return Draw(target);
}

void CTextSprite::Resize(int w, int h) {
  ResizeText(w, h, false);
}

void CTextSprite::ResizeText(int w, int h, bool always) {
  // Reading a description passes always as true, because by then myRect already holds the new size
  // and this test would skip the work.
  if (!always && w == myRect.w && h == myRect.h) return;
  MarkDirty();
  if (myStrategy->PrerendersText()) {
    FreeDerivedImage();
    IPixel* image =
        myBackdrop != nullptr ? Gfx::NewFilledBuffer(w, h, kColorKey) : Gfx::NewBuffer(w, h);
    Gfx::FreeImage(myBaseImage);
    myImage = myBaseImage = image;
  }
  if (myBackdrop != nullptr) {
    myBackdrop->SetPosition(myRect.x, myRect.y);
    myBackdrop->Resize(w, h);
  }
  // The font rectangle follows only a side that equalled the sprite's old side, so this must run
  // before myRect changes. With a 200 x 50 sprite and a 200 x 30 font rectangle, resizing to 300 x
  // 60 gives a font rectangle of 300 x 30.
  if (myFontRect.w == myRect.w) myFontRect.w = w;
  if (myFontRect.h == myRect.h) myFontRect.h = h;
  myRect.w = w;
  myRect.h = h;
  RenderText();
}

void CTextSprite::Scale(float sx, float sy) {
  myScaleX = sx;
  myScaleY = sy;
  // The products are truncated, so a width of 15 at 0.5 becomes 7. The font takes only sx; sy
  // affects just the height of the box.
  Resize(static_cast<int>(static_cast<float>(myRect.w) * sx),
         static_cast<int>(static_cast<float>(myRect.h) * sy));
  if (myFont != nullptr) myFont->SetScale(sx);
}

void CTextSprite::SetAlpha(unsigned char alpha) {
  CSprite::SetAlpha(alpha);
  if (myBackdrop != nullptr) myBackdrop->SetAlpha(alpha);
}

void CTextSprite::SetVisible(bool visible) {
  CSprite::SetVisible(visible);
  if (myBackdrop != nullptr) myBackdrop->SetVisible(visible);
}

void CTextSprite::SetPosition(int x, int y) {
  CSprite::SetPosition(x, y);
  if (myBackdrop != nullptr) myBackdrop->SetPosition(x, y);
}

void CTextSprite::PlayAnimation(const std::string& name) {
  // Only mode 1 reacts to the mouse animations; the backdrop gets the name in every mode.
  if (myAnimationMode == 1 && myFont != nullptr) {
    if (name == "mouse_over") myFont->SetShaking(true);
    if (name == "mouse_out") myFont->SetShaking(false);
  }
  if (myBackdrop != nullptr) myBackdrop->PlayAnimation(name);
}

void CTextSprite::SetText(const std::string& text) {
  if (text == myText) return;
  MarkDirty();
  myText = text;
  RenderText();
}

std::string CTextSprite::GetText() const {
  return myText;
}

// The flag goes onto the font's image, since the text is drawn from it, and is kept in myUseCamera
// so that SetFont can apply it to a later font.
void CTextSprite::SetUseCamera(bool useCamera) {
  myUseCamera = useCamera;
  if (myFont != nullptr && myFont->GetImage() != nullptr)
    myFont->GetImage()->SetProperty(IPixel::kPropertyUseCamera, CAnyContainer(useCamera));
  if (myBackdrop != nullptr) myBackdrop->SetUseCamera(useCamera);
}

int CTextSprite::GetTextLength() const {
  return static_cast<int>(myText.size());
}

// The pointer is valid only until the text is next changed.
const char* CTextSprite::GetTextData() const {
  return myText.c_str();
}

void CTextSprite::InsertText(int position, const std::string& text) {
  // A position equal to the length is allowed and appends.
  if (text.empty() || position < 0 || position > GetTextLength()) return;
  MarkDirty();
  myText.insert(static_cast<std::size_t>(position), text);
  RenderText();
}

void CTextSprite::AppendText(const std::string& text) {
  if (text.empty()) return;
  MarkDirty();
  myText += text;
  RenderText();
}

void CTextSprite::EraseText(int position, int count) {
  // A position past the end would make std::string::erase throw. A count that is too large is cut
  // at the end: erasing 10 bytes from position 3 of "hello" leaves "hel".
  if (position < 0 || position > GetTextLength() || count < 1) return;
  MarkDirty();
  myText.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
  RenderText();
}

void CTextSprite::EraseLastChar() {
  // Calling pop_back on an empty string is undefined.
  if (myText.empty()) return;
  MarkDirty();
  myText.pop_back();
  RenderText();
}

CFont* CTextSprite::GetFont() const {
  return myFont;
}

void CTextSprite::SetFont(CFont* font) {
  // Setting the same font again must stop here, or the delete below would free the font that is
  // about to be kept.
  if (font == myFont) return;
  MarkDirty();
  delete myFont;
  myFont = font;
  // The new font's picture is drawn as the sprite is: a sprite in screen
  // coordinates stays there with another font.
  if (myFont != nullptr && myFont->GetImage() != nullptr)
    myFont->GetImage()->SetProperty(IPixel::kPropertyUseCamera, CAnyContainer(myUseCamera));
  RenderText();
}

CSprite* CTextSprite::GetBackdrop() const {
  return myBackdrop;
}

void CTextSprite::SetBackdrop(CSprite* backdrop) {
  // As in SetFont, this keeps the current backdrop from being deleted and then stored again.
  if (backdrop == myBackdrop) return;
  MarkDirty();
  delete myBackdrop;
  myBackdrop = backdrop;
  if (myBackdrop != nullptr) myBackdrop->Resize(myRect.w, myRect.h);
  RenderText();
}

void CTextSprite::RenderText() {
  // The immediate strategy always leaves here, so callers must call MarkDirty themselves.
  if (!myStrategy->PrerendersText() || IsEmpty()) return;
  MarkDirty();
  const CRect<int> whole(0, 0, myBaseImage->GetWidth(), myBaseImage->GetHeight());
  // The backdrop picture or the clean covers the whole base image first, so the previous text does
  // not show through the new one.
  if (myBackdrop != nullptr && myBackdrop->GetImage(myBackdrop) != nullptr)
    myBackdrop->GetImage(myBackdrop)->BlitTo(myBaseImage);
  else
    myBaseImage->Clean(whole);
  myFont->DrawAligned(myBaseImage, myText, myFontRect, myStartPosition);
  // The derived image was made from the old base image, so it is dropped once the base has
  // changed.
  FreeDerivedImage();
}

void CTextSprite::SetCursorIndex(int index) {
  if (myFont == nullptr) return;
  myFont->SetCursorIndex(index);
  myFont->DrawAligned(nullptr, myText, LaidOutRect(), MovedStart());
}

CVector2<int> CTextSprite::GetCursorPosition(int index) {
  if (myFont == nullptr) return CVector2<int>(myRect.x, myRect.y);
  return myFont->GetCursorPosition(index, myText, LaidOutRect());
}

int CTextSprite::GetIndexAt(const CVector2<int>& point) {
  if (myFont == nullptr) return 0;
  return myFont->GetIndexAt(point, myText, LaidOutRect());
}

void CTextSprite::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CSprite::Serialize(serializer);
  if (serializer->IsWriting()) {
    WriteAttributeChild(serializer, "FontStartPosition", myStartPosition);
    WriteAttributeChild(serializer, "FontRect", myFontRect);
    WriteValueChild(serializer, "Text", myText);
    WriteValueChild(serializer, "HackAnimation", myAnimationMode);
    if (myBackdrop != nullptr) WriteValueChild(serializer, "BackdropFile", myBackdrop->GetName());
    if (myFont != nullptr) {
      // The built-in font carries no file name; "nothing" reads it back.
      const std::string fontFile = myFont->GetName().empty() ? "nothing" : myFont->GetName();
      WriteValueChild(serializer, "FontFile", fontFile);
      if (IFontAlign* align = myFont->GetAlign()) {
        const int kind = align->GetAlignType();
        // A kind outside the table is written as "unknown", which AlignKindOf reads back as left.
        WriteValueChild(serializer, "FontAlignment",
                        std::string(kind >= 0 && kind < 4 ? kAlignNames[kind] : "unknown"));
      }
    }
    return;
  }
  if (!serializer->IsReading()) return;

  ReadAttributeChild(serializer, "FontStartPosition", &myStartPosition);
  ReadAttributeChild(serializer, "FontRect", &myFontRect);
  ReadValueChild(serializer, "Text", &myText);
  ReadValueChild(serializer, "HackAnimation", &myAnimationMode);
  std::string backdropFile;
  std::string fontFile;
  std::string alignment = "left";
  ReadValueChild(serializer, "BackdropFile", &backdropFile);
  ReadValueChild(serializer, "FontFile", &fontFile);
  ReadValueChild(serializer, "FontAlignment", &alignment);

  // Both are dropped before the keys are examined, so a description without "FontFile" leaves the
  // sprite with no font, and it draws nothing.
  delete myBackdrop;
  myBackdrop = nullptr;
  delete myFont;
  myFont = nullptr;
  if (!backdropFile.empty()) {
    myBackdrop = g_spriteLoader(backdropFile);
    if (myBackdrop != nullptr) myBackdrop->SetZ(myZ + 1);
  }
  if (!fontFile.empty()) {
    myFont = new CFont();
    if (fontFile == "nothing") {
      // The constructor does all the loading; the loader object itself is not needed afterwards.
      const CSystemFontLoader loader(myFont);
    } else {
      const COgfFontLoader loader(myFont, fontFile);
      // A description that could not be read or was refused (the loader has
      // logged why) leaves the font without an image: the built-in font
      // serves instead, so the text still shows. The font keeps the file's
      // name, so the description is written back as it was read.
      if (myFont->GetImage() == nullptr) const CSystemFontLoader fallback(myFont);
      // This also applies to the built-in font when it stands in for a file, but not to one asked
      // for as "nothing".
      myFont->SetAlign(AlignKindOf(alignment));
    }
  }
  // The plain keys were read while the sprite had no font and so counted as
  // empty, which drops the alpha; take it again now.
  if (serializer->HasChild("Alpha")) {
    int alpha = myAlpha;
    XmlNodeToValue(serializer->GetChild("Alpha"), &alpha);
    // The value is read as int and limited before the cast, so 300 becomes 255 instead of wrapping
    // to 44.
    myAlpha = static_cast<unsigned char>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    if (myBackdrop != nullptr) myBackdrop->SetAlpha(myAlpha);
  }
  if (myAnimationMode == 2 && myFont != nullptr) myFont->SetShaking(true);
  // The text read above is a localisation id; it is replaced by the looked-up text before the
  // layout below.
  myText = CSingleton<CLocalization>::GetSingletonPtr()->GetText(myText);
  ResizeText(myRect.w, myRect.h, true);
  RenderText();
}

}  // namespace vemo
