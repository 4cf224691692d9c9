// CCheapMouseController: feeds the mouse to one group of light sprite buttons.
// Registered with the mouse state object, it only notes the pointer and the
// left button as the events come; once per frame its owner calls Update,
// which moves the hover and press states, emits the drag, press and click
// signals and, in frames without mouse news, steps the group's animations.
//
// What a caller must know: the owner registers the controller
// (vemo::CMouse::AddMouseable) after making it; the destructor takes it off
// again. Events count only while the controller is enabled and the widget
// desktop has no more children than `maxDesktopChildren` (a popup beside the
// screen's window silences the buttons). A release while silenced is not
// lost for good: the controller keeps following the left button, and when
// it takes events again with the button up, nothing stays pressed or held.
// Signal handlers run inside Update and may change the group (through
// RemoveWidget). Main thread only.
#pragma once

#include "vemo/input/mouseableimpl.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CCheapWidgetGroup;

class CCheapMouseController : public vemo::CMouseableImpl {
 public:
  explicit CCheapMouseController(CCheapWidgetGroup* group);
  ~CCheapMouseController() override;

  CCheapMouseController(const CCheapMouseController&) = delete;
  CCheapMouseController& operator=(const CCheapMouseController&) = delete;

  void OnMouseMove(int x, int y) override;
  void OnMouseButtonDown(int button) override;
  void OnMouseButtonUp(int button) override;
  // The whole 1024 x 768 screen with 100 pixels to spare on every side.
  vemo::CRect<int> GetRect() override;

  // One frame step.
  void Update();
  // Until Update has something to do that no input brings: the next step
  // of the group's running animations (none: vemo::CTask::kNoDeadline).
  unsigned int MillisecondsUntilWork() const;

  bool enabled = true;
  CCheapWidgetGroup* group;
  // The pointer is taken from the screen into the scene through the camera.
  bool cameraTransform = true;
  bool pressPending = false;
  bool releasePending = false;
  bool buttonHeld = false;
  vemo::CVector2<float> newestPosition;
  vemo::CVector2<float> handledPosition;
  unsigned int maxDesktopChildren = 1;

 private:
  bool Accepts() const;
  // Takes the button state from the mouse after a silent spell.
  void CatchUpWithTheButton();

  // The left button as the mouse reported it last, accepted or not.
  bool m_mouseButtonDown = false;
  bool m_wasAccepting = true;
};

}  // namespace tazzle
