// CCameraAnimator moves the game camera (CCamera) over time: its zoom, its
// angle and its position, each from the value the camera has when the
// animation begins to a target, over a length in milliseconds, optionally
// eased by a numeric filter. An animator runs one sequence at a time: a list
// of steps run one after another, the animations inside a step together.
//
// A sequence comes from AnimateTo (one step towards a CCameraTarget) or from
// a "CameraAnimation" file (LoadFromFile; only confined data file names are
// opened, and a refused name behaves like a missing file). Both replace the
// running sequence without touching the camera; Stop and the destructor drop
// it and put the camera back to angle 0, zoom 1 and position (512, 384).
//
// Update is called once per frame; it acts only when more than 16 ms have
// passed on the animator's timer (a child of the application timer, so it
// stops while the window has no focus), and advances by at most 350 ms.
// Several animators may drive the one camera; the last write of a frame wins.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "vemo/utils/math/vector2.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

// Where AnimateTo goes; its XML form is a "CameraTarget" file (any root name
// is read, and a missing value keeps the record's).
struct CCameraTarget {
  void Serialize(vemo::CXmlSerializer* serializer);

  int angle_filter = 0;
  int scale_filter = 0;
  int offset_filter = 0;
  float Angle = 0.0f;
  float Scale = 1.0f;
  vemo::CVector2<float> Offset{512.0f, 384.0f};
};

class CCameraAnimator {
 public:
  CCameraAnimator();
  ~CCameraAnimator();
  CCameraAnimator(const CCameraAnimator&) = delete;
  CCameraAnimator& operator=(const CCameraAnimator&) = delete;

  void Update();
  // One step of a zoom, an angle and a position animation, each of `length`
  // ms with the target's filters; they start from the camera's values at the
  // next effective update.
  void AnimateTo(const CCameraTarget& target, unsigned int length);
  void LoadFromFile(const std::string& fileName);
  void Stop();
  // True when no sequence is held.
  bool IsFinished() const;
  void Pause();
  void Resume();

  class CCameraAnimatorImpl;

 private:
  std::unique_ptr<CCameraAnimatorImpl> m_impl;
};

// The game's shared animator, made on first use and deleted at program exit.
CCameraAnimator* GetGameCameraAnimator();

}  // namespace tazzle
