/*
 * Holds an image with its place, z, alpha and rotation, and draws it onto a target sprite's image.
 * myBaseImage is the original, and myImage is what gets drawn: the same object, or one derived
 * from it by Resize, SetRotation or SetAlpha. Setters such as SetPosition call MarkDirty first,
 * which tells the layer once until Redraw clears the flag. Where background buffers are in use,
 * Erase puts back the saved pixels, and Redraw saves the new ones before it draws. SetVisible and
 * SetLayer move the sprite between its layer and the layer it is hidden in.
 */
#include "vemo/gfx/sprite.h"

#include <algorithm>
#include <cmath>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/gfx/spritelayer.h"
#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
// Smallest changes that count: rotation in degrees, angle in radians.
constexpr float kRotationEpsilon = 0.00001f;
// About 0.0043 degrees, so SetAngle ignores larger steps than SetRotation does.
constexpr float kAngleEpsilon = 0.000075f;
// A background buffer is reused while it is at most this much larger.
constexpr int kBackgroundSlack = 20;

const char* KindName(int kind) {
  switch (kind) {
    case CSprite::kSpriteBase:
      return "sprite_base";
    case CSprite::kSpriteLayer:
      return "sprite_layer";
    case CSprite::kSpriteScreenLayer:
      return "sprite_screenlayer";
    case CSprite::kSpriteText:
      return "sprite_text";
    case CSprite::kSpriteAnimated:
      return "sprite_animated";
    case CSprite::kSpriteSlider:
      return "sprite_slider";
    case CSprite::kSpriteCollection:
      return "sprite_collection";
    default:
      return "";
  }
}

}  // namespace

// Looked at when a sprite is built from an image or read from a description, so switching it later
// leaves existing sprites as they are.
bool CSprite::useBackgroundBuffers = false;

// A sprite made this way is not IsEmpty, because that tests for a null pointer and the null image
// is a real object. myBaseImage copies myImage, so myImage must be declared before it in the
// class.
CSprite::CSprite() : myImage(CPixelNull::GetInstance()), myBaseImage(myImage) {}

CSprite::CSprite(IPixel* image) : myImage(image), myBaseImage(image) {
  if (image == nullptr) return;
  myRect = image->GetRect();
  if (useBackgroundBuffers && !image->IsNullPixel() && image != Gfx::ScreenSurface) {
    MakeBackgroundBuffer(image->GetWidth(), image->GetHeight());
    myUseBackground = true;
  }
}

CSprite::~CSprite() {
  if (myLayer != nullptr) myLayer->RemoveSprite(this);
  if (myHiddenLayer != nullptr) myHiddenLayer->ForgetHiddenSprite(this);
  // A copy is walked, because an attachment may call RemoveMasker from OnSpriteDestroyed, and that
  // reorders and shortens myMaskers.
  const std::vector<ISpriteAttachment*> attached = myMaskers;
  for (ISpriteAttachment* attachment : attached)
    if (attachment != nullptr) attachment->OnSpriteDestroyed(this);
  // The screen surface must outlive a sprite that wraps it. Otherwise the base image is freed
  // separately only when it is a second object, so that no image is freed twice.
  if (!WrapsScreen()) {
    if (myBaseImage != myImage) Gfx::FreeImage(myBaseImage);
    Gfx::FreeImage(myImage);
    Gfx::FreeImage(myBackground);
  }
  delete myClipRect;
  delete myRotationCenter;
}

bool CSprite::WrapsScreen() const {
  return myImage != nullptr && !myImage->IsNullPixel() && myImage == Gfx::ScreenSurface;
}

void CSprite::MakeBackgroundBuffer(int w, int h) {
  Gfx::FreeImage(myBackground);
  myBackground = Gfx::NewFilledBuffer(w, h, kColorKey);
}

void CSprite::FreeDerivedImage() {
  // Each derived image is made from the base again, so repeated resizing or turning does not add
  // up losses. If the base returned itself, the pointers are equal and nothing is freed.
  if (myImage != myBaseImage) Gfx::FreeImage(myImage);
  myImage = myBaseImage;
}

int CSprite::GetSpriteType() const {
  return kSpriteBase;
}

bool CSprite::IsEmpty() const {
  return myImage == nullptr;
}

void CSprite::AddMasker(ISpriteAttachment* attachment) {
  myMaskers.push_back(attachment);
}

void CSprite::RemoveMasker(ISpriteAttachment* attachment) {
  for (std::size_t i = 0; i < myMaskers.size();) {
    if (myMaskers[i] == attachment) {
      // The last entry fills the gap and i stays, so that the moved entry is tested too. Removing
      // A from A, B, A gives A, B and then B. The order of the list is not kept.
      myMaskers[i] = myMaskers.back();
      myMaskers.pop_back();
    } else {
      ++i;
    }
  }
}

std::string CSprite::GetName() const {
  return myName;
}
void CSprite::SetName(const std::string& name) {
  myName = name;
}

void CSprite::SetX(int x) {
  SetPosition(x, myRect.y);
}
void CSprite::SetY(int y) {
  SetPosition(myRect.x, y);
}

void CSprite::SetZ(int z) {
  if (z == myZ) return;
  if (myLayer == nullptr) {
    myZ = z;
    return;
  }
  // Larger z is drawn first, so a change reaches everything from the larger of the two values
  // forward: going from 5 to 2, or from 2 to 5, invalidates from 5. This is done before the move
  // and again after sorting.
  const int deepest = std::max(myZ, z);
  MarkDirty();
  myLayer->InvalidateFromZ(deepest);
  myZ = z;
  myLayer->SortSprites();
  // The layer may have been changed by the calls above; it is still ours.
  if (myLayer != nullptr) myLayer->InvalidateFromZ(deepest);
}

void CSprite::SetRect(const CRect<int>& rect) {
  if (rect == myRect) return;
  // Comes before the change, so that the layer is told while myRect still holds the old place.
  MarkDirty();
  myRect = rect;
}

int CSprite::GetX() const {
  return myRect.x;
}
int CSprite::GetY() const {
  return myRect.y;
}
int CSprite::GetZ() const {
  return myZ;
}
CRect<int> CSprite::GetRect() const {
  return myRect;
}

void CSprite::SetImageRect(const CRect<int>& rect) {
  if (myImage == nullptr || myImage->GetRect() == rect) return;
  MarkDirty();
  myImage->SetRect(rect);
  // The sprite takes over the size the image now reports, while its position stays.
  myRect.w = myImage->GetWidth();
  myRect.h = myImage->GetHeight();
}

CRect<int> CSprite::GetImageRect() const {
  return myImage != nullptr ? myImage->GetRect() : CRect<int>();
}

void CSprite::SetClipRect(const CRect<int>& rect) {
  if (myClipRect == nullptr) myClipRect = new CRect<int>();
  if (*myClipRect == rect) return;
  MarkDirty();
  *myClipRect = rect;
}

CRect<int> CSprite::GetClipRect() const {
  return myClipRect != nullptr ? *myClipRect : CRect<int>();
}

void CSprite::ApplyClip(CRect<int>* destination, CRect<int>* source) const {
  if (myClipRect == nullptr) return;
  const CRect<int>& c = *myClipRect;
  CRect<int>& d = *destination;
  // Edges that only touch count as outside. Only the sizes become 0; the positions stay as they
  // were.
  if (d.x + d.w <= c.x || d.x >= c.x + c.w || d.y + d.h <= c.y || d.y >= c.y + c.h) {
    d.w = d.h = 0;
    source->w = source->h = 0;
    return;
  }
  const int left = std::max(d.x, c.x);
  const int top = std::max(d.y, c.y);
  const int right = std::min(d.x + d.w, c.x + c.w);
  const int bottom = std::min(d.y + d.h, c.y + c.h);
  // The source is shifted by what was cut off at the left and top, so this must run before d is
  // overwritten. A destination of 10, 20, 100, 50 under a clip of 30, 0, 200, 40 becomes 30, 20,
  // 80, 20, and the source x grows by 20.
  source->x += left - d.x;
  source->y += top - d.y;
  d = CRect<int>(left, top, right - left, bottom - top);
  source->w = d.w;
  source->h = d.h;
}

void CSprite::MakeBlitRects(const CRect<int>& rect, const CSprite* target, CRect<int>* destination,
                            CRect<int>* source) const {
  // Moves the rectangle into the target's own coordinates: a sprite at 110, 60 on a target at 100,
  // 50 goes to 10, 10. The clip is applied after this shift, so the clip rectangle is in target
  // coordinates too.
  const CRect<int> t = target != nullptr ? target->GetRect() : CRect<int>();
  *destination = CRect<int>(rect.x - t.x, rect.y - t.y, rect.w, rect.h);
  *source = CRect<int>(0, 0, rect.w, rect.h);
  ApplyClip(destination, source);
}

bool CSprite::BlitImage(CSprite* target, const CRect<int>& source, const CRect<int>& destination) {
  IPixel* targetImage = target != nullptr ? GetImage(target) : nullptr;
  if (myImage == nullptr || targetImage == nullptr) return false;
  // With a rotation centre the image is blitted around that point, and GetCenterPosition then
  // returns the rotation centre instead of the sprite's middle.
  if (myRotationCenter != nullptr)
    return myImage->BlitToAround(targetImage, source, destination, GetCenterPosition());
  return myImage->BlitTo(targetImage, source, destination);
}

bool CSprite::Draw(CSprite* target) {
  if (IsEmpty()) return false;
  SetDrawAlpha(myAlpha);
  CRect<int> destination;
  CRect<int> source;
  MakeBlitRects(myRect, target, &destination, &source);
  const bool drawn = BlitImage(target, source, destination);
  SetDrawAlpha(255);
  return drawn;
}

bool CSprite::DrawClipped(CSprite* target, const CRect<int>& area) {
  if (IsEmpty()) return false;
  SetDrawAlpha(myAlpha);
  CRect<int> inside;
  // The area uses the same coordinates as myRect. A sprite at 10, 10 sized 50 x 50 and an area of
  // 40, 0, 100, 30 share 40, 10, 20, 20, which is read from 30, 0 in the image.
  const int left = std::max(area.x, myRect.x);
  const int top = std::max(area.y, myRect.y);
  const int right = std::min(area.x + area.w, myRect.x + myRect.w);
  const int bottom = std::min(area.y + area.h, myRect.y + myRect.h);
  if (right > left && bottom > top) inside = CRect<int>(left, top, right - left, bottom - top);
  const CRect<int> t = target != nullptr ? target->GetRect() : CRect<int>();
  CRect<int> destination(inside.x - t.x, inside.y - t.y, inside.w, inside.h);
  CRect<int> source(inside.x - myRect.x, inside.y - myRect.y, inside.w, inside.h);
  ApplyClip(&destination, &source);
  const bool drawn = BlitImage(target, source, destination);
  SetDrawAlpha(255);
  return drawn;
}

bool CSprite::SaveBackground(CSprite* target) {
  if (IsEmpty() || !myUseBackground) return false;
  // Noted before the target is tested, because RestoreBackground and GetDirtyState compare with or
  // return to this place later.
  myLastDrawnRect = myRect;
  if (target == nullptr) return false;
  const CRect<int> t = target->GetRect();
  const CRect<int>& r = myRect;
  // A sprite wholly beside the target has no pixels under it to save.
  if (r.x <= t.x - r.w || r.x >= t.x + t.w || r.y <= t.y - r.h || r.y >= t.y + t.h) return false;
  CRect<int> destination;
  CRect<int> source;
  MakeBlitRects(myRect, target, &destination, &source);
  // For a sprite 100 wide a buffer of 100 to 120 is kept, while one of 99 or 121 is replaced.
  // Small changes of size thus need no new buffer.
  if (myBackground == nullptr || myBackground->GetWidth() < r.w ||
      myBackground->GetWidth() > r.w + kBackgroundSlack || myBackground->GetHeight() < r.h ||
      myBackground->GetHeight() > r.h + kBackgroundSlack)
    MakeBackgroundBuffer(r.w, r.h);
  IPixel* targetImage = GetImage(target);
  if (targetImage == nullptr || myBackground == nullptr) return false;
  // The rectangles swap roles here: pixels are read from the target at the destination and stored
  // at the source position in the buffer.
  return targetImage->BlitTo(myBackground, destination, source);
}

bool CSprite::RestoreBackground(CSprite* target) {
  if (IsEmpty() || myBackground == nullptr) return false;
  CRect<int> destination;
  CRect<int> source;
  // Uses the place of the last save and not myRect, since the sprite may have moved in the
  // meantime.
  MakeBlitRects(myLastDrawnRect, target, &destination, &source);
  IPixel* targetImage = target != nullptr ? GetImage(target) : nullptr;
  if (targetImage == nullptr) return false;
  return myBackground->BlitTo(targetImage, source, destination);
}

bool CSprite::Erase(CSprite* target) {
  // State 2 means the sprite is not on the target, and 0 means Redraw has drawn it. A second Erase
  // therefore succeeds without touching any pixels.
  if (myDrawState == 2) return true;
  if (IsEmpty()) return false;
  myDrawState = 2;
  return RestoreBackground(target);
}

bool CSprite::Redraw(CSprite* target) {
  if (IsEmpty() || myDrawState == 0) return false;
  // The background must be saved before drawing, or the sprite's own pixels would be stored and
  // come back at the next Erase. The results of both calls are ignored, so true means only that a
  // redraw was due.
  SaveBackground(target);
  Draw(target);
  myDrawState = 0;
  myDirty = false;
  return true;
}

void CSprite::SetVisible(bool visible) {
  if (!visible) {
    if (myLayer == nullptr) return;
    // Must come while myLayer is still set, because MarkDirty does nothing without a layer.
    MarkDirty();
    // Hidden in one layer at a time: an older hidden entry goes.
    if (myHiddenLayer != nullptr && myHiddenLayer != myLayer)
      myHiddenLayer->ForgetHiddenSprite(this);
    myLayer->HideSprite(this);
    myHiddenLayer = myLayer;
    myLayer = nullptr;
    return;
  }
  MarkDirty();
  if (myHiddenLayer == nullptr) return;
  // Held in a local, so that the layer taken back does not depend on what ShowSprite does to
  // myHiddenLayer.
  CSpriteLayer* layer = myHiddenLayer;
  layer->ShowSprite(this);
  myLayer = layer;
  MarkDirty();
  myHiddenLayer = nullptr;
}

void CSprite::Resize(int w, int h) {
  if (IsEmpty()) return;
  // myRect holds the image's size. A surface that scales itself when drawn
  // (OpenGL) keeps that size and a scale of its own, so asking for the
  // image's size again is no change only while that scale is 1: a widget
  // laid out from a 1 x 1 start to its picture's own size must not stay at
  // 1 x 1.
  const CVector2<float> surfaceScale = myImage->GetScale();
  if (w == myRect.w && h == myRect.h && surfaceScale.x == 1.0f && surfaceScale.y == 1.0f) return;
  MarkDirty();
  FreeDerivedImage();
  if (myBaseImage != nullptr) myImage = myBaseImage->Resize(w, h);
  if (myImage == nullptr) return;
  const int newW = myImage->GetWidth();
  const int newH = myImage->GetHeight();
  if (myUseBackground) MakeBackgroundBuffer(newW, newH);
  // The image may keep a size other than the one asked for. If 200 was asked and it reports 100,
  // the scale is 2 and myRect.w is 100. A zero size is skipped to avoid dividing by it, and the
  // old scale stays.
  if (newW != 0) myScaleX = static_cast<float>(w) / static_cast<float>(newW);
  if (newH != 0) myScaleY = static_cast<float>(h) / static_cast<float>(newH);
  myRect.w = newW;
  myRect.h = newH;
}

void CSprite::Scale(float sx, float sy) {
  if (myImage == nullptr) return;
  // Read before Resize, which changes the size the centre is computed from.
  const CVector2<float> centre = GetCenterPosition();
  Resize(static_cast<int>(static_cast<float>(myImage->GetImageWidth()) * sx),
         static_cast<int>(static_cast<float>(myImage->GetImageHeight()) * sy));
  SetCenterPosition(centre);
}

void CSprite::SetRotation(float degrees) {
  if (IsEmpty() || std::fabs(myRotation - degrees) <= kRotationEpsilon) return;
  MarkDirty();
  FreeDerivedImage();
  if (myBaseImage != nullptr) myImage = myBaseImage->Rotate(degrees);
  if (myUseBackground && myImage != nullptr)
    MakeBackgroundBuffer(myImage->GetWidth(), myImage->GetHeight());
  myRotation = degrees;
}

void CSprite::SetAngle(float radians) {
  if (IsEmpty()) return;
  // Without a rotation centre the sprite turns about its middle, rounded to whole pixels: a width
  // of 33 gives 17, and 32 gives 16.
  if (myRotationCenter == nullptr)
    SetRotationCenterXY(static_cast<int>(static_cast<float>(myRect.w) * 0.5f + 0.5f),
                        static_cast<int>(static_cast<float>(myRect.h) * 0.5f + 0.5f));
  CRotationCenter& rc = *myRotationCenter;
  if (std::fabs(rc.angle - radians) <= kAngleEpsilon) return;
  MarkDirty();
  // The centre is stored relative to the sprite's corner. It is made absolute for the calculation
  // and turned back at the end, against the new position.
  rc.cx += static_cast<float>(myRect.x);
  rc.cy += static_cast<float>(myRect.y);
  const float c = std::cos(radians - rc.angle);
  const float s = std::sin(radians - rc.angle);
  // The angle runs opposite to the rotation in degrees: a quarter turn, 1.5708 radians, becomes
  // 270.
  SetRotation(360.0f - radians * kDegreesPerRadian);
  rc.angle = radians;
  const float halfW = static_cast<float>(myRect.w) * 0.5f;
  const float halfH = static_cast<float>(myRect.h) * 0.5f;
  // a and b lead from the rotation centre to the sprite's middle; the turned vector minus half the
  // size gives the new corner. For a 20 x 10 sprite at 100, 100 turned a quarter about its own
  // corner, a is 10 and b is 5, so px = 100 - 5 - 10 = 85 and py = 100 + 10 - 5 = 105.
  const float a = halfW + rc.px - rc.cx;
  const float b = halfH + rc.py - rc.cy;
  rc.px = rc.cx + (c * a - s * b) - halfW;
  rc.py = rc.cy + (s * a + c * b) - halfH;
  // px and py keep the fraction that the whole position loses, so many small turns do not add up
  // rounding errors.
  SetPosition(static_cast<int>(rc.px + 0.5f), static_cast<int>(rc.py + 0.5f));
  rc.cx -= static_cast<float>(myRect.x);
  rc.cy -= static_cast<float>(myRect.y);
}

void CSprite::SetAlpha(unsigned char alpha) {
  // An empty sprite does not take the new alpha, so GetAlpha goes on answering the old one.
  if (IsEmpty() || alpha == myAlpha) return;
  MarkDirty();
  myAlpha = alpha;
  FreeDerivedImage();
  if (myBaseImage != nullptr) myImage = myBaseImage->SetAlpha(alpha);
}

unsigned char CSprite::GetAlpha() const {
  return myAlpha;
}

std::vector<float> CSprite::GetColor() const {
  return myImage != nullptr ? myImage->GetColor() : std::vector<float>();
}

void CSprite::SetColor(const std::vector<float>& factors) {
  if (myImage != nullptr) myImage->SetColor(factors);
}

void CSprite::SetPosition(int x, int y) {
  if (x == myRect.x && y == myRect.y) return;
  MarkDirty();
  myRect.x = x;
  myRect.y = y;
}

void CSprite::SetCenterPositionXY(int x, int y) {
  SetCenterPosition(CVector2<float>(static_cast<float>(x), static_cast<float>(y)));
}

void CSprite::SetCenterPosition(const CVector2<float>& centre) {
  if (myRotationCenter != nullptr) {
    CRotationCenter& rc = *myRotationCenter;
    const int nx = static_cast<int>(centre.x - rc.cx + 0.5f);
    const int ny = static_cast<int>(centre.y - rc.cy + 0.5f);
    // The exact position moves by the same whole step as the sprite and keeps its fraction: 85.3
    // at x 85 becomes 95.3 at x 95.
    rc.px += static_cast<float>(nx - myRect.x);
    rc.py += static_cast<float>(ny - myRect.y);
    SetPosition(nx, ny);
    return;
  }
  SetPosition(static_cast<int>(centre.x - (static_cast<float>(myRect.w) * 0.5f + 0.5f)),
              static_cast<int>(centre.y - (static_cast<float>(myRect.h) * 0.5f + 0.5f)));
}

void CSprite::SetRotationCenterXY(int x, int y) {
  SetRotationCenter(static_cast<float>(x), static_cast<float>(y));
}

void CSprite::SetRotationCenter(float cx, float cy) {
  if (myRotationCenter == nullptr) myRotationCenter = new CRotationCenter;
  // The exact position starts again from the whole one, so a new centre drops any fraction left
  // from earlier turns.
  myRotationCenter->px = static_cast<float>(myRect.x);
  myRotationCenter->py = static_cast<float>(myRect.y);
  myRotationCenter->cx = cx;
  myRotationCenter->cy = cy;
  // The reverse of the conversion in SetAngle: a rotation of 270 gives 1.5708. An unrotated sprite
  // gets a full turn, about 6.283, which points the same way as 0.
  myRotationCenter->angle = (360.0f - myRotation) / kDegreesPerRadian;
}

CSprite::CRotationCenter* CSprite::GetRotationCenter() {
  return myRotationCenter;
}

void CSprite::PlayAnimation(const std::string&) {}
void CSprite::SetText(const std::string&) {}
std::string CSprite::GetText() const {
  return std::string();
}

void CSprite::SetUseCamera(bool useCamera) {
  myUseCamera = useCamera;
  if (myImage != nullptr)
    myImage->SetProperty(IPixel::kPropertyUseCamera, CAnyContainer(useCamera));
}

bool CSprite::GetUseCamera() const {
  return myUseCamera;
}

void CSprite::Update() {}

void CSprite::SetLayer(CSpriteLayer* layer) {
  // Passing null only drops the pointer and tells no layer, so the caller must see to it that the
  // old layer no longer lists the sprite.
  if (layer != nullptr && myLayer != nullptr) myLayer->RemoveSprite(this);
  // Joining a layer ends being hidden in another one.
  if (layer != nullptr && myHiddenLayer != nullptr) {
    CSpriteLayer* hidden = myHiddenLayer;
    // Cleared before the call, so that anything reached from ForgetHiddenSprite already finds the
    // sprite without a hidden layer.
    myHiddenLayer = nullptr;
    hidden->ForgetHiddenSprite(this);
  }
  myLayer = layer;
  // Makes the next Redraw draw the sprite, since Redraw skips state 0.
  myDrawState = 2;
  if (layer != nullptr) layer->AddSprite(this);
}

void CSprite::SetBackgroundUsage(bool use) {
  myUseBackground = use;
}

void CSprite::MarkDirty() {
  // One report lasts until Redraw clears the flag, so several changes in a frame reach the layer
  // once.
  if (myLayer == nullptr || myDirty) return;
  myLayer->InvalidateSprite(this);
  myDirty = true;
}

void CSprite::SetImage(IPixel* image) {
  if (image == myImage) return;
  MarkDirty();
  // myImage differs from the base here, so it is a derived image and can be freed while the base
  // stays.
  if (image == myBaseImage) {
    Gfx::FreeImage(myImage);
    myImage = myBaseImage;
    return;
  }
  // Tested before the pointers change, as it looks at the old image. The sprite owns the new image
  // from here on, unless that is the screen surface.
  if (!WrapsScreen()) {
    if (myBaseImage != myImage) Gfx::FreeImage(myBaseImage);
    Gfx::FreeImage(myImage);
  }
  if (myUseBackground) {
    Gfx::FreeImage(myBackground);
    myBackground = nullptr;
    if (image != nullptr && image == Gfx::ScreenSurface) {
      // The screen surface gets no background buffer, so saving is switched off for this sprite.
      myUseBackground = false;
    } else if (image != nullptr) {
      myBackground = Gfx::NewFilledBuffer(image->GetWidth(), image->GetHeight(), kColorKey);
    }
  }
  myImage = myBaseImage = image;
  myRect.w = image != nullptr ? image->GetWidth() : 0;
  myRect.h = image != nullptr ? image->GetHeight() : 0;
}

int CSprite::GetDirtyState() const {
  if (!myDirty) return 0;
  // 1 means changed in place, and 2 means moved or resized since the rectangle was last noted by
  // SaveBackground.
  return myRect == myLastDrawnRect ? 1 : 2;
}

CRect<int> CSprite::GetDrawRect(int which) const {
  return which == 1 ? myLastDrawnRect : GetRect();
}

IPixel* CSprite::GetImage(const CSprite* sprite) const {
  return sprite != nullptr ? sprite->myImage : nullptr;
}

void CSprite::SetDrawAlpha(unsigned char) {}

CVector2<float> CSprite::GetCenterPosition() const {
  // cx and cy are relative to the corner, so adding the position gives the point in the same
  // coordinates as myRect.
  if (myRotationCenter != nullptr)
    return CVector2<float>(static_cast<float>(myRect.x) + myRotationCenter->cx,
                           static_cast<float>(myRect.y) + myRotationCenter->cy);
  return CVector2<float>(static_cast<float>(myRect.x) + static_cast<float>(myRect.w) * 0.5f,
                         static_cast<float>(myRect.y) + static_cast<float>(myRect.h) * 0.5f);
}

float CSprite::GetAngle() const {
  if (myRotationCenter != nullptr) return myRotationCenter->angle;
  // Answers 0 for an unrotated sprite, where the formula below would give a full turn.
  if (myRotation == 0.0f) return 0.0f;
  return (360.0f - myRotation) * kRadiansPerDegree;
}

void CSprite::ForgetHiddenLayer(const CSpriteLayer* layer) {
  // A notice from a layer other than the one the sprite is hidden in changes nothing.
  if (myHiddenLayer == layer) myHiddenLayer = nullptr;
}

void CSprite::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  if (serializer->IsWriting()) {
    serializer->currentNode->AddAttribute("type",
                                          CAnyContainer(std::string(KindName(GetSpriteType()))));
    if (myImage != nullptr) {
      // The name is taken from the base image, because myImage may be a derived one.
      const std::string fileName =
          myBaseImage != nullptr ? myBaseImage->GetFilename() : myImage->GetFilename();
      WriteValueChild(serializer, "ImageFilename", fileName);
    }
    if (myClipRect != nullptr) WriteAttributeChild(serializer, "ScrollRect", *myClipRect);
    if (myRotationCenter != nullptr)
      WriteAttributeChild(serializer, "CenterPoint",
                          CVector2<float>(myRotationCenter->cx, myRotationCenter->cy));
    WriteAttributeChild(serializer, "ImageRect", myRect);
    if (myImage != nullptr) {
      const CRect<int> imageRect = myImage->GetRect();
      if (myRect.w != imageRect.w || myRect.h != imageRect.h)
        WriteAttributeChild(serializer, "ClipRect", imageRect);
    }
    WriteValueChild(serializer, "Z", myZ);
    WriteValueChild(serializer, "Alpha", static_cast<int>(myAlpha));
    return;
  }
  if (!serializer->IsReading()) return;

  std::string fileName;
  if (ReadValueChild(serializer, "ImageFilename", &fileName)) {
    myImage = myBaseImage = Gfx::LoadImage(fileName, kColorKey);
  }
  bool backgroundUsage = true;
  ReadValueChild(serializer, "BackgroundUsage", &backgroundUsage);
  if (useBackgroundBuffers && backgroundUsage && myImage != nullptr &&
      myImage != Gfx::ScreenSurface) {
    MakeBackgroundBuffer(myImage->GetWidth(), myImage->GetHeight());
    myUseBackground = true;
  }
  CRect<int> scrollRect;
  // A rectangle of size 0 x 0 is ignored, since as a clip it would cut away the whole sprite.
  if (ReadAttributeChild(serializer, "ScrollRect", &scrollRect) &&
      (scrollRect.w != 0 || scrollRect.h != 0)) {
    if (myClipRect == nullptr) myClipRect = new CRect<int>();
    *myClipRect = scrollRect;
  }
  CVector2<float> centrePoint;
  const bool hasCentre = ReadAttributeChild(serializer, "CenterPoint", &centrePoint);
  // Read before ClipRect, because SetImageRect sets the sprite's width and height from the image
  // and would otherwise be overwritten.
  ReadAttributeChild(serializer, "ImageRect", &myRect);
  CRect<int> imageRect = GetImageRect();
  if (ReadAttributeChild(serializer, "ClipRect", &imageRect)) SetImageRect(imageRect);
  // Goes straight into myZ without SetZ, so no layer is sorted by it.
  ReadValueChild(serializer, "Z", &myZ);
  int alpha = myAlpha;
  ReadValueChild(serializer, "Alpha", &alpha);
  // Comes after the image is loaded, as SetAlpha derives from the base image. The clamp keeps the
  // cast from wrapping: 300 gives 255 and not 44.
  SetAlpha(static_cast<unsigned char>(std::clamp(alpha, 0, 255)));
  if (hasCentre) {
    // Needs the final position, which it copies into the centre's px and py. It also cuts the
    // point to whole numbers, so the exact values are put back afterwards: 12.5 is first stored as
    // 12, then as 12.5.
    SetRotationCenterXY(static_cast<int>(centrePoint.x), static_cast<int>(centrePoint.y));
    myRotationCenter->cx = centrePoint.x;
    myRotationCenter->cy = centrePoint.y;
  }
}

}  // namespace vemo
