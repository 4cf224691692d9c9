// CTaskGfx: the drawing half of the graphics task that needs no device. Each
// update hands the animation time to the animation updator and lets the
// screen layer draw its sprites onto the screen surface; its exit deletes the
// screen layer. The animation timer runs on the application timer, so
// animations stand still while the window has no focus.
//
// The animation updator is reached through a hook (SetAnimationStep): the
// program installs the function that steps it with the animation time (in
// the engine: CAnimationUpdator::GetSingletonPtr()->Update(now)). Without a
// hook nothing is stepped. CTaskGfxOpenGL adds the frame pacing and the
// device. Main thread only.
#pragma once

#include "vemo/tasks/task.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {

class CTaskGfx : public CTask {
 public:
  using AnimationStep = void (*)(unsigned int now);

  CTaskGfx();
  ~CTaskGfx() override;

  bool Init() override;
  void Update() override;
  void Exit() override;

  // Installs the function that steps the animations (null: none).
  static void SetAnimationStep(AnimationStep step);
  static AnimationStep GetAnimationStep();

  CTimer& GetAnimationTimer() { return myAnimationTimer; }

 private:
  CTimer myAnimationTimer;
};

}  // namespace vemo
