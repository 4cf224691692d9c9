/*
 * Joins a sliding popup and a widget tree in one object, so that moving or deleting the popup
 * takes its controls along. The window part supplies the position and the moving state;
 * SetPosition carries the position over to the widgets, and the moving state decides whether
 * clicks and close requests count. The box owns the depth record its children draw with, which
 * fixes the order of its destruction.
 */
#include "tazzle_full/menus/cpopupbox.h"

#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/event.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/math/numbers.h"

namespace tazzle {

CPopUpBox::CPopUpBox(vemo::ui::CWidget* parent, const Position& outPosition,
                     const Position& inPosition, int width, int height, const std::string& name,
                     const std::string& background, int depth)
    : IPopUpWindow(outPosition, inPosition),
      vemo::ui::CWidget(parent,
                        vemo::CRect<int>(vemo::TruncateToInt(inPosition.x),
                                         vemo::TruncateToInt(inPosition.y), width, height),
                        false, name, background) {
  myLayoutMode = 0;
  // The coordinate flag is copied from the context held so far, before SetDepth hands over the
  // box's own record.
  m_depth.baseZ = depth;
  m_depth.screenCoordinates = myDepthContext->screenCoordinates;
  SetDepth(&m_depth);
  // Off the screen before anything is shown.
  CPopUpBox::SetPosition(GetPosition());
}

CPopUpBox::~CPopUpBox() {
  // The children first, while the depth record they point at lives; the
  // widget part then leaves the desktop in the default record.
  while (!myChildren.empty()) delete myChildren.front();
  // m_depth is destroyed before the CWidget base destructor runs, so the pointer must be off it by
  // then.
  myDepthContext = vemo::ui::GetDefaultDepthContext();
}

void CPopUpBox::SetPosition(const Position& position) {
  // Truncation drops the fraction: -12.7 becomes -12, and 250.9 becomes 250.
  MoveTo(vemo::CVector2<int>(vemo::TruncateToInt(position.x), vemo::TruncateToInt(position.y)));
}

bool CPopUpBox::HandleEvent(vemo::ui::IEvent& event) {
  const bool click = event.type == vemo::ui::IEvent::event_mouse_button_down ||
                     event.type == vemo::ui::IEvent::event_mouse_button_up;
  // Returning true marks the click as handled; other events still reach the controls during a
  // slide.
  if (click && IsMoving()) return true;
  return vemo::ui::CWidget::HandleEvent(event);
}

std::string CPopUpBox::GetChildText(const vemo::ui::CWidget* child) {
  if (child == nullptr || !child->GetSprite()) return std::string();
  return child->GetSprite()->GetText();
}

void CPopUpBox::SetChildText(vemo::ui::CWidget* child, const std::string& text) {
  if (child == nullptr) return;
  vemo::CSmartPtr<vemo::CSprite> sprite = child->GetSprite();
  if (sprite) sprite->SetText(text);
}

// The new sprite is loaded before the old one is given up, so a failed load keeps the old picture.
// Only the camera flag is copied here.
void CPopUpBox::ReloadChildArt(vemo::ui::CWidget* child, const std::string& art) {
  if (child == nullptr || !child->GetSprite()) return;
  vemo::CSmartPtr<vemo::CSprite> fresh = vemo::ui::LoadWidgetSprite(art);
  if (!fresh) return;
  fresh->SetUseCamera(child->GetSprite()->GetUseCamera());
  child->SetSprite(fresh);
}

// With the box at (251, 250), a rectangle (83, 104, 145, 21) gives (334, 354, 145, 21).
vemo::CRect<int> CPopUpBox::Place(const vemo::CRect<int>& rect) const {
  return vemo::CRect<int>(myRect.x + rect.x, myRect.y + rect.y, rect.w, rect.h);
}

// An empty text leaves the sprite's text as the art made it.
vemo::ui::CButtonWidget* CPopUpBox::MakeButton(const vemo::CRect<int>& rect,
                                               const std::string& style, const std::string& art,
                                               const std::string& text) {
  auto* button = new vemo::ui::CButtonWidget(this, rect, true, style, art);
  button->SetDoubleClickEnabled(false);
  button->SetDraggable(false);
  if (!text.empty()) SetChildText(button, text);
  return button;
}

void CPopUpBox::RequestCloseWhenStill() {
  if (!IsMoving()) myCloseRequested = true;
}

}  // namespace tazzle
