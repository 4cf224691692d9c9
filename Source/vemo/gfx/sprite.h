// CSprite: the drawable object of the whole program: an image (a pixel
// surface) placed at an integer rectangle, with a depth z (smaller is nearer
// the viewer), an alpha, an optional rotation about a rotation centre, an
// optional clip rectangle, a name, and membership in one sprite layer. Every
// other drawable (layers, the screen layer, text, animated and slider sprites,
// collections, GUI elements) derives from it.
//
// Sprites are retained: a sprite lives in its layer until it leaves it or
// dies, and the layer decides when it is drawn. For the layer's dirty-rectangle
// bookkeeping every setter that changes what is drawn calls MarkDirty before
// it changes a field (so the layer can erase the old place first), and a
// setter given the current value does nothing.
//
// What a caller must know:
// - Plain sprites come from the 150-slot sprite pool, derived sprites from the
//   general heap; share them through CSmartPtr<CSprite> handles or own them
//   directly. Deleting always goes through the virtual destructor.
// - The sprite owns its images (the current one, the base one when it differs,
//   the background buffer) and frees them with Gfx::FreeImage, except a sprite
//   around the screen surface, which frees nothing.
// - Layers and screen strategies call the sprite back with their own target
//   sprite; the target's image is what the sprite is drawn onto.
// - The virtual operations are declared in their fixed slot order; derived
//   classes keep it and append their own.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/gfx/pixel.h"
#include "vemo/gfx/spriteattachment.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/memory/memorypoolobject.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class CSpriteLayer;
class CXmlSerializer;

class CSprite : public CMemoryPoolObject<CSprite, 150> {
 public:
  // The sprite kinds of GetSpriteType.
  enum SpriteType {
    kSpriteBase = 0,
    kSpriteLayer = 1,
    kSpriteScreenLayer = 2,
    kSpriteText = 3,
    kSpriteAnimated = 4,
    kSpriteSlider = 5,
    kSpriteCollection = 6,
  };

  // Rotation state: the angle in radians, the centre (cx, cy) relative to the
  // sprite's position, and the unrounded top-left corner (px, py).
  struct CRotationCenter {
    float angle = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    float px = 0.0f;
    float py = 0.0f;
  };

  // When true, a sprite made around an image (not the screen) and a
  // description read with background usage make a background buffer.
  static bool useBackgroundBuffers;

  // Image and base image are the null surface; no background buffer.
  CSprite();
  // Image and base image are `image`; the rectangle becomes its rectangle.
  explicit CSprite(IPixel* image);
  ~CSprite() override;

  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  virtual int GetSpriteType() const;
  virtual bool IsEmpty() const;
  virtual void AddMasker(ISpriteAttachment* attachment);
  virtual void RemoveMasker(ISpriteAttachment* attachment);
  virtual void Serialize(CXmlSerializer* serializer);
  virtual std::string GetName() const;
  virtual void SetName(const std::string& name);
  virtual void SetX(int x);
  virtual void SetY(int y);
  virtual void SetZ(int z);
  virtual void SetRect(const CRect<int>& rect);
  virtual int GetX() const;
  virtual int GetY() const;
  virtual int GetZ() const;
  virtual CRect<int> GetRect() const;
  virtual void SetImageRect(const CRect<int>& rect);
  virtual CRect<int> GetImageRect() const;
  virtual void SetClipRect(const CRect<int>& rect);
  virtual CRect<int> GetClipRect() const;
  virtual bool Draw(CSprite* target);
  virtual bool DrawClipped(CSprite* target, const CRect<int>& area);
  virtual bool RestoreBackground(CSprite* target);
  virtual bool SaveBackground(CSprite* target);
  virtual bool Erase(CSprite* target);
  virtual bool Redraw(CSprite* target);
  virtual void SetVisible(bool visible);
  virtual void Resize(int w, int h);
  virtual void Scale(float sx, float sy);
  virtual void SetRotation(float degrees);
  virtual void SetAngle(float radians);
  virtual void SetAlpha(unsigned char alpha);
  virtual unsigned char GetAlpha() const;
  virtual std::vector<float> GetColor() const;
  virtual void SetColor(const std::vector<float>& factors);
  virtual void SetPosition(int x, int y);
  virtual void SetCenterPositionXY(int x, int y);
  virtual void SetCenterPosition(const CVector2<float>& centre);
  virtual void SetRotationCenterXY(int x, int y);
  virtual void SetRotationCenter(float cx, float cy);
  virtual CRotationCenter* GetRotationCenter();
  virtual void PlayAnimation(const std::string& name);
  virtual void SetText(const std::string& text);
  virtual std::string GetText() const;
  virtual void SetUseCamera(bool useCamera);
  virtual bool GetUseCamera() const;
  virtual void Update();
  virtual void SetLayer(CSpriteLayer* layer);
  virtual void SetBackgroundUsage(bool use);
  virtual void MarkDirty();
  virtual void SetImage(IPixel* image);
  // 0 clean; 1 dirty at the same rectangle; 2 dirty and moved or resized.
  virtual int GetDirtyState() const;
  // 1: the rectangle last drawn at; anything else: the current rectangle.
  virtual CRect<int> GetDrawRect(int which) const;
  // The current image of `sprite`, or null for a null sprite.
  virtual IPixel* GetImage(const CSprite* sprite) const;
  // Called with the alpha just before a blit and with 255 just after.
  virtual void SetDrawAlpha(unsigned char alpha);

  CVector2<float> GetCenterPosition() const;
  float GetAngle() const;
  // The current scale factors: the size last asked of Resize or Scale over
  // the size the picture then had (1 and 1 until the sprite is resized).
  CVector2<float> GetScale() const { return CVector2<float>(myScaleX, myScaleY); }

  // The layer the sprite is drawn in, and the one holding it while hidden.
  CSpriteLayer* GetLayer() const { return myLayer; }
  CSpriteLayer* GetHiddenLayer() const { return myHiddenLayer; }
  // For layers and screen strategies going away or forgetting the sprite:
  // drops the hidden-layer link when it names `layer`.
  void ForgetHiddenLayer(const CSpriteLayer* layer);

 protected:
  // The destination on the target's image and the source in the sprite's own
  // surface for a sprite rectangle, cut by the clip rectangle when there is one.
  void MakeBlitRects(const CRect<int>& rect, const CSprite* target, CRect<int>* destination,
                     CRect<int>* source) const;
  void ApplyClip(CRect<int>* destination, CRect<int>* source) const;
  bool BlitImage(CSprite* target, const CRect<int>& source, const CRect<int>& destination);
  // Frees the current image when it is not the base image.
  void FreeDerivedImage();
  void MakeBackgroundBuffer(int w, int h);
  bool WrapsScreen() const;

  std::vector<ISpriteAttachment*> myMaskers;
  CSpriteLayer* myLayer = nullptr;
  CSpriteLayer* myHiddenLayer = nullptr;
  IPixel* myImage = nullptr;
  IPixel* myBaseImage = nullptr;
  IPixel* myBackground = nullptr;
  bool myUseBackground = false;
  CRect<int> myRect;
  CRect<int>* myClipRect = nullptr;
  int myZ = 100;
  float myScaleX = 1.0f;
  float myScaleY = 1.0f;
  unsigned char myAlpha = 255;
  float myRotation = 0.0f;
  int myDrawState = 0;
  CRect<int> myLastDrawnRect;
  bool myDirty = false;
  std::string myName;
  bool myUseCamera = true;
  CRotationCenter* myRotationCenter = nullptr;

  friend class CSpriteLayer;
};

}  // namespace vemo
