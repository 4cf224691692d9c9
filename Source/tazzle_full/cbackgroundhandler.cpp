/*
 * Owns the level's background drawing; the pointer is nulled once deleted, so clearing again
 * deletes nothing twice.
 */
#include "tazzle_full/cbackgroundhandler.h"

#include "tazzle_full/ctazzledrawingdata.h"

namespace tazzle {

CBackgroundHandler::CBackgroundHandler() = default;

CBackgroundHandler::~CBackgroundHandler() {
  Clear();
}

void CBackgroundHandler::Clear() {
  delete m_drawingData;
  m_drawingData = nullptr;
}

void CBackgroundHandler::OnUserPinPlaced() {}

}  // namespace tazzle
