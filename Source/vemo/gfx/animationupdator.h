// CAnimationUpdator: the one scheduler of everything in the sprite layer that
// changes with time. Once per graphics frame the graphics task hands it the
// time; it steps every external animator (registration order), deleting each
// one that reports itself finished right after its step, and then every
// playing animated sprite whose next step is due, earliest first (sprites due
// at the same time in the order they were inserted).
//
// What a caller must know:
// - A static singleton, made by its first user and never destroyed during
//   the run. It owns no sprite; it deletes animators only when they finish,
//   when their sprite dies, or through RemoveAnimatorsOf.
// - A step may stop, delete or re-insert the very sprite or animator being
//   stepped (a frame's console line, the end of a non-looping animation, a
//   fade that deletes its sprite): the pass then ends there, and nothing that
//   has left the lists is touched again.
// - The sprite list is kept ordered by next update time, so idle sprites cost
//   one comparison per frame.
// Main thread only.
#pragma once

#include <list>

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo {

class CAnimatedSprite;
class CSprite;
class IExternalAnimator;

class CAnimationUpdator : public CStaticSingleton<CAnimationUpdator> {
 public:
  CAnimationUpdator() = default;
  ~CAnimationUpdator() override = default;

  // Removes an earlier entry of the sprite, then inserts it by its next
  // update time, behind the entries due at the same time.
  void AddSprite(CAnimatedSprite* sprite);
  void RemoveSprite(CAnimatedSprite* sprite);
  void AddAnimator(IExternalAnimator* animator);
  // Unlinks the animator (it is not deleted).
  void RemoveAnimator(IExternalAnimator* animator);
  // Deletes every animator of `sprite`.
  void RemoveAnimatorsOf(CSprite* sprite);
  // Unlinks and deletes one animator.
  void DeleteAnimator(IExternalAnimator* animator);
  // The first animator of `sprite` behind `after` (from the start when null);
  // null when there is none or `after` is not registered.
  IExternalAnimator* FindAnimator(CSprite* sprite, IExternalAnimator* after) const;

  void Update(unsigned int now);
  unsigned int GetTime() const { return myTime; }

  const std::list<CAnimatedSprite*>& GetSprites() const { return mySprites; }
  const std::list<IExternalAnimator*>& GetAnimators() const { return myAnimators; }

 private:
  unsigned int myTime = 0;
  std::list<CAnimatedSprite*> mySprites;
  CAnimatedSprite* mySpriteInProgress = nullptr;
  std::list<IExternalAnimator*> myAnimators;
  IExternalAnimator* myAnimatorInProgress = nullptr;
};

}  // namespace vemo
