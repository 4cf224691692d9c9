// CBallRoller: the ball on the island view of the level map, the marker of
// the level the player is at. It stands on a level box and rolls along the
// paths to another box when the player picks one: the level box click gives
// it a path, the map screen's update rolls it and acts when it has arrived,
// and the camera manager follows its current index.
//
// A plain record: its users read and write the fields. It is shared through
// vemo::CSmartPtr<CBallRoller> (map screen, map widget, camera manager) and
// deleted with its last handle; the handles are counted by the static
// CSmartPtrManager<CBallRoller> singleton made on first use.
// Main thread only.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "tazzle_full/map/clevelmapdata.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

inline constexpr const char* kMapBallSprite = "data/gfx/ui/map_ball.xml";
inline constexpr const char* kMapBallShadowSprite = "data/gfx/ui/map_ball_shadow.xml";

class CBallRoller {
 public:
  // Stands on the box `levelIndex` of the data (which must be a valid index),
  // the sprites centred on it; the ball turns about (28, 42).
  CBallRoller(const CLevelMapData& data, int levelIndex);
  ~CBallRoller();
  CBallRoller(const CBallRoller&) = delete;
  CBallRoller& operator=(const CBallRoller&) = delete;

  // Moves the ball and its shadow, centred on the position in whole pixels.
  void SetPosition(const vemo::CVector2<float>& where);

  vemo::CSmartPtr<vemo::CSprite> ball;
  vemo::CSmartPtr<vemo::CSprite> shadow;
  std::vector<CLevelEntry> levelEntries;
  std::vector<CLevelConnection> connections;
  // Level entry indices still to roll to, the target last.
  std::list<int> path;
  int currentIndex = -1;
  vemo::CVector2<float> position;
  vemo::CVector2<float> target;
  bool moving = false;
  vemo::CTimer timer;
  float speedFactor = 0.0f;
  bool arrived = false;
  bool keepGoing = false;
};

// A roller on the box of `levelFile`, or an empty handle when the map data
// has no box for it.
vemo::CSmartPtr<CBallRoller> CreateBallRoller(const CLevelMapData& data,
                                              const std::string& levelFile);

}  // namespace tazzle
