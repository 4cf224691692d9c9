#include "tazzle_full/gamelifetime.h"

#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/level/levelservices.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "vemo/debug/debugtask.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"

namespace tazzle {

void StartGame() {
  // The engine's frame-rate box is a developer's: the shipped debug options
  // keep it off.
  vemo::CTaskDebug::SetFrameRateShownAtStart(
      CGlobalOptions::GetSingletonPtr()->debugOptions->runningDebug);
  // The player's language before the first sprite: a picture with words is
  // chosen in it when it is loaded (the logo's comes before any text). A
  // folder without languages waits for the first lookup, as before.
  if (!ListLocaleFiles().empty()) InitLocales();
  InstallDrawingStampPoints();
  // The mouse controller's physics access and stroke step and the collision
  // listener kinds, before any level, map or editor is made.
  InstallLevelServices();
}

void EndGame() {
  // The level list writes the player's copy as it goes, while the log is there.
  if (CTazzleLevelList::HasInstance()) CTazzleLevelList::SetSingletonPtr(nullptr);
  if (CGlobalOptions::HasInstance()) CGlobalOptions::SetSingletonPtr(nullptr);
  // A save refused at the end (the settings, the progress, the solutions)
  // found no box to tell it: the next start tells it.
  vemo::KeepFileNoticesForNextStart(vemo::GetWritePath(vemo::kFileNoticesNote));
}

}  // namespace tazzle
