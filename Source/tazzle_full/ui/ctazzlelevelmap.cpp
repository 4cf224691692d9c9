#include "tazzle_full/ui/ctazzlelevelmap.h"

#include "tazzle_full/itazzlelevelcallback.h"
#include "tazzle_full/utils/ctazzlelevellist.h"

namespace tazzle {

void CTazzleLevelMap::Open(bool) {
  m_shown = true;
  m_choicePending = true;
}

void CTazzleLevelMap::Close() {
  m_shown = false;
  m_choicePending = false;
}

void CTazzleLevelMap::Update() {
  if (!m_shown || !m_choicePending) return;
  m_choicePending = false;
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  std::string level = list->GetCurrentLevelFilename();
  if (level.empty()) level = list->GetFirstUncompletedLevel();
  // The callback closes the map; with no level at all the map stays open.
  if (!level.empty() && levelCallback != nullptr) levelCallback->LoadLevel(level);
}

void CTazzleLevelMap::OnMouseMove(const vemo::CVector2<int>&) {}

}  // namespace tazzle
