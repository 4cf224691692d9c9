/*
 * Runs timed sprite animations: a list of entries, each holding a sprite, an animation and a clock
 * in milliseconds. On every update the entry's clock is stepped, turned into a progress of 0..1
 * and passed to the animation, which eases it through an optional filter and writes the result to
 * the sprite. The animations keep only their end values, so the same progress can come round again
 * when a run goes back and forth. An entry owns its animation and its follow-up, and the list
 * functions delete the entries themselves.
 */
#include "tazzle_full/presentation/simpleanimations.h"

#include <algorithm>

#include "tazzle_full/presentation/numericfilter.h"
#include "vemo/gfx/sprite.h"

namespace tazzle {

namespace {

// Caps how far one update moves a clock: after a stall of 100 ms an animation goes on by 20 ms
// instead of jumping ahead.
constexpr unsigned int kLongestStepMs = 20;
// The visibility animation acts only past this share of its progress.
constexpr float kVisibilityThreshold = 0.9f;

// Without a filter the progress comes back as it is, and clamp has no effect.
float Ease(const INumericFilter* filter, float t, bool clamp) {
  return filter != nullptr ? filter->Filter(t, clamp) : t;
}

float Mix(float from, float to, float a) {
  return from * (1.0f - a) + to * a;
}

vemo::CSprite* SpriteOf(vemo::CSmartPtr<vemo::CSprite>* sprite) {
  return sprite != nullptr ? sprite->Get() : nullptr;
}

// What a resize keeps in place, from the sprite's corner: its rotation
// centre, or the middle of its rectangle, taken before the resize.
vemo::CVector2<float> CentreOffset(vemo::CSprite* picture) {
  if (const vemo::CSprite::CRotationCenter* centre = picture->GetRotationCenter())
    return vemo::CVector2<float>(centre->cx, centre->cy);
  const vemo::CRect<int> rect = picture->GetRect();
  return vemo::CVector2<float>(static_cast<float>(rect.w) / 2.0f, static_cast<float>(rect.h) / 2.0f);
}

}  // namespace

namespace animations {

CMover::CMover(float fromX, float fromY, float toX, float toY, INumericFilter* filter,
               bool placeBySize)
    : fromX(fromX), fromY(fromY), toX(toX), toY(toY), filter(filter), placeBySize(placeBySize) {}

void CMover::Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) {
  vemo::CSprite* picture = SpriteOf(sprite);
  if (picture == nullptr) return;
  const float a = Ease(filter, t, true);
  const float x = Mix(fromX, toX, a);
  const float y = Mix(fromY, toY, a);
  if (!placeBySize) {
    picture->SetCenterPositionXY(static_cast<int>(x), static_cast<int>(y));
    return;
  }
  // The drawn size is the image size times the scale, and half of it leads from the centre to the
  // corner. An image 100 wide at scale 0.5 with x = 200 gets its left edge at 175.
  const vemo::CRect<int> image = picture->GetImageRect();
  const vemo::CVector2<float> scale = picture->GetScale();
  const float w = static_cast<float>(image.w) * scale.x;
  const float h = static_cast<float>(image.h) * scale.y;
  picture->SetPosition(static_cast<int>(x - w / 2.0f), static_cast<int>(y - h / 2.0f));
}

CRotator::CRotator(float fromAngle, float toAngle, INumericFilter* filter)
    : fromAngle(fromAngle), toAngle(toAngle), filter(filter) {}

void CRotator::Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) {
  vemo::CSprite* picture = SpriteOf(sprite);
  if (picture == nullptr) return;
  picture->SetAngle(Mix(fromAngle, toAngle, Ease(filter, t, true)));
}

CVisibilitySetter::CVisibilitySetter(bool visible, INumericFilter* filter)
    : visible(visible), filter(filter) {}

void CVisibilitySetter::Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) {
  vemo::CSprite* picture = SpriteOf(sprite);
  if (picture == nullptr) return;
  // Below the threshold the sprite is left as it is, not set to the opposite. Without a filter a
  // run of 1000 ms switches it after 900 ms.
  if (Ease(filter, t, true) > kVisibilityThreshold) picture->SetVisible(visible);
}

CResizer::CResizer(float fromWidth, float fromHeight, float toWidth, float toHeight,
                   INumericFilter* filter)
    : fromWidth(fromWidth),
      fromHeight(fromHeight),
      toWidth(toWidth),
      toHeight(toHeight),
      filter(filter) {}

void CResizer::Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) {
  vemo::CSprite* picture = SpriteOf(sprite);
  if (picture == nullptr) return;
  // Not clamped, so a filter whose raw value leaves 0..1 can carry the size past either end.
  const float a = Ease(filter, t, false);
  // At 0 the sprite keeps the size it has, which need not be the starting size given.
  if (a == 0.0f) return;
  const float width = fromWidth + (toWidth - fromWidth) * a;
  const float height = fromHeight + (toHeight - fromHeight) * a;
  const vemo::CVector2<float> offset = CentreOffset(picture);
  // Read from the sprite's present position on each update, before Resize, so another animation
  // may move the sprite meanwhile.
  const float anchorX = static_cast<float>(picture->GetX()) + offset.x;
  const float anchorY = static_cast<float>(picture->GetY()) + offset.y;
  picture->Resize(static_cast<int>(width), static_cast<int>(height));
  picture->SetCenterPositionXY(static_cast<int>(anchorX), static_cast<int>(anchorY));
}

CResizerWithScale::CResizerWithScale(float fromWidth, float fromHeight, float toWidth,
                                     float toHeight, INumericFilter* filter)
    : fromWidth(fromWidth),
      fromHeight(fromHeight),
      toWidth(toWidth),
      toHeight(toHeight),
      filter(filter) {}

void CResizerWithScale::Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) {
  vemo::CSprite* picture = SpriteOf(sprite);
  if (picture == nullptr) return;
  const float a = Ease(filter, t, false);
  if (a == 0.0f) return;
  const float width = fromWidth + a * (toWidth - fromWidth);
  const float height = fromHeight + a * (toHeight - fromHeight);
  const vemo::CVector2<float> scale = picture->GetScale();
  const vemo::CVector2<float> offset = CentreOffset(picture);
  // The offset is unscaled, so the scale is applied to find the centre on screen; both are read
  // before Resize can change them. With x = 100, offset 40 and scale 0.5 the centre is 120, and a
  // new width of 60 puts the left edge at 90.
  const float centreX = static_cast<float>(picture->GetX()) + offset.x * scale.x;
  const float centreY = static_cast<float>(picture->GetY()) + offset.y * scale.y;
  picture->Resize(static_cast<int>(width), static_cast<int>(height));
  picture->SetPosition(static_cast<int>(centreX - width / 2.0f),
                       static_cast<int>(centreY - height / 2.0f));
}

CAlphaSetter::CAlphaSetter(int fromAlpha, int toAlpha, INumericFilter* filter)
    : fromAlpha(fromAlpha), toAlpha(toAlpha), filter(filter) {}

void CAlphaSetter::Update(float t, vemo::CSmartPtr<vemo::CSprite>* sprite) {
  vemo::CSprite* picture = SpriteOf(sprite);
  if (picture == nullptr) return;
  const float a = Ease(filter, t, true);
  int alpha = static_cast<int>(Mix(static_cast<float>(fromAlpha), static_cast<float>(toAlpha), a));
  // The limits come before the cast, because an unsigned char would wrap: 256 would turn into 0.
  if (alpha > 254) alpha = 255;
  if (alpha <= 0) alpha = 0;
  picture->SetAlpha(static_cast<unsigned char>(alpha));
}

}  // namespace animations

CSimpleUpdatable::CSimpleUpdatable(const vemo::CSmartPtr<vemo::CSprite>& sprite) : sprite(sprite) {}

// Deleting the follow-up deletes its own follow-up in turn, so a whole chain goes with its first
// entry.
CSimpleUpdatable::~CSimpleUpdatable() {
  delete followUp;
  followUp = nullptr;
  delete animation;
  animation = nullptr;
  sprite.Release();
}

void CSimpleUpdatable::SetAnimation(ISimpleAnimation* newAnimation, int durationMs) {
  // Passing the animation already held restarts it, so it must not be deleted here.
  if (animation != newAnimation) delete animation;
  elapsed = 0;
  finished = false;
  reversing = false;
  // Back-and-forth running and the follow-up are both reset by this call, so they have to be set
  // after it.
  pingPong = false;
  animation = newAnimation;
  duration = durationMs;
  delete followUp;
  followUp = nullptr;
}

namespace {

// Moves the entry's clock and turns it round or finishes it at either end.
void StepClock(CSimpleUpdatable* entry, int step) {
  if (!entry->reversing) {
    entry->elapsed += step;
    // The clock may pass the end by part of a step; ProgressOf limits the share. With a duration
    // of 100 and steps of 20, the run ends or turns at 120, not at 100.
    if (entry->elapsed > entry->duration) {
      if (entry->pingPong) {
        entry->reversing = true;
      } else {
        entry->finished = true;
      }
    }
    return;
  }
  // A reversed run without pingPong ends once the clock falls below 0, so it needs a clock that
  // starts above 0 to be seen.
  entry->elapsed -= step;
  if (entry->elapsed < 0) {
    if (entry->pingPong) {
      entry->reversing = false;
    } else {
      entry->finished = true;
    }
  }
}

float ProgressOf(const CSimpleUpdatable* entry) {
  // A run of no length is at its end once its clock is not below 0.
  if (entry->duration <= 0) return entry->elapsed >= 0 ? 1.0f : 0.0f;
  const float t = static_cast<float>(entry->elapsed) / static_cast<float>(entry->duration);
  return std::min(1.0f, std::max(0.0f, t));
}

}  // namespace

void UpdateSimpleUpdatables(SimpleUpdatableList& list, unsigned int elapsedMs) {
  // The cap is applied while the value is still unsigned, so a huge elapsed time cannot become a
  // negative step.
  const int step = static_cast<int>(std::min(elapsedMs, kLongestStepMs));
  // A follow-up appended at the end is reached, and stepped, by this same walk.
  for (auto it = list.begin(); it != list.end();) {
    CSimpleUpdatable* entry = *it;
    if (entry == nullptr) {
      it = list.erase(it);
      continue;
    }
    // Checked before stepping, so an entry that finished in the last update has already shown its
    // end state and leaves only now.
    if (entry->finished) {
      if (entry->followUp != nullptr) {
        // The walk goes on after this append, so the list must keep its iterators valid when it
        // grows. The follow-up is then detached, or deleting the entry would delete it too.
        list.push_back(entry->followUp);
        entry->followUp = nullptr;
      }
      it = list.erase(it);
      delete entry;
      continue;
    }
    StepClock(entry, step);
    // The clock runs even with no animation or sprite, so such an entry works as a plain delay
    // before its follow-up.
    if (entry->animation != nullptr && entry->sprite.Get() != nullptr)
      entry->animation->Update(ProgressOf(entry), &entry->sprite);
    ++it;
  }
}

// Follow-ups still waiting are deleted with their entries and never start.
void DeleteSimpleUpdatables(SimpleUpdatableList& list) {
  for (CSimpleUpdatable* entry : list) delete entry;
  list.clear();
}

}  // namespace tazzle
