/*
 * Starts a level-file body with an empty picture handle; Serialize later loads the sprite and
 * passes the stored body to its listener.
 */
#include "tazzle_full/presentation/ctazzlegraphicsbridgefactory.h"

#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"

namespace tazzle {

vemo::physics::IGraphicsBridge* CTazzleGraphicsBridgeFactory::CreateGraphicsBridge(rbBody* body) {
  auto* bridge = new CTazzleGraphicsBridge(vemo::CSmartPtr<vemo::CSprite>());
  bridge->SetShapeType(-1);
  bridge->SetBody(body);
  return bridge;
}

}  // namespace tazzle
