// The game's start and end around the engine's run. StartGame makes the
// options object (which makes the camera and reads or writes the option
// files) and loads the player's language before the start-up script runs; EndGame destroys it,
// which writes the three settings files to the per-user folder, while the log still stands, and
// then keeps the notices of files not saved that no box told for the next start. The
// program's main calls both; once a game task owns the options' life, these two shrink to nothing.
#pragma once

namespace tazzle {

void StartGame();
void EndGame();

}  // namespace tazzle
