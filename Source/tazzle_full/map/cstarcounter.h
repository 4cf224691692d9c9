// CStarCounter: the player's star total at the top left of the screen, a
// small star and "x N", drawn on the screen (not through the camera) where
// their descriptions place them. It fades in and out, holds the old number
// while a newly collected star is still on its way, and plays the big-star
// animations of a collected star in an animation list of its own:
//  - a new star flies from where it was collected into the corner, swelling
//    and shrinking, while the counter's star flashes; the count changes
//    1500 ms after it was added;
//  - a star collected before rises and fades where it was.
// The counter is a timer on the application timer, so everything stands
// still while the window has no focus.
//
// What a caller must know:
//  - Nothing shows until an operation makes the two sprites (invisible);
//    only a fade makes them visible. FadeOut on a hidden counter does
//    nothing; a FadeIn hides the counter again 5000 ms later unless
//    ShowOnMap cleared that time.
//  - Update, once a frame, steps the animations by exactly 16 ms, and only
//    when more than 16 ms have passed since the last step.
//  - IsAnimating stays true until the last star animation's end time; the
//    game waits for it before it leaves a finished level. The log says
//    when a star starts and when the last one has arrived.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/presentation/simpleanimations.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

inline constexpr const char* kStarCounterTextSprite = "data/gfx/ui/small_display_text.xml";
inline constexpr const char* kStarCounterSprite = "data/gfx/ui/small_display_star.xml";
// The paper plaque under the counter on the level map.
inline constexpr const char* kStarCounterBackingSprite = "data/gfx/ui/small_display_backing.xml";
inline constexpr const char* kBigStarSprite = "data/gfx/big_star.xml";

class CStarCounter : public vemo::CTimer {
 public:
  // The fixed animation step and the least time between two steps, in ms.
  static constexpr unsigned int kStepMilliseconds = 16;
  static constexpr unsigned int kFadeMilliseconds = 1000;
  static constexpr unsigned int kHideAfterMilliseconds = 5000;
  // How long a collected star keeps the old number on the screen.
  static constexpr unsigned int kAddStarHoldMilliseconds = 1500;
  static constexpr unsigned int kShowCountHoldMilliseconds = 100;
  static constexpr unsigned int kNewStarMilliseconds = 1000;
  static constexpr unsigned int kNewStarBusyMilliseconds = 1650;
  static constexpr unsigned int kKnownStarMilliseconds = 1500;

  CStarCounter();
  ~CStarCounter() override;
  CStarCounter(const CStarCounter&) = delete;
  CStarCounter& operator=(const CStarCounter&) = delete;

  // The count from the star manager, solution stars recounted.
  void RefreshCount();
  // Makes missing sprites; writes "x N" unless the text is held.
  void UpdateCountText();
  // Refreshes the count; `animate` flashes the counter's star.
  void ShowCount(bool animate);
  // One more star; the text keeps the old number for 1500 ms.
  void AddStar();
  void FadeIn();
  void FadeOut();
  // The level map's names of the two fades.
  void SlideIn() { FadeIn(); }
  void SlideOut() { FadeOut(); }
  // The map screen's counter: shown for good, above the map.
  void ShowOnMap();
  // While the in-game menu is open the counter lies behind its darkening
  // with the level (at the map counter's depth); false gives the star and the
  // text back the depths they had. Called again with the same value it
  // changes nothing.
  void PlaceBehindMenu(bool behind);
  // The pointer entered or left the top-left corner during play.
  void ShowOnHover();
  void HideAfterHover();
  void Update();
  // The wait until Update takes its next step.
  unsigned int MillisecondsUntilStep();
  bool IsAnimating();
  bool IsWaiting() const { return false; }

  // A collected star at its point in level pixels.
  void AnimateNewStar(const vemo::CVector2<float>& point);
  void AnimateKnownStar(const vemo::CVector2<float>& point);
  // A flash of the counter's star: a big star over it turns opaque until
  // `delay` - 75 ms, then grows to five times its size and fades in
  // `duration` ms. `delay` is at least 75, `duration` above 0.
  void PulseCounterStar(unsigned int delay, unsigned int duration);

  int GetCount() const { return myStarCount; }
  // 0 hidden, 1 shown, 2 shown by hovering.
  int GetVisibility() const { return myVisibility; }
  bool IsShown() const { return myVisibility != 0; }
  std::string GetText() const;
  unsigned int GetAnimationEndTime() const { return myAnimationEndTime; }
  unsigned int GetHideTime() const { return myHideTime; }
  const SimpleUpdatableList& GetAnimations() const { return myAnimations; }
  const vemo::CSmartPtr<vemo::CSprite>& GetStarSprite() const { return myStarSprite; }
  const vemo::CSmartPtr<vemo::CSprite>& GetTextSprite() const { return myTextSprite; }
  const vemo::CSmartPtr<vemo::CSprite>& GetBackingSprite() const { return myBackingSprite; }
  const CFilterWaitTill& GetPulseFilter() const { return myPulseFilter; }

 private:
  // A new entry on `sprite` at the end of the list, running `animation`.
  void Append(const vemo::CSmartPtr<vemo::CSprite>& sprite, ISimpleAnimation* animation,
              unsigned int length);
  // The fades of the sprites (the plaque's too, on the map), reversing a fade that runs.
  void FadeSprites(bool fadeOut);
  // A new big star with its middle on the point; (cx, cy) is where the
  // movers start.
  vemo::CSmartPtr<vemo::CSprite> PlaceBigStar(const vemo::CVector2<float>& point, float* cx,
                                              float* cy);

  unsigned int myLastUpdate = 0;
  unsigned int myAnimationEndTime = 0;
  unsigned int myRedrawTime = 0;
  unsigned int myHideTime = 0;
  // A star animation ran since the last "arrived" log line.
  bool myArrivalPending = false;
  int myStarCount = 0;
  int myVisibility = 0;
  SimpleUpdatableList myAnimations;
  CFilterWaitTill myWaitFilter;
  CFilterWaitTill myPulseFilter;
  vemo::CSmartPtr<vemo::CSprite> myTextSprite;
  vemo::CSmartPtr<vemo::CSprite> myStarSprite;
  vemo::CSmartPtr<vemo::CSprite> myBackingSprite;
  // The star's and the text's own depths while they lie behind the menu.
  std::optional<int> myStarOwnZ;
  std::optional<int> myTextOwnZ;
};

}  // namespace tazzle
