#include "tazzle_full/gamelifetime.h"

#include "tazzle_full/drawingrenderer.h"
#include "tazzle_full/options/cglobaloptions.h"

namespace tazzle {

void StartGame() {
  CGlobalOptions::GetSingletonPtr();
  InstallDrawingStampPoints();
}

void EndGame() {
  if (CGlobalOptions::HasInstance()) CGlobalOptions::SetSingletonPtr(nullptr);
}

}  // namespace tazzle
