// CAnimatedSprite: the sprite kind that plays frame animations. It owns a list
// of named animations (animation.h) and shows one of them at a time, chosen by
// name through PlayAnimation; a name it has no animation for restarts the
// current animation from its first frame. While playing it sits in the
// animation updator, which steps it when its next frame is due.
//
// The animation clock runs at the clock rate: each step advances it by the
// time elapsed since the previous step times the rate (SetTimeMultiplier(m)
// sets the rate to 1 / m). A clock of 0 means not started.
//
// Description keys, after the plain sprite's: "CurrentAnimation",
// "CurrentFrame", "MiniumUpdateTime" (spelled so), "Play", "TimeMultiply" and
// any number of "Animation" elements. A non-empty "CurrentAnimation" starts
// that animation from frame 0 once all animations are read; an "Animation"
// without frames is read with a warning and is never made current.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/gfx/sprite.h"

namespace vemo {

class CAnimation;

class CAnimatedSprite : public CSprite {
 public:
  CAnimatedSprite() = default;
  explicit CAnimatedSprite(IPixel* image);
  ~CAnimatedSprite() override;

  int GetSpriteType() const override;
  void Serialize(CXmlSerializer* serializer) override;
  void PlayAnimation(const std::string& name) override;
  // One step of the current animation at the animation clock.
  void Update() override;

  // Takes `animation` over and appends it; it becomes current when none is
  // and it has frames. Returns the current animation from before the call.
  CAnimation* AddAnimation(CAnimation* animation);
  void SetCurrentAnimation(const std::string& name);
  void Play();
  void Stop();
  // Stops and goes back to frame 0 with the clock not started.
  void Rewind();
  void SetCurrentFrame(int index) { myCurrentFrame = index; }
  int GetCurrentFrame() const { return myCurrentFrame; }
  std::string GetCurrentAnimation() const;
  int GetFrameCount() const;
  int GetAnimationCount() const { return static_cast<int>(myAnimations.size()); }
  void SetTimeMultiplier(float multiplier);
  float GetClockRate() const { return myClockRate; }
  bool IsPlaying() const { return myPlay; }
  unsigned int GetMinimumUpdateTime() const { return myMinimumUpdateTime; }
  unsigned int GetAnimationClock() const { return myClock; }

  unsigned int GetNextUpdateTime() const;
  // Advances the animation clock to the time `now`.
  void UpdateTime(const unsigned int& now);

 private:
  std::vector<CAnimation*> myAnimations;
  CAnimation* myCurrentAnimation = nullptr;
  int myCurrentFrame = 0;
  unsigned int myClock = 0;
  unsigned int myLastStamp = 0;
  unsigned int myMinimumUpdateTime = 250;
  bool myPlay = false;
  float myClockRate = 1.0f;
};

}  // namespace vemo
