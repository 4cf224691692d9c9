#include "vemo/gfx/animationupdator.h"

#include <algorithm>
#include <iterator>

#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/externalanimatorinterface.h"

namespace vemo {

void CAnimationUpdator::AddSprite(CAnimatedSprite* sprite) {
  if (sprite == nullptr) return;
  RemoveSprite(sprite);
  const unsigned int due = sprite->GetNextUpdateTime();
  auto at = std::find_if(mySprites.begin(), mySprites.end(),
                         [due](CAnimatedSprite* s) { return s->GetNextUpdateTime() > due; });
  mySprites.insert(at, sprite);
}

void CAnimationUpdator::RemoveSprite(CAnimatedSprite* sprite) {
  auto found = std::find(mySprites.begin(), mySprites.end(), sprite);
  if (found != mySprites.end()) mySprites.erase(found);
  if (mySpriteInProgress == sprite) mySpriteInProgress = nullptr;
}

void CAnimationUpdator::AddAnimator(IExternalAnimator* animator) {
  if (animator != nullptr) myAnimators.push_back(animator);
}

void CAnimationUpdator::RemoveAnimator(IExternalAnimator* animator) {
  auto found = std::find(myAnimators.begin(), myAnimators.end(), animator);
  if (found != myAnimators.end()) myAnimators.erase(found);
  if (myAnimatorInProgress == animator) myAnimatorInProgress = nullptr;
}

void CAnimationUpdator::DeleteAnimator(IExternalAnimator* animator) {
  if (animator == nullptr) return;
  RemoveAnimator(animator);
  delete animator;
}

void CAnimationUpdator::RemoveAnimatorsOf(CSprite* sprite) {
  for (auto it = myAnimators.begin(); it != myAnimators.end();) {
    IExternalAnimator* animator = *it;
    if (!animator->IsAnimating(sprite)) {
      ++it;
      continue;
    }
    if (myAnimatorInProgress == animator) myAnimatorInProgress = nullptr;
    it = myAnimators.erase(it);
    delete animator;
    // Deleting may have taken further entries out: start over.
    it = myAnimators.begin();
  }
}

IExternalAnimator* CAnimationUpdator::FindAnimator(CSprite* sprite,
                                                   IExternalAnimator* after) const {
  auto it = myAnimators.begin();
  if (after != nullptr) {
    it = std::find(myAnimators.begin(), myAnimators.end(), after);
    if (it == myAnimators.end()) return nullptr;
    ++it;
  }
  for (; it != myAnimators.end(); ++it)
    if ((*it)->IsAnimating(sprite)) return *it;
  return nullptr;
}

void CAnimationUpdator::Update(unsigned int now) {
  myTime = now;

  for (auto it = myAnimators.begin(); it != myAnimators.end();) {
    IExternalAnimator* animator = *it;
    myAnimatorInProgress = animator;
    animator->Update(now);
    if (myAnimatorInProgress == nullptr) break;  // it left the list during its step
    myAnimatorInProgress = nullptr;
    if (animator->IsFinished()) {
      it = myAnimators.erase(it);
      delete animator;
    } else {
      ++it;
    }
  }

  // The stepped sprites are the front of the list; they are re-inserted by
  // their new times afterwards, the rest of the list being still in order.
  auto it = mySprites.begin();
  while (it != mySprites.end()) {
    CAnimatedSprite* sprite = *it;
    if (sprite->GetNextUpdateTime() > now) break;
    mySpriteInProgress = sprite;
    sprite->UpdateTime(now);
    sprite->Update();
    if (mySpriteInProgress == nullptr) {
      it = mySprites.end();
      break;
    }
    mySpriteInProgress = nullptr;
    ++it;
  }
  if (mySprites.empty()) return;
  // Everything before `it` was stepped. When a step took its sprite out and
  // ended the pass, `it` is the end: the whole list is then sorted afresh.
  std::list<CAnimatedSprite*> stepped;
  stepped.splice(stepped.begin(), mySprites, mySprites.begin(), it);
  stepped.sort([](CAnimatedSprite* a, CAnimatedSprite* b) {
    return a->GetNextUpdateTime() < b->GetNextUpdateTime();
  });
  // Merge the stepped sprites in front of equal times of the rest, as a
  // stable sort of the whole list would place them.
  auto cursor = mySprites.begin();
  while (!stepped.empty()) {
    const unsigned int due = stepped.front()->GetNextUpdateTime();
    while (cursor != mySprites.end() && (*cursor)->GetNextUpdateTime() < due) ++cursor;
    mySprites.splice(cursor, stepped, stepped.begin());
  }
}

}  // namespace vemo
