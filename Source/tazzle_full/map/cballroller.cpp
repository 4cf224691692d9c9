/*
 * Makes the ball that marks the player's level on the map: CreateBallRoller finds the box by its
 * level file name, and the constructor copies the map data and places both sprites there through
 * SetPosition.
 */
#include "tazzle_full/map/cballroller.h"

#include "vemo/gfx/spritefactory.h"

namespace tazzle {

CBallRoller::CBallRoller(const CLevelMapData& data, int levelIndex)
    : ball(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kMapBallSprite)),
      shadow(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kMapBallShadowSprite)),
      levelEntries(data.levels),
      connections(data.connections),
      currentIndex(levelIndex) {
  if (ball.Get() != nullptr) ball->SetRotationCenterXY(28, 42);
  vemo::CVector2<float> where;
  // A bad index reads no box: the ball takes the default vector as its place, though currentIndex
  // still holds that index.
  if (levelIndex >= 0 && levelIndex < static_cast<int>(levelEntries.size())) {
    const vemo::CVector2<int>& box = levelEntries[levelIndex].GfxPosition;
    where = vemo::CVector2<float>(static_cast<float>(box.x), static_cast<float>(box.y));
  }
  target = where;
  SetPosition(where);
}

CBallRoller::~CBallRoller() = default;

// The sprites get truncated pixels while `position` keeps the fraction: at x 10.9 they are drawn
// at 10, so small steps still add up.
void CBallRoller::SetPosition(const vemo::CVector2<float>& where) {
  position = where;
  const int x = static_cast<int>(where.x);
  const int y = static_cast<int>(where.y);
  if (ball.Get() != nullptr) ball->SetCenterPositionXY(x, y);
  if (shadow.Get() != nullptr) shadow->SetCenterPositionXY(x, y);
}

vemo::CSmartPtr<CBallRoller> CreateBallRoller(const CLevelMapData& data,
                                              const std::string& levelFile) {
  if (levelFile.empty()) return vemo::CSmartPtr<CBallRoller>();
  // The first entry with this file name wins.
  for (int i = 0; i < static_cast<int>(data.levels.size()); ++i)
    if (data.levels[i].LevelFilename == levelFile)
      return vemo::CSmartPtr<CBallRoller>(new CBallRoller(data, i));
  return vemo::CSmartPtr<CBallRoller>();
}

}  // namespace tazzle
