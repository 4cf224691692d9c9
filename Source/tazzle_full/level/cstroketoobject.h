// CStrokeToObject: the mouse controller's stroke-to-object step as the game
// has it (what a finished stroke becomes, and the drawing its body keeps in
// its graphics bridge). The level installs the one instance
// (InstallLevelServices); CMouseController::CreateObjectFromPath calls it.
// Main thread only.
#pragma once

#include "tazzle_full/drawing/cmousecontroller.h"

namespace tazzle {

class CStrokeToObject : public IStrokeToObject {
 public:
  bool CreateObjectFromPath(CMouseController& controller, bool doubleClick, CMousePath& path,
                            vemo::CSmartPtr<vemo::CSprite> callerSprite) override;
};

// The one instance, made on first use; it lives until the program ends.
IStrokeToObject* GetStrokeToObject();

}  // namespace tazzle
