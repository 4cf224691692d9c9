/*
 * Drives one page at a time through waiting, shown and ended, on a page time that Update advances
 * in fixed steps. The states are not stored as such: they follow from whether myPicture holds a
 * sprite, from myPageTime and from myPending. The owner's pages are reached only through IPages,
 * and DropPage is called here both when a page ends and when its picture is refused.
 */
#include "tazzle_full/tutorials/ctutorialpagetiming.h"

#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/externalanimator.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/spritemaskers.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

constexpr char kFadeFormula[] = "t";

void Fade(vemo::CSprite* sprite, unsigned char alpha, int every) {
  // The animator owns the masker and runs by itself until the fade is over.
  new vemo::CExternalAnimator(new vemo::CSpriteSetAlphaUpdator(sprite, alpha, every),
                              CTutorialPageTiming::kFadeLength, kFadeFormula, true);
}

}  // namespace

// A fadeEvery below 1 is raised to 1. The pages pointer is only stored here, so an owner may pass
// itself while it is still being constructed.
CTutorialPageTiming::CTutorialPageTiming(IPages* pages, int fadeEvery)
    : myPages(pages),
      myFadeEvery(fadeEvery < 1 ? 1 : fadeEvery),
      myTimer(vemo::CGlobalAppTimer::GetSingletonPtr()) {}

CTutorialPageTiming::~CTutorialPageTiming() = default;

bool CTutorialPageTiming::IsPictureShown() const {
  return myPicture.Get() != nullptr;
}

bool CTutorialPageTiming::Update() {
  if (myTimer.GetDeltaMilliseconds() <= kStepAfter) return false;
  // A long frame still adds one step only: after 100 ms the page time grows by 15, so it lags
  // behind real time when frames are slow.
  myPageTime += kStep;
  myTimer.MarkUpdate();
  if (!myPages->HasPage()) return true;
  // The first step above 2000 is 2010, the 134th. If the load skipped the page, the return keeps
  // the end checks from running on the page that follows.
  if (!IsPictureShown() && myPageTime > kShowAfter) {
    LoadPicture();
    if (!IsPictureShown()) return true;
  }
  // A time-out shorter than 3500 also goes through the pending state: with 3000, the step at 3015
  // marks the page and the step at 3510 ends it.
  if (myPending && myPageTime > kEndAfter)
    NextPage();
  else if (IsPictureShown() && myPages->IsTimedOut(myPageTime))
    NextPage();
  return true;
}

unsigned int CTutorialPageTiming::MillisecondsUntilStep() {
  const unsigned int since = myTimer.GetDeltaMilliseconds();
  // The first case also keeps the unsigned subtraction from wrapping. At 14 ms the answer is 1, at
  // 0 ms it is 15.
  return since > kStepAfter ? 0 : kStepAfter + 1 - since;
}

void CTutorialPageTiming::LoadPicture() {
  const std::string name = myPages->GetPicture();
  // The current language's own note, when it has one.
  const std::string path = GetConfinedReadPath(vemo::CSpriteFactory::LocalFileName(name));
  if (path.empty()) {
    // The refusal has its line already, except for a page that names no
    // picture at all.
    if (name.empty())
      vemo::CLog::GetSingletonPtr()->Warning()
          << "Tutorial page without a picture skipped" << std::endl;
    myPages->DropPage();
    myPageTime = 0;
    myPending = false;
    return;
  }
  myPicture =
      vemo::CSmartPtr<vemo::CSprite>(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(path));
  vemo::CSprite* sprite = myPicture.Get();
  sprite->SetAlpha(0);
  sprite->SetUseCamera(false);
  Fade(sprite, 255, myFadeEvery);
  vemo::CLog::GetSingletonPtr()->Debug() << "Tutorial page shown: " << name << std::endl;
}

void CTutorialPageTiming::NextPage() {
  myPending = false;
  if (!IsPictureShown()) return;
  if (myPageTime <= kEndAfter) {
    myPending = true;
    return;
  }
  Fade(myPicture.Get(), 0, myFadeEvery);
  // Logged before DropPage, since GetPicture answers for the current page.
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Tutorial page ended: " << myPages->GetPicture() << std::endl;
  // The fade works on the bare sprite pointer, so the sprite must outlive it; the release delay is
  // 100 ms longer than the fade. Emptying myPicture at once lets the next page start its own wait
  // meanwhile.
  vemo::CSmartPtr<vemo::CSprite> fading = myPicture;
  vemo::DeathToASprite(fading, kReleaseDelay);
  myPicture = vemo::CSmartPtr<vemo::CSprite>();
  myPageTime = 0;
  myPages->DropPage();
}

void CTutorialPageTiming::HidePicture() {
  if (IsPictureShown()) myPicture->SetVisible(false);
}

void CTutorialPageTiming::ShowPicture() {
  if (IsPictureShown()) myPicture->SetVisible(true);
}

void CTutorialPageTiming::Restart() {
  myPicture = vemo::CSmartPtr<vemo::CSprite>();
  myPageTime = 0;
  myPending = false;
}

}  // namespace tazzle
