// IExternalAnimator: something that changes one sprite over time from outside
// it (a move, a fade). Making one registers it with the animation updator,
// which steps it once per graphics update with the updator's time and deletes
// it once it reports itself finished. When its sprite dies first, the
// animator is deleted with it (it watches the sprite through the sprite's
// attachment list), so an animator never touches a dead sprite.
//
// Make animators with new and leave them to the updator; delete one yourself
// only to cancel it. Main thread only.
#pragma once

#include "vemo/gfx/spriteattachment.h"

namespace vemo {

class CSprite;

class IExternalAnimator {
 public:
  explicit IExternalAnimator(CSprite* sprite);
  virtual ~IExternalAnimator();

  IExternalAnimator(const IExternalAnimator&) = delete;
  IExternalAnimator& operator=(const IExternalAnimator&) = delete;

  virtual void Update(unsigned int now) = 0;
  virtual bool IsAnimating(CSprite* sprite) const;
  virtual bool IsFinished() const;
  virtual void SetFinished(bool finished);
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void SetTimeMultiplier(float) {}

  CSprite* GetAnimatedSprite() const { return mySprite; }

 protected:
  CSprite* mySprite;
  bool myFinished = false;

 private:
  class CSpriteWatch : public ISpriteAttachment {
   public:
    explicit CSpriteWatch(IExternalAnimator* owner) : myOwner(owner) {}
    void OnSpriteDestroyed(CSprite* sprite) override;

   private:
    IExternalAnimator* myOwner;
  };

  CSpriteWatch myWatch;
};

}  // namespace vemo
