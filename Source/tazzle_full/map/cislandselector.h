// The sea map's decisions without sprites: which islands are locked by their
// star amount, which lock opens in this build, the text of an island's
// progress, the message of a refused island, what a click on an island does,
// and the sea route between two islands.
//
// What a caller must know:
//  - An island whose star amount equals the player's star count is open.
//  - A lock opens (is animated) only in a build asked to animate, when the
//    stars have passed the island's amount since the last island reveal and
//    the player has any star at all.
//  - The refused click's message box is opened by the caller with the texts
//    given here (no console line is built from localised texts).
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/cmousemovecamera.h"
#include "tazzle_full/menus/ccheapwidgetgroup.h"
#include "tazzle_full/presentation/simpleanimations.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/progress/solutionsummary.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

class CTazzleDrawingData;
class CCheapMouseController;

inline constexpr const char* kSeaDrawingFile = "data/map/sea_drawing.xml";
inline constexpr const char* kSeaRoutesFile = "data/map/sea_routes.xml";
inline constexpr const char* kBoatSprite = "data/gfx/ui/map_select_seastuff.xml";
// The sea map is stored at this scale of its shown size.
inline constexpr float kSeaMapScale = 0.2925f;
inline constexpr float kSeaMapEnlarge = 3.4188035f;
inline constexpr float kSeaTextScale = 2.5641026f;

struct CIslandLock {
  bool locked = false;
  // The lock opens with its animation in this build.
  bool opening = false;
};
CIslandLock GetIslandLock(int starAmount, int stars, int starsAtLastReveal, bool animate);

// The island's progress with its two parts named: completed "/" levels
// "won", then solved all ways "/" levels "all ways" (localised words).
std::string GetIslandProgressText(int completedLevels, int solvedAllWays, int levels);

// The message box of an island that needs more stars than the player has.
CMessageBoxTexts GetNotEnoughStarsMessage(int starAmount, int stars);

struct CIslandClick {
  enum Outcome { kIgnored, kNotEnoughStars, kChooseNow, kSail };
  Outcome outcome = kIgnored;
  // The island clicked (island_id), for every outcome but kIgnored.
  int island = -1;
  // For kNotEnoughStars.
  CMessageBoxTexts message;
};
// A click on the island button `index`: refused with a message when the
// island needs more stars, chosen at once when the boat already sails there
// or no boat is shown, else the boat sails.
CIslandClick DecideIslandClick(const std::vector<CIslandEntry>& islands, int index, int stars,
                               int destinationIsland, bool floatingBoat);

// A new copy of the first route stored as (a, b), or of one stored as (b, a)
// reversed; null when there is none. The caller owns it.
std::unique_ptr<CTazzleDrawingData> FindSeaRoute(const std::vector<CSeaRoute>& routes, int a,
                                                 int b);

// CIslandSelector: the sea map the player reaches through a harbour box: the
// sea drawing, one button per island with its star lock or its name and
// progress, and the routes the player may sail. A click on an island with
// too few stars shows a message box; on an open island the boat sails there
// along the routes (or the map switches at once without the floating boat),
// and the map screen then shows that island (its update moves the boat and
// reads chosen island). A lock the stars opened since the last reveal opens
// with an animation. The map screen makes one per opening and reads and
// writes the fields below.
class CIslandSelector : public vemo::CSlotHolder {
 public:
  struct CRouteDrawing {
    DrawingHandle drawing;
    vemo::CSmartPtr<vemo::CSprite> sprite;
    int revealTime = 0;
  };

  CIslandSelector();
  ~CIslandSelector();
  CIslandSelector(const CIslandSelector&) = delete;
  CIslandSelector& operator=(const CIslandSelector&) = delete;

  vemo::CSlotHolder& GetSlotHolder() { return *this; }

  void Build(bool animate);
  void BuildRouteDrawings(int current, bool animate);
  void OnIslandClicked(int index);
  void Show(int duration);
  void Hide();
  void FadeSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite, bool fadeOut, int duration);
  void AddSeaDrawing(const vemo::CSmartPtr<vemo::CSprite>& sprite, CTazzleDrawingData* drawing);

  bool hidden = true;
  std::vector<CIslandEntry> islands;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> seaSprites;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> textSprites;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> openingTextSprites;
  int chosenIsland = -1;
  int pendingIsland = -1;
  CTazzleDrawingDataCollection* seaDrawing = nullptr;
  bool openingAnimation = false;
  vemo::CSmartPtr<vemo::CSprite> boat;
  vemo::CVector2<float> boatPosition{0.0f, 0.0f};
  vemo::CVector2<float> boatVelocity{0.0f, 0.0f};
  vemo::CVector2<float> boatSpritePosition{0.0f, 0.0f};
  std::vector<vemo::CVector2<float>> route;
  int routeIndex = 0;
  int destinationIsland = -1;
  int currentIsland = -1;
  bool animate = false;
  std::map<int, vemo::CVector2<float>> harbours;
  std::unique_ptr<vemo::CVector2<float>> boatTarget;
  CRouteDrawing routeDrawings[2];
  std::vector<CSeaRoute> seaRoutes;
  vemo::CTimer timer;
  int lastStep = 0;
  CCheapWidgetGroup islandButtons;
  CCheapMouseController* mouseController = nullptr;
  vemo::CSmartPtr<CCameraManager> cameraManager;
  SimpleUpdatableList animations;
  int animationDelay = 0;
  CXmlResourceManager* xmlResources = nullptr;
  CTazzleDrawingResourceManager* drawingResources = nullptr;

 private:
  void BuildIsland(int index, const CIslandEntry& island, int stars, int starsAtLastReveal);
  // The island's drawing at the button's size (map editing), empty when it
  // has none; and its export as the button picture with its description.
  vemo::CSmartPtr<vemo::CSprite> RenderIslandPicture(int islandId);
  void ExportIslandPicture(const vemo::CSmartPtr<vemo::CSprite>& picture,
                           const CIslandEntry& island);
  void DeleteMouseController();
};

}  // namespace tazzle
