// The game's sound effects: a sound by file name, a game sound by a small id,
// and the sound of two bodies hitting each other. Each plays through an
// "Audio::PlayEffect" console line to the audio task, so nothing here touches
// the mixer. Main thread only.
#pragma once

#include <string>

class rbBody;

namespace tazzle {

// Plays a sound file once through the audio task.
void PlaySoundEffect(const std::string& fileName);

// Plays a game sound by id (1 and 2 the star pick, 3 the menu click); other
// ids play nothing.
void PlaySoundEffectById(int id);

// May play one hit sound for a contact of the two bodies with the given impact
// speed. Rope pieces and bodies without a graphics bridge make no sound.
void PlayCollisionSound(rbBody* a, rbBody* b, float impact);

// Forgets every pair of bodies heard so far; called when a level is cleared.
void ClearCollisionSoundHistory();

}  // namespace tazzle
