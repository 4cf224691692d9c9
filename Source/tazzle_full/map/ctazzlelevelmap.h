// CTazzleLevelMap: the level map shown between levels. It keeps what lives
// from one showing to the next (the caches of parsed map files and
// drawings, the map hints, the in-level star counter, the level to start
// from) and makes the map screen (CTazzleLevelMapImpl) at every Open and
// deletes it at Close. The screen shows the islands, the level boxes, the
// paths and the ball, and hands the player's choice (a level or one of its
// solutions) to the level callback, which then closes the map.
//
// It is also the game's collectable listener from construction to
// destruction: every star the ball collects during a level is recorded in
// the level list's star manager under its star key (the played level's file
// name in lower case, "_s", the star's index) and animated on the in-level
// star counter, which exists only when the gameplay option showStarCounter
// is set. A star is recorded also without the counter; nothing is recorded
// while a solution plays back or without a played level.
//
// What a caller must know:
//  - The game task sets the played level (starRecordingLevel) at every
//    level start, opens the map by SetCurrentLevel and Open and closes it
//    when the callback is called; Close twice, or before Open, is harmless.
//  - The program-wide pointers below (the star counters, the map popup
//    handler, the sprite hand-over slot) are the map's; they are valid only
//    while the map object (and, for the map counter, the screen) exists.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "tazzle_full/level/collectable.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CMapHints;
class CPopUpHandler;
class CStarCounter;
class CTazzleDrawingResourceManager;
class CXmlResourceManager;
class ITazzleLevelCallback;
struct CMessageBoxTexts;

inline constexpr const char* kMapDataFile = "data/map/map_data.xml";
inline constexpr const char* kMapHintsFile = "data/tutorials/map_hints.xml";
// Where the ball stands when the map opens without a level.
inline constexpr const char* kMapDefaultLevel = "data/levels/tutorial_draw_a_box.xml";

class CTazzleLevelMap : public ICollectableListener {
 public:
  class CTazzleLevelMapImpl;

  CTazzleLevelMap();
  ~CTazzleLevelMap() override;

  // A star of the running level was collected.
  void OnCollected(int index, float screenX, float screenY) override;

  void Open(bool starWonAnimation);
  void Close();
  bool IsShown() const { return m_screen != nullptr; }
  // The level the next Open starts from (empty: the default level).
  void SetCurrentLevel(const std::string& fileName) { m_startLevel = fileName; }

  // The per-frame step, also while the map is not shown.
  void Update();
  // The wait until Update has something to do: the next step of a timer it
  // reads, or at once while a popup, the ball or the leave is under way
  // (they take a step at every pass). kNoDeadline: nothing.
  unsigned int MillisecondsUntilWork();
  void OnMouseMove(const vemo::CVector2<int>& point);
  void ShowStarCounter();
  void HideStarCounter();
  bool IsStarCounterBusy() const;
  // Reloads every map file from disk and opens the map again.
  void ReloadMapDrawings();
  void SetDrawingEnabled(bool enabled);
  void RemovePathAtMousePos();

  CTazzleLevelMapImpl* GetScreen() const { return m_screen.get(); }
  CStarCounter* GetStarCounter() const { return m_starCounter.get(); }
  CXmlResourceManager* GetXmlResources() const { return m_xmlResources.get(); }

  // Who is told of the player's choice; not owned.
  ITazzleLevelCallback* levelCallback = nullptr;
  // The level being played, under whose name collected stars are recorded.
  std::string starRecordingLevel;

 private:
  CTazzleLevelMap(const CTazzleLevelMap&) = delete;
  CTazzleLevelMap& operator=(const CTazzleLevelMap&) = delete;

  std::unique_ptr<CTazzleLevelMapImpl> m_screen;
  std::unique_ptr<CStarCounter> m_starCounter;
  std::unique_ptr<CXmlResourceManager> m_xmlResources;
  std::unique_ptr<CTazzleDrawingResourceManager> m_drawingResources;
  vemo::CSmartPtr<CMapHints> m_hints;
  std::string m_startLevel;
};

// The in-level star counter (null without one) and the open map screen's
// counter (null while the map is closed).
CStarCounter* GetInLevelStarCounter();
CStarCounter* GetMapStarCounter();
void SetMapStarCounter(CStarCounter* counter);
// The map's popup handler: set by a level box click, deleted by the map's
// Update once finished. Setting deletes the previous one.
CPopUpHandler* GetMapPopUpHandler();
void SetMapPopUpHandler(CPopUpHandler* handler);
// Opens a message box with the texts on the map's popup handler (made when
// there is none).
void ShowMapMessageBox(const CMessageBoxTexts& texts);
// The sprite a sea-map box hands to the boat.
vemo::CSmartPtr<vemo::CSprite>& GetMapSpriteHandOver();

}  // namespace tazzle
