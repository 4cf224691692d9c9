// CTazzleLevelMap::CTazzleLevelMapImpl: the map screen, alive while the map
// is shown. Its constructor sets up the map's colour scheme (through the XML
// cache, written back when the screen goes) and the drawing cursor; the
// level map object then reads the map data into it and builds it: the sea
// background, the island view (CLevelMapWidget), the sea view
// (CIslandSelector), the ball on the current level's box, the path
// drawings, the big star of a won level or the reveal of a newly opened
// island, the camera, the hints and the star counters. Update, once a
// frame, drives all of it and, once the ball has reached the chosen box and
// the map has faded to black (1400 ms), hands the choice to the level
// callback, or takes the player out to the sea view for a harbour box.
//
// The player draws on the map as in a level: the screen sees every mouse
// event first (a global mouseable). A left stroke that does not start on a
// box, an island button or under a popup is stamped on the stroke canvas and
// becomes part of the island's drawing (or of the sea drawing when the sea
// is shown and the gameplay option mapCanWeDrawOnZoomOut allows it); the
// right button erases drawn lines through the drawing board; the wheel and
// the middle button step through the map's colours. The drawings are saved
// when the level map object flushes its drawing cache.
//
// What a caller must know:
//  - The level callback is called at most once; the level map object's
//    callback closes the map (deleting this screen) from inside Update, so
//    Update touches nothing of the screen after that call.
//  - The island camera report goes to the per-user temporary folder
//    ("temp/map_camerastuff.txt" below the per-user folder).
// Main thread only.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/drawing/cdrawingboard.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/utils/ccolorcollection.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CIslandSelector;
class CLevelMapWidget;
class CStrokeCanvas;

inline constexpr const char* kMapColorsFile = "data/map/map_colors.xml";
inline constexpr const char* kMapBackgroundSprite = "data/gfx/ui/tazzle_map_background.xml";
inline constexpr const char* kMapBigStarSprite = "data/gfx/ui/map_big_star.xml";
inline constexpr const char* kIslandDataFile = "data/map/island_data.xml";
inline constexpr const char* kIslandCameraReport = "temp/map_camerastuff.txt";

class CTazzleLevelMap::CTazzleLevelMapImpl : public vemo::CMouseableImpl {
 public:
  CTazzleLevelMapImpl(ITazzleLevelCallback* callback, CXmlResourceManager* xmlResources,
                      CTazzleDrawingResourceManager* drawingResources);
  ~CTazzleLevelMapImpl() override;
  CTazzleLevelMapImpl(const CTazzleLevelMapImpl&) = delete;
  CTazzleLevelMapImpl& operator=(const CTazzleLevelMapImpl&) = delete;

  void OnMouseMove(int x, int y) override;
  void OnMouseButtonDown(int button) override;
  void OnMouseButtonUp(int button) override;
  void NextDrawingColor();
  void PrevDrawingColor();
  // Map editing: takes out the connection nearest the pointer, when one
  // passes closer than 500 units, and redraws the paths.
  void RemovePathAtMousePos();
  // Which view takes the mouse: the island view while it is not fading out,
  // else the sea view while it is not hidden.
  bool IsIslandViewShown() const;
  bool IsSeaViewShown() const;

  // Reads "data/map/map_data.xml" (the map data file) into the entries.
  void ReadMapData();
  void BuildMapScreen(const std::vector<CLevelEntry>& entries,
                      const std::vector<CLevelConnection>& connections, bool starWon);
  void Update();
  // What CTazzleLevelMap::MillisecondsUntilWork asks of the screen.
  unsigned int MillisecondsUntilWork();
  void WriteIslandCameraReport() const;
  // Writes the report of the entries to its per-user file in place, through
  // vemo::WriteUserFile: a FIFO or a link out of the game's folders there is
  // refused with a log line.
  static void SaveIslandCameraReport(const std::vector<CLevelEntry>& entries);
  // The report's text for the entries: five lines for each island 0 to 8.
  static void WriteIslandCameraReport(const std::vector<CLevelEntry>& entries, std::ostream& out);
  // Whether an island is newly open: its star amount reached, the count at
  // the last reveal below it (and any stars at all).
  bool IsIslandNewlyOpen(int stars, int starsAtLastReveal) const;
  // One frame of the ball rolling along its path (a ball not arrived).
  static void RollBall(CBallRoller* ball);

  // Owned; a child of the widget desktop, which may delete it first (at the
  // program's end), and which then sets this pointer to null.
  CLevelMapWidget* levelMapWidget = nullptr;
  std::unique_ptr<CIslandSelector> islandSelector;
  std::unique_ptr<CStarCounter> mapStarCounter;
  vemo::CSmartPtr<CBallRoller> ballRoller;
  ITazzleLevelCallback* levelCallback;
  std::string currentLevelFile;
  vemo::CSmartPtr<vemo::CSprite> background;
  std::string mapDataFile = kMapDataFile;
  std::vector<CLevelEntry> levelEntries;
  std::vector<CLevelConnection> connections;
  bool drawingEnabled = true;
  vemo::CVector2<int> mouseScreenPosition;
  vemo::CVector2<float> mouseScenePosition{0.0f, 0.0f};
  CMousePath mousePath;
  // Owned; the stroke being drawn, in screen pixels.
  CStrokeCanvas* strokeCanvas = nullptr;
  bool strokeStarted = false;
  bool eraseStarted = false;
  bool leftButtonHeld = false;
  bool rightButtonHeld = false;
  CDrawingBoard drawingBoard;
  CColorCollection colorScheme;
  vemo::CSmartPtr<CMapHints> mapHints;
  CXmlResourceManager* xmlResources;
  CTazzleDrawingResourceManager* drawingResources;
  // Set by the build: the big star of a won level was started.
  bool starAnimationPlayed = false;
  bool islandRevealed = false;

 private:
  void PlayStarAnimation(const CLevelEntry& entry);
  void UpdateIslandSelector();
  void SwitchToIsland(int island);
  void UpdateBall();
  void OpenSeaView();
  void DeleteLevelMapWidget();
  // The press test: whether a press at the pointer belongs to the map
  // (no box, island button or popup under it).
  bool PressIsForTheMap();
  void SetShownViewBlocked(bool block);
  void FinishStroke();
  void ApplyDrawingColor(const vemo::CColor<unsigned char>& color);
  // The colour `step` places on (wrapping), black without colours.
  void StepDrawingColor(int step);
};

}  // namespace tazzle
