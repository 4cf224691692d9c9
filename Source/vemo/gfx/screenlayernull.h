// CScreenLayerNull: the strategy that does nothing; a new screen layer starts
// with it. It is always empty and never draws.
#pragma once

#include "vemo/gfx/screenlayerinterface.h"

namespace vemo {

class CScreenLayerNull : public IScreenLayer {
 public:
  int GetSpriteType() const override { return 2; }
  bool IsEmpty() const override { return true; }
  void AddSprite(CSprite*) override {}
  void RemoveSprite(CSprite*) override {}
  void SortSprites() override {}
  void InvalidateSprite(CSprite*) override {}
  void InvalidateFromZ(int) override {}
  void SetTarget(CSprite*) override {}
  CSprite* GetTarget() override { return nullptr; }
  bool Redraw(CSprite*) override { return false; }
  bool DrawAll(CSprite*) override { return false; }
  void ShowSprite(CSprite*) override {}
  void HideSprite(CSprite*) override {}
  void Update() override {}
  void MarkDirty() override {}
  void InvalidateAll() override {}
};

}  // namespace vemo
