/*
 * Keeps one process-wide, borrowed listener pointer for collected stars, null until set and
 * replaced by each new call.
 */
#include "tazzle_full/level/collectable.h"

namespace tazzle {

namespace {
ICollectableListener* g_collectableListener = nullptr;
}

ICollectableListener* GetCollectableListener() {
  return g_collectableListener;
}

void SetCollectableListener(ICollectableListener* listener) {
  g_collectableListener = listener;
}

}  // namespace tazzle
