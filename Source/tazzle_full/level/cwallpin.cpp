/*
 * Keeps a pin's world position, its whole-pixel screen position and its sprite in step.
 * SetPosition and reading a level start from the world point and derive the pixels; DragTo starts
 * from pixels and derives the world point. A drag also changes the sprite's animation and depth
 * until EndDrag restores them, and a DragTo followed at once by EndDrag serves as plain placement
 * in pixels.
 */
#include "tazzle_full/level/cwallpin.h"

#include <string>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/random/random.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

constexpr int kDragDepth = -10;

// The zero is fixed text, so 3 gives "data/gfx/pin_03.xml" and the scheme suits single digits.
std::string PinSpriteFile(int number) {
  return "data/gfx/pin_0" + std::to_string(number) + ".xml";
}

}  // namespace

CWallPin::CWallPin()
    : radius(CGlobalOptions::GetSingletonPtr()->gameplayOptions->wallPinInGameRadius) {
  LoadSpriteFile(PinSpriteFile(vemo::RandomInt(2, 5)));
}

CWallPin::CWallPin(int x, int y, int number)
    : radius(CGlobalOptions::GetSingletonPtr()->gameplayOptions->wallPinInGameRadius) {
  LoadSpriteFile(PinSpriteFile(number));
  DragTo(x, y);
  EndDrag();
}

CWallPin::~CWallPin() {
  // The joints belong to the world.
  joints.clear();
  sprite = nullptr;
}

void CWallPin::LoadSpriteFile(const std::string& file) {
  vemo::CSprite* loaded = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(file);
  // The compare avoids wrapping a sprite the pin already holds in a second new handle. A null
  // result leaves the pin without a sprite, which is why its users test for one.
  if (loaded != sprite.Get()) sprite = vemo::CSmartPtr<vemo::CSprite>(loaded);
}

void CWallPin::ComputeScreenPosition() {
  const vemo::CVector2<float> screen =
      CCamera::GetSingletonPtr()->WorldToScreen(vemo::CVector2<float>(position.x, position.y));
  screenX = TruncToInt(screen.x);
  screenY = TruncToInt(screen.y);
}

void CWallPin::SetPosition(const rbVec2& point) {
  position = point;
  ComputeScreenPosition();
  if (sprite.Get()) sprite->SetCenterPositionXY(screenX, screenY);
}

bool CWallPin::IsNear(const rbVec2& point, float margin) const {
  const float dx = point.x - position.x;
  const float dy = point.y - position.y;
  // Compares squares to avoid a root: with margin 0.1 and radius 0.3, a point 0.3 across and 0.2
  // down is near, as 0.16 > 0.13.
  const float reach = margin + radius;
  return reach * reach > dx * dx + dy * dy;
}

void CWallPin::DragTo(int x, int y) {
  // The depth is saved on the first call of a drag only; saving again on later calls would store
  // kDragDepth and EndDrag could not bring the old depth back.
  if (!dragging) {
    dragging = true;
    if (sprite.Get()) {
      sprite->PlayAnimation("on_drag");
      savedDepth = sprite->GetZ();
      sprite->SetZ(kDragDepth);
    }
  }
  if (sprite.Get()) sprite->SetCenterPositionXY(x, y);
  screenX = x;
  screenY = y;
  const vemo::CVector2<float> world = CCamera::GetSingletonPtr()->ScreenToWorld(
      vemo::CVector2<float>(static_cast<float>(x), static_cast<float>(y)));
  position = rbVec2(world.x, world.y);
}

void CWallPin::EndDrag() {
  if (!dragging) return;
  dragging = false;
  if (sprite.Get()) {
    sprite->PlayAnimation("normal");
    sprite->SetZ(savedDepth);
  }
}

void CWallPin::SetCrossPinSprite() {
  LoadSpriteFile("data/gfx/cross_pin_01.xml");
  // Placing the new sprite at the pixels already held starts a drag if none is running, and
  // EndDrag then leaves it in the "normal" animation.
  DragTo(screenX, screenY);
  EndDrag();
}

void CWallPin::SetSingleAxis(bool on) {
  singleAxis = on;
  // Derived afresh from the world position, since the stored pixels may date from another camera
  // view.
  ComputeScreenPosition();
  if (on) {
    LoadSpriteFile("data/gfx/single_axis_pin_01.xml");
  } else {
    // Switching off leaves the pin with no sprite until another one is loaded.
    sprite = nullptr;
  }
  if (sprite.Get()) {
    sprite->PlayAnimation("normal");
    sprite->SetCenterPositionXY(screenX, screenY);
  }
}

void CWallPin::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    WriteTextAttribute(node, "gfx_file", sprite.Get() ? sprite->GetName() : std::string());
    WritePointChild(serializer, "Position", position.x, position.y);
    vemo::WriteValueChild(serializer, "Radius", radius);
    return;
  }
  if (!serializer->IsReading()) return;
  std::string file;
  const bool hasFile = ReadTextAttribute(node, "gfx_file", &file);
  ReadPointChild(serializer, "Position", kMaxLevelMagnitude, &position.x, &position.y);
  ReadNumberChild(serializer, "Radius", kMaxLevelMagnitude, &radius);
  // A level is outside input: its picture names stay inside the game's data.
  if (hasFile) LoadSpriteFile(ConfineLevelPicture(file));
  // Ends any drag without EndDrag, so a later EndDrag does nothing. The joints are forgotten, not
  // destroyed.
  dragging = false;
  joints.clear();
  ComputeScreenPosition();
  if (sprite.Get()) {
    sprite->PlayAnimation("normal");
    sprite->SetCenterPositionXY(screenX, screenY);
  }
}

}  // namespace tazzle
