// CStarCounter: the star count at the top left of the screen, a star and
// "x N". On the map it stays shown; during a level it slides in when the
// level starts, hides after a while and comes back while the pointer rests
// in the top-left corner. A star the ball collects flies from where it was
// collected to the counter (a new star) or just makes the counter blink (a
// star collected before); meanwhile the counter is animating, and the game
// does not finish a won level before the last star has arrived.
//
// What a caller must know:
//  - The count starts as the level list's star count; AddStar adds one,
//    ShowCount reads the level list again.
//  - Update, once a frame, moves the sprites; without it nothing moves and
//    IsAnimating stays true until the animation's time has passed.
//  - The sprites are drawn on the screen, not through the camera; missing
//    sprite files leave empty handles and the counter still counts.
// Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

inline constexpr const char* kStarCounterSprite = "data/gfx/ui/star_counter.xml";
inline constexpr const char* kStarCounterTextSprite = "data/gfx/ui/star_counter_text.xml";

class CStarCounter {
 public:
  // Lengths of the animations, in ms.
  static constexpr unsigned int kSlideLength = 300;
  static constexpr unsigned int kNewStarLength = 700;
  static constexpr unsigned int kKnownStarLength = 400;
  // How long a counter slid in during a level stays before it slides out.
  static constexpr unsigned int kShowLength = 2500;
  // Where the star stands when shown (its top-left corner).
  static constexpr int kLeft = 16;
  static constexpr int kTop = 12;

  CStarCounter();
  ~CStarCounter();
  CStarCounter(const CStarCounter&) = delete;
  CStarCounter& operator=(const CStarCounter&) = delete;

  // The map's counter: shown at once and for good.
  void ShowOnMap();
  // During a level: slides in, and out again after a while.
  void SlideIn();
  void SlideOut();
  // The pointer entered or left the top-left corner.
  void ShowOnHover();
  void HideAfterHover();
  // Reads the count anew; `bigStar` (the solution stars grew) makes it blink.
  void ShowCount(bool bigStar);
  void AddStar();
  // A star collected at the screen point.
  void AnimateNewStar(const vemo::CVector2<float>& screenPoint);
  void AnimateKnownStar(const vemo::CVector2<float>& screenPoint);
  bool IsAnimating();
  // A slide in or out is under way.
  bool IsWaiting();
  void Update();

  int GetCount() const { return m_count; }
  bool IsShown() const { return m_shown; }
  const std::string& GetText() const { return m_text; }
  vemo::CSprite* GetStarSprite() const { return m_star.Get(); }
  vemo::CSprite* GetFlyingStar() const { return m_flying.Get(); }

 private:
  enum Animation { kNone, kNewStar, kKnownStar };

  void SetShown(bool shown, bool slide);
  void Place(float offset);
  void SetCountText();

  vemo::CSmartPtr<vemo::CSprite> m_star;
  vemo::CSmartPtr<vemo::CSprite> m_textSprite;
  vemo::CSmartPtr<vemo::CSprite> m_flying;
  std::string m_text;
  int m_count = 0;
  bool m_shown = false;
  bool m_onMap = false;
  bool m_shownByHover = false;
  // The slide: from one horizontal offset to another.
  float m_offset = -200.0f;
  float m_slideFrom = -200.0f;
  float m_slideTo = -200.0f;
  bool m_sliding = false;
  vemo::CTimer m_slideTimer;
  // While sliding in during a level: the time it stays.
  bool m_autoHide = false;
  vemo::CTimer m_showTimer;
  Animation m_animation = kNone;
  vemo::CVector2<float> m_from;
  vemo::CTimer m_animationTimer;
};

}  // namespace tazzle
