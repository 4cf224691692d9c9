/*
 * Mouse events only store a position and raise flags; Update later applies them to the widget
 * group. Each Update first reconciles the button after a silent spell, then handles a move, then
 * at most one of press, release or animation step. A press and a release arriving between two
 * frames are therefore spread over two Updates, with the press first.
 */
#include "tazzle_full/menus/ccheapmousecontroller.h"

#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/ccheapwidgetgroup.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/sprite.h"
#include "vemo/input/mouse.h"
#include "vemo/tasks/task.h"
#include "vemo/ui/desktopwidget.h"

namespace tazzle {

namespace {

constexpr int kLeftButton = 1;
// Animations step at most about this often, in frames without mouse news.
constexpr unsigned int kAnimationStepMs = 10;

}  // namespace

CCheapMouseController::CCheapMouseController(CCheapWidgetGroup* group) : group(group) {}

CCheapMouseController::~CCheapMouseController() {
  // The mouse object may already be gone at shutdown, and asking for the singleton without this
  // test could then fail.
  if (vemo::CMouse::HasInstance()) vemo::CMouse::GetSingletonPtr()->RemoveMouseable(this);
}

// With the default limit of 1, a single desktop child is accepted and a second one silences the
// controller.
bool CCheapMouseController::Accepts() const {
  if (!enabled) return false;
  const auto& children = vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren();
  return children.size() <= maxDesktopChildren;
}

void CCheapMouseController::OnMouseMove(int x, int y) {
  if (!Accepts()) return;
  newestPosition = vemo::CVector2<float>(static_cast<float>(x), static_cast<float>(y));
}

void CCheapMouseController::OnMouseButtonDown(int button) {
  // Noted before the Accepts test, because CatchUpWithTheButton needs the true button state after
  // events were ignored.
  if (button == kLeftButton) m_mouseButtonDown = true;
  if (!Accepts() || button != kLeftButton) return;
  pressPending = true;
  buttonHeld = true;
}

void CCheapMouseController::OnMouseButtonUp(int button) {
  if (button == kLeftButton) m_mouseButtonDown = false;
  if (!Accepts() || button != kLeftButton) return;
  releasePending = true;
  buttonHeld = false;
}

vemo::CRect<int> CCheapMouseController::GetRect() {
  return vemo::CRect<int>(-100, -100, 1224, 968);
}

void CCheapMouseController::CatchUpWithTheButton() {
  const bool accepting = Accepts();
  const bool resumed = accepting && !m_wasAccepting;
  m_wasAccepting = accepting;
  // Acts only on the change from silent to accepting. If the button is still down, the press is
  // kept and its release will arrive normally.
  if (!resumed || m_mouseButtonDown) return;
  // The release came while a popup was open.
  buttonHeld = false;
  if (CCheapWidget* widget = group->pressed) {
    // The pressed widget is let go without onClick, so a release made over a popup never counts as
    // a click.
    group->pressed = nullptr;
    widget->SetMouseDown(false);
  }
}

unsigned int CCheapMouseController::MillisecondsUntilWork() const {
  if (group == nullptr || group->animations.empty()) return vemo::CTask::kNoDeadline;
  const unsigned int elapsed = group->timer.GetDeltaMilliseconds();
  // Mirrors the strict comparison in Update: after 4 ms the wait is 7, after 10 ms it is 1, and
  // from 11 ms on it is 0. Without the extra 1, the caller would wake at 10 ms with nothing to do.
  return elapsed > kAnimationStepMs ? 0 : kAnimationStepMs + 1 - elapsed;
}

void CCheapMouseController::Update() {
  if (group == nullptr) return;
  CatchUpWithTheButton();
  CCheapWidgetGroup& g = *group;
  g.buttonHeld = buttonHeld;

  bool moved = false;
  // A position that is not a number counts as a move every time.
  if (newestPosition.x != handledPosition.x || newestPosition.y != handledPosition.y) {
    vemo::CVector2<float> point = newestPosition;
    if (cameraTransform) {
      point = CCamera::GetSingletonPtr()->InverseTransform(
          vemo::CVector2<int>(static_cast<int>(point.x), static_cast<int>(point.y)));
    }
    // The untransformed position is kept, since the comparison above is made in the same raw
    // coordinates.
    handledPosition = newestPosition;
    g.UpdateHover(point);
    moved = true;
  }

  if (pressPending) {
    pressPending = false;
    g.pressed = g.hovered;
    g.movedSincePress = false;
    if (CCheapWidget* widget = g.pressed) {
      widget->SetMouseDown(true);
      if (widget->sprite) {
        const vemo::CRect<int> rect = widget->sprite->GetRect();
        // Offset from the pointer to the sprite's corner: a corner at x 200 grabbed at 230 gives
        // -30, and adding that to a later pointer position keeps the grip.
        g.grabOffset = vemo::CVector2<float>(static_cast<float>(rect.x) - g.mousePosition.x,
                                             static_cast<float>(rect.y) - g.mousePosition.y);
        widget->onPress.Emit(static_cast<int>(g.mousePosition.x),
                             static_cast<int>(g.mousePosition.y));
      }
    }
    return;
  }
  if (releasePending) {
    releasePending = false;
    CCheapWidget* widget = g.pressed;
    // Cleared before the click signal, whose handlers may change the group.
    g.pressed = nullptr;
    if (widget != nullptr && widget == g.hovered) {
      widget->SetMouseDown(false);
      vemo::vss::EmitSignal1(widget->onClick, widget->id);
    }
    return;
  }
  if (moved) return;
  const unsigned int elapsed = g.timer.GetDeltaMilliseconds();
  if (elapsed > kAnimationStepMs) {
    // The timer is marked only when a step is made, so after frames skipped for mouse work the
    // next step receives the whole elapsed time.
    g.timer.MarkUpdate();
    UpdateSimpleUpdatables(g.animations, elapsed);
  }
}

}  // namespace tazzle
