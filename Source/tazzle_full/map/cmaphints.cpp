/*
 * Holds the hint records and runs at most one tutorial and one text sprite for them. Serialize has
 * to fill the records before StartHintFor can find a fitting one; steps and events then go to the
 * runner until Reset drops it. Showing a text pauses the runner and hiding it resumes the runner.
 */
#include "tazzle_full/map/cmaphints.h"

#include "tazzle_full/map/cmaptutorial.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/xmlrecordlist.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"

namespace tazzle {

namespace {

bool Fits(const CMapTutorialData& record, const std::string& levelFile, int starCount) {
  const bool nameMatch = levelFile == record.levelFile;
  const bool starMatch = starCount == record.starAmount;
  // A record for "a.xml" and 10 stars, tried with "b.xml" and 10 stars, fits under operator 1 but
  // not under operator 2.
  if (record.operatorAndOr == 1) return nameMatch || starMatch;
  if (record.operatorAndOr == 2) return nameMatch && starMatch;
  return false;
}

}  // namespace

CMapHints::CMapHints() = default;

CMapHints::~CMapHints() = default;

void CMapHints::Serialize(vemo::CXmlSerializer* serializer) {
  BindRecordList(serializer, "MapHint", &myHints,
                 [](vemo::CXmlSerializer* s, CMapTutorialData* record) { record->Serialize(s); });
}

void CMapHints::StartHintFor(const std::string& levelFile, int starCount) {
  // Dropped first, so that a refused path leaves no old text behind. ShowHint and HideHint then
  // return early and leave the runner alone.
  myTextSprite = vemo::CSmartPtr<vemo::CSprite>();
  const std::string path = GetConfinedReadPath(kHintTextFile);
  if (!path.empty()) {
    myTextSprite =
        vemo::CSmartPtr<vemo::CSprite>(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(path));
    myTextSprite->SetVisible(false);
    myTextSprite->SetUseCamera(false);
  }
  for (const CMapTutorialData& record : myHints) {
    if (!Fits(record, levelFile, starCount)) continue;
    // Replaces any earlier runner, which is destroyed together with its paused state.
    myRunner = std::make_unique<CMapTutorial>();
    myRunner->Start(record);
    return;
  }
}

void CMapHints::UpdateTutorial() {
  if (myRunner) myRunner->Update();
}

void CMapHints::OnTutorialEvent(int event) {
  if (myRunner) myRunner->OnEvent(event);
}

void CMapHints::ShowHint(const std::string& text) {
  if (myTextSprite.Get() == nullptr) return;
  if (text.empty()) {
    HideHint();
    return;
  }
  myTextSprite->SetVisible(true);
  myTextSprite->SetText(text);
  if (myRunner) myRunner->Pause();
}

void CMapHints::HideHint() {
  if (myTextSprite.Get() == nullptr) return;
  myTextSprite->SetVisible(false);
  if (myRunner) myRunner->Resume();
}

void CMapHints::Reset() {
  myTextSprite = vemo::CSmartPtr<vemo::CSprite>();
  myRunner.reset();
}

}  // namespace tazzle
