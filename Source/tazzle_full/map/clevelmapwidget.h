// CLevelMapWidget: the island view of the level map. It shows the level boxes
// of one island with their looks (completed, open with an arrow, out of
// reach, the sea-map boxes rocking), each open or completed box's thumbnail
// and name while the pointer is over it, the island's background and
// drawing, and the drawn paths between connected boxes. A click on a box
// acts through the level box click (clevelboxclick.h): it starts a level,
// rolls the ball to a completed one and opens its solutions popup, or takes
// the player out to the sea map. The solutions popup talks back through
// ILevelBoxInterface.
//
// What a caller must know:
//  - The map screen makes one per opening, sets its island, builds its boxes
//    and path drawings, hands it the ball roller and drives it every frame;
//    it reads and writes the fields below directly (a record with
//    behaviour, like the ball roller).
//  - LoadLevel and PlaySolution only note the choice and start the fade to
//    black; the map screen hands the choice to the game 1400 ms later.
//  - The widget deletes the map popup handler when it goes, so no popup
//    outlives the boxes it talks to.
//  - Under the debug option mapEditing every box also gets a toolkit button
//    for editing: a drag with the right button moves the box (its paths
//    follow under mapEditingRedrawConnections), a left drag from one box to
//    another adds a path between them, and completed boxes show their
//    thumbnails. The edits live in levelEntries and connections, which the
//    map screen writes to the "_out" copy of the map data when it closes.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/cmousemovecamera.h"
#include "tazzle_full/menus/ccheapwidgetgroup.h"
#include "tazzle_full/menus/ilevelboxinterface.h"
#include "tazzle_full/presentation/simpleanimations.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/progress/levelthumbnails.h"
#include "vemo/gfx/sprite.h"
#include "vemo/ui/modifiedbuttonwidget.h"
#include "vemo/ui/widget.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

class CCheapMouseController;

inline constexpr const char* kBoxTextSprite = "data/gfx/ui/map_alt_text.xml";
inline constexpr const char* kThumbnailFrameSprite = "data/gfx/ui/map_alt_background.xml";
inline constexpr const char* kMapArrowSprite = "data/gfx/ui/map_arrow.xml";
// The map fades to black over this long before the chosen level starts.
inline constexpr unsigned int kMapLeaveMilliseconds = 1400;

// The debug option mapEditing.
bool IsMapEditing();
// The player's star count (solution stars recounted when none are known).
int GetMapStarCount();

// "data/gfx/ui/map_island" + island + "_background.xml".
std::string GetIslandBackgroundFileName(int island);

// The entry of `list` that animates `sprite`, appended (without an animation)
// when there is none.
CSimpleUpdatable* FindOrAddSpriteAnimation(SimpleUpdatableList* list,
                                           const vemo::CSmartPtr<vemo::CSprite>& sprite);
// Fades the sprite out from `alpha` or in to it over `duration` ms, reversing
// a fade that runs.
void FadeListSprite(SimpleUpdatableList* list, const vemo::CSmartPtr<vemo::CSprite>& sprite,
                    bool fadeOut, int duration, int alpha);
// The drawing resource manager's entry of a drawing file (by its lower-case
// name), made from the file on first use; null without a manager.
CTazzleDrawingResourceManager::CDrawingResource* GetCachedDrawing(
    CTazzleDrawingResourceManager* manager, const std::string& fileName);
// Blocks (or frees) the boxes of a mouse controller and the camera.
void SetMapInputBlocked(CCheapMouseController* controller,
                        const vemo::CSmartPtr<CCameraManager>& cameraManager, bool block);

class CLevelMapWidget : public vemo::ui::CWidget, public ILevelBoxInterface {
 public:
  struct CAwardRecord {
    std::string levelFile;
    vemo::CSprite* first = nullptr;
    vemo::CSprite* second = nullptr;
  };

  CLevelMapWidget();
  ~CLevelMapWidget() override;

  void SetIsland(int island);
  void BuildLevelBoxes(const std::vector<CLevelEntry>& entries,
                       const std::vector<CLevelConnection>& connections);
  void BuildConnectionDrawings();
  void UpdateCameraManager();
  void OnLevelBoxClicked(int index);
  void FadeSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite, bool fadeOut, int duration,
                  int alpha);
  void FadeOutAll(int duration);
  void AddIslandDrawing(const vemo::CSmartPtr<vemo::CSprite>& sprite, CTazzleDrawingData* drawing);
  // A new mouse controller over the boxes, registered with the mouse state
  // object; the old one is deleted.
  void MakeMouseController();
  void DeleteMouseController();
  // Deletes every box (no box hovered or pressed any more).
  void DeleteBoxes();
  // Map editing: a left press on an edit button starts a new path, its
  // release on another box's button adds it.
  bool HandleEvent(vemo::ui::IEvent& event) override;
  // An edit button was dropped: the boxes take their buttons' places and
  // the paths and thumbnails follow.
  void OnEditButtonMoved();
  // Map editing: the thumbnails of the completed boxes, over the boxes.
  void ShowEditingThumbnails();

  virtual void RefreshLevelBox(const std::string& levelFile) override;
  virtual void RefreshStars() override;
  virtual void LoadLevel(const std::string& levelFile) override;
  virtual void PlaySolution(const std::string& levelFile, const std::string& solutionFile) override;

  // The owner's pointer to this widget, set to null when the widget goes.
  CLevelMapWidget** owner = nullptr;
  std::vector<CAwardRecord> awardFlags;
  bool fadingOut = false;
  bool leaving = false;
  int leaveStart = 0;
  vemo::CTimer timer;
  int lastAnimationStep = 0;
  std::string levelToLoad;
  bool withSolution = false;
  std::string solutionToPlay;
  int currentIsland = -1;
  int overlayDelay = 500;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> backgroundSprites;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> mapSprites;
  std::vector<CLevelEntry> levelEntries;
  vemo::CSmartPtr<vemo::CSprite> boxTextSprite;
  std::vector<CLevelConnection> connections;
  vemo::CSmartPtr<vemo::CSprite> pathsSprite;
  vemo::CSmartPtr<vemo::CSprite> newPathSprite;
  CTazzleDrawingDataCollection* islandDrawing = nullptr;
  DrawingHandle paths;
  DrawingHandle newPath;
  std::string currentLevel;
  vemo::CSmartPtr<CBallRoller> ballRoller;
  CCheapWidgetGroup boxes;
  CCheapMouseController* mouseController = nullptr;
  vemo::CSmartPtr<CCameraManager> cameraManager;
  SimpleUpdatableList animations;
  CXmlResourceManager* xmlResources = nullptr;
  CTazzleDrawingResourceManager* drawingResources = nullptr;
  // Map editing: children of the widget, one per box, carrying the entry
  // index; and the index a left drag started on (-1: none).
  std::vector<vemo::ui::CModifiedButtonWidget*> editButtons;
  int dragStart = -1;

 private:
  void AddEditButton(int index, const std::string& spriteFile);
  void DeleteEditButtons();
  void AddAwardFlags(const std::string& levelFile, const vemo::CVector2<int>& position);
  void MakeThumbnail(CCheapWidget* box, const CLevelEntry& entry, int type);
  // The messages of a refused click.
  void ShowRefusal();
};

}  // namespace tazzle
