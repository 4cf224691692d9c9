// CTazzleGraphicsBridgeFactory: makes the graphics bridge of a body read from a
// level file: a bridge with no sprite and shape type -1, bound to the body.
// The caller owns the bridge (it becomes the body's user data).
#pragma once

#include "Dynamics/rbGraphicsBridge.h"

namespace tazzle {

class CTazzleGraphicsBridgeFactory : public vemo::physics::IGraphicsBridgeFactory {
 public:
  vemo::physics::IGraphicsBridge* CreateGraphicsBridge(rbBody* body) override;
};

}  // namespace tazzle
