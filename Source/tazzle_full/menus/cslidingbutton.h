// CSlidingButton: what the game's two small on-screen buttons share (the menu
// button at the top right, COpenMenuButton, and the stop button at the bottom
// right, CStopMenuButton): one widget on the desktop with a push button
// inside, which slides towards a target height (halving the remaining way
// every step of more than 20 ms on a child of the application timer, and
// snapping once the squared distance is below 0.5), rises while the mouse is
// in a sensitive rectangle, goes to its hidden height while hidden, and
// reports a click through a flag that WasClicked reads and clears.
//
// What a caller must know:
//  - Construction turns off the desktop's clamping of child rectangles, so
//    the widget may stand partly outside the screen.
//  - Without a widget (the settings ask for none) every operation does
//    nothing and WasClicked is false.
//  - The target x never changes after construction.
// Main thread only.
#pragma once

#include <memory>

#include "vemo/ui/widget.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"
#include "vemo/utils/timer/timer.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CSlidingButton {
 public:
  // The widget on the desktop: where it stands, where it goes, and the
  // click of its push button.
  class CSlidingButtonWidget : public vemo::ui::CWidget {
   public:
    CSlidingButtonWidget(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect,
                         const std::string& name, const std::string& spriteFile);
    ~CSlidingButtonWidget() override;

    void OnClick() { clicked = true; }
    vemo::CSlotHolder& GetSlotHolder() { return mySlotHolder; }

    bool clicked = false;
    vemo::CVector2<float> current;
    vemo::CVector2<float> target;
    bool moving = true;
    vemo::ui::CButtonWidget* button = nullptr;
  };

  struct CSettings {
    float hiddenY;
    float shownY;
    float mouseOverY;
    vemo::CRect<int> sensitive;
    const char* widgetName;
    vemo::CRect<int> widgetRect;
    const char* widgetSprite;
    vemo::CVector2<float> firstCurrent;
    vemo::CVector2<float> firstTarget;
    vemo::CRect<int> buttonRect;
    const char* buttonSprite;
    // False: no widget is made.
    bool made;
    // Show writes "Show called: " and the shown y to the log.
    bool logsShow;
  };

  explicit CSlidingButton(const CSettings& settings);
  ~CSlidingButton();

  CSlidingButton(const CSlidingButton&) = delete;
  CSlidingButton& operator=(const CSlidingButton&) = delete;

  // The click since the last call, cleared.
  bool WasClicked();
  // One slide step.
  void Update();
  void Hide();
  void Show();
  void OnMouseMove(const vemo::CVector2<int>& point);

  CSlidingButtonWidget* GetWidget() const { return m_widget.get(); }
  bool IsHidden() const { return m_hidden; }
  // No slide under way (or no widget).
  bool IsSettled() const { return !m_widget || !m_widget->moving; }
  bool IsMouseOver() const { return m_mouseOver; }
  float GetHiddenY() const { return m_hiddenY; }
  float GetShownY() const { return m_shownY; }
  float GetMouseOverY() const { return m_mouseOverY; }

 private:
  void SetTargetY(float y);

  std::unique_ptr<CSlidingButtonWidget> m_widget;
  bool m_mouseOver = false;
  bool m_hidden = false;
  vemo::CTimer m_timer;
  float m_hiddenY;
  float m_shownY;
  float m_mouseOverY;
  vemo::CRect<int> m_sensitive;
  bool m_logsShow;
};

}  // namespace tazzle
