// CLevelEditorStopMenuWindow: the small window with the stop button that the
// editor's toolbar panel (CEditorToolbars) slides in at the bottom right of
// the screen while the level is tried out; its button stops the try-out
// through the editor's command set. A ui window in screen pixels, a child of
// the desktop widget; the panel moves it and sets its command set.
// Main thread only.
#pragma once

#include "vemo/ui/widget.h"
#include "vemo/utils/math/vector2.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class ILevelEditorCommandSet;

class CLevelEditorStopMenuWindow : public vemo::ui::CWidget {
 public:
  // Where the window is made, and its button inside it.
  static constexpr int kX = 750, kY = 662, kW = 159, kH = 107;
  static constexpr int kHiddenY = 768;

  explicit CLevelEditorStopMenuWindow(vemo::ui::CWidget* parent);
  ~CLevelEditorStopMenuWindow() override;

  void OnStopClicked();

  vemo::CVector2<float> current;
  vemo::CVector2<float> target;
  vemo::ui::CButtonWidget* stopButton = nullptr;
  ILevelEditorCommandSet* commandSet = nullptr;
};

}  // namespace tazzle
