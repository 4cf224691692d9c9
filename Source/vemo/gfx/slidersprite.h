// CSliderSprite: a sprite made of two others, a bottom sprite (the track) and
// a top sprite (the fill bar or the knob), laid out inside two rectangles by a
// value. With "resize_rect" set the top sprite is stretched over the value's
// fraction of the top rectangle's width (a fill bar); without it the top
// sprite keeps its size and its horizontal centre sits at that point (a knob).
// The value is read from the description and may be changed by SetValue.
//
// Description keys (kind "sprite_slider"; none of the plain sprite's):
//   <Sprite type="sprite_slider" resize_rect="1">
//     <BottomRect x y w h/> <TopRect x y w h/>
//     <TopSprite>file</TopSprite> <BottomSprite>file</BottomSprite>
//     <Value>0.5</Value></Sprite>
// The two sprites are made by the sprite factory (so they are in the screen
// layer; the slider is not) and owned by the slider. SetPosition moves the
// bottom rectangle and the top one with it; z, alpha, animations and camera
// use go to both sprites, the top one one step nearer. Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/sprite.h"

namespace vemo {

class CSliderSprite : public CSprite {
 public:
  CSliderSprite() = default;
  ~CSliderSprite() override;

  int GetSpriteType() const override;
  void Serialize(CXmlSerializer* serializer) override;
  void SetZ(int z) override;
  void Resize(int w, int h) override;
  void SetAlpha(unsigned char alpha) override;
  void SetPosition(int x, int y) override;
  void PlayAnimation(const std::string& name) override;
  void SetUseCamera(bool useCamera) override;

  CSprite* GetTopSprite() const { return myTopSprite; }
  CSprite* GetBottomSprite() const { return myBottomSprite; }
  const CRect<int>& GetTopRect() const { return myTopRect; }
  const CRect<int>& GetBottomRect() const { return myBottomRect; }
  float GetValue() const { return myValue; }
  // A new value, laid out at once (the top sprite, then the bottom rectangle).
  void SetValue(float value);
  bool GetResizeRect() const { return myResizeRect; }

 private:
  void LayOutTop();

  CSprite* myTopSprite = nullptr;
  CSprite* myBottomSprite = nullptr;
  CRect<int> myTopRect;
  CRect<int> myBottomRect;
  float myValue = 1.0f;
  bool myResizeRect = true;
};

}  // namespace vemo
