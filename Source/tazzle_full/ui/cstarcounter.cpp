/*
 * Shows the star count as a star and a text, and runs three timed effects on them: the slide in
 * and out, the wait before hiding again, and the animation of a collected star. Slides start in
 * SetShown, which notes where they begin and end; Update then works out positions, visibility and
 * blinking from the timers. The count is kept apart from the effects, so it changes at once
 * whatever is still moving.
 */
#include "tazzle_full/ui/cstarcounter.h"

#include <algorithm>

#include "tazzle_full/ccheapwidget.h"
#include "tazzle_full/utils/ctazzlelevellist.h"

namespace tazzle {

namespace {

// The text stands right of the star.
constexpr int kTextOffsetX = 56;
constexpr int kTextOffsetY = 10;
// Hidden, the star stands at x = 16 - 200 = -184 and the text at -128.
constexpr float kHiddenOffset = -200.0f;
constexpr int kDepth = 12;

float Progress(vemo::CTimer& timer, unsigned int length) {
  // The division is done in floats, since whole numbers would give 0 until the very end: 150 of
  // 300 ms is 0.5. Any later time is held at 1, so a late update cannot carry a sprite past its
  // goal.
  return std::min(1.0f, static_cast<float>(timer.GetMilliseconds()) / static_cast<float>(length));
}

void ScreenSprite(vemo::CSmartPtr<vemo::CSprite>& sprite) {
  if (!sprite) return;
  sprite->SetUseCamera(false);
  sprite->SetZ(kDepth);
}

}  // namespace

CStarCounter::CStarCounter()
    : m_star(LoadSpriteFile(kStarCounterSprite)),
      m_textSprite(LoadSpriteFile(kStarCounterTextSprite)) {
  ScreenSprite(m_star);
  ScreenSprite(m_textSprite);
  m_count = CTazzleLevelList::GetSingletonPtr()->GetStarManager().GetStarCount(false);
  SetCountText();
  Place(kHiddenOffset);
  if (m_star) m_star->SetVisible(false);
  if (m_textSprite) m_textSprite->SetVisible(false);
}

CStarCounter::~CStarCounter() = default;

void CStarCounter::SetCountText() {
  m_text = "x " + std::to_string(m_count);
  if (m_textSprite) m_textSprite->SetText(m_text);
}

void CStarCounter::Place(float offset) {
  // The offset is stored even when no sprite was loaded, because slides start from it and the
  // flying star aims by it.
  m_offset = offset;
  const int x = kLeft + static_cast<int>(offset);
  if (m_star) m_star->SetPosition(x, kTop);
  if (m_textSprite) m_textSprite->SetPosition(x + kTextOffsetX, kTop + kTextOffsetY);
}

void CStarCounter::SetShown(bool shown, bool slide) {
  if (shown) {
    if (m_star) m_star->SetVisible(true);
    if (m_textSprite) m_textSprite->SetVisible(true);
  }
  m_shown = shown;
  // A slide starts from the present offset, so turning round midway causes no jump: reversed at
  // -80, it runs from -80 to -200, again over the full 300 ms.
  m_slideFrom = m_offset;
  m_slideTo = shown ? 0.0f : kHiddenOffset;
  if (!slide) {
    m_sliding = false;
    Place(m_slideTo);
    return;
  }
  m_sliding = m_slideFrom != m_slideTo;
  m_slideTimer.Reset();
}

void CStarCounter::ShowOnMap() {
  // Nothing in this class clears the flag again; from here on SlideIn, SlideOut and ShowOnHover do
  // nothing.
  m_onMap = true;
  m_autoHide = false;
  SetShown(true, false);
}

void CStarCounter::SlideIn() {
  if (m_onMap) return;
  SetShown(true, true);
  m_autoHide = true;
  // The wait starts together with the slide, so of the 2500 ms the first 300 are spent coming in.
  m_showTimer.Reset();
}

void CStarCounter::SlideOut() {
  if (m_onMap) return;
  m_autoHide = false;
  m_shownByHover = false;
  SetShown(false, true);
}

void CStarCounter::ShowOnHover() {
  // A counter that is already out keeps its own hiding time, and HideAfterHover leaves it alone
  // because m_shownByHover is not set. One that is sliding out counts as not shown and turns back.
  if (m_onMap || m_shown) return;
  m_shownByHover = true;
  m_autoHide = false;
  SetShown(true, true);
}

void CStarCounter::HideAfterHover() {
  if (!m_shownByHover) return;
  m_shownByHover = false;
  SetShown(false, true);
}

void CStarCounter::ShowCount(bool bigStar) {
  // This replaces the count, including whatever AddStar has added.
  m_count = CTazzleLevelList::GetSingletonPtr()->GetStarManager().GetStarCount(true);
  SetCountText();
  if (bigStar) AnimateKnownStar(vemo::CVector2<float>(static_cast<float>(kLeft), kTop));
}

void CStarCounter::AddStar() {
  ++m_count;
  SetCountText();
}

void CStarCounter::AnimateNewStar(const vemo::CVector2<float>& screenPoint) {
  m_animation = kNewStar;
  m_from = screenPoint;
  m_animationTimer.Reset();
  // One sprite serves every flight, so a star collected during another's flight takes it over from
  // the new point. If the sprite cannot be loaded, the animation still runs for its full time.
  if (!m_flying) {
    m_flying = LoadSpriteFile(kStarCounterSprite);
    ScreenSprite(m_flying);
  }
  if (m_flying) {
    m_flying->SetVisible(true);
    m_flying->SetCenterPosition(screenPoint);
  }
}

void CStarCounter::AnimateKnownStar(const vemo::CVector2<float>&) {
  // A new star's flight is not cut short by a known one.
  if (m_animation == kNewStar && IsAnimating()) return;
  m_animation = kKnownStar;
  m_animationTimer.Reset();
}

bool CStarCounter::IsAnimating() {
  switch (m_animation) {
    case kNewStar:
      return m_animationTimer.GetMilliseconds() < kNewStarLength;
    case kKnownStar:
      return m_animationTimer.GetMilliseconds() < kKnownStarLength;
    case kNone:
      break;
  }
  return false;
}

bool CStarCounter::IsWaiting() {
  // The timer is checked as well because m_sliding stays true until the next Update ends the
  // slide.
  return m_sliding && m_slideTimer.GetMilliseconds() < kSlideLength;
}

void CStarCounter::Update() {
  if (m_sliding) {
    const float t = Progress(m_slideTimer, kSlideLength);
    Place(m_slideFrom + (m_slideTo - m_slideFrom) * t);
    if (t >= 1.0f) {
      m_sliding = false;
      // The sprites are hidden only here, at the end of a slide out, so that they remain visible
      // on the way.
      if (!m_shown) {
        if (m_star) m_star->SetVisible(false);
        if (m_textSprite) m_textSprite->SetVisible(false);
      }
    }
  }
  // Hiding also waits for a running star animation, so the counter does not leave while a star is
  // arriving.
  if (m_autoHide && !m_sliding && m_showTimer.GetMilliseconds() > kShowLength &&
      !IsAnimating()) {
    m_autoHide = false;
    SetShown(false, true);
  }
  // Read once, so that hiding the flying star, the blinking and the reset below agree within one
  // pass.
  const bool animating = IsAnimating();
  if (m_animation == kNewStar && m_flying) {
    // Flies to the counter's star, shrinking into it.
    const float t = Progress(m_animationTimer, kNewStarLength);
    // The goal includes the current offset, so the star follows a counter that is still sliding.
    // With the counter at rest it is (40, 36).
    const vemo::CVector2<float> to(static_cast<float>(kLeft + 24 + static_cast<int>(m_offset)),
                                   static_cast<float>(kTop + 24));
    m_flying->SetCenterPosition(vemo::CVector2<float>(m_from.x + (to.x - m_from.x) * t,
                                                      m_from.y + (to.y - m_from.y) * t));
    if (!animating) m_flying->SetVisible(false);
  }
  if (m_star) {
    // Blinks while a star arrives.
    const bool blink = animating && (m_animationTimer.GetMilliseconds() / 100) % 2 == 1;
    // The alpha changes every 100 ms: at 150 ms the star is at 128, at 250 ms back at 255. Once
    // the animation is over it returns to 255.
    m_star->SetAlpha(blink ? 128 : 255);
  }
  // Reset last, because the flying star needs one more pass as kNewStar after its time is up in
  // order to be hidden.
  if (!animating) m_animation = kNone;
}

}  // namespace tazzle
