// The black fader: the one full-screen fade through black that every screen
// change of the game goes through. A fade lays an overlay sprite over the
// whole 1024 x 768 screen (screen coordinates, z -55) and ramps its opacity:
// FadeToBlack from transparent to opaque, FadeFromBlack from opaque to
// transparent. While the screen darkens the game's cursor is hidden, while it
// brightens it is shown again (both past a visibility of 0.35).
//
// What a caller must know:
//  - Only one fade runs; a new call takes over the running one at once. The
//    fade has no callback: a caller that waits for the black screen runs its
//    own timer.
//  - The fade is driven by one cooperative job (a fake thread, every 8 ms),
//    which lives until 250 ms after the last fade started has run its length;
//    the overlay goes with it. A length of 0 finishes inside the call.
//  - The fade's clock runs on the root timer, so a fade goes on while the
//    window has no focus and jumps to its current progress afterwards.
// Main thread only.
#pragma once

#include <cstdint>

namespace vemo {
class CSprite;
}

namespace tazzle {

void FadeToBlack(std::uint32_t milliseconds);
void FadeFromBlack(std::uint32_t milliseconds);

// The manager preloads the fader's and the in-game menu's pictures
// (data/gfx/title_fader_00.png to _07.png) and the drawing pencil's stamps
// (data/gfx/tazzle_brush_01.png to _06.png) at its start, and unloads the
// fader pictures at its exit.
void PreloadFaderImages();
void UnloadFaderImages();
// Ends a running fade at once and lets its overlay go (the screen stays as it
// is); the manager calls it at its exit, so that no picture of the fade
// outlives the graphics.
void StopBlackFader();

// The overlay sprite of the running fade, or null while there is none; for
// tests and the developer tools, not to be kept.
vemo::CSprite* GetBlackFaderOverlay();
// Whether the fader's job is alive.
bool IsBlackFaderRunning();

}  // namespace tazzle
