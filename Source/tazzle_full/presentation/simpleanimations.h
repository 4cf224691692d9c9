// Simple animations change one property of one sprite over a fixed time: its
// position, angle, visibility, size or alpha. An animation puts the sprite
// into the state that belongs to a progress t from 0 to 1, optionally eased by
// a shared numeric filter. A CSimpleUpdatable binds an animation to a sprite,
// a duration and a clock; owners keep their running entries in a list and step
// it once per frame with UpdateSimpleUpdatables, which deletes finished ones.
//
// What a caller must know:
// - Filters are shared and never owned; an entry owns its animation and its
//   follow-up, and holds a reference to its sprite.
// - An entry applies its animation at t = 1 (0 when reversing) in the step in
//   which it finishes and is deleted, its follow-up appended, one step later.
// - To cut an entry short, set `finished`.
// Main thread only.
#pragma once

#include <list>

#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class INumericFilter;

class ISimpleAnimation {
 public:
  virtual ~ISimpleAnimation() = default;
  // Applies the animation at progress t to the sprite the handle holds; the
  // handle is not kept.
  virtual void Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) = 0;
};

namespace animations {

// Moves the sprite's centre (or, with placeBySize, the middle of its scaled
// image) from one point to another, in whole pixels.
class CMover : public ISimpleAnimation {
 public:
  CMover(float fromX, float fromY, float toX, float toY, INumericFilter* filter, bool placeBySize);
  void Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) override;

  float fromX;
  float fromY;
  float toX;
  float toY;
  INumericFilter* filter;
  bool placeBySize;
};

// Turns the sprite from one angle to another (radians).
class CRotator : public ISimpleAnimation {
 public:
  CRotator(float fromAngle, float toAngle, INumericFilter* filter);
  void Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) override;

  float fromAngle;
  float toAngle;
  INumericFilter* filter;
};

// Shows or hides the sprite once 90 % of the (eased) progress has passed, and
// again at every later update.
class CVisibilitySetter : public ISimpleAnimation {
 public:
  CVisibilitySetter(bool visible, INumericFilter* filter);
  void Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) override;

  bool visible;
  INumericFilter* filter;
};

// Resizes the sprite about its centre; the eased progress is not clamped, and
// at exactly 0 nothing happens.
class CResizer : public ISimpleAnimation {
 public:
  CResizer(float fromWidth, float fromHeight, float toWidth, float toHeight,
           INumericFilter* filter);
  void Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) override;

  float fromWidth;
  float fromHeight;
  float toWidth;
  float toHeight;
  INumericFilter* filter;
};

// Resizes the sprite about its centre as CResizer does, but the centre is
// the rotation centre (or the middle of its rectangle) times the sprite's
// scale factors, and the corner is set from the new size: a sprite that was
// resized before keeps its middle in place.
class CResizerWithScale : public ISimpleAnimation {
 public:
  CResizerWithScale(float fromWidth, float fromHeight, float toWidth, float toHeight,
                    INumericFilter* filter);
  void Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) override;

  float fromWidth;
  float fromHeight;
  float toWidth;
  float toHeight;
  INumericFilter* filter;
};

// Fades the sprite's alpha from one value to another, kept within 0..255.
class CAlphaSetter : public ISimpleAnimation {
 public:
  CAlphaSetter(int fromAlpha, int toAlpha, INumericFilter* filter);
  void Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) override;

  int fromAlpha;
  int toAlpha;
  INumericFilter* filter;
};

}  // namespace animations

class CSimpleUpdatable {
 public:
  explicit CSimpleUpdatable(const vemo::CSmartPtr<vemo::CSprite>& sprite);
  // Deletes the follow-up, then the animation, then lets the sprite go.
  virtual ~CSimpleUpdatable();

  CSimpleUpdatable(const CSimpleUpdatable&) = delete;
  CSimpleUpdatable& operator=(const CSimpleUpdatable&) = delete;

  // Takes the animation (owned) and its duration in ms, with the clock at 0
  // and every flag cleared; the animation and the follow-up held before are
  // deleted. An entry without an animation, or a finished one, may be reused
  // so.
  virtual void SetAnimation(ISimpleAnimation* animation, int durationMs);

  bool finished = false;
  bool reversing = false;
  bool pingPong = false;
  vemo::CSmartPtr<vemo::CSprite> sprite;
  int duration = 0;
  int elapsed = 0;
  // Owned; appended to the list when this entry finishes.
  CSimpleUpdatable* followUp = nullptr;
  // Owned.
  ISimpleAnimation* animation = nullptr;
};

using SimpleUpdatableList = std::list<CSimpleUpdatable*>;

// Steps each entry of the list by the elapsed time, at most 20 ms: a finished
// entry is deleted (its follow-up appended to the end of the list, where the
// same call reaches and steps it); every other entry's clock moves and, when
// it has an animation and a sprite, the animation is applied.
void UpdateSimpleUpdatables(SimpleUpdatableList& list, unsigned int elapsedMs);
// Deletes every entry of the list and empties it.
void DeleteSimpleUpdatables(SimpleUpdatableList& list);

}  // namespace tazzle
