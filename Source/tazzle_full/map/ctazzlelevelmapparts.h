// What the level map screen's files (ctazzlelevelmapimpl.cpp and
// ctazzlelevelmapmouse.cpp) share: their timings, mouse button masks and
// depths, and small helpers. For those two files only, so it keeps its
// names in an unnamed namespace of its own.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

using Impl = CTazzleLevelMap::CTazzleLevelMapImpl;

constexpr int kStep = 16;
constexpr int kFadeLength = 1500;
constexpr int kPendingIslandDelay = 1850;
constexpr float kBoatBudget = 20.0f;
constexpr float kBoatSteer = 2.0f;
constexpr float kBoatSpriteSpeed = 18.0f;
constexpr int kIslandCount = 9;
// The draw cursor with its colour overlay.
constexpr int kDrawCursor = 1;
// Mouse button masks.
constexpr int kLeftButton = 1;
constexpr int kMiddleButton = 2;
constexpr int kRightButton = 4;
constexpr int kWheelUp = 8;
constexpr int kWheelDown = 16;
// The stroke canvas and the strokes cut out of it, over the map sprites.
constexpr int kStrokeCanvasDepth = 58;
constexpr int kStrokeSpriteDepth = 59;
// A connection farther than this from the pointer is not removed.
constexpr float kRemovePathDistance = 500.0f;
const vemo::CColor<unsigned char> kOpaqueBlack(0, 0, 0, 255);

inline COptionsGameplay& Gameplay() {
  return *CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

inline float Length(const vemo::CVector2<float>& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

inline vemo::CVector2<float> Shortened(const vemo::CVector2<float>& v, float most) {
  const float length = Length(v);
  if (length <= most || length == 0.0f) return v;
  return vemo::CVector2<float>(v.x * most / length, v.y * most / length);
}

inline bool IsSeaMapName(const std::string& level) {
  return level == kOpenSeaMapLevel || level == kOpenSeaMapExitLevel;
}

// The sprite of a drawing, drawn stroke by stroke when the gameplay option
// asks for it.
inline vemo::CSmartPtr<vemo::CSprite> DrawProgressively(const CTazzleDrawingData* drawing) {
  const unsigned int duration = Gameplay().drawingAnimationDuration;
  if (duration != 0) SetSlowDrawing(true, static_cast<int>(duration));
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateDrawing(drawing, 0, 1.0f);
  SetSlowDrawing(false, 2000);
  return sprite;
}

inline vemo::CVector2<float> EntryPosition(const std::vector<CLevelEntry>& entries, int id) {
  if (id < 0 || id >= static_cast<int>(entries.size())) return vemo::CVector2<float>(0.0f, 0.0f);
  const vemo::CVector2<int>& p = entries[id].GfxPosition;
  return vemo::CVector2<float>(static_cast<float>(p.x), static_cast<float>(p.y));
}

// The distance from p to the segment a-b.
inline float DistanceToSegment(const vemo::CVector2<float>& a, const vemo::CVector2<float>& b,
                               const vemo::CVector2<float>& p) {
  const vemo::CVector2<float> ab(b.x - a.x, b.y - a.y);
  const float length = Length(ab);
  vemo::CVector2<float> nearest = a;
  if (length > 0.0f) {
    const float along = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length;
    if (along >= length)
      nearest = b;
    else if (along > 0.0f)
      nearest = vemo::CVector2<float>(a.x + ab.x * along / length, a.y + ab.y * along / length);
  }
  return Length(vemo::CVector2<float>(p.x - nearest.x, p.y - nearest.y));
}

// The island view's drawn sprites: its map sprites but the arrows over the
// open boxes and the award flags, which the eraser leaves alone.
inline std::vector<vemo::CSmartPtr<vemo::CSprite>> ErasableSprites(const CLevelMapWidget& widget) {
  std::vector<vemo::CSmartPtr<vemo::CSprite>> sprites;
  for (const vemo::CSmartPtr<vemo::CSprite>& sprite : widget.mapSprites) {
    if (!sprite || sprite->GetName() == kMapArrowSprite) continue;
    bool flag = false;
    for (const CLevelMapWidget::CAwardRecord& record : widget.awardFlags)
      flag = flag || sprite.Get() == record.first || sprite.Get() == record.second;
    if (!flag) sprites.push_back(sprite);
  }
  return sprites;
}

inline CXmlResourceManager::CXmlResource* ColorSchemeEntry(CXmlResourceManager* resources) {
  if (resources == nullptr) return nullptr;
  return resources->GetXml(vemo::StringToLower(kMapColorsFile));
}

}  // namespace

}  // namespace tazzle
