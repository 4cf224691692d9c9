// CTazzleLevelMap: the map shown between levels. This form has no screen: an
// Open hands, at the next Update, the level list's next level not yet
// completed (from the list's current level on, then from the start; once all
// are completed, the current level or else the last) to the level callback,
// so that a finished level leads straight to the next one and a new run
// starts at the first unfinished level, not at the level played last. The
// map keeps the star-recording level, which the game task writes at every
// level start. While it exists the map is the collectable listener: a
// collected star plays the star sound (the counter itself has no picture in
// this form). The star counter is never busy; the drawing operations do
// nothing.
// Owned by the game task; main thread only.
#pragma once

#include <string>

#include "tazzle_full/collectable.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

class ITazzleLevelCallback;

class CTazzleLevelMap : public ICollectableListener {
 public:
  CTazzleLevelMap();
  ~CTazzleLevelMap() override;

  // A star of the running level was collected.
  void OnCollected(int index, float screenX, float screenY) override;

  void Open(bool starWonAnimation);
  void Close();
  bool IsShown() const { return m_shown; }
  void SetCurrentLevel(const std::string& fileName) { m_currentLevel = fileName; }
  const std::string& GetCurrentLevel() const { return m_currentLevel; }

  // The per-frame step, also while the map is not shown.
  void Update();
  void OnMouseMove(const vemo::CVector2<int>& point);
  // The level the next Update hands over (see above).
  static std::string PickLevel();
  void ShowStarCounter() {}
  bool IsStarCounterBusy() const { return false; }
  void ReloadMapDrawings() {}
  void SetDrawingEnabled(bool) {}

  // Who is told of the player's choice; not owned.
  ITazzleLevelCallback* levelCallback = nullptr;
  // The level under whose name collected stars are recorded.
  std::string starRecordingLevel;

 private:
  CTazzleLevelMap(const CTazzleLevelMap&) = delete;
  CTazzleLevelMap& operator=(const CTazzleLevelMap&) = delete;

  bool m_shown = false;
  // Set by Open: the next Update picks the level.
  bool m_choicePending = false;
  std::string m_currentLevel;
};

}  // namespace tazzle
