// Slow drawers: a drawing that appears stroke by stroke, as if drawn by hand.
// Each stroke is drawn by one CSlowDrawer, a fake thread stepped by the
// kernel every 25 ms of its own timer: it waits a random start delay, then
// moves a pen along the stroke's points at a speed that makes every stroke
// take about the slow-drawing time, stamping the drawing's brush into the
// sprite as it goes.
//
// What a caller must know:
// - The switch, time and run flag live in drawingrenderer.h
//   (SetSlowDrawing, SetSlowDrawersRunning).
// - A drawer keeps its own handle on the sprite: a sprite its owner has
//   dropped lives on until its drawers are done.
// - Drawers are deleted by the fake-thread scheduler once dead; their list
//   does not own them. IsSlowDrawingRunning stays true until then.
// - A drawer whose stroke has no length, or whose speed comes out as 0 (or
//   not finite), completes its stroke at its first step after the delay, so
//   every drawing ends.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "vemo/gfx/brush.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CTazzleDrawingData;

class CSlowDrawer : public vemo::CFakeThread {
 public:
  // Takes over `brush` (null: the default brush is loaded at the first
  // step). The points are relative to the sprite's position. Starts at once.
  CSlowDrawer(const CTazzleDrawingData* drawing, const std::vector<vemo::CVector2<float>>& points,
              const vemo::CSmartPtr<vemo::CSprite>& sprite, std::unique_ptr<vemo::CBrush> brush,
              float speed, bool usesStampPoints);
  ~CSlowDrawer() override;

  void Update() override;
  // Stamps the rest of the stroke at once, then ends the drawer.
  void Kill() override;

  const CTazzleDrawingData* GetDrawing() const { return m_drawing; }
  float GetSpeed() const { return m_speed; }
  int GetStartDelay() const { return m_startDelay; }
  int GetNextIndex() const { return m_nextIndex; }
  const vemo::CVector2<float>& GetPen() const { return m_pen; }
  bool HasSprite() const { return m_sprite.Get() != nullptr; }

 private:
  // A point of the stroke on the sprite's surface as the brush takes it.
  vemo::CVector2<int> Place(const vemo::CVector2<float>& relative) const;
  // Lets go of the drawing and leaves its list of drawers.
  void ForgetDrawing();

  int m_startDelay = 0;
  const CTazzleDrawingData* m_drawing = nullptr;
  std::vector<vemo::CVector2<float>> m_points;
  vemo::CSmartPtr<vemo::CSprite> m_sprite;
  int m_nextIndex = 1;
  vemo::CVector2<float> m_pen;
  float m_speed = 0.0f;
  std::unique_ptr<vemo::CBrush> m_brush;
  bool m_usesStampPoints = false;
  // This drawer's place in the list of all drawers.
  std::size_t m_listIndex = 0;
};

// Starts the drawer of one single drawing on `sprite` and sets the sprite's
// rotation centre on the drawing's centre point. Nothing for an empty handle
// or a drawing without points. `offset` moves the stroke as it is drawn (a
// collection's move-by offset); the drawing itself is not changed.
void StartSlowDrawers(const CTazzleDrawingData* drawing, unsigned int time,
                      const vemo::CSmartPtr<vemo::CSprite>& sprite,
                      const vemo::CVector2<float>& offset = vemo::CVector2<float>(0.0f, 0.0f));
// Finishes at once every drawer of the drawing (null: none).
void FinishSlowDrawersOf(const CTazzleDrawingData* drawing);
// Finishes at once every drawer.
void FinishAllSlowDrawers();
// The drawers made and not yet deleted.
const std::vector<CSlowDrawer*>& GetSlowDrawers();

}  // namespace tazzle
