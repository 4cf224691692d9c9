#include "tazzle_full/ui/ctazzlelevelmap.h"

#include "tazzle_full/itazzlelevelcallback.h"
#include "tazzle_full/soundeffects.h"
#include "tazzle_full/utils/ctazzlelevellist.h"

namespace tazzle {

namespace {
// The game sound of a star the player had not collected before.
constexpr int kNewStarSound = 1;
}  // namespace

CTazzleLevelMap::CTazzleLevelMap() {
  SetCollectableListener(this);
}

CTazzleLevelMap::~CTazzleLevelMap() {
  if (GetCollectableListener() == this) SetCollectableListener(nullptr);
}

void CTazzleLevelMap::OnCollected(int, float, float) {
  PlaySoundEffectById(kNewStarSound);
}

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
  const std::string level = PickLevel();
  // The callback closes the map; with no level at all the map stays open.
  if (!level.empty() && levelCallback != nullptr) levelCallback->LoadLevel(level);
}

std::string CTazzleLevelMap::PickLevel() {
  const CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  const int count = list->GetLevelCount();
  const int current = list->GetCurrentLevel();
  // The next level not finished yet, from the current one on, then from the
  // start; position 0 and unnamed positions are placeholders.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = pass == 0 ? current : 1; i < count; ++i) {
      if (list->GetLevelFilename(i).empty() || list->IsCompleted(i)) continue;
      return list->GetLevelFilename(i);
    }
  }
  // Every level finished: the current one again, else the last.
  const std::string level = list->GetCurrentLevelFilename();
  return level.empty() ? list->GetFirstUncompletedLevel() : level;
}

void CTazzleLevelMap::OnMouseMove(const vemo::CVector2<int>&) {}

}  // namespace tazzle
