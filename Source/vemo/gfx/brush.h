// CBrush: paints strokes by stamping brush images (CBrushImage) one after
// another along the pointer's path. It holds the stamp images, the distance
// between stamps (Repeat), their random offset from the path (ScatterVector)
// and turn (AngleJitter), the dash length (Spacing), whether stamps turn
// toward the direction of travel, and the stroke colour.
//
// The stroke state (distance since the last stamp, dash phase, last angle)
// lives in the brush and runs on across segments and strokes; only reading
// the brush clears it. One brush therefore draws one stroke at a time.
//
// The free functions do the stamping: BrushLine stamps along one segment,
// carrying the distance to the next stamp into the following segment;
// BrushStamp stamps once; BrushLinePoints gives the positions BrushLine would
// stamp at without drawing. They do nothing for a brush without images.
//
// The brush description: an XML element (root "Brush" in the shipped files;
// any root name is read) with the attribute "type" ("brush_tazzle",
// "brush_normal_alpha", "brush_eraser"; anything else is "brush_tazzle"), one
// "BrushImage" child per stamp image, and the children "ScatterVector" (x, y),
// "AngleJitter", "Repeat", "Spacing" and "RotateBasedOnVelocity". A Repeat of
// 0 or less, or none at all, is kept as read but logged with a warning, and
// such a brush stamps every 1 pixel so that stamping always ends.
//
// The random numbers come from RandomFloat (scatter, jitter) and RandomInt
// (image pick): seed them for repeatable strokes. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vemo/gfx/brushimage.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {

class CSprite;
class CXmlSerializer;

class CBrush {
 public:
  CBrush();
  ~CBrush();

  CBrush(const CBrush&) = delete;
  CBrush& operator=(const CBrush&) = delete;

  // Reads or writes the brush description by the serializer's mode.
  void Serialize(CXmlSerializer* serializer);

  // True while the brush has no stamp image.
  bool IsEmpty() const { return myImages.empty(); }
  // An alpha of 0 is stored as 255.
  void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  const CColor<unsigned char>& GetColor() const { return myColor; }

  // Half, radius and whole extent of a stamp (the largest image's diagonal
  // plus the scatter), rounded.
  CVector2<int> GetHalfSize() const;
  int GetRadius() const;
  CVector2<int> GetSize() const;

  // The distance between stamps actually used: Repeat, or 1 when it is not
  // above 0.
  float GetStampDistance() const;

  // The largest turn of the stamp image per stamp when turning toward the
  // direction of travel, in radians.
  static constexpr float kMaximumTurn = 0.2f;

  // The description's values.
  CVector2<float> ScatterVector;
  float AngleJitter = 0.0f;
  float Repeat = 0.0f;
  float Spacing = 0.0f;
  bool RotateBasedOnVelocity = false;

  int32_t GetBrushType() const { return myBrushType; }
  float GetWidth() const { return myWidth; }
  float GetHeight() const { return myHeight; }
  const std::vector<CSmartPtr<CBrushImage>>& GetImages() const { return myImages; }
  CBrushImage* GetCurrentImage() const { return myCurrentImage.Get(); }

  // The stroke state.
  float GetStrokePhase() const { return myStrokePhase; }
  float GetDistanceSinceLastStamp() const { return myDistanceSinceLastStamp; }
  float GetLastAngle() const { return myLastAngle; }
  void SetStrokeState(float phase, float distanceSinceLastStamp, float lastAngle) {
    myStrokePhase = phase;
    myDistanceSinceLastStamp = distanceSinceLastStamp;
    myLastAngle = lastAngle;
  }

 private:
  friend void BrushLine(const CVector2<int>&, const CVector2<int>&, CBrush*, CSprite*);
  friend void BrushStamp(const CVector2<int>&, CBrush*, CSprite*);
  friend void BrushLinePoints(const CVector2<int>&, const CVector2<int>&, CBrush*,
                              std::vector<CVector2<float>>*);

  // Turns the current image toward `step` by at most the maximum turn.
  void TurnToward(const CVector2<float>& step);
  // Lowers the phase at the end of a dash.
  void ApplyDash();
  // The current image becomes a randomly chosen one of the list.
  void PickImage();

  CSmartPtr<CBrushImage> myCurrentImage;
  std::vector<CSmartPtr<CBrushImage>> myImages;
  float myStrokePhase = 0.0f;
  float myLastAngle = 0.0f;
  float myMaximumTurn = kMaximumTurn;
  float myDistanceSinceLastStamp = 0.0f;
  int32_t myBrushType = kBrushTazzle;
  float myWidth = 20.0f;
  float myHeight = 20.0f;
  CColor<unsigned char> myColor{255, 255, 255, 255};
};

// Stamps along the segment from `start` to `end` (see the header comment).
void BrushLine(const CVector2<int>& start, const CVector2<int>& end, CBrush* brush,
               CSprite* target);
// One stamp centred on `point`.
void BrushStamp(const CVector2<int>& point, CBrush* brush, CSprite* target);
// Appends the positions where BrushLine would stamp, unrounded.
void BrushLinePoints(const CVector2<int>& start, const CVector2<int>& end, CBrush* brush,
                     std::vector<CVector2<float>>* points);
// A new brush read from the description file, owned by the caller; a file that
// cannot be read gives a brush with the defaults.
CBrush* LoadBrush(const std::string& fileName);

}  // namespace vemo
