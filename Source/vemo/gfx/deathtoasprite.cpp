/*
 * A timed job holds one share of a sprite as a member, so the share goes with the job, whether
 * that ends after its delay or is deleted early.
 */
#include "vemo/gfx/deathtoasprite.h"

#include <algorithm>
#include <climits>

#include "vemo/tasks/fakethread.h"

namespace vemo {

namespace {

class CDeathToASprite : public CFakeThread {
 public:
  CDeathToASprite(const CSmartPtr<CSprite>& handle, unsigned int delay) : myDelay(delay) {
    if (handle) mySprite = handle;
  }

  void Update() override {
    if (GetTime() >= myDelay) Kill();
  }

 private:
  CSmartPtr<CSprite> mySprite;
  unsigned int myDelay;
};

}  // namespace

void DeathToASprite(CSmartPtr<CSprite>& handle, unsigned int delay) {
  auto* job = new CDeathToASprite(handle, delay);
  // The interval is an int, so a delay above INT_MAX is capped instead of turning negative.
  job->SetInterval(static_cast<int>(std::min<unsigned int>(delay, INT_MAX)));
  job->Start();
}

void ReleaseDyingSprites() {
  // The cast spares every other kind of fake thread.
  for (CFakeThread* thread : CFakeThread::Snapshot())
    if (dynamic_cast<CDeathToASprite*>(thread) != nullptr) delete thread;
}

}  // namespace vemo
