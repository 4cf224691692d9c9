/*
 * Runs the level map screen: it builds the boxes, thumbnails, flags and path drawings of an
 * island, turns clicks into a level to load or a popup, and in map editing lets boxes be moved and
 * linked. The ids of boxes and edit buttons are indexes into levelEntries, which ties the widgets
 * to the data. SetIsland has to come before BuildLevelBoxes and BuildConnectionDrawings, because
 * both read currentIsland. Rocking, bobbing and fading share one animation list, so a fade first
 * has to deal with whatever already moves its sprite. Sprites of the map are held in mapSprites
 * and backgroundSprites, while the award records keep bare pointers for finding theirs again.
 */
#include "tazzle_full/map/clevelmapwidget.h"

#include <filesystem>

#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/map/cmapdrawings.h"
#include "tazzle_full/map/cstarcounter.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/clevelsolutionswidget.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/solutionsummary.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/spritecollection.h"
#include "vemo/input/mouse.h"
#include "vemo/io/userfolders.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

// Used both when the paths are shown and as the start of their fade in FadeOutAll; if the two
// differed, the paths would jump in brightness as the fade begins.
constexpr int kPathsAlpha = 128;
constexpr int kDrawingDepth = 59;
// The name of the box under the pointer, on the screen.
constexpr int kBoxTextX = 362;
constexpr int kBoxTextY = 730;
// Map editing: the edit button over a box, the picture of a button over a
// box out of reach, the drag button that moves a box.
constexpr int kEditButtonHalf = 29;
constexpr const char* kEditButtonUnreachable = "data/gfx/ui/map_unreachables.png";
// A bit other than 1, the one HandleEvent takes for linking, so moving a box and drawing a path
// stay separate gestures.
constexpr unsigned int kMoveBoxButtons = 4;
constexpr int kEditingThumbnailAlpha = 200;
constexpr int kEditingThumbnailDepth = 53;

// Appends without looking for an entry of the same sprite, so one sprite can have several.
// FadeListSprite counts on this when it ends the movements of a sprite. The list holds bare
// pointers, which the widget's destructor releases.
CSimpleUpdatable* AddAnimation(SimpleUpdatableList* list, const vemo::CSmartPtr<vemo::CSprite>& sprite,
                               ISimpleAnimation* animation, int duration, bool pingPong) {
  auto* entry = new CSimpleUpdatable(sprite);
  entry->SetAnimation(animation, duration);
  entry->pingPong = pingPong;
  list->push_back(entry);
  return entry;
}

// Tells the hovered box that the pointer left, hides its thumbnail at once
// and clears hovered and pressed. The slide-out alone is not enough: the
// list stepping it may go with the mouse controller (a click that opens the
// sea view), and a card left behind would stay over the next view.
void LeaveHoveredBox(CCheapWidgetGroup* group) {
  if (CCheapWidget* box = group->hovered) {
    box->SetMouseState(false);
    if (box->hoverSprite) box->AnimateSpriteOut(box->hoverSprite, CCheapWidget::kHoverAtOnce);
  }
  group->hovered = nullptr;
  group->pressed = nullptr;
}

}  // namespace

bool IsMapEditing() {
  return CGlobalOptions::GetSingletonPtr()->debugOptions->mapEditing;
}

int GetMapStarCount() {
  return CTazzleLevelList::GetSingletonPtr()->GetStarManager().GetStarCount(true);
}

// Island 2 gives "data/gfx/ui/map_island2_background.xml". In map editing the island is -1, which
// gives "map_island-1_background.xml" in the same folder.
std::string GetIslandBackgroundFileName(int island) {
  return "data/gfx/ui/map_island" + std::to_string(island) + "_background.xml";
}

// Sprites are matched by identity, not by picture, and the first match wins. A new entry comes
// back without an animation, which the caller has to set.
CSimpleUpdatable* FindOrAddSpriteAnimation(SimpleUpdatableList* list,
                                           const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  for (CSimpleUpdatable* entry : *list)
    if (entry->sprite.Get() == sprite.Get()) return entry;
  auto* entry = new CSimpleUpdatable(sprite);
  list->push_back(entry);
  return entry;
}

// Starts a fade between 0 and alpha, or turns round one that is under way. An empty sprite is
// passed over, so callers need not test theirs.
void FadeListSprite(SimpleUpdatableList* list, const vemo::CSmartPtr<vemo::CSprite>& sprite,
                    bool fadeOut, int duration, int alpha) {
  if (!sprite) return;
  CSimpleUpdatable* entry = nullptr;
  for (CSimpleUpdatable* candidate : *list) {
    if (candidate->sprite.Get() != sprite.Get()) continue;
    entry = candidate;
    break;
  }
  if (entry == nullptr) {
    entry = new CSimpleUpdatable(sprite);
    list->push_back(entry);
  } else if (fadeOut && entry->pingPong) {
    // A rocking or bobbing sprite stops: every entry of it ends, the first
    // one takes the fade.
    for (CSimpleUpdatable* other : *list)
      if (other->sprite.Get() == sprite.Get()) other->finished = true;
  }
  // A new entry has no animation yet and a stopped one was just marked finished, so both get a
  // fresh fade. With alpha 128 it runs from 128 to 0 going out and from 0 to 128 coming in.
  if (entry->animation == nullptr || entry->finished) {
    entry->SetAnimation(new animations::CAlphaSetter(fadeOut ? alpha : 0, fadeOut ? 0 : alpha,
                                                     GetNumericFilter(1)),
                        duration);
  } else {
    // The running animation is reversed whatever fadeOut says, and duration and alpha go unused.
    // Asking twice for the same direction would thus undo the first request, which is why
    // FadeOutAll lets itself run once.
    entry->reversing = !entry->reversing;
  }
}

// The name is lowered first, so spellings that differ in case share one entry. A miss is stored
// even when loading gives no drawing; AddIslandDrawing relies on that empty entry to put a new
// drawing in.
CTazzleDrawingResourceManager::CDrawingResource* GetCachedDrawing(
    CTazzleDrawingResourceManager* manager, const std::string& fileName) {
  if (manager == nullptr) return nullptr;
  const std::string key = vemo::StringToLower(fileName);
  CTazzleDrawingResourceManager::CDrawingResource* entry = manager->FindDrawing(key);
  if (entry != nullptr) return entry;
  return manager->AddDrawing(key, DrawingHandle(manager->GetDrawing(key)));
}

// Controller and camera may each be missing. Blocking also releases the hovered box, or its card
// would stay up while the map is held; unblocking leaves the hover state alone.
void SetMapInputBlocked(CCheapMouseController* controller,
                        const vemo::CSmartPtr<CCameraManager>& cameraManager, bool block) {
  if (controller != nullptr) {
    controller->enabled = !block;
    if (block) LeaveHoveredBox(controller->group);
  }
  if (cameraManager) cameraManager->SetInputBlocked(block);
}

// The rectangle starts at -10000 and is 20000 wide and high, so it reaches to 10000 on both axes.
// Whether pointer events are ignored is settled here once: switching map editing on later does not
// bring them back for this widget.
CLevelMapWidget::CLevelMapWidget()
    : CWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(),
              vemo::CRect<int>(-10000, -10000, 20000, 20000), false, "loadgame Window", "") {
  // The widget covers the whole desktop; outside map editing (its edit
  // buttons) it has nothing to click, and a popup opened before the map (a
  // file dropped at start-up) must still get the pointer.
  if (!IsMapEditing()) {
    for (int type : {vemo::ui::IEvent::event_mouse_move, vemo::ui::IEvent::event_mouse_leave,
                     vemo::ui::IEvent::event_mouse_enter, vemo::ui::IEvent::event_mouse_button_down,
                     vemo::ui::IEvent::event_mouse_button_up})
      SetEventIgnored(type, true);
  }
  MakeMouseController();
}

// Users go before what they use: the animations before the sprites' boxes, and the mouse
// controller before the boxes it points to, since letting it go still touches the hovered one. The
// owner's pointer is cleared first, and only if it still names this widget, so that a successor
// already stored there is kept.
CLevelMapWidget::~CLevelMapWidget() {
  if (owner != nullptr && *owner == this) *owner = nullptr;
  DeleteEditButtons();
  SetMapPopUpHandler(nullptr);
  DeleteSimpleUpdatables(animations);
  cameraManager = vemo::CSmartPtr<CCameraManager>();
  DeleteMouseController();
  DeleteBoxes();
  ballRoller = vemo::CSmartPtr<CBallRoller>();
}

// Drops a present controller first, so it can be called again without leaving two at work on the
// same boxes.
void CLevelMapWidget::MakeMouseController() {
  DeleteMouseController();
  mouseController = new CCheapMouseController(&boxes);
  mouseController->cameraTransform = true;
  mouseController->maxDesktopChildren = 1;
  vemo::CMouse::GetSingletonPtr()->AddMouseable(mouseController);
}

void CLevelMapWidget::DeleteMouseController() {
  // The box under the pointer lets its thumbnail go first.
  if (mouseController != nullptr) LeaveHoveredBox(&boxes);
  // Clearing the pointer afterwards makes a second call harmless, as deleting null does nothing.
  delete mouseController;
  mouseController = nullptr;
}

// Hovered and pressed are cleared before the removal because they would otherwise point to boxes
// that are gone. Each round takes the last box, so the list shrinks until it is empty.
void CLevelMapWidget::DeleteBoxes() {
  boxes.hovered = nullptr;
  boxes.pressed = nullptr;
  while (!boxes.widgets.empty()) boxes.RemoveWidget(boxes.widgets.back());
}

// The index is passed on as the button's id, by which dragging, linking and clicking find the
// entry again. The button is a square of 58 around the box's centre: an entry at (512, 384) gives
// a corner at (483, 355).
void CLevelMapWidget::AddEditButton(int index, const std::string& spriteFile) {
  const vemo::CVector2<int>& p = levelEntries[index].GfxPosition;
  auto* button = new vemo::ui::CModifiedButtonWidget(
      this,
      vemo::CRect<int>(p.x - kEditButtonHalf, p.y - kEditButtonHalf, 2 * kEditButtonHalf,
                       2 * kEditButtonHalf),
      false, "load_button", spriteFile, index);
  button->SetDraggable(true);
  button->SetDragButtons(kMoveBoxButtons);
  // A drag reports how far the button has to go; it goes.
  button->onDrag.Connect(static_cast<vemo::ui::CWidget*>(button), &vemo::ui::CWidget::MoveByXY,
                         mySlotHolder);
  editButtons.push_back(button);
}

void CLevelMapWidget::DeleteEditButtons() {
  for (vemo::ui::CModifiedButtonWidget* button : editButtons) delete button;
  editButtons.clear();
  // The remembered start is an index into the old set of entries, so it must not outlive the
  // buttons.
  dragStart = -1;
}

// In map editing this adds the linking gesture on top of the normal handling: a press of button 1
// notes the edit button under the pointer, and the release over another one adds a connection. The
// result of the base class is returned in either case.
bool CLevelMapWidget::HandleEvent(vemo::ui::IEvent& event) {
  // The base handling can end in this widget's deletion, for example through a click slot. The
  // guard, made beforehand, tells so before any member is touched again.
  const vemo::ui::CWidgetGuard guard(*this);
  const bool handled = CWidget::HandleEvent(event);
  if (!guard.IsAlive() || !IsMapEditing()) return handled;
  if (event.type != vemo::ui::IEvent::event_mouse_button_down &&
      event.type != vemo::ui::IEvent::event_mouse_button_up)
    return handled;
  const auto& mouse = static_cast<const vemo::ui::CMouseEvent&>(event);
  if ((mouse.buttons & 1) == 0) return handled;
  vemo::CVector2<int> point(mouse.x, mouse.y);
  // The point is compared with button rectangles, so unless the interface works in screen
  // coordinates it is first taken back through the camera.
  if (!vemo::ui::UsesScreenCoordinates()) point = Gfx::GetCamera()->InverseTransform(point);
  // The right and lower edges are outside: a button at x 483 with width 58 covers 483 to 540.
  // Undraggable buttons do not count as hits.
  const auto under = [&point](const vemo::ui::CModifiedButtonWidget* button) {
    const vemo::CRect<int>& r = button->GetRect();
    return button->IsDraggable() && point.x >= r.x && point.x < r.x + r.w && point.y >= r.y &&
           point.y < r.y + r.h;
  };
  if (event.type == vemo::ui::IEvent::event_mouse_button_down) {
    // Forgets an earlier start first, so a press on empty map cannot link from an old box. Where
    // buttons overlap, the first in the list is taken.
    dragStart = -1;
    for (const vemo::ui::CModifiedButtonWidget* button : editButtons) {
      if (!under(button)) continue;
      dragStart = button->GetId();
      break;
    }
    return handled;
  }
  if (dragStart == -1) return handled;
  for (const vemo::ui::CModifiedButtonWidget* button : editButtons) {
    if (!under(button)) continue;
    // The box it started on ends the search: no path to itself.
    if (button->GetId() == dragStart) break;
    CLevelConnection link;
    link.id_first = dragStart;
    link.id_second = button->GetId();
    connections.push_back(link);
    // Redraws at once so that the new path shows, without waiting for a button to be moved.
    BuildConnectionDrawings();
    break;
  }
  // Cleared whether or not a path came about, so each link needs its own press.
  dragStart = -1;
  return handled;
}

// The slot is not told which button moved, so the positions of the draggable ones are all copied
// back into the entries. Half the size is added to the corner, the reverse of AddEditButton: 483 +
// 29 gives 512 again, so boxes that were not moved do not drift.
void CLevelMapWidget::OnEditButtonMoved() {
  if (IsMapEditing()) {
    const int count = static_cast<int>(levelEntries.size());
    for (const vemo::ui::CModifiedButtonWidget* button : editButtons) {
      if (!button->IsDraggable() || button->GetId() < 0 || button->GetId() >= count) continue;
      const vemo::CRect<int>& r = button->GetRect();
      levelEntries[button->GetId()].GfxPosition =
          vemo::CVector2<int>(r.x + static_cast<int>(r.w * 0.5f), r.y + static_cast<int>(r.h * 0.5f));
    }
    // The boxes' own sprites follow the entries just written. Boxes are looked up by id, since
    // their place in the group differs from the index once some entries have been left out.
    for (CCheapWidget* box : boxes.widgets) {
      if (box->id < 0 || box->id >= count || !box->sprite) continue;
      const vemo::CVector2<int>& p = levelEntries[box->id].GfxPosition;
      box->sprite->SetCenterPositionXY(p.x, p.y);
    }
  }
  ShowEditingThumbnails();
  // In map editing redrawing the paths after a move depends on its own debug option; without it
  // the drawings keep the old positions until the next build.
  if (IsMapEditing() && !CGlobalOptions::GetSingletonPtr()->debugOptions->mapEditingRedrawConnections)
    return;
  BuildConnectionDrawings();
}

void CLevelMapWidget::ShowEditingThumbnails() {
  if (!IsMapEditing()) return;
  // This empties the whole background list, so other background sprites have to be added after the
  // call, as BuildLevelBoxes does.
  backgroundSprites.clear();
  for (const CLevelEntry& entry : levelEntries) {
    if (!entry.completed || (currentIsland != -1 && entry.island_id != currentIsland)) continue;
    vemo::CSmartPtr<vemo::CSprite> thumbnail = LoadSpriteFile(GetSmallThumbnailName(entry.LevelFilename));
    if (!thumbnail) continue;
    thumbnail->SetAlpha(kEditingThumbnailAlpha);
    thumbnail->Resize(192, 144);
    // Centres the 192 wide picture over the box and lets its lower edge end 4.5 below the box's
    // centre. For (512, 384) the corner is x 416 and y 244, cut down from 244.5.
    thumbnail->SetPosition(entry.GfxPosition.x - 96,
                           static_cast<int>(static_cast<float>(entry.GfxPosition.y) - 139.5f));
    thumbnail->SetZ(kEditingThumbnailDepth);
    backgroundSprites.push_back(thumbnail);
  }
}

// Map editing shows the islands together, which -1 stands for. The drawing kept here is a bare
// pointer into the cache entry, so it is valid only as long as that entry holds it.
void CLevelMapWidget::SetIsland(int island) {
  currentIsland = IsMapEditing() ? -1 : island;
  // Reset before the lookup, so the early returns below cannot leave the former island's drawing
  // in place for new strokes.
  islandDrawing = nullptr;
  CTazzleDrawingResourceManager::CDrawingResource* entry =
      GetCachedDrawing(drawingResources, GetIslandDrawingFileName(currentIsland));
  if (entry == nullptr) return;
  islandDrawing = entry->drawing.Get();
  if (islandDrawing == nullptr) return;
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateDrawing(islandDrawing, 0, 1.0f);
  if (!sprite) return;
  sprite->SetZ(kDrawingDepth);
  mapSprites.push_back(sprite);
}

// Takes over the drawing in every case: it ends up in the island's collection or is deleted, and
// the caller must not use it afterwards.
void CLevelMapWidget::AddIslandDrawing(const vemo::CSmartPtr<vemo::CSprite>& sprite,
                                       CTazzleDrawingData* drawing) {
  if (sprite && drawing != nullptr) {
    CTazzleDrawingResourceManager::CDrawingResource* entry =
        GetCachedDrawing(drawingResources, GetIslandDrawingFileName(currentIsland));
    if (islandDrawing == nullptr && entry != nullptr) {
      // The first stroke on an island without a drawing creates the collection. It is stored in
      // the cache entry and not in the widget, so it is found again when the island is next looked
      // up.
      if (!entry->drawing) entry->drawing = DrawingHandle(NewMapDrawingCollection());
      islandDrawing = entry->drawing.Get();
    }
    // A stroke anywhere on the map is the map's own, also in a drawing
    // loaded from its file.
    if (islandDrawing != nullptr) islandDrawing->CoordinateRange = kMapDrawingRange;
    // The widget owns the drawing; one the collection refuses (a corrupt one)
    // goes.
    if (islandDrawing == nullptr || !islandDrawing->AddDrawing(drawing)) delete drawing;
    mapSprites.push_back(sprite);
  } else {
    delete drawing;
  }
  CTazzleDrawingResourceManager::CDrawingResource* entry =
      GetCachedDrawing(drawingResources, GetIslandDrawingFileName(currentIsland));
  if (entry != nullptr) entry->changed = true;
}

// Copies the data, then makes a box for each entry of the current island. Edit buttons and award
// records start afresh, but boxes are added to the group: it should be empty on entry, or boxes of
// an earlier build get a second click connection from the loop at the end.
void CLevelMapWidget::BuildLevelBoxes(const std::vector<CLevelEntry>& entries,
                                      const std::vector<CLevelConnection>& newConnections) {
  levelEntries = entries;
  connections = newConnections;
  awardFlags.clear();
  // Made once and then shared by the boxes, each of which sets its own name on it. It ignores the
  // camera and so keeps its place while the map scrolls. The x constant is its middle: a sprite
  // 200 wide starts at 262.
  if (!boxTextSprite) {
    boxTextSprite = LoadSpriteFile(kBoxTextSprite);
    if (boxTextSprite) {
      boxTextSprite->SetUseCamera(false);
      boxTextSprite->SetPosition(kBoxTextX - boxTextSprite->GetRect().w / 2, kBoxTextY);
    }
  }
  INumericFilter* smooth = GetNumericFilter(1);
  DeleteEditButtons();
  for (int i = 0; i < static_cast<int>(levelEntries.size()); ++i) {
    const CLevelEntry& entry = levelEntries[i];
    // Entries left out still count in i, so ids may have gaps but go on matching levelEntries.
    if (!IsBoxOnIsland(entry, currentIsland)) continue;
    const int type = GetEffectiveBoxType(entry, currentIsland);
    // The look depends on the neighbours too, which is why the whole lists are handed over and not
    // just this entry.
    const CLevelBoxLook look = GetLevelBoxLook(levelEntries, connections, i, currentIsland);
    vemo::CSmartPtr<vemo::CSprite> sprite = LoadSpriteFile(look.spriteFile);
    CCheapWidget* box = boxes.AddWidget(sprite);
    if (IsMapEditing())
      AddEditButton(i, type == kLevelEntrySeaMap || type == kLevelEntrySeaMapExit
                           ? look.spriteFile
                           : std::string(kEditButtonUnreachable));
    const float x = static_cast<float>(entry.GfxPosition.x);
    const float y = static_cast<float>(entry.GfxPosition.y);
    // Without a picture the box stays in the group but gets no id, thumbnail or arrow. Award flags
    // do not hang on the picture and may still come.
    if (sprite) {
      box->id = i;
      sprite->SetCenterPositionXY(entry.GfxPosition.x, entry.GfxPosition.y);
      if (look.thumbnail) MakeThumbnail(box, entry, type);
      if (look.arrow) {
        vemo::CSmartPtr<vemo::CSprite> arrow = LoadSpriteFile(kMapArrowSprite);
        if (arrow) {
          // The arrow moves to and fro between 50.5 and 100.5 above the box's centre: for y 384
          // that is 333.5 to 283.5.
          AddAnimation(&animations, arrow,
                       new animations::CMover(x + 5.0f, y - 50.5f, x + 5.0f, y - 100.5f, smooth,
                                              false),
                       500, true);
          mapSprites.push_back(arrow);
        }
      }
    }
    if (look.awardFlags) AddAwardFlags(entry.LevelFilename, entry.GfxPosition);
    if (sprite && look.rocking) {
      // The durations are spread between about 850 and 1150, so that neighbouring boxes do not
      // rock in step.
      AddAnimation(&animations, sprite, new animations::CRotator(-0.15f, 0.15f, smooth),
                   1000 + vemo::RandomInt(-150, 150), true);
    }
  }
  // The editing thumbnails start the background afresh; the island's own
  // background goes on after them.
  ShowEditingThumbnails();
  vemo::CSmartPtr<vemo::CSprite> background =
      LoadSpriteFile(GetIslandBackgroundFileName(currentIsland));
  if (background) backgroundSprites.push_back(background);
  // Boxes and edit buttons share one click handler, since the id of either is the entry's index.
  for (CCheapWidget* box : boxes.widgets)
    box->onClick.Connect(this, &CLevelMapWidget::OnLevelBoxClicked, mySlotHolder);
  for (vemo::ui::CModifiedButtonWidget* button : editButtons) {
    button->onClick.Connect(this, &CLevelMapWidget::OnLevelBoxClicked, mySlotHolder);
    button->onDragEnd.Connect(this, &CLevelMapWidget::OnEditButtonMoved, mySlotHolder);
  }
}

// Builds the card shown while the pointer is on the box. Its parts are centred on (0, 0), so the
// collection can be moved as one piece. The frame of 207 by 159 leaves a margin of 7.5 on each
// side of the 192 by 144 picture.
void CLevelMapWidget::MakeThumbnail(CCheapWidget* box, const CLevelEntry& entry, int type) {
  vemo::CSmartPtr<vemo::CSprite> collection(new vemo::CSpriteCollection);
  auto* parts = static_cast<vemo::CSpriteCollection*>(collection.Get());
  vemo::CSmartPtr<vemo::CSprite> frame = LoadSpriteFile(kThumbnailFrameSprite);
  if (frame) {
    frame->Resize(207, 159);
    frame->SetZ(53);
    frame->SetRotationCenter(103.5f, 79.5f);
    frame->SetCenterPositionXY(0, 0);
    parts->AddSprite(frame);
  }
  const bool seaBox = type == kLevelEntrySeaMap || type == kLevelEntrySeaMapExit;
  std::string picture = seaBox ? std::string(kSeaThumbnail) : GetSmallThumbnailName(entry.LevelFilename);
  // A level without a thumbnail yet shows the frame alone.
  std::error_code error;
  // The form with an error code is used so that a failing file lookup counts as no picture and
  // does not throw. The sea boxes' fixed picture skips this test.
  if (!seaBox && !std::filesystem::exists(vemo::GetReadPath(picture), error)) picture.clear();
  vemo::CSmartPtr<vemo::CSprite> image =
      picture.empty() ? vemo::CSmartPtr<vemo::CSprite>() : LoadSpriteFile(picture);
  if (image) {
    image->Resize(192, 144);
    image->SetZ(52);
    image->SetRotationCenter(96.0f, 72.0f);
    image->SetCenterPositionXY(0, 0);
    parts->AddSprite(image);
  }
  // Hidden from the start, or every card would lie on the map until its box had been hovered once.
  collection->SetVisible(false);
  box->hoverSprite = collection;
  box->SetTextSprite(boxTextSprite,
                     CTazzleLevelList::GetSingletonPtr()->GetShownLevelName(entry.LevelFilename));
}

// Adds up to two flags that hang from the same point 45 below the box's centre and lean to
// opposite sides. A file name left empty or a sprite that fails to load just leaves its half of
// the record empty.
void CLevelMapWidget::AddAwardFlags(const std::string& levelFile,
                                    const vemo::CVector2<int>& position) {
  const std::pair<std::string, std::string> files = CreateLevelAwardFlag(levelFile);
  CAwardRecord record;
  record.levelFile = levelFile;
  const std::string* names[] = {&files.first, &files.second};
  for (int i = 0; i < 2; ++i) {
    if (names[i]->empty()) continue;
    vemo::CSmartPtr<vemo::CSprite> flag = LoadSpriteFile(*names[i]);
    if (!flag) continue;
    flag->SetRotationCenter(55.0f, 91.0f);
    flag->SetAngle(i == 0 ? -0.45f : 0.45f);
    flag->SetCenterPositionXY(position.x, position.y + 45);
    mapSprites.push_back(flag);
    (i == 0 ? record.first : record.second) = flag.Get();
  }
  // The record keeps plain pointers while mapSprites holds the sprites. They serve to recognise
  // the flags in RefreshLevelBox and are not dereferenced there.
  awardFlags.push_back(record);
}

// Replaces the flags of one level after its results may have changed. The first entry with this
// file name gives the position, and a level that is not on the map changes nothing.
void CLevelMapWidget::RefreshLevelBox(const std::string& levelFile) {
  const CLevelEntry* found = nullptr;
  for (const CLevelEntry& entry : levelEntries) {
    if (entry.LevelFilename != levelFile) continue;
    found = &entry;
    break;
  }
  if (found == nullptr) return;
  // The old flags and their record go before the new ones come.
  for (size_t r = 0; r < awardFlags.size();) {
    if (awardFlags[r].levelFile != levelFile) {
      ++r;
      continue;
    }
    // The last sprite fills the hole, so the order of mapSprites is not kept. The index stays put
    // after a removal because the sprite moved there has not been looked at yet.
    for (size_t s = 0; s < mapSprites.size();) {
      vemo::CSprite* sprite = mapSprites[s].Get();
      if (sprite != nullptr && (sprite == awardFlags[r].first || sprite == awardFlags[r].second)) {
        mapSprites[s] = mapSprites.back();
        mapSprites.pop_back();
      } else {
        ++s;
      }
    }
    // Erased only after the sprites are out, as the search above needs its pointers. The next
    // record slides into place r, so r is not advanced.
    awardFlags.erase(awardFlags.begin() + static_cast<long>(r));
  }
  AddAwardFlags(levelFile, found->GfxPosition);
}

void CLevelMapWidget::RefreshStars() {
  // Updated once and the answer kept, so both counters hear the same result; a second update could
  // already find nothing new. Either counter may be absent.
  const bool grew = CTazzleLevelList::GetSingletonPtr()->GetStarManager().UpdateSolutionStars();
  if (CStarCounter* counter = GetMapStarCounter()) counter->ShowCount(grew);
  if (CStarCounter* counter = GetInLevelStarCounter()) counter->ShowCount(grew);
}

// The fade and its start time are set by the first call alone. A later call during the fade
// changes which level comes next but does not prolong the leaving.
void CLevelMapWidget::LoadLevel(const std::string& levelFile) {
  if (!leaving) {
    leaving = true;
    leaveStart = static_cast<int>(timer.GetMilliseconds());
    FadeToBlack(kMapLeaveMilliseconds);
  }
  levelToLoad = levelFile;
  withSolution = false;
}

// LoadLevel clears withSolution, so the solution has to be set after it; the other way round the
// level would open without one.
void CLevelMapWidget::PlaySolution(const std::string& levelFile, const std::string& solutionFile) {
  LoadLevel(levelFile);
  solutionToPlay = solutionFile;
  withSolution = true;
}

void CLevelMapWidget::UpdateCameraManager() {
  // The namespace is spelled out because the member of the same name hides the free function that
  // does the work.
  tazzle::UpdateCameraManager(&cameraManager, &levelEntries, ballRoller, currentIsland,
                              xmlResources, IsMapEditing());
}

void CLevelMapWidget::FadeSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite, bool fadeOut,
                                 int duration, int alpha) {
  FadeListSprite(&animations, sprite, fadeOut, duration, alpha);
}

// Works once per widget: a second round would meet the running fades in FadeListSprite and turn
// them back. The controller is switched off before the hovered box is released, so pointer
// movement does not bring a card up again during the fade.
void CLevelMapWidget::FadeOutAll(int duration) {
  if (fadingOut) return;
  fadingOut = true;
  if (mouseController != nullptr) mouseController->enabled = false;
  LeaveHoveredBox(&boxes);
  FadeSprite(pathsSprite, true, duration, kPathsAlpha);
  FadeSprite(newPathSprite, true, duration, 255);
  for (const auto& sprite : mapSprites) FadeSprite(sprite, true, duration, 255);
  for (const auto& sprite : backgroundSprites) FadeSprite(sprite, true, duration, 255);
  for (CCheapWidget* box : boxes.widgets) FadeSprite(box->sprite, true, duration, 255);
}

// Rebuilds both collections from the present entries and connections, so it has to follow any
// change to them. The sprite of the new path is only dropped here, since it belongs to the
// collection just replaced.
void CLevelMapWidget::BuildConnectionDrawings() {
  paths = DrawingHandle(NewMapDrawingCollection());
  newPath = DrawingHandle(NewMapDrawingCollection());
  tazzle::BuildConnectionDrawings(levelEntries, connections, currentLevel, currentIsland,
                                  paths.Get(), newPath.Get());
  SetSlowDrawing(false, 2000);
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateDrawing(paths.Get(), 0, 1.0f);
  if (sprite.Get() != pathsSprite.Get()) pathsSprite = sprite;
  // Alpha and depth are set again on each build, as the sprite may be a new one. It may also be
  // missing, in which case the map has no path sprite.
  if (pathsSprite) {
    pathsSprite->SetAlpha(kPathsAlpha);
    pathsSprite->SetZ(kDrawingDepth);
  }
  SetSlowDrawing(false, 2000);
  newPathSprite = vemo::CSmartPtr<vemo::CSprite>();
}

// ClickLevelBox decides what a click means and this method carries it out, both for boxes and for
// edit buttons. Ignored and refused clicks return before levelToLoad is touched, so an earlier
// choice survives them.
void CLevelMapWidget::OnLevelBoxClicked(int index) {
  const CLevelBoxClick click = ClickLevelBox(levelEntries, index, ballRoller.Get());
  if (click.outcome == CLevelBoxClick::kIgnored) return;
  if (click.outcome == CLevelBoxClick::kRefused) {
    // A box that cannot be entered says so; a click while the map acts on an
    // earlier one is simply not taken.
    if (levelEntries[index].type == kLevelEntryLocked) ShowRefusal();
    return;
  }
  levelToLoad = click.levelToLoad;
  if (click.handOverBoxSprite) {
    for (CCheapWidget* box : boxes.widgets) {
      if (!box->sprite || box->id != index) continue;
      // The sprite moves to a slot outside the widget, so it outlives the boxes deleted with the
      // map. The box gives up its own pointer, which also keeps FadeOutAll from fading a sprite
      // that is now in other hands.
      vemo::CSmartPtr<vemo::CSprite>& slot = GetMapSpriteHandOver();
      if (slot.Get() != box->sprite.Get()) {
        slot = box->sprite;
        box->sprite = vemo::CSmartPtr<vemo::CSprite>();
      }
      break;
    }
  }
  if (click.openSolutions) {
    // The map stands still behind the popup: the box lets its thumbnail go
    // first, or it would stay beside the popup.
    LeaveHoveredBox(&boxes);
    auto* handler = new CPopUpHandler;
    // The handler is registered before the popup is made, and the popup is handed to it last, with
    // layout and events complete. The widget's destructor takes the registration back.
    SetMapPopUpHandler(handler);
    auto* popup = new CLevelSolutionsWidget(this, levelEntries[index].LevelFilename);
    popup->CreateLayout();
    popup->ConnectEvents();
    handler->SetCurrentPopUp(popup);
  }
}

void CLevelMapWidget::ShowRefusal() {
  const CMessageBoxTexts texts = GetRefusedClickMessage();
  ShowMapMessageBox(texts);
}

}  // namespace tazzle
