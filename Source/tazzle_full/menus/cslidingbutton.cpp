/*
 * Moves one desktop widget by easing its current position towards a target in timed steps. Show,
 * Hide and OnMouseMove only choose a target height through SetTargetY, which wakes the motion;
 * Update does the moving and stops it on arrival. The push button's click lands in a flag on the
 * widget, where WasClicked picks it up. The widget has the desktop as parent but is also held by a
 * unique_ptr, so the destructor has to settle who deletes it.
 */
#include "tazzle_full/menus/cslidingbutton.h"

#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

CSlidingButton::CSlidingButtonWidget::CSlidingButtonWidget(vemo::ui::CWidget* parent,
                                                           const vemo::CRect<int>& rect,
                                                           const std::string& name,
                                                           const std::string& spriteFile)
    : CWidget(parent, rect, false, name, spriteFile) {}

CSlidingButton::CSlidingButtonWidget::~CSlidingButtonWidget() = default;

CSlidingButton::CSlidingButton(const CSettings& settings)
    : m_timer(vemo::CGlobalAppTimer::GetSingletonPtr()),
      m_hiddenY(settings.hiddenY),
      m_shownY(settings.shownY),
      m_mouseOverY(settings.mouseOverY),
      m_sensitive(settings.sensitive),
      m_logsShow(settings.logsShow) {
  vemo::ui::CDesktopWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  desktop->SetClampChildren(false);
  if (!settings.made) return;
  m_widget.reset(new CSlidingButtonWidget(desktop, settings.widgetRect, settings.widgetName,
                                          settings.widgetSprite));
  m_widget->current = settings.firstCurrent;
  m_widget->target = settings.firstTarget;
  m_widget->moving = true;
  m_widget->button = new vemo::ui::CButtonWidget(m_widget.get(), settings.buttonRect, true,
                                                 "budget_button", settings.buttonSprite);
  m_widget->button->onClick.Connect(m_widget.get(), &CSlidingButtonWidget::OnClick);
  m_widget->MoveToXY(static_cast<int>(m_widget->current.x), static_cast<int>(m_widget->current.y));
  // Overrides the y of firstTarget whenever it differs from shownY, so only the x of that setting
  // lasts.
  SetTargetY(m_shownY);
}

CSlidingButton::~CSlidingButton() {
  // The desktop deletes its whole tree when the UI ends first.
  if (m_widget && vemo::ui::CDesktopWidget::HasInstance()) {
    // Addresses are compared and not followed, as the widget may already have been deleted with
    // the desktop's tree. If it is not found, the release below keeps the unique_ptr from deleting
    // it a second time.
    for (vemo::ui::CWidget* child : vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren())
      if (child == m_widget.get()) return;  // m_widget deletes it
  }
  (void)m_widget.release();
}

bool CSlidingButton::WasClicked() {
  if (!m_widget) return false;
  const bool clicked = m_widget->clicked;
  m_widget->clicked = false;
  return clicked;
}

void CSlidingButton::SetTargetY(float y) {
  // An unchanged height must not wake a widget at rest. The exact comparison works because the
  // targets are copies of the same stored settings.
  if (!m_widget || m_widget->target.y == y) return;
  m_widget->target.y = y;
  m_widget->moving = true;
}

void CSlidingButton::Update() {
  // However long the pause was, one call makes one step, so slow updates make the slide longer,
  // not jerkier.
  if (m_timer.GetMilliseconds() <= 20) return;
  m_timer.Reset();
  if (!m_widget || !m_widget->moving) return;
  CSlidingButtonWidget& w = *m_widget;
  if (w.current.x == w.target.x && w.current.y == w.target.y) return;
  // From 718 to 662 the remaining 56 shrinks to 28, 14, 7, 3.5, 1.75, 0.875 and 0.4375. The
  // seventh step's square, about 0.19, is below 0.5, so the widget snaps to 662; without the snap,
  // halving would creep on.
  w.current.x += (w.target.x - w.current.x) * 0.5f;
  w.current.y += (w.target.y - w.current.y) * 0.5f;
  const float dx = w.target.x - w.current.x;
  const float dy = w.target.y - w.current.y;
  if (dx * dx + dy * dy < 0.5f) {
    w.current = w.target;
    w.moving = false;
  }
  // The cast drops the fraction for display only: 665.5 is shown at 665, while current keeps the
  // half for the next step.
  w.MoveToXY(static_cast<int>(w.current.x), static_cast<int>(w.current.y));
}

void CSlidingButton::Hide() {
  if (!m_widget || m_hidden) return;
  m_hidden = true;
  SetTargetY(m_hiddenY);
}

void CSlidingButton::Show() {
  if (!m_widget || !m_hidden) return;
  m_hidden = false;
  SetTargetY(m_shownY);
  if (m_logsShow) vemo::CLog::GetSingletonPtr()->Debug() << "Show called: " << m_shownY << std::endl;
}

void CSlidingButton::OnMouseMove(const vemo::CVector2<int>& point) {
  if (!m_widget || m_hidden) return;
  const vemo::CRect<int>& r = m_sensitive;
  // The right and bottom edges are outside: (824, 662, 159, 107) covers x 824 to 982 and y 662 to
  // 768.
  const bool inside = point.x >= r.x && point.x < r.x + r.w && point.y >= r.y && point.y < r.y + r.h;
  // Only crossing the edge changes the target; moves within the same side are ignored.
  if (inside == m_mouseOver) return;
  SetTargetY(inside ? m_mouseOverY : m_shownY);
  m_mouseOver = inside;
}

}  // namespace tazzle
