// CScreenLayer: the root of everything drawn, made once (a static singleton,
// on first use) and holding the screen's drawing order. The sprite factory
// puts the sprites it makes here. It keeps no sprites itself: every layer
// operation goes to its exchangeable drawing strategy (IScreenLayer), the null
// strategy until the graphics task installs immediate mode with SetImpl. The
// graphics task calls Update once per frame, after the animations step and
// before the screen surface presents the frame.
//
// What a caller must know:
// - SetImpl takes ownership of the strategy and clears the caller's pointer;
//   the previous strategy is deleted, and the sprites it held are detached,
//   not moved to the new one and not deleted.
// - Deleting the screen layer (the graphics task does at exit) deletes the
//   strategy and detaches its sprites; sprites hidden in it can then no
//   longer be shown (SetVisible(true) does nothing for them).
// Main thread only.
#pragma once

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/gfx/screenlayerinterface.h"
#include "vemo/gfx/spritelayer.h"

namespace vemo {

class CScreenLayer : public CSpriteLayer, public CStaticSingleton<CScreenLayer> {
 public:
  CScreenLayer();
  ~CScreenLayer() override;

  int GetSpriteType() const override;
  bool IsEmpty() const override;
  bool Redraw(CSprite* target) override;
  void Update() override;
  void MarkDirty() override;
  void AddSprite(CSprite* sprite) override;
  void RemoveSprite(CSprite* sprite) override;
  void SortSprites() override;
  void InvalidateSprite(CSprite* sprite) override;
  void InvalidateFromZ(int z) override;
  void SetTarget(CSprite* target) override;
  CSprite* GetTarget() override;
  void HideSprite(CSprite* sprite) override;
  void ShowSprite(CSprite* sprite) override;
  virtual bool DrawAll(CSprite* target);
  virtual void InvalidateAll();

  // Takes ownership of *impl (not null) and clears the caller's pointer.
  void SetImpl(IScreenLayer** impl);
  IScreenLayer* GetImpl() const { return myImpl; }

 private:
  IScreenLayer* myImpl;
};

}  // namespace vemo
