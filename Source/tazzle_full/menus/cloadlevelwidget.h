// CLoadLevelWidget: the load-level screen, a full-screen widget that starts
// any level of the level list by its number. It shows a row of numbered
// buttons (position i at x 92 + 122 (i - 1), y 603, 112 x 125; a button for
// every position of the list from 1 on), two arrows that scroll the row by
// one button (the previous arrow while the first button stands left of 92,
// the next arrow while the last one stands right of 902) and an exit button.
//
// What a caller must know:
//  - A pressed number emits LevelChosen with the level's position, once per
//    click; the widget itself neither closes nor fades then.
//  - Close (the exit button, or the owner) sets the closing flag once,
//    notes the timer's milliseconds as the close start and starts a 1400 ms
//    fade to black; a second Close changes nothing. The owner deletes the
//    widget about 1450 ms after the close start; the widget never deletes
//    itself.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/ui/widget.h"
#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/timer/timer.h"

namespace vemo::ui {
class CButtonWidget;
class CModifiedButtonWidget;
}  // namespace vemo::ui

namespace tazzle {

class CLoadLevelWidget : public vemo::ui::CWidget {
 public:
  // The row's pitch: a button's width and the gap after it.
  static constexpr int kPitch = 122;

  CLoadLevelWidget(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect,
                   const std::string& name);
  ~CLoadLevelWidget() override;

  void Close();

  vemo::CSlotHolder& GetSlotHolder() { return mySlotHolder; }

  bool closing = false;
  int closeStart = 0;
  vemo::CTimer timer;
  // (int position) of a pressed level button.
  vemo::CSignal LevelChosen;
  vemo::ui::CButtonWidget* previousButton = nullptr;
  vemo::ui::CButtonWidget* nextButton = nullptr;
  vemo::ui::CButtonWidget* exitButton = nullptr;
  std::vector<vemo::ui::CModifiedButtonWidget*> levelButtons;

 private:
  void CreateLayout();
  void ConnectEvents();
  void OnPrevClicked();
  void OnNextClicked();
  void OnLevelButtonClicked(int position);
};

}  // namespace tazzle
