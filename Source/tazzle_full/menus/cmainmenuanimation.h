// CMainMenuAnimation: the living picture behind the main menu. It loads the
// background, the game's name (a sprite of its own, in front of the clouds,
// so that they pass behind it), four branches, four clouds, two ripped paper
// edges, an apple and a black hole (sprite descriptions under data/gfx/ui/
// that give their places and depths), swings the apple and sways branches 2 to 4 for ever,
// and drifts the clouds from right to left; a cloud that has left the screen
// comes back from beyond the right edge with a new random speed.
//
// It is a fake thread made running by its constructor. A step comes at most
// every 16 ms of its timer (a child of the application timer, so it stands
// still while the window has no focus), and every step is 15 ms of motion
// however much time has passed: slow frames slow the picture down. The
// gameplay option mainMenuStopMotion moves the clouds only at every 20th
// step, by 80 steps' worth and a little shaken.
//
// What a caller must know: the owner deletes it (it is not ended with Kill
// and never deletes itself); the destructor lets go of every sprite and
// animation. Main thread only.
#pragma once

#include <vector>

#include "tazzle_full/presentation/simpleanimations.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CMainMenuAnimation : public vemo::CFakeThread {
 public:
  struct CCloud {
    vemo::CSmartPtr<vemo::CSprite> sprite;
    // Pixels per second; x is always negative.
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    // The sprite's centre in screen pixels, without the stop-motion shake.
    float positionX = 0.0f;
    float positionY = 0.0f;
    bool respawn = false;
  };

  CMainMenuAnimation();
  ~CMainMenuAnimation() override;

  void Update() override;

  SimpleUpdatableList animations;
  vemo::CTimer timer;
  vemo::CSmartPtr<vemo::CSprite> background;
  vemo::CSmartPtr<vemo::CSprite> logo;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> branches;
  std::vector<CCloud> clouds;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> rippedEdges;
  vemo::CSmartPtr<vemo::CSprite> apple;
  vemo::CSmartPtr<vemo::CSprite> blackHole;

  // The step counter of the stop-motion mode, shared by every animation.
  static int stepCounter;

 private:
  void CreateSprites();
  void MoveCloud(CCloud& cloud, bool stopMotion);
};

}  // namespace tazzle
