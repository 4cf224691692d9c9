/*
 * Builds, runs and takes down the map screen, passing control between an island view with its
 * rolling ball and a sea view with its boat. BuildMapScreen makes both views from the same level
 * entries, and Update then advances them frame by frame. The steps are tied together by state
 * rather than by calls: the ball's arrival sets the widget's `leaving` flag, which leads either to
 * the level callback or to the sea, and an island number stored in the selector leads back through
 * SwitchToIsland. MillisecondsUntilWork follows the same conditions as Update to tell how long
 * nothing will be due, so the two have to change together.
 */
#include "tazzle_full/map/ctazzlelevelmapimpl.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/cmaphints.h"
#include "tazzle_full/map/cstarcounter.h"
#include "tazzle_full/map/ctazzlelevelmapparts.h"
#include "tazzle_full/map/itazzlelevelcallback.h"
#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/input/mouse.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

Impl::CTazzleLevelMapImpl(ITazzleLevelCallback* callback, CXmlResourceManager* xml,
                          CTazzleDrawingResourceManager* drawings)
    : levelCallback(callback), xmlResources(xml), drawingResources(drawings) {
  strokeCanvas = CreateStrokeCanvas(false);
  strokeCanvas->SetCanvasZ(kStrokeCanvasDepth);
  strokeCanvas->SetSpriteZ(kStrokeSpriteDepth);
  vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
  if (CXmlResourceManager::CXmlResource* entry = ColorSchemeEntry(xmlResources))
    vemo::XmlRead(entry->tree.Get(), &colorScheme);
  CMouseCursor::GetSingletonPtr()->PushCursor(kDrawCursor);
  // The index comes from the stored scheme and may not fit the list: with three colours 0 to 2 are
  // taken, while 3, -1 or an empty list give opaque black.
  const bool inList =
      colorScheme.current >= 0 && colorScheme.current < static_cast<int>(colorScheme.colors.size());
  ApplyDrawingColor(inList ? colorScheme.colors[colorScheme.current] : kOpaqueBlack);
}

void Impl::ApplyDrawingColor(const vemo::CColor<unsigned char>& color) {
  // Canvas and cursor take the colour as it is, as in a level: the pencil
  // shows the colour the stroke will have.
  strokeCanvas->SetColor(color);
  CMouseCursor::GetSingletonPtr()->SetColor(color);
}

// Order matters here. The scheme and the edited map are written while the objects holding them
// still exist, and the widget goes last, after the ball, counter and selector that work with it.
Impl::~CTazzleLevelMapImpl() {
  CMouseCursor::GetSingletonPtr()->PopCursor(kDrawCursor);
  vemo::CMouse::GetSingletonPtr()->RemoveGlobalMouseable(this);
  // The scheme goes back into the cache, to be written when it is flushed.
  if (CXmlResourceManager::CXmlResource* entry = ColorSchemeEntry(xmlResources)) {
    entry->tree = XmlTreeHandle(vemo::XmlWriteNode(&colorScheme, "ColorScheme"));
    entry->changed = true;
  }
  // The widget may already be gone, deleted by the desktop; then there are no edited entries left
  // to write and the step is skipped.
  if (IsMapEditing() && levelMapWidget) {
    CLevelMapData data;
    data.levels = levelMapWidget->levelEntries;
    data.connections = levelMapWidget->connections;
    SpreadIslands(&data);
    // A developer's tool: the edited copy goes beside the map data of the
    // game folder, to be looked over and copied in by hand.
    vemo::CXmlNode* root = vemo::XmlWriteNode(&data, "MapData");
    // The suffix is added to the whole name, so "map_data.xml" gives "map_data.xml_out" and the
    // file that was read stays as it is. The tree is still ours after the write and is deleted
    // next.
    vemo::XmlWriteTreeToFile(root, mapDataFile + "_out");
    vemo::CXmlNode::DeleteNode(root);
  }
  mapHints = vemo::CSmartPtr<CMapHints>();
  drawingBoard.mySprites.clear();
  drawingBoard.myDrawingData = nullptr;
  DestroyStrokeCanvas(strokeCanvas);
  strokeCanvas = nullptr;
  ballRoller = vemo::CSmartPtr<CBallRoller>();
  // The global pointer is cleared before the counter is destroyed, so it never points at a dead
  // object. A counter registered by someone else is left in place.
  if (GetMapStarCounter() == mapStarCounter.get()) SetMapStarCounter(nullptr);
  mapStarCounter.reset();
  islandSelector.reset();
  DeleteLevelMapWidget();
}

// The member is cleared before the delete, so code reached from the widget's destructor already
// finds no widget. Calling this without a widget does nothing.
void Impl::DeleteLevelMapWidget() {
  CLevelMapWidget* widget = levelMapWidget;
  levelMapWidget = nullptr;
  delete widget;
}

void Impl::ReadMapData() {
  CLevelMapData data;
  LoadLevelMapData(&data, mapDataFile, IsMapEditing());
  levelEntries = std::move(data.levels);
  connections = std::move(data.connections);
}

// Looks for an island whose star amount lies above the count at the last reveal and not above the
// present one. With an amount of 20, going from 18 to 22 stars gives true; once 20 or more is
// stored as the last count, the same island no longer qualifies. It needs the selector's island
// list, so the selector has to be filled first.
bool Impl::IsIslandNewlyOpen(int stars, int starsAtLastReveal) const {
  if (stars == 0 || !islandSelector) return false;
  for (const CIslandEntry& island : islandSelector->islands)
    if (island.star_amount <= stars && starsAtLastReveal < island.star_amount) return true;
  return false;
}

// Expects currentLevelFile to be set already, since the ball, the shown island and the hint all
// follow from it. The widget comes first, then the selector, then the ball, because each later
// step reads what the earlier ones made.
void Impl::BuildMapScreen(const std::vector<CLevelEntry>& entries,
                          const std::vector<CLevelConnection>& newConnections, bool starWon) {
  // Stays -1 when no entry carries the current file name. The screen then opens on island 0
  // without a ball, route drawings or star.
  int currentIndex = -1;
  int currentIsland = 0;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    if (entries[i].LevelFilename != currentLevelFile) continue;
    currentIndex = i;
    currentIsland = entries[i].island_id;
    break;
  }

  background = LoadSpriteFile(kMapBackgroundSprite);
  // The sea stays behind the islands wherever the camera goes.
  if (background) background->SetUseCamera(false);

  DeleteLevelMapWidget();
  levelMapWidget = new CLevelMapWidget;
  levelMapWidget->owner = &levelMapWidget;
  CLevelMapWidget& widget = *levelMapWidget;
  widget.xmlResources = xmlResources;
  widget.drawingResources = drawingResources;
  widget.SetIsland(currentIsland);
  widget.BuildLevelBoxes(entries, newConnections);
  // BuildConnectionDrawings takes no arguments, so the connections and the current level must be
  // in the widget before it runs.
  widget.connections = newConnections;
  widget.currentLevel = currentLevelFile;
  widget.BuildConnectionDrawings();

  // The first reset destroys the old selector before the new one is constructed. With the second
  // line alone, both would exist for a moment.
  islandSelector.reset();
  islandSelector.reset(new CIslandSelector);
  islandSelector->xmlResources = xmlResources;
  islandSelector->drawingResources = drawingResources;
  if (xmlResources != nullptr) {
    CXmlResourceManager::CXmlResource* islands = xmlResources->GetXml(kIslandDataFile);
    if (islands != nullptr) islandSelector->islands = ReadIslandEntries(islands->tree.Get());
  }
  islandSelector->Build(starWon);
  // Notes where each island's harbour box lies; UpdateIslandSelector later uses it as the boat's
  // final target. If an island has two such entries, the later one wins.
  for (const CLevelEntry& entry : entries) {
    if (entry.type != kLevelEntrySeaMap) continue;
    islandSelector->harbours[entry.island_id] =
        vemo::CVector2<float>(static_cast<float>(entry.GfxPosition.x),
                              static_cast<float>(entry.GfxPosition.y));
  }

  const int stars = GetMapStarCount();
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  // Worked out before the reveal below stores the new star count, which would turn the answer to
  // false.
  const bool newlyOpen = IsIslandNewlyOpen(stars, list->starsAtLastIslandReveal);
  if (currentIndex != -1) {
    CLevelMapData data;
    data.levels = entries;
    data.connections = newConnections;
    ballRoller = vemo::CSmartPtr<CBallRoller>(new CBallRoller(data, currentIndex));
    islandSelector->BuildRouteDrawings(currentIsland, false);
    // A newly opened island takes the place of the star, as the view leaves for the sea at once.
    // While editing there is no such reveal, so a won star is enough.
    const bool play = IsMapEditing() ? starWon : (starWon && !newlyOpen);
    if (play) PlayStarAnimation(entries[currentIndex]);
    widget.ballRoller = ballRoller;
    widget.UpdateCameraManager();
  }

  if (IsMapEditing() && widget.cameraManager && widget.cameraManager->currentIsland != 0) {
    widget.cameraManager->SetIsland(0, kFadeLength);
  }
  // Handed over only after UpdateCameraManager has run, so that both views steer the same camera.
  islandSelector->cameraManager = widget.cameraManager;

  // Goes straight to the sea, with lengths of 1 instead of a visible fade. Deleting the mouse
  // controller also keeps the leave in Update from reaching the level callback. The pending island
  // brings the player back after a delay through UpdateIslandSelector, and SwitchToIsland then
  // clears `leaving`.
  if (!IsMapEditing() && newlyOpen && starWon) {
    islandRevealed = true;
    if (!widget.leaving) {
      widget.leaving = true;
      widget.leaveStart = static_cast<int>(widget.timer.GetMilliseconds());
    }
    if (widget.cameraManager) widget.cameraManager->SetIsland(0, 1);
    widget.DeleteMouseController();
    widget.FadeOutAll(1);
    islandSelector->Show(1);
    islandSelector->pendingIsland = currentIsland;
    list->starsAtLastIslandReveal = stars;
    // Kept at once: a run that ends before the next save still saw it.
    list->SavePlayerCopy();
    widget.overlayDelay = 3500;
  }

  if (mapHints) mapHints->StartHintFor(currentLevelFile, stars);

  // Asked once and shared, so both counters are told the same result.
  const bool grew = list->GetStarManager().UpdateSolutionStars();
  if (mapStarCounter) mapStarCounter->ShowCount(grew);
  if (CStarCounter* inLevel = GetInLevelStarCounter()) inLevel->ShowCount(grew);
}

void Impl::PlayStarAnimation(const CLevelEntry& entry) {
  vemo::CLog::GetSingletonPtr()->Debug() << "CLevelMapWidget::DoStarAnimation - called"
                                         << std::endl;
  starAnimationPlayed = true;
  vemo::CSmartPtr<vemo::CSprite> star = LoadSpriteFile(kMapBigStarSprite);
  if (!star) return;
  const float x = static_cast<float>(entry.GfxPosition.x);
  const float y = static_cast<float>(entry.GfxPosition.y);
  star->SetCenterPositionXY(entry.GfxPosition.x, entry.GfxPosition.y);
  INumericFilter* smooth = GetNumericFilter(1);
  ISimpleAnimation* parts[] = {
      new animations::CAlphaSetter(255, 0, smooth),
      new animations::CResizer(80.0f, 75.0f, 320.0f, 305.0f, smooth),
      new animations::CMover(x, y, x, y - 250.0f, smooth, true),
  };
  // The three animations work on the same star and are stepped together from the widget's list,
  // each over kFadeLength. For a box at y 400 the star travels up to y 150.
  for (ISimpleAnimation* part : parts) {
    auto* entryAnimation = new CSimpleUpdatable(star);
    entryAnimation->SetAnimation(part, kFadeLength);
    levelMapWidget->animations.push_back(entryAnimation);
  }
  // Keeps the star unseen until the first animation step gives it its alpha.
  star->SetAlpha(0);
}

// Widens each island's bounds by every box on it; entries with an island number out of range are
// skipped. A single box at (700, 500) gives camera x from 512 - 700 - 150 = -338 to -38 and
// background x from 500 to 900. The report shows the camera minimum as -338 + 1024 = 686 and
// size_x as 400 + 1024 = 1424.
void Impl::WriteIslandCameraReport(const std::vector<CLevelEntry>& entries, std::ostream& out) {
  struct Bounds {
    // Starting minima lie far above and maxima far below real positions, so the first box replaces
    // them. An island without boxes keeps them, and its camera minimum x is printed as 101024.
    float camMinX = 100000.0f, camMinY = 100000.0f, camMaxX = -100000.0f, camMaxY = -100000.0f;
    float bgMinX = 100000.0f, bgMinY = 100000.0f, bgMaxX = -100000.0f, bgMaxY = -100000.0f;
  } islands[kIslandCount];
  for (const CLevelEntry& entry : entries) {
    if (entry.island_id < 0 || entry.island_id >= kIslandCount) continue;
    Bounds& b = islands[entry.island_id];
    const float x = static_cast<float>(entry.GfxPosition.x);
    const float y = static_cast<float>(entry.GfxPosition.y);
    b.bgMinX = std::min(b.bgMinX, x - 200.0f);
    b.bgMinY = std::min(b.bgMinY, y - 150.0f);
    b.bgMaxX = std::max(b.bgMaxX, x + 200.0f);
    b.bgMaxY = std::max(b.bgMaxY, y + 150.0f);
    // The inner call widens the range, the outer one holds it within a fixed limit, so a box far
    // out cannot push the camera beyond that.
    b.camMinX = std::max(std::min(b.camMinX, 512.0f - x - 150.0f), -2488.0f);
    b.camMinY = std::max(std::min(b.camMinY, 384.0f - y - 115.0f), -1865.0f);
    b.camMaxX = std::min(std::max(b.camMaxX, 512.0f - x + 150.0f), 2510.0f);
    b.camMaxY = std::min(std::max(b.camMaxY, 384.0f - y + 115.0f), 1884.0f);
  }
  for (int i = 0; i < kIslandCount; ++i) {
    const Bounds& b = islands[i];
    out << "island: " << i << "\n";
    out << "camera_offset_min: x=\"" << b.camMinX + 1024.0f << "\" y=\"" << b.camMinY + 768.0f
        << "\"\n";
    out << "camera_offset_max: x=\"" << b.camMaxX << "\" y=\"" << b.camMaxY << "\"\n";
    out << "background_pos_min: x=\"" << b.bgMinX << "\" y=\"" << b.bgMinY << "\"\n";
    out << "background_pos_max: size_x=\"" << static_cast<int>(b.bgMaxX - b.bgMinX) + 1024
        << "\" size_y=\"" << static_cast<int>(b.bgMaxY - b.bgMinY) + 768 << "\"\n";
  }
}

void Impl::WriteIslandCameraReport() const {
  SaveIslandCameraReport(levelEntries);
}

void Impl::SaveIslandCameraReport(const std::vector<CLevelEntry>& entries) {
  std::ostringstream out;
  WriteIslandCameraReport(entries, out);
  vemo::WriteUserFile(vemo::GetWritePath(kIslandCameraReport), out.str());
}

// The selector runs first, as it may switch islands and rebuild the widget's contents before they
// are used below. A popup holds back the path overlay, animations, mouse and camera of the island
// view, but not the ball or a leave already begun.
void Impl::Update() {
  if (mapHints) mapHints->UpdateTutorial();
  if (mapStarCounter) mapStarCounter->Update();
  if (islandSelector) UpdateIslandSelector();
  if (!levelMapWidget) return;
  CLevelMapWidget& widget = *levelMapWidget;
  if (GetMapPopUpHandler() == nullptr) {
    if (!widget.newPathSprite &&
        static_cast<int>(widget.timer.GetMilliseconds()) > widget.overlayDelay &&
        widget.newPath && !widget.newPath->IsEmpty()) {
      widget.newPathSprite = DrawProgressively(widget.newPath.Get());
      if (widget.newPathSprite) widget.newPathSprite->SetZ(58);
    }
    const int now = static_cast<int>(widget.timer.GetMilliseconds());
    // Takes at most one step a frame, however much time has passed, so animations slow down on
    // long frames instead of jumping.
    if (now - widget.lastAnimationStep > kStep) {
      widget.lastAnimationStep = now;
      UpdateSimpleUpdatables(widget.animations, kStep);
    }
    if (widget.mouseController != nullptr) widget.mouseController->Update();
    if (widget.cameraManager && widget.cameraManager->enabled) widget.cameraManager->Update();
  }
  // Tested again because the widget's deletion sets this pointer to null, and the updates above
  // may have run other code. The reference is of no use once that has happened.
  if (!levelMapWidget) return;
  UpdateBall();
  // Handing over a level needs the delay to be over, a callback not yet used and a mouse
  // controller. The last condition keeps a change to the sea view, which also sets `leaving` but
  // deletes the controller, from loading a level.
  if (!widget.leaving) return;
  // The leave.
  if (static_cast<int>(widget.timer.GetMilliseconds()) - widget.leaveStart <=
          static_cast<int>(kMapLeaveMilliseconds) ||
      levelCallback == nullptr || widget.mouseController == nullptr)
    return;
  // Reached when a harbour was chosen but OpenSeaView found no camera manager and so kept the
  // controller. Deleting it makes later frames stop at the test above.
  if (IsSeaMapName(widget.levelToLoad)) {
    widget.DeleteMouseController();
    return;
  }
  ITazzleLevelCallback* callback = levelCallback;
  levelCallback = nullptr;
  // Copied because the string lives in the widget, which the callback may delete while still using
  // its argument. The solution below is copied for the same reason.
  const std::string level = widget.levelToLoad;
  if (widget.withSolution) {
    const std::string solution = widget.solutionToPlay;
    // The callback closes the map: nothing of this screen is touched after it.
    callback->PlaySolution(solution, level);
  } else {
    callback->LoadLevel(level);
  }
}

// Takes the shortest wait among everything Update does on a clock, starting from no deadline at
// all. Whatever needs every frame returns at once. Timed work added to Update must be counted here
// too, or it may run late.
unsigned int Impl::MillisecondsUntilWork() {
  constexpr unsigned int kAtOnce = vemo::CTask::kEveryMillisecond;
  if (mapHints && mapHints->GetRunner() != nullptr) return kAtOnce;
  if (ballRoller && ballRoller->moving) return kAtOnce;
  unsigned int wait = vemo::CTask::kNoDeadline;
  // Clamped at zero because a timer can be reset behind the last noted step: 5 - 30 = -25 would
  // become 4294967271 as an unsigned number and look like a very long time.
  const auto since = [](vemo::CTimer& timer, int last) {
    return static_cast<unsigned int>(std::max(static_cast<int>(timer.GetMilliseconds()) - last, 0));
  };
  if (mapStarCounter) wait = std::min(wait, mapStarCounter->MillisecondsUntilStep());
  if (islandSelector) {
    // The sea view, shown or about to switch islands, reads its clock at
    // every pass; hidden, only at its steps.
    CIslandSelector& sea = *islandSelector;
    if (!sea.hidden || sea.pendingIsland != -1 || sea.destinationIsland != -1 ||
        sea.chosenIsland != -1)
      return kAtOnce;
    wait = std::min(wait, vemo::CTask::UntilStep(since(sea.timer, sea.lastStep), kStep));
  }
  if (!levelMapWidget) return wait;
  CLevelMapWidget& widget = *levelMapWidget;
  if (widget.leaving) return kAtOnce;
  // Under a popup Update skips the path overlay, animation steps and camera, so their deadlines do
  // not count.
  if (GetMapPopUpHandler() != nullptr) return wait;
  if (!widget.newPathSprite && widget.newPath && !widget.newPath->IsEmpty())
    wait = std::min(
        wait, vemo::CTask::UntilStep(since(widget.timer, 0),
                                     static_cast<unsigned int>(std::max(widget.overlayDelay, 0))));
  wait =
      std::min(wait, vemo::CTask::UntilStep(since(widget.timer, widget.lastAnimationStep), kStep));
  if (widget.cameraManager) wait = std::min(wait, widget.cameraManager->MillisecondsUntilWork());
  return wait;
}

// Rolls the ball and acts on its arrival in the same frame, which is why `arrived` is tested
// twice. Setting `leaving` makes the choice happen once, and an ordinary box starts the fade whose
// end Update waits for. While editing, an arrived ball simply stays. The caller has checked that
// the widget exists.
void Impl::UpdateBall() {
  if (!ballRoller) return;
  CBallRoller& ball = *ballRoller;
  if (!ball.arrived) RollBall(&ball);
  if (!ball.arrived) return;
  CLevelMapWidget& widget = *levelMapWidget;
  if (widget.leaving || IsMapEditing()) return;
  if (!IsSeaMapName(widget.levelToLoad)) {
    widget.leaving = true;
    widget.leaveStart = static_cast<int>(widget.timer.GetMilliseconds());
    FadeToBlack(kMapLeaveMilliseconds);
    return;
  }
  OpenSeaView();
}

void Impl::RollBall(CBallRoller* roller) {
  CBallRoller& ball = *roller;
  // A long pause counts as half a second at most, so the ball does not leap across the map. The
  // timer is marked even while the ball rests; otherwise the first rolling frame would include the
  // time at rest.
  const float dt = std::min(ball.timer.GetDeltaSeconds(), 0.5f);
  ball.timer.MarkUpdate();
  if (ball.moving) {
    const vemo::CVector2<float> d(ball.target.x - ball.position.x, ball.target.y - ball.position.y);
    const float length = Length(d);
    // On the exact target there is no direction, and dividing by zero would spoil the position for
    // good.
    if (length != 0.0f) {
      ball.position.x += dt * (d.x / length) * 150.0f * ball.speedFactor;
      ball.position.y += dt * (d.y / length) * 150.0f * ball.speedFactor;
    }
    // With path left, the factor grows by the seconds passed, so from rest it takes about a second
    // to reach the full 150 units a second. With the path used up it shrinks by a tenth each call,
    // whatever the frame time: 1, 0.9, 0.81.
    if (ball.speedFactor < 1.0f)
      ball.speedFactor = ball.path.empty() ? ball.speedFactor * 0.9f : ball.speedFactor + dt;
    else if (ball.path.empty())
      ball.speedFactor *= 0.9f;
    if (ball.ball) {
      const float angle = ball.ball->GetAngle() + (d.x > 0.0f ? -0.05f * dt : 0.05f * dt);
      ball.ball->SetAngle(angle);
    }
    ball.SetPosition(ball.position);
    // 12.25 is 3.5 squared: the box counts as reached when the distance measured before this
    // frame's move was under 3.5 units. With a path of 4, 7 the ball near 4 drops it, aims at 7
    // and already takes 7 as its current index. Near 7 the path runs empty and the ball has
    // arrived, unless keepGoing lets it roll on.
    if (length * length < 12.25f) {
      if (!ball.path.empty()) ball.path.pop_front();
      if (!ball.path.empty()) {
        const int next = ball.path.front();
        const bool valid = next >= 0 && next < static_cast<int>(ball.levelEntries.size());
        ball.target = valid ? vemo::CVector2<float>(
                                  static_cast<float>(ball.levelEntries[next].GfxPosition.x),
                                  static_cast<float>(ball.levelEntries[next].GfxPosition.y))
                            : vemo::CVector2<float>(0.0f, 0.0f);
        ball.currentIndex = next;
      } else if (!ball.keepGoing) {
        ball.arrived = true;
      }
    }
  }
}

// Needs a ball, which UpdateBall has checked. Without a camera manager the view stays as it is,
// though `leaving` is set all the same.
void Impl::OpenSeaView() {
  CLevelMapWidget& widget = *levelMapWidget;
  widget.leaving = true;
  widget.leaveStart = static_cast<int>(widget.timer.GetMilliseconds());
  if (widget.cameraManager) {
    widget.cameraManager->SetIsland(0, kFadeLength);
    widget.DeleteMouseController();
    widget.FadeOutAll(kFadeLength);
    if (islandSelector) {
      CIslandSelector& sea = *islandSelector;
      sea.Show(kFadeLength);
      sea.BuildRouteDrawings(widget.currentIsland, widget.levelToLoad == kOpenSeaMapExitLevel);
      vemo::CVector2<float> start = ballRoller->position;
      vemo::CSmartPtr<vemo::CSprite>& slot = GetMapSpriteHandOver();
      // A sprite left in the hand-over slot becomes the boat and starts from its own place;
      // otherwise a new boat starts where the ball stopped. The slot is emptied so that the sprite
      // is taken over only once.
      if (slot) {
        sea.boat = slot;
        slot = vemo::CSmartPtr<vemo::CSprite>();
        start = sea.boat->GetCenterPosition();
      } else {
        sea.boat = LoadSpriteFile(kBoatSprite);
        if (sea.boat) sea.boat->SetCenterPosition(start);
      }
      // Clears what an earlier trip left behind. An old target would pull the boat there at once,
      // and an empty route keeps it still until a new one is set.
      sea.boatPosition = start;
      sea.routeIndex = 0;
      sea.route.clear();
      sea.boatTarget.reset();
      sea.destinationIsland = -1;
      sea.boatSpritePosition = start;
      sea.boatVelocity = vemo::CVector2<float>(0.0f, 0.0f);
      // The ball is moved far out of view rather than removed, since SwitchToIsland sets it down
      // again at a harbour.
      if (ballRoller->ball) ballRoller->ball->SetCenterPositionXY(-100000, -100000);
      if (ballRoller->shadow) ballRoller->shadow->SetCenterPositionXY(-100000, -100000);
    }
  }
  vemo::CLog::GetSingletonPtr()->Debug() << "Map shows the sea" << std::endl;
  if (mapHints) mapHints->OnTutorialEvent(2);
}

void Impl::UpdateIslandSelector() {
  CIslandSelector& sea = *islandSelector;
  const int now = static_cast<int>(sea.timer.GetMilliseconds());
  if (now - sea.lastStep > kStep) {
    sea.lastStep = now;
    // While the delay runs, the clock is set back at each step, so the reveal times of the routes
    // and the pending island only begin to count afterwards.
    if (sea.animationDelay > 0) {
      sea.animationDelay -= kStep;
      sea.timer.Reset();
      sea.lastStep = 0;
    } else {
      sea.animationDelay = 0;
      UpdateSimpleUpdatables(sea.animations, kStep);
    }
    if (!sea.route.empty()) {
      // The boat swims along the route, at most 20 units a step.
      const int n = static_cast<int>(sea.route.size());
      // Skips the waypoints the budget covers, each measured from the boat and not from the
      // waypoint before. With a budget of 20 and distances of 8, 11 and 30, the first two are
      // passed (12, then 1 left) and the boat heads for the third.
      float budget = kBoatBudget;
      vemo::CVector2<float> d(0.0f, 0.0f);
      bool examined = false;
      while (sea.routeIndex < n) {
        d = vemo::CVector2<float>(sea.route[sea.routeIndex].x - sea.boatPosition.x,
                                  sea.route[sea.routeIndex].y - sea.boatPosition.y);
        examined = true;
        budget -= Length(d);
        if (budget >= 0.0f) {
          ++sea.routeIndex;
          if (sea.routeIndex == n) break;
        }
        if (budget <= 0.0f) break;
      }
      // At the end of the route a known target is taken exactly. Without one the boat makes its
      // last step towards the final waypoint and then stays, as no waypoint is examined any more.
      if (sea.boatTarget && sea.routeIndex == n) {
        sea.boatPosition = *sea.boatTarget;
      } else if (examined) {
        const vemo::CVector2<float> step = Shortened(d, kBoatBudget);
        sea.boatPosition = vemo::CVector2<float>(sea.boatPosition.x + step.x,
                                                 sea.boatPosition.y + step.y);
      }
      if (sea.boat) {
        // The sprite follows the boat's position with a limited change of velocity, so it rounds
        // corners instead of turning sharply. Once a target is set it heads straight there, as
        // steering alone could carry it past.
        const vemo::CVector2<float> steer = Shortened(
            vemo::CVector2<float>(sea.boatPosition.x - sea.boatSpritePosition.x,
                                  sea.boatPosition.y - sea.boatSpritePosition.y),
            kBoatSteer);
        sea.boatVelocity = vemo::CVector2<float>(sea.boatVelocity.x + steer.x,
                                                 sea.boatVelocity.y + steer.y);
        if (sea.boatTarget)
          sea.boatVelocity = vemo::CVector2<float>(sea.boatTarget->x - sea.boatSpritePosition.x,
                                                   sea.boatTarget->y - sea.boatSpritePosition.y);
        sea.boatVelocity = Shortened(sea.boatVelocity, kBoatSpriteSpeed);
        sea.boatSpritePosition = vemo::CVector2<float>(sea.boatSpritePosition.x + sea.boatVelocity.x,
                                                       sea.boatSpritePosition.y + sea.boatVelocity.y);
        sea.boat->PlayAnimation(sea.boatVelocity.x > 0.0f ? "swim_right" : "swim_left");
        sea.boat->SetCenterPosition(sea.boatSpritePosition);
      }
    }
  }
  if (!sea.hidden) {
    if (sea.mouseController != nullptr) sea.mouseController->Update();
    // Each route is drawn once, after its reveal time and not while another slow drawing is
    // running; the stored sprite marks it as done.
    for (CIslandSelector::CRouteDrawing& record : sea.routeDrawings) {
      if (record.sprite || !record.drawing) continue;
      if (static_cast<int>(sea.timer.GetMilliseconds()) <= record.revealTime ||
          IsSlowDrawingRunning())
        continue;
      const vemo::CVector2<float> corner = record.drawing->GetTopLeft();
      record.drawing->Scale(vemo::CVector2<float>(kSeaMapScale, kSeaMapScale), corner);
      record.sprite = DrawProgressively(record.drawing.Get());
      if (record.sprite) {
        const vemo::CRect<int> rect = record.sprite->GetRect();
        record.sprite->Resize(static_cast<int>(static_cast<float>(rect.w) * kSeaMapEnlarge),
                              static_cast<int>(static_cast<float>(rect.h) * kSeaMapEnlarge));
        record.sprite->SetZ(59);
        record.sprite->SetZ(58);
      }
    }
  }
  if (sea.pendingIsland != -1 && static_cast<int>(sea.timer.GetMilliseconds()) > kPendingIslandDelay) {
    sea.chosenIsland = sea.pendingIsland;
    sea.Hide();
    sea.pendingIsland = -1;
  }
  // The boat has used up its route; an empty route counts as used up at once. The harbour is
  // looked up before the destination is cleared, and the chosen island is acted on below in this
  // same frame.
  if (sea.destinationIsland != -1 && sea.routeIndex >= static_cast<int>(sea.route.size())) {
    sea.chosenIsland = sea.destinationIsland;
    sea.boat = vemo::CSmartPtr<vemo::CSprite>();
    sea.Hide();
    const auto harbour = sea.harbours.find(sea.destinationIsland);
    sea.destinationIsland = -1;
    if (harbour != sea.harbours.end())
      sea.boatTarget.reset(new vemo::CVector2<float>(harbour->second));
  }
  if (sea.chosenIsland != -1) SwitchToIsland(sea.chosenIsland);
}

// Rebuilds the island view for another island and hides the sea. After an opening animation the
// ball keeps its place; otherwise it is stopped and put at the island's harbour. The island is set
// before the camera, boxes and paths, which are made for it.
void Impl::SwitchToIsland(int island) {
  CIslandSelector& sea = *islandSelector;
  bool resetBall = true;
  if (sea.openingAnimation) {
    if (sea.mouseController != nullptr) sea.mouseController->enabled = true;
    sea.openingAnimation = false;
    resetBall = false;
  }
  sea.chosenIsland = -1;
  if (!levelMapWidget) return;
  CLevelMapWidget& widget = *levelMapWidget;
  widget.mapSprites.clear();
  widget.islandDrawing = nullptr;
  DeleteSimpleUpdatables(widget.animations);
  widget.SetIsland(island);
  widget.UpdateCameraManager();
  widget.DeleteBoxes();
  widget.MakeMouseController();
  widget.levelToLoad.clear();
  widget.backgroundSprites.clear();
  widget.pathsSprite = vemo::CSmartPtr<vemo::CSprite>();
  widget.newPathSprite = vemo::CSmartPtr<vemo::CSprite>();
  widget.paths = DrawingHandle();
  widget.newPath = DrawingHandle();
  widget.leaving = false;
  widget.withSolution = false;
  if (widget.ballRoller && resetBall) {
    CBallRoller& ball = *widget.ballRoller;
    // The last harbour entry of the island wins. Without one the ball is stopped but keeps its old
    // position.
    int harbour = -1;
    for (int i = 0; i < static_cast<int>(widget.levelEntries.size()); ++i)
      if (widget.levelEntries[i].type == kLevelEntrySeaMap && widget.levelEntries[i].island_id == island)
        harbour = i;
    ball.path.clear();
    ball.moving = false;
    ball.timer.Reset();
    ball.speedFactor = 0.0f;
    ball.arrived = false;
    ball.keepGoing = false;
    ball.currentIndex = harbour;
    if (harbour != -1) {
      const vemo::CVector2<int>& p = widget.levelEntries[harbour].GfxPosition;
      ball.position = ball.target = vemo::CVector2<float>(static_cast<float>(p.x), static_cast<float>(p.y));
      ball.SetPosition(ball.position);
    }
  }
  // Copies, because BuildLevelBoxes also fills the widget's own entry list, and passing that list
  // to it would have it read what it is replacing.
  const std::vector<CLevelEntry> entries = widget.levelEntries;
  const std::vector<CLevelConnection> links = widget.connections;
  widget.BuildLevelBoxes(entries, links);
  widget.currentLevel.clear();
  widget.BuildConnectionDrawings();
  // Has to follow the rebuilding, since the sprites to fade in are the new ones. The known paths
  // come back at half strength, 128 of 255, so a new path stands out against them.
  if (widget.fadingOut) {
    widget.fadingOut = false;
    if (widget.mouseController != nullptr) widget.mouseController->enabled = true;
    widget.FadeSprite(widget.pathsSprite, false, kFadeLength, 128);
    widget.FadeSprite(widget.newPathSprite, false, kFadeLength, 255);
    for (const auto& sprite : widget.mapSprites) widget.FadeSprite(sprite, false, kFadeLength, 255);
    for (const auto& sprite : widget.backgroundSprites) widget.FadeSprite(sprite, false, kFadeLength, 255);
    for (CCheapWidget* box : widget.boxes.widgets) widget.FadeSprite(box->sprite, false, kFadeLength, 255);
  }
  sea.Hide();
  vemo::CLog::GetSingletonPtr()->Debug() << "Map shows island " << island << std::endl;
  if (mapHints) mapHints->OnTutorialEvent(1);
}

}  // namespace tazzle
