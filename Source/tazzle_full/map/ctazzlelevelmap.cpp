/*
 * Keeps the map's lasting state and builds a fresh screen from it at each opening. Open moves the
 * start level into the new screen, shares the hints and both resource managers with it, and
 * publishes the screen's counter through a file-level pointer that the free functions read. Update
 * steps the screen, the popup and the in-level counter in turn, and MillisecondsUntilWork works
 * out from the same three how long the caller may wait.
 */
#include "tazzle_full/map/ctazzlelevelmap.h"

#include <algorithm>

#include "tazzle_full/effects/soundeffects.h"
#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/cmaphints.h"
#include "tazzle_full/map/cstarcounter.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "vemo/tasks/task.h"
#include "vemo/ui/uistate.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// The game sound of a collected star.
constexpr int kStarSound = 1;

CStarCounter* g_inLevelStarCounter = nullptr;
CStarCounter* g_mapStarCounter = nullptr;
// Unlike the two counters above, which are only borrowed, this handler is owned by its pointer.
CPopUpHandler* g_mapPopUpHandler = nullptr;

// The slot itself is never freed, so no destructor runs on it at program exit; the map's
// destructor empties it instead.
vemo::CSmartPtr<vemo::CSprite>& HandOverSlot() {
  static vemo::CSmartPtr<vemo::CSprite>* slot = new vemo::CSmartPtr<vemo::CSprite>;
  return *slot;
}

}  // namespace

CStarCounter* GetInLevelStarCounter() {
  return g_inLevelStarCounter;
}

CStarCounter* GetMapStarCounter() {
  return g_mapStarCounter;
}

void SetMapStarCounter(CStarCounter* counter) {
  g_mapStarCounter = counter;
}

CPopUpHandler* GetMapPopUpHandler() {
  return g_mapPopUpHandler;
}

void SetMapPopUpHandler(CPopUpHandler* handler) {
  // Without this test, setting the current handler again would delete the one just kept.
  if (handler == g_mapPopUpHandler) return;
  CPopUpHandler* old = g_mapPopUpHandler;
  g_mapPopUpHandler = handler;
  delete old;
}

void ShowMapMessageBox(const CMessageBoxTexts& texts) {
  if (g_mapPopUpHandler == nullptr) g_mapPopUpHandler = new CPopUpHandler;
  // The message, an empty button script (confirming only closes it), the title.
  g_mapPopUpHandler->OpenPopUp(CPopUpHandler::kMessageBox,
                               {texts.detail.empty() ? texts.text : texts.text + " " + texts.detail,
                                std::string(), texts.title});
}

vemo::CSmartPtr<vemo::CSprite>& GetMapSpriteHandOver() {
  return HandOverSlot();
}

CTazzleLevelMap::CTazzleLevelMap()
    : m_xmlResources(new CXmlResourceManager),
      m_drawingResources(new CTazzleDrawingResourceManager),
      m_hints(new CMapHints) {
  SetCollectableListener(this);
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  if (options->gameplayOptions->showStarCounter) m_starCounter.reset(new CStarCounter);
  g_inLevelStarCounter = m_starCounter.get();
  if (options->debugOptions->mapEditing) vemo::ui::SetUseScreenCoordinates(false);
  vemo::XmlLoadFromFile(m_hints.Get(), kMapHintsFile);
}

CTazzleLevelMap::~CTazzleLevelMap() {
  g_mapStarCounter = nullptr;
  g_inLevelStarCounter = nullptr;
  HandOverSlot() = vemo::CSmartPtr<vemo::CSprite>();
  // The screen holds plain pointers to both resource managers, so it must go before they are
  // flushed and deleted.
  m_screen.reset();
  SetMapPopUpHandler(nullptr);
  m_drawingResources->Flush();
  m_xmlResources->Flush();
  // A listener that someone else has set since stays registered.
  if (GetCollectableListener() == this) SetCollectableListener(nullptr);
  m_hints = vemo::CSmartPtr<CMapHints>();
  m_drawingResources.reset();
  m_xmlResources.reset();
  m_starCounter.reset();
}

void CTazzleLevelMap::OnCollected(int index, float screenX, float screenY) {
  // The star is the player's whether or not a counter shows it.
  const bool isNew =
      CTazzleLevelList::GetSingletonPtr()->GetStarManager().RecordCollectedStar(starRecordingLevel,
                                                                                 index);
  // With a counter its star animations play the sound.
  if (!m_starCounter) {
    PlaySoundEffectById(kStarSound);
    return;
  }
  const vemo::CVector2<float> where(screenX, screenY);
  if (isNew) {
    // Animate before adding: if the counter has no sprites yet, this call makes them and writes
    // the old total. With 12 stars the text reads "x 12", AddStar then raises the count to 13, and
    // "x 13" appears once its hold has run out.
    m_starCounter->AnimateNewStar(where);
    m_starCounter->AddStar();
  } else {
    m_starCounter->AnimateKnownStar(where);
  }
  // This also restarts the hide time and turns a counter shown by hovering into a normally shown
  // one, so moving the pointer away no longer hides it.
  ShowStarCounter();
}

void CTazzleLevelMap::Open(bool starWonAnimation) {
  std::unique_ptr<CTazzleLevelMapImpl> screen(
      new CTazzleLevelMapImpl(levelCallback, m_xmlResources.get(), m_drawingResources.get()));
  m_screen.reset();
  m_screen = std::move(screen);
  CTazzleLevelMapImpl& map = *m_screen;
  map.currentLevelFile = m_startLevel;
  map.mapHints = m_hints;
  // A start level serves one opening only; the next Open without SetCurrentLevel uses the default.
  m_startLevel.clear();
  if (map.currentLevelFile.empty()) map.currentLevelFile = kMapDefaultLevel;
  map.mapDataFile = kMapDataFile;
  map.mapStarCounter.reset(new CStarCounter);
  g_mapStarCounter = map.mapStarCounter.get();
  map.mapStarCounter->ShowOnMap();
  map.ReadMapData();
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  for (const CLevelEntry& entry : map.levelEntries)
    list->SetLevelIsland(entry.LevelFilename, entry.island_id);
  map.BuildMapScreen(map.levelEntries, map.connections, starWonAnimation);
  map.WriteIslandCameraReport();
  vemo::CLog::GetSingletonPtr()->Debug() << "Map opened at: " << map.currentLevelFile << std::endl;
}

void CTazzleLevelMap::Close() {
  if (m_screen) {
    m_screen.reset();
    g_mapStarCounter = nullptr;
  }
  if (m_hints) m_hints->Reset();
}

void CTazzleLevelMap::Update() {
  if (m_screen) m_screen->Update();
  if (g_mapPopUpHandler != nullptr) {
    // Tested before the step, so a handler that finishes during its Update is deleted on the next
    // pass.
    if (g_mapPopUpHandler->IsFinished())
      SetMapPopUpHandler(nullptr);
    else
      g_mapPopUpHandler->Update();
  }
  if (m_starCounter) m_starCounter->Update();
}

unsigned int CTazzleLevelMap::MillisecondsUntilWork() {
  if (g_mapPopUpHandler != nullptr) return vemo::CTask::kEveryMillisecond;
  unsigned int wait = m_screen ? m_screen->MillisecondsUntilWork() : vemo::CTask::kNoDeadline;
  // The nearest deadline wins: 40 ms for the screen and 9 ms for the counter give 9.
  if (m_starCounter) wait = std::min(wait, m_starCounter->MillisecondsUntilStep());
  return wait;
}

void CTazzleLevelMap::ReloadMapDrawings() {
  vemo::CLog::GetSingletonPtr()->Debug() << "WE DID IT! Map Drawings" << std::endl;
  m_screen.reset();
  g_mapStarCounter = nullptr;
  m_xmlResources->Flush();
  m_drawingResources.reset(new CTazzleDrawingResourceManager);
  m_xmlResources.reset(new CXmlResourceManager);
  Open(false);
}

void CTazzleLevelMap::SetDrawingEnabled(bool enabled) {
  // Applies to the present screen only; the next Open makes a new one.
  if (m_screen) m_screen->drawingEnabled = enabled;
}

void CTazzleLevelMap::RemovePathAtMousePos() {
  if (m_screen) m_screen->RemovePathAtMousePos();
}

void CTazzleLevelMap::ShowStarCounter() {
  if (m_starCounter) m_starCounter->SlideIn();
}

void CTazzleLevelMap::HideStarCounter() {
  if (m_starCounter) m_starCounter->SlideOut();
}

void CTazzleLevelMap::OnMouseMove(const vemo::CVector2<int>& point) {
  if (!m_starCounter) return;
  // The hover corner ends at 199 across and 79 down: (199, 79) shows the counter, (200, 79) hides
  // it, but only if hovering had shown it.
  if (point.x > 199 || point.y > 79)
    m_starCounter->HideAfterHover();
  else
    m_starCounter->ShowOnHover();
}

bool CTazzleLevelMap::IsStarCounterBusy() const {
  if (!m_starCounter) return false;
  // IsWaiting is constantly false, so the animation end time decides: a new star keeps this true
  // for 1650 ms.
  return m_starCounter->IsAnimating() || m_starCounter->IsWaiting();
}

}  // namespace tazzle
