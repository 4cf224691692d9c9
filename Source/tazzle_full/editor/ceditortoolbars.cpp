/*
 * Runs the toolbar panel: it builds the toolbars and the stop window, decides from the mouse
 * position what should be in view, and moves it there bit by bit. TrackMouse, SetEditingMode and
 * the show and hide methods only record a wanted state and a target height. Update later carries
 * these out through Step, so nothing moves unless Update keeps being called. The current tool is
 * also reset to drawing whenever the stop window is newly asked to show.
 */
#include "tazzle_full/editor/ceditortoolbars.h"

#include "tazzle_full/editor/ceditortoolbar.h"
#include "tazzle_full/editor/cleveleditorstopmenuwindow.h"
#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/sprite.h"
#include "vemo/input/mouse.h"
#include "vemo/ui/desktopwidget.h"

namespace tazzle {

namespace {

// A sprite that is not loaded is hit nowhere.
bool InSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite, const vemo::CVector2<int>& p) {
  if (!sprite) return false;
  const vemo::CRect<int> r = sprite->GetRect();
  return r.x <= p.x && p.x < r.x + r.w && r.y <= p.y && p.y < r.y + r.h;
}

// The strip that brings the peeking stop window in, and the area that keeps
// the shown one in (screen pixels, both ends inside).
bool InStopStrip(const vemo::CVector2<int>& p) {
  return 700 <= p.x && p.x <= 1023 && 743 <= p.y && p.y <= 777;
}
bool InStopArea(const vemo::CVector2<int>& p) {
  return 775 <= p.x && p.x <= 924 && 608 <= p.y && p.y <= 767;
}

}  // namespace

// The old wish becomes settled even if its slide never finished. Turning back halfway through a
// hide thus gives settled kHidden and wanted kShown, which still counts as sliding; otherwise the
// element would stop midway.
void CEditorToolbars::CSlideState::Want(int w, unsigned now) {
  if (wanted == w) return;
  settled = wanted;
  wanted = w;
  changedAt = now;
}

CEditorToolbars::CEditorToolbars() {
  mouseController.reset(new CCheapMouseController(&buttonGroup));
  mouseController->enabled = true;
  mouseController->cameraTransform = true;
  mouseController->maxDesktopChildren = 1;
  vemo::CMouse::GetSingletonPtr()->AddMouseable(mouseController.get());
  vemo::ui::CDesktopWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  // The stop window waits at the bottom edge, at y 718 or 768, where clamping would push it back
  // into view.
  desktop->SetClampChildren(false);

  basicToolbar.reset(new CEditorBasicToolbar(&buttonGroup));
  advancedToolbar.reset(new CEditorAdvancedToolbar(&buttonGroup));
  playToolbar.reset(new CEditorPlayToolbar(&buttonGroup));
  menuToolbar.reset(new CEditorMenuToolbar(&buttonGroup));
  drawingToolbar.reset(new CEditorDrawingToolbar(&buttonGroup));
  stopMenuWindow = new CLevelEditorStopMenuWindow(desktop);
  pointerOverToolbar = false;
}

CEditorToolbars::~CEditorToolbars() {
  // The desktop deletes its whole tree when the ui ends first.
  if (stopMenuWindow != nullptr && vemo::ui::CDesktopWidget::HasInstance()) {
    // The window is deleted only if it is still among the desktop's children. The loop must end
    // right after the delete, since the list may have changed.
    for (vemo::ui::CWidget* child : vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren()) {
      if (child == stopMenuWindow) {
        delete stopMenuWindow;
        break;
      }
    }
  }
  stopMenuWindow = nullptr;
  // The toolbars and the mouse controller go before buttonGroup, a member that outlives this body,
  // so connections are cut while the buttons still exist.
  drawingToolbar.reset();
  menuToolbar.reset();
  playToolbar.reset();
  advancedToolbar.reset();
  basicToolbar.reset();
  mouseController.reset();
}

void CEditorToolbars::SetCommandSet(ILevelEditorCommandSet* commandSet) {
  basicToolbar->commandSet = commandSet;
  advancedToolbar->commandSet = commandSet;
  playToolbar->commandSet = commandSet;
  menuToolbar->commandSet = commandSet;
  drawingToolbar->commandSet = commandSet;
  if (stopMenuWindow != nullptr) stopMenuWindow->commandSet = commandSet;
}

bool CEditorToolbars::IsOverToolbar(const vemo::CVector2<int>& p) const {
  if (InSprite(basicToolbar->background, p)) return true;
  // The place of the advanced toolbar counts even while it is hidden.
  if (advancedToolbar->Contains(p.x, p.y)) return true;
  if (InSprite(drawingToolbar->background, p)) return true;
  if (InSprite(playToolbar->background, p)) return true;
  return menuToolbar->menuButton != nullptr && InSprite(menuToolbar->menuButton->sprite, p);
}

void CEditorToolbars::TrackMouse(const vemo::CVector2<int>& p) {
  const unsigned now = timer.GetMilliseconds();
  if (editingMode) {
    const bool over = IsOverToolbar(p);
    if (pointerOverToolbar != over) pointerOverToolbar = over;
    CEditorAdvancedToolbar& advanced = *advancedToolbar;
    const bool inside = advanced.Contains(p.x, p.y);
    if (advancedSlide.wanted == kShown && !inside) {
      advancedSlide.Want(kHidden, now);
      advanced.target.y = static_cast<float>(advanced.rectY + CEditorAdvancedToolbar::kHiddenDrop);
    } else if (advancedSlide.wanted == kHidden && inside) {
      advancedSlide.Want(kShown, now);
      advanced.target.y = static_cast<float>(advanced.rectY);
    }
    return;
  }
  if (stopSlide.wanted == kHidden && InStopStrip(p)) {
    ShowStopMenu();
  } else if (stopSlide.wanted == kShown && !InStopArea(p)) {
    HideStopMenu(kStopPeekY);
  }
}

void CEditorToolbars::ShowStopMenu() {
  if (stopSlide.wanted != kShown) {
    stopSlide.Want(kShown, timer.GetMilliseconds());
    drawingToolbar->currentTool = CEditorDrawingToolbar::kDraw;
    drawingToolbar->Refresh();
  }
  if (stopMenuWindow != nullptr) stopMenuWindow->target.y = static_cast<float>(kStopShownY);
}

void CEditorToolbars::HideStopMenu(int targetY) {
  if (stopSlide.wanted != kHidden) stopSlide.Want(kHidden, timer.GetMilliseconds());
  if (stopMenuWindow != nullptr) stopMenuWindow->target.y = static_cast<float>(targetY);
}

void CEditorToolbars::SetEditingMode(bool editing) {
  editingMode = editing;
  pointerOverToolbar = false;
  // Asking for a show first makes the hide a real change of state. A hide alone, with kHidden
  // already wanted, would set the new height but start no slide between 718 and 768.
  ShowStopMenu();
  HideStopMenu(editing ? kStopHiddenY : kStopPeekY);
}

bool CEditorToolbars::Step(CSlideState* slide, unsigned now, vemo::CVector2<float>* current,
                           const vemo::CVector2<float>& target) {
  if (!slide->Sliding()) return false;
  if (slide->wanted != kShown && slide->wanted != kHidden) return false;
  // The unsigned difference stays right when the millisecond count wraps around.
  if (slide->wanted == kHidden && now - slide->changedAt < kHideDelayMs) return false;
  if (current->x == target.x && current->y == target.y) return false;
  // From 772 to 872 the steps give 822, 847, 859.5 and so on. At the eighth, under 0.4 pixels
  // remain, so the position snaps to the target and the slide is settled.
  current->x += (target.x - current->x) * 0.5f;
  current->y += (target.y - current->y) * 0.5f;
  const float dx = target.x - current->x;
  const float dy = target.y - current->y;
  if (dx * dx + dy * dy < 0.5f) {
    *current = target;
    slide->settled = slide->wanted;
  }
  return true;
}

void CEditorToolbars::Update() {
  if (mouseController) mouseController->Update();
  const unsigned now = timer.GetMilliseconds();
  // At most one step is made per call, so a 40 ms gap is not caught up and slides take longer at
  // low frame rates.
  if (now - lastStep < kStepMs) return;
  lastStep = now;
  CEditorAdvancedToolbar& advanced = *advancedToolbar;
  if (Step(&advancedSlide, now, &advanced.current, advanced.target))
    advanced.MoveTo(TruncToInt(advanced.current.x), TruncToInt(advanced.current.y));
  if (stopMenuWindow != nullptr &&
      Step(&stopSlide, now, &stopMenuWindow->current, stopMenuWindow->target))
    stopMenuWindow->MoveToXY(TruncToInt(stopMenuWindow->current.x),
                             TruncToInt(stopMenuWindow->current.y));
}

}  // namespace tazzle
