#include "tazzle_full/soundeffects.h"

// Stand-ins until the sound effects are built: the physics task and the level
// code can already call them.
namespace tazzle {

void PlaySoundEffect(const std::string&) {}
void PlaySoundEffectById(int) {}
void PlayCollisionSound(rbBody*, rbBody*, float) {}
void ClearCollisionSoundHistory() {}

}  // namespace tazzle
