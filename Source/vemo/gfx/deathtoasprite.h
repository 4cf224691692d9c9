// DeathToASprite: keeps a sprite alive for a delay and then lets it go. The
// call takes one more share of the handle (none when it is empty) into a small
// fake thread that runs every `delay` ms and ends once its own timer has
// reached the delay; the fake-thread scheduler then deletes it, releasing the
// share, and the sprite goes when no other handle holds it. The caller may
// drop its own handle right after the call. The delay counts on the job's own
// timer, not on the animation updator's time, and the release comes at the
// job's first run after the delay. Main thread only.
#pragma once

#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {

void DeathToASprite(CSmartPtr<CSprite>& handle, unsigned int delay);

// Lets go at once of every sprite still waiting for its delay: the graphics
// teardown calls it, so that a program ending within a delay leaves no
// texture behind it.
void ReleaseDyingSprites();

}  // namespace vemo
