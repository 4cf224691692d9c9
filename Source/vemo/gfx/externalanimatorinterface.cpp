/*
 * Ties an animator's life to two lists, the updator's and the sprite's attachments: the
 * constructor enters both and the destructor leaves both.
 */
#include "vemo/gfx/externalanimatorinterface.h"

#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/sprite.h"

namespace vemo {

IExternalAnimator::IExternalAnimator(CSprite* sprite) : mySprite(sprite), myWatch(this) {
  if (mySprite != nullptr) mySprite->AddMasker(&myWatch);
  CAnimationUpdator::GetSingletonPtr()->AddAnimator(this);
}

IExternalAnimator::~IExternalAnimator() {
  CAnimationUpdator::GetSingletonPtr()->RemoveAnimator(this);
  if (mySprite != nullptr) mySprite->RemoveMasker(&myWatch);
}

bool IExternalAnimator::IsAnimating(CSprite* sprite) const {
  return sprite == mySprite;
}
bool IExternalAnimator::IsFinished() const {
  return myFinished;
}
void IExternalAnimator::SetFinished(bool finished) {
  myFinished = finished;
}

void IExternalAnimator::CSpriteWatch::OnSpriteDestroyed(CSprite* sprite) {
  if (myOwner->mySprite != sprite) return;
  // The sprite is going: forget it, then go with it.
  myOwner->mySprite = nullptr;
  // The sprite pointer is cleared first so that the destructor does not call RemoveMasker on the
  // dying sprite. This watch is a member of the animator and goes with it, so nothing may follow
  // this call.
  CAnimationUpdator::GetSingletonPtr()->DeleteAnimator(myOwner);
}

}  // namespace vemo
