// CScreenLayerImmediateMode: the strategy the program runs with. It keeps the
// sprites in ascending z and, once anything has changed, draws every one of
// them onto the screen each frame with Draw, from the largest z to the
// smallest, then reports the whole screen rectangle to the screen surface.
// Nothing is drawn before the first change. When the strategy becomes empty
// (its last sprite removed or hidden), the next Update still draws nothing but
// reports the whole screen once, so that the screen is cleared and presented
// and the removed sprites do not stay visible.
//
// A sprite added twice is listed, and drawn, twice; hiding a sprite it does
// not hold still lists it as hidden. Its target sprite wraps the screen
// surface and is owned by the strategy. Main thread only.
#pragma once

#include <list>

#include "vemo/gfx/screenlayerinterface.h"

namespace vemo {

class CSprite;
class IPixel;

class CScreenLayerImmediateMode : public IScreenLayer {
 public:
  CScreenLayerImmediateMode();
  ~CScreenLayerImmediateMode() override;

  int GetSpriteType() const override { return 2; }
  bool IsEmpty() const override;
  void AddSprite(CSprite* sprite) override;
  void RemoveSprite(CSprite* sprite) override;
  void SortSprites() override;
  void InvalidateSprite(CSprite* sprite) override;
  void InvalidateFromZ(int z) override;
  void SetTarget(CSprite* target) override;
  CSprite* GetTarget() override;
  bool Redraw(CSprite* target) override;
  bool DrawAll(CSprite* target) override;
  void ShowSprite(CSprite* sprite) override;
  void HideSprite(CSprite* sprite) override;
  void Update() override;
  void MarkDirty() override;
  void InvalidateAll() override;
  void ForgetSprite(CSprite* sprite) override;

  const std::list<CSprite*>& GetSprites() const { return mySprites; }
  const std::list<CSprite*>& GetHiddenSprites() const { return myHiddenSprites; }

 private:
  // The list just lost its last sprite: the next Update presents one blank frame.
  void NoteEmptied();

  bool myChanged = false;
  IPixel* myScreen = nullptr;
  std::list<CSprite*> myHiddenSprites;
  std::list<CSprite*> mySprites;
  CSprite* myTarget = nullptr;
  bool myClearPending = false;
};

}  // namespace vemo
