// CTestTaskGfx, the task type "gfxtest": a visual check of the drawing layer.
// Its start paints a colour pattern, one pixel per window pixel, into an
// off-screen surface shown behind everything over the whole scene (which the
// renderer scales to the window), and puts the sprite of
// "data/dev/rotation_tester.xml" at (120, 120); every kernel pass then turns
// that sprite 0.05 radians further about a centre 100 pixels below its origin.
// It checks nothing by itself: a person, or a screenshot, judges the picture.
// Start it after the graphics task. Main thread only.
#pragma once

#include "vemo/utils/color/color.h"
#include "vemo/tasks/task.h"

namespace vemo {

class CSprite;
class CParameterList;

class CTestTaskGfx : public CTask {
 public:
  // Seeds the C library's random numbers with the time.
  CTestTaskGfx();
  ~CTestTaskGfx() override;

  bool InitWithParameters(CParameterList* parameters) override;
  void Update() override;
  void Exit() override;

  // The pattern's colour at (x, y).
  static CColor<unsigned char> PatternColor(int x, int y);
  // The angle a step stores once the sprite has it: brought back by a full
  // turn when it passed 7 (or fell below 0).
  static float WrapAngle(float angle);

 private:
  struct CRotation {
    CSprite* sprite = nullptr;
    CSprite* pattern = nullptr;
    float angle = 0.0f;
  };
  CRotation* m_rotation = nullptr;
};

}  // namespace vemo
