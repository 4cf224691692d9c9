/*
 * Plays a stroke back over time by moving a pen along its points and brushing into a sprite.
 * StartSlowDrawers turns a drawing into sprite-relative points and a speed, then makes a drawer
 * that enters itself in a shared registry. Update spends one speed's worth of path per step, and
 * Kill draws whatever is left and releases the sprite and the drawing. The registry lists drawers
 * twice: in one list until they are deleted, and per drawing only until they are killed. A drawing
 * must therefore finish its drawers before it goes away.
 */
#include "tazzle_full/drawing/cslowdrawer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/utils/random/random.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

constexpr int kStepInterval = 25;
constexpr int kLongestStartDelay = 650;
// Below this slow-drawing time a drawer draws at least kLeastSpeed pixels of
// path per step.
constexpr unsigned int kQuickDrawingTime = 1499;
constexpr float kLeastSpeed = 25.0f;

// Every drawer not yet deleted, and the running ones of each drawing, so that
// finishing or deleting one drawer costs the same however many others there
// are.
struct CDrawerRegistry {
  std::vector<CSlowDrawer*> all;
  std::unordered_map<const CTazzleDrawingData*, std::vector<CSlowDrawer*>> byDrawing;
};

CDrawerRegistry& Registry() {
  // Allocated once and never freed, so a drawer or drawing destroyed during program exit still
  // finds the registry.
  static auto* registry = new CDrawerRegistry();
  return *registry;
}

std::vector<CSlowDrawer*>& Drawers() {
  return Registry().all;
}

// Keeps the order of the others and ignores a drawer that is not listed.
void Forget(std::vector<CSlowDrawer*>* drawers, const CSlowDrawer* drawer) {
  auto it = std::find(drawers->begin(), drawers->end(), drawer);
  if (it != drawers->end()) drawers->erase(it);
}

float Distance(const Vec& a, const Vec& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

CSlowDrawer::CSlowDrawer(const CTazzleDrawingData* drawing, const std::vector<Vec>& points,
                         const vemo::CSmartPtr<vemo::CSprite>& sprite,
                         std::unique_ptr<vemo::CBrush> brush, float speed, bool usesStampPoints)
    : m_startDelay(vemo::RandomInt(0, kLongestStartDelay)),
      m_drawing(drawing),
      m_points(points),
      m_sprite(sprite),
      m_speed(speed),
      m_brush(std::move(brush)),
      m_usesStampPoints(usesStampPoints) {
  // An empty brush stands in for null, so Update and Kill can use m_brush without a check.
  if (m_brush == nullptr) m_brush = std::make_unique<vemo::CBrush>();
  if (!m_points.empty()) m_pen = m_points.front();
  // Read before the push, so it is the slot this drawer is about to take.
  m_listIndex = Drawers().size();
  Drawers().push_back(this);
  if (m_drawing != nullptr) Registry().byDrawing[m_drawing].push_back(this);
  SetInterval(kStepInterval);
  Start();
}

// Removes the drawer from the full list without a search: deleting A from A, B, C leaves C, B,
// with C's index set to 0. When this drawer is itself the last, the assignments change nothing and
// the pop removes it.
CSlowDrawer::~CSlowDrawer() {
  ForgetDrawing();
  // The last drawer takes this one's place in the list.
  std::vector<CSlowDrawer*>& drawers = Drawers();
  CSlowDrawer* last = drawers.back();
  drawers[m_listIndex] = last;
  last->m_listIndex = m_listIndex;
  drawers.pop_back();
}

void CSlowDrawer::ForgetDrawing() {
  // Kill has usually been here before the destructor; the cleared pointer makes the second call do
  // nothing.
  if (m_drawing == nullptr) return;
  auto& byDrawing = Registry().byDrawing;
  auto entry = byDrawing.find(m_drawing);
  if (entry != byDrawing.end()) {
    Forget(&entry->second, this);
    if (entry->second.empty()) byDrawing.erase(entry);
  }
  m_drawing = nullptr;
}

// Adds back the sprite position that StartSlowDrawers subtracted, but reads it anew, so the result
// follows a sprite that has moved since. It uses m_sprite unchecked, so callers test the handle
// first.
vemo::CVector2<int> CSlowDrawer::Place(const Vec& relative) const {
  return vemo::CVector2<int>(TruncToInt(relative.x + static_cast<float>(m_sprite->GetX())),
                             TruncToInt(relative.y + static_cast<float>(m_sprite->GetY())));
}

void CSlowDrawer::Update() {
  if (m_brush->IsEmpty()) {
    // The colour is read before the load and put back after it, so the stroke keeps its colour on
    // the default brush.
    const vemo::CColor<unsigned char> color = m_brush->GetColor();
    LoadBrush(&m_brush, kDefaultBrushFile);
    m_brush->SetColor(color.r, color.g, color.b, color.a);
  }
  if (!AreSlowDrawersRunning() || m_drawing == nullptr || m_sprite.Get() == nullptr) return;
  if (GetTime() <= static_cast<unsigned int>(m_startDelay)) return;

  const int count = static_cast<int>(m_points.size());
  // A stroke without length (or a speed of nothing) would never advance:
  // it is completed at once instead.
  if (m_nextIndex >= count || !(std::isfinite(m_speed) && m_speed > 0.0f)) {
    Kill();
    return;
  }

  // Path length this step may still cover. With speed 25, the pen at 0 and points at 10, 20 and 60
  // along a line, the step uses 10 and 10, then stops at 25 with 60 still the target.
  float budget = m_speed;
  while (budget > 0.0f && m_nextIndex < count) {
    const Vec target = m_points[static_cast<std::size_t>(m_nextIndex)];
    const Vec d(target.x - m_pen.x, target.y - m_pen.y);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Being longer than a positive budget, len is above zero here, so the divisions below are
    // defined. Stamp points are never split: they are taken whole, even if that drives the budget
    // below zero, and the overrun is not carried into the next step.
    if (len > budget && !m_usesStampPoints) {
      const Vec from = m_pen;
      m_pen = Vec(m_pen.x + d.x / len * budget, m_pen.y + d.y / len * budget);
      vemo::BrushLine(Place(from), Place(m_pen), m_brush.get(), m_sprite.Get());
      budget = 0.0f;
    } else {
      budget -= len;
      ++m_nextIndex;
      const Vec from = m_pen;
      m_pen = target;
      if (m_usesStampPoints)
        vemo::BrushStamp(Place(from), m_brush.get(), m_sprite.Get());
      else
        vemo::BrushLine(Place(from), Place(target), m_brush.get(), m_sprite.Get());
    }
  }
}

// A second call finds no sprite and draws nothing, so it only reaches the base class again.
void CSlowDrawer::Kill() {
  if (m_sprite.Get() != nullptr) {
    if (m_brush->IsEmpty()) {
      const vemo::CColor<unsigned char> color = m_brush->GetColor();
      LoadBrush(&m_brush, kDefaultBrushFile);
      m_brush->SetColor(color.r, color.g, color.b, color.a);
    }
    const int count = static_cast<int>(m_points.size());
    if (m_nextIndex < count) {
      // The first piece starts at the pen, which may stand between two points; the loop then joins
      // the remaining points.
      vemo::BrushLine(Place(m_pen), Place(m_points[static_cast<std::size_t>(m_nextIndex)]),
                      m_brush.get(), m_sprite.Get());
      for (int i = m_nextIndex + 1; i < count; ++i)
        vemo::BrushLine(Place(m_points[static_cast<std::size_t>(i - 1)]),
                        Place(m_points[static_cast<std::size_t>(i)]), m_brush.get(),
                        m_sprite.Get());
      m_pen = m_points.back();
    }
    m_nextIndex = count;
    m_sprite = vemo::CSmartPtr<vemo::CSprite>();
  }
  // The drawing may be on its way out; the drawer keeps no hold on it.
  ForgetDrawing();
  vemo::CFakeThread::Kill();
}

void StartSlowDrawers(const CTazzleDrawingData* drawing, unsigned int time,
                      const vemo::CSmartPtr<vemo::CSprite>& sprite, const Vec& offset) {
  if (drawing == nullptr || sprite.Get() == nullptr) return;
  const float sx = static_cast<float>(sprite->GetX());
  const float sy = static_cast<float>(sprite->GetY());
  // Stamp points win over the drawn path when there are any, and they also select stamping instead
  // of lines in Update.
  const bool usesStampPoints = !drawing->StampPoints.empty();
  const std::vector<Vec>& source = usesStampPoints ? drawing->StampPoints : drawing->DrawingPoints;
  if (source.empty()) return;

  float length = 0.0f;
  std::vector<Vec> points;
  points.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (i > 0) length += Distance(source[i - 1], source[i]);
    points.emplace_back(source[i].x + offset.x - sx, source[i].y + offset.y - sy);
  }
  const float u = vemo::RandomFloat(1.0f, 1.25f);
  // Pixels per step, reckoned at 30 steps a second: 600 pixels in 2000 ms with u = 1 gives 600 /
  // (2 * 30) = 10. A time of 0 divides by zero, and the result, not being finite, makes Update
  // complete the stroke at once.
  float speed = u * length / ((static_cast<float>(time) / 1000.0f) * 30.0f);
  if (time <= kQuickDrawingTime) speed = std::max(speed, kLeastSpeed);

  std::unique_ptr<vemo::CBrush> brush;
  LoadBrush(&brush, drawing->BrushFile);
  brush->SetColor(drawing->Color.r, drawing->Color.g, drawing->Color.b, drawing->Color.a);
  // The pointer is not kept: the constructor registers and starts the drawer, and the scheduler
  // deletes it once dead.
  new CSlowDrawer(drawing, points, sprite, std::move(brush), speed, usesStampPoints);

  // In doubles and saturated: a centre read from a file may be any int.
  sprite->SetRotationCenterXY(TruncToInt(static_cast<double>(drawing->CenterPoint.x) +
                                         TruncToInt(offset.x) - sprite->GetX()),
                              TruncToInt(static_cast<double>(drawing->CenterPoint.y) +
                                         TruncToInt(offset.y) - sprite->GetY()));
}

void FinishSlowDrawersOf(const CTazzleDrawingData* drawing) {
  if (drawing == nullptr) return;
  auto& byDrawing = Registry().byDrawing;
  auto entry = byDrawing.find(drawing);
  if (entry == byDrawing.end()) return;
  // Each Kill takes its drawer out of this list: walked over a copy.
  const std::vector<CSlowDrawer*> drawers = entry->second;
  for (CSlowDrawer* drawer : drawers) drawer->Kill();
}

void FinishAllSlowDrawers() {
  const std::vector<CSlowDrawer*> drawers = Drawers();
  for (CSlowDrawer* drawer : drawers) {
    // Killed drawers stay in the full list until they are deleted, so the dead ones are passed
    // over.
    if (!drawer->IsDead()) drawer->Kill();
  }
}

const std::vector<CSlowDrawer*>& GetSlowDrawers() {
  return Drawers();
}

bool IsSlowDrawingRunning() {
  return !Drawers().empty();
}

}  // namespace tazzle
