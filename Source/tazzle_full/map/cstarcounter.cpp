#include "tazzle_full/map/cstarcounter.h"

#include <algorithm>

#include "tazzle_full/effects/soundeffects.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "vemo/io/casttostring.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

// The wait filter's threshold: a flying star stays opaque for 90 % of its
// flight.
constexpr float kWaitThreshold = 0.9f;
// A big star turns about this point, and is this large when it starts.
constexpr int kBigStarCentreX = 33;
constexpr int kBigStarCentreY = 56;
constexpr int kBigStarWidth = 66;
constexpr int kBigStarHeight = 63;
// Where a new star flies to, and how far a known one rises.
constexpr float kFlightTargetX = 30.0f;
constexpr float kFlightTargetY = 30.0f;
constexpr float kKnownStarRise = 250.0f;
// The flash grows to this many times the counter star's size, and turns
// opaque this long before its delay ends.
constexpr int kFlashGrowth = 5;
constexpr unsigned int kFlashLead = 75;
// The sounds of a new and of a known star.
constexpr int kNewStarSound = 1;
constexpr int kKnownStarSound = 2;
// On the map the counter lies over everything of the map (the ball, at 30,
// is its nearest sprite) and behind the in-game menu's darkening (26 and 27),
// which dims it with the map; its plaque lies just behind it.
constexpr int kMapCounterDepth = 28;
constexpr int kMapBackingDepth = 29;

bool IsMissing(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  return sprite.Get() == nullptr;
}

// Puts the sprite behind the in-game menu's darkening, keeping its depth in
// `ownZ`, or gives it that depth back.
void PlaceSpriteBehindMenu(const vemo::CSmartPtr<vemo::CSprite>& sprite, bool behind,
                           std::optional<int>* ownZ) {
  if (IsMissing(sprite)) return;
  if (behind && !ownZ->has_value()) {
    *ownZ = sprite->GetZ();
    sprite->SetZ(kMapCounterDepth);
  } else if (!behind && ownZ->has_value()) {
    sprite->SetZ(**ownZ);
    ownZ->reset();
  }
}

void LoadScreenSprite(vemo::CSmartPtr<vemo::CSprite>* sprite, const char* fileName) {
  *sprite = LoadSpriteFile(fileName);
  if (IsMissing(*sprite)) return;
  (*sprite)->SetAlpha(0);
  (*sprite)->SetUseCamera(false);
}

}  // namespace

CStarCounter::CStarCounter()
    : vemo::CTimer(vemo::CGlobalAppTimer::GetSingletonPtr()),
      myWaitFilter(kWaitThreshold),
      myPulseFilter(kWaitThreshold) {
  RefreshCount();
}

CStarCounter::~CStarCounter() {
  myStarSprite.Release();
  myTextSprite.Release();
  myBackingSprite.Release();
  DeleteSimpleUpdatables(myAnimations);
}

void CStarCounter::RefreshCount() {
  myStarCount = CTazzleLevelList::GetSingletonPtr()->GetStarManager().GetStarCount(true);
}

std::string CStarCounter::GetText() const {
  return IsMissing(myTextSprite) ? std::string() : myTextSprite->GetText();
}

void CStarCounter::UpdateCountText() {
  if (IsMissing(myTextSprite)) LoadScreenSprite(&myTextSprite, kStarCounterTextSprite);
  if (IsMissing(myStarSprite)) LoadScreenSprite(&myStarSprite, kStarCounterSprite);
  // Without a hold (0) the text is written at once.
  if ((myRedrawTime == 0 || GetMilliseconds() > myRedrawTime) && !IsMissing(myTextSprite))
    myTextSprite->SetText("x " + vemo::CastToString<int>(myStarCount));
}

void CStarCounter::ShowCount(bool animate) {
  RefreshCount();
  if (animate) PulseCounterStar(100, 500);
  myRedrawTime = GetMilliseconds() + kShowCountHoldMilliseconds;
  UpdateCountText();
}

void CStarCounter::AddStar() {
  ++myStarCount;
  myRedrawTime = GetMilliseconds() + kAddStarHoldMilliseconds;
  UpdateCountText();
}

void CStarCounter::FadeSprites(bool fadeOut) {
  // The star first, the text second; a fade that runs turns round.
  FadeListSprite(&myAnimations, myStarSprite, fadeOut, static_cast<int>(kFadeMilliseconds), 255);
  FadeListSprite(&myAnimations, myTextSprite, fadeOut, static_cast<int>(kFadeMilliseconds), 255);
  FadeListSprite(&myAnimations, myBackingSprite, fadeOut, static_cast<int>(kFadeMilliseconds), 255);
}

void CStarCounter::FadeIn() {
  UpdateCountText();
  myHideTime = GetMilliseconds() + kHideAfterMilliseconds;
  if (myVisibility != 0) {
    myVisibility = 1;
    return;
  }
  myVisibility = 1;
  FadeSprites(false);
}

void CStarCounter::FadeOut() {
  if (myVisibility == 0) return;
  myHideTime = 0;
  myVisibility = 0;
  FadeSprites(true);
}

void CStarCounter::ShowOnMap() {
  // The plaque keeps the island's shore and paths from running through the
  // counter wherever the camera looks.
  if (IsMissing(myBackingSprite)) {
    LoadScreenSprite(&myBackingSprite, kStarCounterBackingSprite);
    if (!IsMissing(myBackingSprite)) myBackingSprite->SetZ(kMapBackingDepth);
  }
  FadeIn();
  myHideTime = 0;
  if (!IsMissing(myStarSprite)) myStarSprite->SetZ(kMapCounterDepth);
  if (!IsMissing(myTextSprite)) myTextSprite->SetZ(kMapCounterDepth);
}

void CStarCounter::PlaceBehindMenu(bool behind) {
  PlaceSpriteBehindMenu(myStarSprite, behind, &myStarOwnZ);
  PlaceSpriteBehindMenu(myTextSprite, behind, &myTextOwnZ);
}

void CStarCounter::ShowOnHover() {
  if (myVisibility != 0) return;
  FadeIn();
  myVisibility = 2;
}

void CStarCounter::HideAfterHover() {
  if (myVisibility == 2) FadeOut();
}

void CStarCounter::Update() {
  if (GetMilliseconds() - myLastUpdate <= kStepMilliseconds) return;
  myLastUpdate = GetMilliseconds();
  // Exactly one step, whatever time has passed.
  UpdateSimpleUpdatables(myAnimations, kStepMilliseconds);
  if (myRedrawTime != 0 && GetMilliseconds() > myRedrawTime) {
    UpdateCountText();
    myRedrawTime = 0;
  }
  if (myHideTime != 0 && GetMilliseconds() > myHideTime) {
    myHideTime = 0;
    FadeOut();
  }
  if (myArrivalPending && !IsAnimating()) {
    myArrivalPending = false;
    vemo::CLog::GetSingletonPtr()->Debug()
        << "Star counter - the last star has arrived, count " << myStarCount << std::endl;
  }
}

unsigned int CStarCounter::MillisecondsUntilStep() {
  return vemo::CTask::UntilStep(GetMilliseconds() - myLastUpdate, kStepMilliseconds);
}

bool CStarCounter::IsAnimating() {
  return GetMilliseconds() < myAnimationEndTime;
}

void CStarCounter::Append(const vemo::CSmartPtr<vemo::CSprite>& sprite, ISimpleAnimation* animation,
                          unsigned int length) {
  auto* entry = new CSimpleUpdatable(sprite);
  myAnimations.push_back(entry);
  entry->SetAnimation(animation, static_cast<int>(length));
}

vemo::CSmartPtr<vemo::CSprite> CStarCounter::PlaceBigStar(const vemo::CVector2<float>& point,
                                                          float* cx, float* cy) {
  vemo::CSmartPtr<vemo::CSprite> star = LoadSpriteFile(kBigStarSprite);
  *cx = point.x + kBigStarCentreX - kBigStarWidth / 2.0f;
  *cy = point.y + kBigStarCentreY - kBigStarHeight / 2.0f;
  if (IsMissing(star)) return star;
  star->SetRotationCenterXY(kBigStarCentreX, kBigStarCentreY);
  star->Resize(kBigStarWidth, kBigStarHeight);
  star->SetCenterPositionXY(static_cast<int>(*cx), static_cast<int>(*cy));
  return star;
}

void CStarCounter::AnimateNewStar(const vemo::CVector2<float>& point) {
  if (IsMissing(myStarSprite)) UpdateCountText();
  float cx = 0.0f;
  float cy = 0.0f;
  const vemo::CSmartPtr<vemo::CSprite> star = PlaceBigStar(point, &cx, &cy);
  const float grown = static_cast<float>(kFlashGrowth);
  Append(star,
         new animations::CMover(cx, cy, kFlightTargetX, kFlightTargetY, GetNumericFilter(1), false),
         kNewStarMilliseconds);
  Append(star,
         new animations::CResizer(kBigStarWidth, kBigStarHeight, kBigStarWidth * grown,
                                  kBigStarHeight * grown, GetNumericFilter(2)),
         kNewStarMilliseconds);
  Append(star, new animations::CAlphaSetter(255, 0, &myWaitFilter), kNewStarMilliseconds);
  PulseCounterStar(1000, 500);
  // A later star never ends the wait early: the game must not leave the
  // level while this one is still flying.
  myAnimationEndTime = std::max(myAnimationEndTime, GetMilliseconds() + kNewStarBusyMilliseconds);
  myArrivalPending = true;
  vemo::CLog::GetSingletonPtr()->Debug() << "Star counter - a new star flies in from (" << point.x
                                         << ", " << point.y << ")" << std::endl;
  PlaySoundEffectById(kNewStarSound);
}

void CStarCounter::AnimateKnownStar(const vemo::CVector2<float>& point) {
  float cx = 0.0f;
  float cy = 0.0f;
  const vemo::CSmartPtr<vemo::CSprite> star = PlaceBigStar(point, &cx, &cy);
  INumericFilter* ease = GetNumericFilter(1);
  Append(star, new animations::CAlphaSetter(255, 0, ease), kKnownStarMilliseconds);
  Append(star, new animations::CResizer(80.0f, 75.0f, 320.0f, 305.0f, ease),
         kKnownStarMilliseconds);
  Append(star, new animations::CMover(cx, cy, cx, cy - kKnownStarRise, ease, true),
         kKnownStarMilliseconds);
  myAnimationEndTime = std::max(myAnimationEndTime, GetMilliseconds() + kKnownStarMilliseconds);
  myArrivalPending = true;
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Star counter - a known star rises at (" << point.x << ", " << point.y << ")" << std::endl;
  PlaySoundEffectById(kKnownStarSound);
}

void CStarCounter::PulseCounterStar(unsigned int delay, unsigned int duration) {
  if (IsMissing(myStarSprite)) UpdateCountText();
  vemo::CSmartPtr<vemo::CSprite> flash = LoadSpriteFile(kBigStarSprite);
  int w = 0;
  int h = 0;
  if (!IsMissing(myStarSprite)) {
    const vemo::CRect<int> rect = myStarSprite->GetRect();
    const vemo::CVector2<float> scale = myStarSprite->GetScale();
    w = static_cast<int>(static_cast<float>(rect.w) * scale.x);
    h = static_cast<int>(static_cast<float>(rect.h) * scale.y);
    if (!IsMissing(flash)) {
      flash->Resize(w, h);
      flash->SetPosition(rect.x, rect.y);
      flash->SetAlpha(0);
      // Over the counter's star, which is drawn on the screen.
      flash->SetUseCamera(false);
    }
  }
  // Guarded: a delay under the lead or no duration would divide by zero or
  // wrap round.
  const unsigned int wait = delay > kFlashLead ? delay - kFlashLead : 0;
  const unsigned int length = std::max(1u, wait + duration);
  myPulseFilter.threshold = static_cast<float>(wait) / static_cast<float>(length);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  Append(flash,
         new animations::CResizerWithScale(fw, fh, fw * kFlashGrowth, fh * kFlashGrowth,
                                           &myPulseFilter),
         length);
  Append(flash, new animations::CAlphaSetter(255, 0, &myPulseFilter),
         length > 100 ? length - 100 : 0);
  Append(flash, new animations::CAlphaSetter(0, 255, &myWaitFilter), wait);
}

}  // namespace tazzle
