// CTaskGfx: the drawing half of the graphics task that needs no device. Each
// update hands the animation time to the animation updator and lets the
// screen layer draw its sprites onto the screen surface; its exit deletes the
// screen layer. The animation timer runs on the application timer, so
// animations stand still while the window has no focus.
//
// The step goes to the engine's animation updator
// (CAnimationUpdator::GetSingletonPtr()->Update(now)); tests may install
// another step with SetAnimationStep (null puts the updator back).
// CTaskGfxOpenGL adds the frame pacing and the device. Main thread only.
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

  // Installs the function that steps the animations (null: the updator).
  static void SetAnimationStep(AnimationStep step);
  static AnimationStep GetAnimationStep();

  CTimer& GetAnimationTimer() { return myAnimationTimer; }

 private:
  CTimer myAnimationTimer;
};

}  // namespace vemo
