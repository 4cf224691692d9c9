/*
 * Lays out the sea view, where the player picks an island, and decides what a click on an island
 * does. Build makes the sea picture, then has BuildIsland add each island's picture, its lock or
 * name, and its button, and last reads the sea routes. BuildRouteDrawings needs those routes and
 * records the current island, from which a later click looks up the boat's trip. OnIslandClicked
 * leaves the decision to DecideIslandClick and then shows a message, chooses the island or fills
 * the route. Hide and Show fade the same sprite lists and share the hidden flag; Hide deletes the
 * mouse controller and Show makes a new one.
 */
#include "tazzle_full/map/cislandselector.h"

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/cmapdrawings.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/levelthumbnails.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/spritecollection.h"
#include "vemo/input/mouse.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// Above this many stars the player is told how many an island needs, not how
// many are missing.
constexpr int kManyStars = 70;

}  // namespace

// An island opens on screen just once, when the stars have passed its amount since the last
// reveal. With 20 needed, 25 owned and 15 at the last reveal it is opening; with 22 at the last
// reveal it is simply open.
CIslandLock GetIslandLock(int starAmount, int stars, int starsAtLastReveal, bool animate) {
  CIslandLock lock;
  lock.locked = starAmount > stars;
  // The test for zero stars only matters when the last reveal count is negative: an island that
  // needs 0 stars then opens without the animation.
  lock.opening = !lock.locked && starAmount > starsAtLastReveal && stars != 0 && animate;
  return lock;
}

std::string GetIslandProgressText(int completedLevels, int solvedAllWays, int levels) {
  // Both counts the progress is made of, each out of the island's levels and
  // named, so that it does not read as levels out of twice as many.
  const std::string of = "/" + std::to_string(levels) + " ";
  // With 12 levels won, 5 solved all ways and 30 levels this gives "12/30 ..., 5/30 ...", the dots
  // being the localized names.
  return std::to_string(completedLevels) + of + GetLocalizedText("LOL_ISLAND_LEVELS_WON") + ", " +
         std::to_string(solvedAllWays) + of + GetLocalizedText("LOL_ISLAND_SOLVED_ALL_WAYS");
}

CMessageBoxTexts GetNotEnoughStarsMessage(int starAmount, int stars) {
  const std::string amount = std::to_string(starAmount);
  CMessageBoxTexts texts;
  // Both counts must be above kManyStars for the first wording: 75 stars against an island of 80
  // gets it, 70 stars against the same island does not.
  if (stars > kManyStars && starAmount > kManyStars)
    texts.text = GetLocalizedText("LOL_YOU_NEED") + " " + amount + " " +
                 GetLocalizedText("LOL_STARS_TO_ENTER");
  else
    texts.text = GetLocalizedText("LOL_SORRY,_YOU_HAVE") + " " + amount + " " +
                 GetLocalizedText("LOL_SORRY,_YOU_HAVE_P2");
  texts.title = GetLocalizedText("LOL_NEEDS_MORE_STARS");
  return texts;
}

// Takes a position in `islands` but answers with the island's id. An index outside the list
// returns the click just as it was constructed.
CIslandClick DecideIslandClick(const std::vector<CIslandEntry>& islands, int index, int stars,
                               int destinationIsland, bool floatingBoat) {
  CIslandClick click;
  if (index < 0 || index >= static_cast<int>(islands.size())) return click;
  const CIslandEntry& island = islands[index];
  click.island = island.island_id;
  // The stars are tested before the destination, so an island that needs too many is refused in
  // every case. Having exactly the amount is enough: 30 stars enter an island of 30.
  if (island.star_amount > stars) {
    click.outcome = CIslandClick::kNotEnoughStars;
    // With the floating boat on, the first click on an island sets sail and a second click on that
    // same destination chooses it at once. With the boat off, one click is enough.
    click.message = GetNotEnoughStarsMessage(island.star_amount, stars);
  } else if (island.island_id == destinationIsland || !floatingBoat) {
    click.outcome = CIslandClick::kChooseNow;
  } else {
    click.outcome = CIslandClick::kSail;
  }
  return click;
}

// Routes are stored in one direction and serve both. The caller owns the result, a copy, so
// turning it round leaves the stored route as it was. The first route that joins the two islands
// wins, and null means there is none.
std::unique_ptr<CTazzleDrawingData> FindSeaRoute(const std::vector<CSeaRoute>& routes, int a,
                                                 int b) {
  for (const CSeaRoute& route : routes) {
    const bool forward = route.island1 == a && route.island2 == b;
    const bool backward = route.island1 == b && route.island2 == a;
    if (!forward && !backward) continue;
    std::unique_ptr<CTazzleDrawingData> copy(CloneDrawingData(route.drawing.get()));
    // A route stored as 1 to 2 and asked for as 2 to 1 has its copy reversed, so that its points
    // run from `a` to `b`.
    if (!forward && copy != nullptr) ReverseDrawingData(copy.get());
    return copy;
  }
  return nullptr;
}

namespace {

constexpr int kSeaDepth = 59;
constexpr int kTextDepth = 58;
constexpr int kHideLength = 1500;

void Enlarge(vemo::CSprite* sprite, float factor) {
  const vemo::CRect<int> rect = sprite->GetRect();
  sprite->Resize(static_cast<int>(static_cast<float>(rect.w) * factor),
                 static_cast<int>(static_cast<float>(rect.h) * factor));
}

// One sprite may be given to several entries; that is how an opening lock fades, grows and moves
// at the same time.
void AddTimedAnimation(SimpleUpdatableList* list, const vemo::CSmartPtr<vemo::CSprite>& sprite,
                       ISimpleAnimation* animation, int duration) {
  auto* entry = new CSimpleUpdatable(sprite);
  entry->SetAnimation(animation, duration);
  list->push_back(entry);
}

// Flattens a drawing into one run of points, going through nested collections in the order of
// their children. A null drawing adds nothing, so a route that was not found leaves the list as it
// stands.
void AppendRoute(std::vector<vemo::CVector2<float>>* route, const CTazzleDrawingData* drawing) {
  if (drawing == nullptr) return;
  // Type 2 marks a collection; the static_cast below relies on it.
  if (drawing->GetType() == 2) {
    for (const CTazzleDrawingData* child :
         static_cast<const CTazzleDrawingDataCollection*>(drawing)->Children)
      AppendRoute(route, child);
    return;
  }
  route->insert(route->end(), drawing->DrawingPoints.begin(), drawing->DrawingPoints.end());
}

}  // namespace

CIslandSelector::CIslandSelector() = default;

CIslandSelector::~CIslandSelector() {
  DeleteSimpleUpdatables(animations);
  cameraManager = vemo::CSmartPtr<CCameraManager>();
  // The controller was given a pointer to islandButtons, so it goes before the buttons are
  // removed.
  DeleteMouseController();
  while (!islandButtons.widgets.empty()) islandButtons.RemoveWidget(islandButtons.widgets.back());
}

// The pointer is cleared as well, so the destructor can call this again after Hide has done so.
void CIslandSelector::DeleteMouseController() {
  delete mouseController;
  mouseController = nullptr;
}

// Drops the buttons, sprites, boat and route of an earlier call before it makes new ones, so a
// second call does not double them.
void CIslandSelector::Build(bool animateStars) {
  while (!islandButtons.widgets.empty()) islandButtons.RemoveWidget(islandButtons.widgets.back());
  seaSprites.clear();
  textSprites.clear();
  openingTextSprites.clear();
  boatVelocity = vemo::CVector2<float>(0.0f, 0.0f);
  route.clear();
  routeIndex = 0;
  boat = vemo::CSmartPtr<vemo::CSprite>();
  // Must be set before the islands are built: BuildIsland hands it to GetIslandLock, and Show
  // reads it later.
  animate = animateStars;

  CTazzleDrawingResourceManager::CDrawingResource* sea =
      GetCachedDrawing(drawingResources, kSeaDrawingFile);
  // A bare pointer into the cached entry, which keeps the ownership; it must not be deleted here.
  seaDrawing = sea != nullptr ? sea->drawing.Get() : nullptr;
  if (seaDrawing != nullptr) {
    // Taken before the first scaling and used for both, so that the drawing grows and shrinks
    // about one fixed point.
    const vemo::CVector2<float> corner = seaDrawing->GetTopLeft();
    seaDrawing->Scale(vemo::CVector2<float>(kSeaMapScale, kSeaMapScale), corner);
    vemo::CSmartPtr<vemo::CSprite> sprite = CreateDrawing(seaDrawing, 0, 1.0f);
    if (sprite) {
      Enlarge(sprite.Get(), kSeaMapEnlarge);
      sprite->SetZ(kSeaDepth);
      // A view built while hidden starts transparent, and Show fades it in.
      if (hidden) sprite->SetAlpha(0);
      seaSprites.push_back(sprite);
    }
    // The sprite was enlarged after it was rendered, so the drawing's points follow by the same
    // factor. Without this they would no longer match the picture on screen.
    seaDrawing->Scale(vemo::CVector2<float>(kSeaMapEnlarge, kSeaMapEnlarge), corner);
  }

  const int stars = GetMapStarCount();
  const int starsAtLastReveal = CTazzleLevelList::GetSingletonPtr()->starsAtLastIslandReveal;
  for (int k = 0; k < static_cast<int>(islands.size()); ++k)
    BuildIsland(k, islands[k], stars, starsAtLastReveal);

  // Without the XML resources or the routes file the list stays empty, and FindSeaRoute then
  // answers null for each pair.
  seaRoutes.clear();
  if (xmlResources != nullptr) {
    CXmlResourceManager::CXmlResource* routes = xmlResources->GetXml(kSeaRoutesFile);
    if (routes != nullptr) seaRoutes = ReadSeaRoutes(routes->tree.Get());
  }
  // Runs after the island loop, because BuildIsland is what makes the buttons.
  for (CCheapWidget* button : islandButtons.widgets)
    button->onClick.Connect(this, &CIslandSelector::OnIslandClicked, *this);
}

// Works on a copy, because the scaling, the removal of erasable parts and the randomizing would
// otherwise change the cached drawing. An empty handle makes BuildIsland fall back to the picture
// file.
vemo::CSmartPtr<vemo::CSprite> CIslandSelector::RenderIslandPicture(int islandId) {
  CTazzleDrawingResourceManager::CDrawingResource* cached =
      GetCachedDrawing(drawingResources, GetIslandDrawingFileName(islandId));
  if (cached == nullptr || cached->drawing.Get() == nullptr) return vemo::CSmartPtr<vemo::CSprite>();
  std::unique_ptr<CTazzleDrawingData> copy(CloneDrawingData(cached->drawing.Get()));
  if (!copy) return vemo::CSmartPtr<vemo::CSprite>();
  copy->Scale(vemo::CVector2<float>(kSeaMapScale, kSeaMapScale), copy->GetTopLeft());
  if (auto* collection = dynamic_cast<CTazzleDrawingDataCollection*>(copy.get()))
    CTazzleDrawingDataCollection::RemoveErasable(collection);
  RandomizeDrawingData(copy.get(), 1.5f);
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateDrawing(copy.get(), 0, 1.0f);
  if (sprite) Enlarge(sprite.Get(), kSeaMapEnlarge);
  return sprite;
}

void CIslandSelector::ExportIslandPicture(const vemo::CSmartPtr<vemo::CSprite>& picture,
                                          const CIslandEntry& island) {
  // Developer writes into the game folder the program runs from.
  const std::string png =
      "data/gfx/ui/map_island_button_" + std::to_string(island.island_id) + ".png";
  // A failed PNG is logged but does not stop the description from being written.
  if (!SaveSpriteToPng(picture, png))
    vemo::CLog::GetSingletonPtr()->Error() << "Island selector - could not write " << png << std::endl;
  // The name is set before the sprite is saved as XML below. The description goes to the image
  // file's name with "_out" added, so the one the game loads is not overwritten.
  picture->SetName(png);
  if (island.ImageFile.empty() ||
      !vemo::XmlSaveToFile(picture.Get(), island.ImageFile + "_out", "Sprite")) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "Island selector - could not write the description of " << png << std::endl;
  }
}

// Adds one island: picture first, then lock or name, then the button over them. The later parts
// are placed from `left` and `top`, the picture's corner, so the picture has to be settled first.
void CIslandSelector::BuildIsland(int index, const CIslandEntry& island, int stars,
                                  int starsAtLastReveal) {
  const std::string imagePath = island.GetImageReadPath();
  const COptionsDebug* debug = CGlobalOptions::GetSingletonPtr()->debugOptions;
  // Either debug option shows the drawing instead of the picture file, but writing the picture out
  // further down takes both.
  const bool fromDrawing = debug != nullptr && (debug->mapEditing || debug->mapCreateIslandPng);
  // While the map is edited the island buttons show the island drawings as
  // they stand, and can be written out as the button pictures.
  vemo::CSmartPtr<vemo::CSprite> picture =
      fromDrawing ? RenderIslandPicture(island.island_id) : vemo::CSmartPtr<vemo::CSprite>();
  int left = 0;
  int top = 0;
  if (picture && !picture->IsEmpty()) {
    // A rendered drawing already stands at its own place on the sea, so its corner is read instead
    // of set.
    left = picture->GetRect().x;
    top = picture->GetRect().y;
  } else {
    picture =
        imagePath.empty() ? vemo::CSmartPtr<vemo::CSprite>() : LoadSpriteFile(island.ImageFile);
    // An island without a picture gets no button and cannot be clicked. The other islands are not
    // shifted by this, since each button's id is its position in `islands`.
    if (!picture) return;
    if (!fromDrawing) Enlarge(picture.Get(), kSeaMapEnlarge);
    // In the normal view the stored position grows by the same factor as the picture, which keeps
    // the islands in place on the enlarged sea. In the drawing modes both are used as stored.
    const float place = fromDrawing ? 1.0f : kSeaMapEnlarge;
    left = static_cast<int>(static_cast<float>(island.GfxPosition.x) * place);
    top = static_cast<int>(static_cast<float>(island.GfxPosition.y) * place);
    picture->SetPosition(left, top);
  }
  if (debug != nullptr && debug->mapEditing && debug->mapCreateIslandPng)
    ExportIslandPicture(picture, island);
  picture->SetZ(kSeaDepth);
  if (hidden) picture->SetAlpha(0);
  seaSprites.push_back(picture);

  const CIslandLock lock = GetIslandLock(island.star_amount, stars, starsAtLastReveal, animate);
  vemo::CSmartPtr<vemo::CSprite> lockSprite;
  vemo::CSmartPtr<vemo::CSprite> icon;
  // An opening island no longer counts as locked, so both flags are asked; it gets the open lock
  // for its farewell animation.
  if (lock.locked || lock.opening) {
    lockSprite = LoadSpriteFile(lock.opening ? "data/gfx/ui/map_star_lock_open.xml"
                                             : "data/gfx/ui/map_star_lock.xml");
  }
  if (lockSprite) {
    // The size before enlarging is kept because the star count's offset is worked out from it,
    // while `placed` further down gives the corner after enlarging and centring.
    const vemo::CRect<int> image = lockSprite->GetRect();
    Enlarge(lockSprite.Get(), kSeaMapEnlarge);
    lockSprite->SetCenterPositionXY(
        left + static_cast<int>(island.LockPosition.x * kSeaMapEnlarge),
        top + static_cast<int>(island.LockPosition.y * kSeaMapEnlarge));
    lockSprite->SetZ(kTextDepth);
    const vemo::CRect<int> placed = lockSprite->GetRect();
    icon = LoadSpriteFile("data/gfx/ui/map_icon_text.xml");
    if (icon) {
      icon->Scale(kSeaTextScale, kSeaTextScale);
      icon->SetText(std::to_string(island.star_amount));
      // The offset mixes the enlarged lock's corner with the image's first size. With a corner at
      // x 200 and an image 100 wide: 200 + 170.94 - 92.31 = 278.63, cut to 278.
      icon->SetPosition(
          static_cast<int>(static_cast<float>(placed.x) +
                           static_cast<float>(image.w) * 1.7094017f - 92.30769f),
          static_cast<int>(static_cast<float>(placed.y) +
                           static_cast<float>(image.h) * 1.7094017f - 71.79488f));
      icon->SetZ(kTextDepth);
    }
    if (!lock.opening) {
      if (hidden) {
        lockSprite->SetAlpha(0);
        if (icon) icon->SetAlpha(0);
      }
      // A closed lock joins textSprites and so fades with the view in Hide and Show. An opening
      // one is handed to the animations alone and is gone for good after its fade.
      textSprites.push_back(lockSprite);
      if (icon) textSprites.push_back(icon);
    } else {
      // Brings the lock into view, so that the player sees it open; without a camera manager the
      // camera stays where it is.
      if (cameraManager) {
        CCamera::GetSingletonPtr()->SetPosition(
            cameraManager->camera.GetTargetFor(lockSprite->GetCenterPosition()));
      }
      openingAnimation = true;
      animationDelay = 250;
      // The map takes no clicks while the lock opens.
      if (mouseController != nullptr) SetMapInputBlocked(mouseController, {}, true);
      INumericFilter* smooth = GetNumericFilter(1);
      const vemo::CVector2<float> centre = lockSprite->GetCenterPosition();
      const vemo::CVector2<float> scale = lockSprite->GetScale();
      // The size as shown is the rectangle times the scale: 40 wide at scale 1.5 counts as 60, and
      // the resizer then takes it to 150.
      const float w = static_cast<float>(lockSprite->GetRect().w) * scale.x;
      const float h = static_cast<float>(lockSprite->GetRect().h) * scale.y;
      // The lock fades out, grows to two and a half times its size and rises by 750, all over the
      // same 1500, so the three end together. The star count only fades.
      AddTimedAnimation(&animations, lockSprite, new animations::CAlphaSetter(255, 0, smooth), 1500);
      AddTimedAnimation(&animations, lockSprite,
                        new animations::CResizer(w, h, w * 2.5f, h * 2.5f, smooth), 1500);
      AddTimedAnimation(&animations, lockSprite,
                        new animations::CMover(centre.x, centre.y, centre.x, centre.y - 750.0f,
                                               smooth, false),
                        1500);
      if (icon) AddTimedAnimation(&animations, icon, new animations::CAlphaSetter(255, 0, smooth), 1500);
    }
  }

  // An island with enough stars shows its name and progress where a locked one shows its lock.
  if (!lock.locked || lock.opening) {
    vemo::CSmartPtr<vemo::CSprite> name =
        LoadSpriteFile("data/gfx/ui/island_text_" + std::to_string(island.island_id) + ".xml");
    // The progress line is placed from the name's rectangle, so without a name picture there is
    // none either.
    if (name) {
      Enlarge(name.Get(), kSeaMapEnlarge);
      name->SetPosition(left + static_cast<int>(island.TextPosition.x * kSeaMapEnlarge),
                        top + static_cast<int>(island.TextPosition.y * kSeaMapEnlarge));
      name->SetZ(kTextDepth);
      vemo::CSmartPtr<vemo::CSprite> progress = LoadSpriteFile("data/gfx/ui/island_x_of_x_text.xml");
      if (progress) {
        const CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
        progress->Scale(kSeaTextScale, kSeaTextScale);
        progress->SetText(GetIslandProgressText(list->CountCompletedLevelsOnIsland(island.island_id),
                                                CountSolvedAllWaysOnIsland(island.island_id),
                                                list->CountLevelsOnIsland(island.island_id)));
        // The count stands under the name as the name is shown: its rectangle
        // keeps the picture's size where the surface scales itself.
        const vemo::CRect<int> placed = name->GetRect();
        const int shownHeight =
            static_cast<int>(static_cast<float>(placed.h) * name->GetScale().y);
        progress->SetPosition(placed.x, placed.y + shownHeight);
        progress->SetZ(kTextDepth);
      }
      // The texts of an opening island are kept apart and start transparent, so that Show can
      // leave them out while the lock still covers the place.
      std::vector<vemo::CSmartPtr<vemo::CSprite>>& to = lock.opening ? openingTextSprites : textSprites;
      // The progress handle may be empty here, when its sprite could not be loaded.
      for (const auto& sprite : {name, progress}) {
        if (!sprite) continue;
        if (hidden || lock.opening) sprite->SetAlpha(0);
        to.push_back(sprite);
      }
    }
  }

  vemo::CSmartPtr<vemo::CSprite> collection(new vemo::CSpriteCollection);
  auto* parts = static_cast<vemo::CSpriteCollection*>(collection.Get());
  parts->AddSprite(picture);
  if (lockSprite) parts->AddSprite(lockSprite);
  if (icon) parts->AddSprite(icon);
  // The button is hit where the picture shows: its rectangle at its scale.
  vemo::CRect<int> area = picture->GetRect();
  area.w = static_cast<int>(static_cast<float>(area.w) * picture->GetScale().x);
  area.h = static_cast<int>(static_cast<float>(area.h) * picture->GetScale().y);
  // The area is the picture's alone; a lock or star count that reaches past its edge does not
  // widen the button.
  collection->SetRect(area);
  CCheapWidget* button = islandButtons.AddWidget(collection);
  // The position in `islands`, not the island_id: OnIslandClicked takes such an index, and
  // DecideIslandClick looks the island up by it.
  button->id = index;
}

// Fills record 0 with the routes from the current island to the islands the player may enter, and
// record 1 with the harbour leg if one is wanted and found. Both are emptied first, so nothing of
// the last island remains.
void CIslandSelector::BuildRouteDrawings(int current, bool animateHarbour) {
  for (CRouteDrawing& record : routeDrawings) {
    record.drawing = DrawingHandle();
    record.sprite = vemo::CSmartPtr<vemo::CSprite>();
  }
  const int now = static_cast<int>(timer.GetMilliseconds());
  routeDrawings[0].drawing = DrawingHandle(NewMapDrawingCollection());
  const int stars = GetMapStarCount();
  for (const CIslandEntry& island : islands) {
    // The island itself and those that need more stars get no route, so just the trips open to the
    // player are drawn.
    if (island.island_id == current || island.star_amount > stars) continue;
    std::unique_ptr<CTazzleDrawingData> found = FindSeaRoute(seaRoutes, current, island.island_id);
    if (found) routeDrawings[0].drawing->AddDrawing(found.release());
  }
  routeDrawings[0].revealTime = now + 50;
  if (animateHarbour) {
    // The harbour leg is stored as a route from ten times the island's id plus 2: for island 3 it
    // is the route from 32 to 3.
    std::unique_ptr<CTazzleDrawingData> harbour = FindSeaRoute(seaRoutes, current * 10 + 2, current);
    if (harbour) {
      routeDrawings[1].drawing = DrawingHandle(NewMapDrawingCollection());
      routeDrawings[1].drawing->AddDrawing(harbour.release());
      routeDrawings[1].revealTime = now + 50;
      // With a harbour leg the other routes wait until 2050 instead of 50 after now, so the leg
      // has 2000 to itself first.
      routeDrawings[0].revealTime = now + 2050;
    }
  }
  // Clicks start their trip from this island, so a call for the wrong one would send the boat
  // along the wrong route.
  currentIsland = current;
}

void CIslandSelector::OnIslandClicked(int index) {
  const CIslandClick click = DecideIslandClick(islands, index, GetMapStarCount(), destinationIsland,
                                              CGlobalOptions::GetSingletonPtr()->gameplayOptions->showFloatingMovingBoat);
  switch (click.outcome) {
    case CIslandClick::kIgnored:
      return;
    case CIslandClick::kNotEnoughStars:
      ShowMapMessageBox(click.message);
      return;
    case CIslandClick::kChooseNow:
      chosenIsland = click.island;
      // The boat has been clicked past: it is dropped before Hide, which would otherwise fade it
      // out with the rest.
      if (click.island == destinationIsland) boat = vemo::CSmartPtr<vemo::CSprite>();
      Hide();
      return;
    case CIslandClick::kSail: {
      // From here a second click on this island counts as kChooseNow. The view stays open, and
      // chosenIsland is not touched yet.
      destinationIsland = click.island;
      route.clear();
      // The harbour leg goes in front of the trip, but only if BuildRouteDrawings put one in
      // record 1. The route is looked up afresh; its points are copied into `route`, and the
      // drawing is freed with its handle.
      if (routeDrawings[1].drawing && !routeDrawings[1].drawing->IsEmpty()) {
        std::unique_ptr<CTazzleDrawingData> harbour =
            FindSeaRoute(seaRoutes, currentIsland * 10 + 2, currentIsland);
        AppendRoute(&route, harbour.get());
      }
      std::unique_ptr<CTazzleDrawingData> trip = FindSeaRoute(seaRoutes, currentIsland, click.island);
      AppendRoute(&route, trip.get());
      // A new destination starts at the first point again, even if the boat was part of the way
      // along another route.
      routeIndex = 0;
      return;
    }
  }
}

void CIslandSelector::FadeSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite, bool fadeOut,
                                 int duration) {
  FadeListSprite(&animations, sprite, fadeOut, duration, 255);
}

void CIslandSelector::Hide() {
  // A second call would start all the fades over again.
  if (hidden) return;
  hidden = true;
  for (const auto& sprite : seaSprites) FadeSprite(sprite, true, kHideLength);
  for (const auto& sprite : textSprites) FadeSprite(sprite, true, kHideLength);
  for (const CRouteDrawing& record : routeDrawings) FadeSprite(record.sprite, true, kHideLength);
  for (const auto& sprite : openingTextSprites) FadeSprite(sprite, true, kHideLength);
  FadeSprite(boat, true, 750);
  // Without the controller the fading islands can no longer be clicked; Show makes a new one.
  DeleteMouseController();
}

// Does nothing unless the view is hidden, so it adds no second controller to a view that already
// has one.
void CIslandSelector::Show(int duration) {
  if (!hidden) return;
  hidden = false;
  for (const auto& sprite : seaSprites) FadeSprite(sprite, false, duration);
  for (const auto& sprite : textSprites) FadeSprite(sprite, false, duration);
  // The route sprites are dropped rather than faded in; their drawings stay in the records.
  for (CRouteDrawing& record : routeDrawings) record.sprite = vemo::CSmartPtr<vemo::CSprite>();
  // While an opening is still to be shown its texts stay transparent. The flag is cleared right
  // after, so the next Show fades them in with the others.
  if (!animate)
    for (const auto& sprite : openingTextSprites) FadeSprite(sprite, false, duration);
  animate = false;
  FadeSprite(boat, false, duration);
  CCheapMouseController* controller = new CCheapMouseController(&islandButtons);
  controller->cameraTransform = true;
  controller->maxDesktopChildren = 1;
  vemo::CMouse::GetSingletonPtr()->AddMouseable(controller);
  // The old controller goes before the new one is stored. The other way round, this call would
  // delete the controller just made.
  DeleteMouseController();
  mouseController = controller;
}

// Adds a stroke drawn on the sea to the cached sea drawing and takes over its ownership. Null
// arguments add nothing, but the entry is still marked as changed if there is a sea drawing.
void CIslandSelector::AddSeaDrawing(const vemo::CSmartPtr<vemo::CSprite>& sprite,
                                    CTazzleDrawingData* drawing) {
  if (sprite && drawing != nullptr) {
    CTazzleDrawingResourceManager::CDrawingResource* entry =
        GetCachedDrawing(drawingResources, kSeaDrawingFile);
    // The first stroke on a sea without a drawing makes an empty collection in the cache entry,
    // which then owns it; seaDrawing again only points there.
    if (seaDrawing == nullptr && entry != nullptr) {
      if (!entry->drawing) entry->drawing = DrawingHandle(NewMapDrawingCollection());
      seaDrawing = entry->drawing.Get();
    }
    // The sea view spans both islands: a stroke anywhere on it is the map's
    // own. The selector owns the drawing; one the collection refuses (a
    // corrupt one) goes.
    if (seaDrawing != nullptr) seaDrawing->CoordinateRange = kMapDrawingRange;
    if (seaDrawing == nullptr || !seaDrawing->AddDrawing(drawing)) delete drawing;
    seaSprites.push_back(sprite);
  }
  if (seaDrawing == nullptr) return;
  CTazzleDrawingResourceManager::CDrawingResource* entry =
      GetCachedDrawing(drawingResources, kSeaDrawingFile);
  if (entry != nullptr) entry->changed = true;
}

}  // namespace tazzle
