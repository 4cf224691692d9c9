// CEditorToolbars: the level editor's toolbar panel. It owns the five
// toolbars (ceditortoolbar.h), the button group they share, the cheap mouse
// controller that feeds the mouse to that group, and the stop window. While
// editing, the advanced toolbar hides below the others and rises while the
// pointer is over its place; while simulating, the stop window peeks in at
// the bottom right of the screen and slides fully in when the pointer comes
// near. The editor asks the panel whether a press landed on a toolbar, so
// that the press is not also a stroke in the level.
//
// What a caller must know:
// - Points are scene pixels, except the stop window's, which is a ui window
//   in screen pixels.
// - Slides step in Update, at least 18 ms apart on the panel's timer, each
//   halving the remaining distance; a hide starts only 101 ms after it was
//   asked for, a show at once.
// - The toolbar buttons take no mouse while any ui window besides the stop
//   window is open on the desktop (the editor's menu, a popup).
// - The panel does not set the command sets: the editor does, after making
//   it (SetCommandSet).
// Main thread only.
#pragma once

#include <memory>

#include "tazzle_full/menus/ccheapwidgetgroup.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

class CCheapMouseController;
class CEditorAdvancedToolbar;
class CEditorBasicToolbar;
class CEditorDrawingToolbar;
class CEditorMenuToolbar;
class CEditorPlayToolbar;
class CLevelEditorStopMenuWindow;
class ILevelEditorCommandSet;

class CEditorToolbars {
 public:
  enum { kShown = 1, kHidden = 2 };
  static constexpr unsigned kStepMs = 18;
  static constexpr unsigned kHideDelayMs = 101;
  static constexpr int kStopPeekY = 718;
  static constexpr int kStopShownY = 662;
  static constexpr int kStopHiddenY = 768;

  struct CSlideState {
    int settled;
    int wanted;
    unsigned changedAt;
    // Changes the wanted state; nothing when it is already w.
    void Want(int w, unsigned now);
    bool Sliding() const { return wanted != settled; }
  };

  CEditorToolbars();
  ~CEditorToolbars();
  CEditorToolbars(const CEditorToolbars&) = delete;
  CEditorToolbars& operator=(const CEditorToolbars&) = delete;

  void Update();
  void TrackMouse(const vemo::CVector2<int>& point);
  bool IsOverToolbar(const vemo::CVector2<int>& point) const;
  void SetEditingMode(bool editing);
  bool IsEditingMode() const { return editingMode; }
  void ShowStopMenu();
  void HideStopMenu(int targetY);
  // Every toolbar's and the stop window's command set.
  void SetCommandSet(ILevelEditorCommandSet* commandSet);

  bool pointerOverToolbar = false;
  CSlideState advancedSlide{kShown, kHidden, 0};
  CSlideState stopSlide{kHidden, kHidden, 0};
  unsigned lastStep = 0;
  vemo::CTimer timer;
  bool editingMode = true;
  CCheapWidgetGroup buttonGroup;
  std::unique_ptr<CCheapMouseController> mouseController;
  std::unique_ptr<CEditorBasicToolbar> basicToolbar;
  std::unique_ptr<CEditorAdvancedToolbar> advancedToolbar;
  std::unique_ptr<CEditorPlayToolbar> playToolbar;
  std::unique_ptr<CEditorMenuToolbar> menuToolbar;
  std::unique_ptr<CEditorDrawingToolbar> drawingToolbar;
  CLevelEditorStopMenuWindow* stopMenuWindow = nullptr;

 private:
  // One slide step of the element at `current` towards `target`; true when
  // it moved.
  static bool Step(CSlideState* slide, unsigned now, vemo::CVector2<float>* current,
                   const vemo::CVector2<float>& target);
};

}  // namespace tazzle
