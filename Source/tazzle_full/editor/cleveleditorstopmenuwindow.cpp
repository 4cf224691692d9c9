/*
 * Builds a window with one stop button and passes its click on as StopSimulation. The command set
 * is a pointer that starts null and is set from outside, so a click before that does nothing.
 */
#include "tazzle_full/editor/cleveleditorstopmenuwindow.h"

#include "tazzle_full/editor/ileveleditorcommandset.h"
#include "vemo/ui/buttonwidget.h"

namespace tazzle {

CLevelEditorStopMenuWindow::CLevelEditorStopMenuWindow(vemo::ui::CWidget* parent)
    : CWidget(parent, vemo::CRect<int>(kX, kY, kW, kH), false, "StopMenu Window",
              "data/gfx/editor/editor_stop_background.xml"),
      current(static_cast<float>(kX), static_cast<float>(kHiddenY)),
      target(static_cast<float>(kX), static_cast<float>(kHiddenY)) {
  stopButton = new vemo::ui::CButtonWidget(this, vemo::CRect<int>(23, 5, 110, 102), true,
                                           "stop_button", "data/gfx/editor/editor_stop_button.xml");
  stopButton->onClick.Connect(this, &CLevelEditorStopMenuWindow::OnStopClicked, mySlotHolder);
  // The base was given kY, 662; this puts the window at 768, where current and target start.
  MoveToXY(kX, kHiddenY);
}

CLevelEditorStopMenuWindow::~CLevelEditorStopMenuWindow() = default;

void CLevelEditorStopMenuWindow::OnStopClicked() {
  if (commandSet != nullptr) commandSet->StopSimulation();
}

}  // namespace tazzle
