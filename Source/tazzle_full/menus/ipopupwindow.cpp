/*
 * Moves a popup between two fixed positions by easing towards a target that MoveIn and MoveOut
 * merely switch. Update goes through the virtual getters and setters, so a derived popup can keep
 * or draw its position elsewhere. Closing is just a flag that others read.
 */
#include "tazzle_full/menus/ipopupwindow.h"

namespace tazzle {

IPopUpWindow::IPopUpWindow(const Position& outPosition, const Position& inPosition)
    : myTargetPosition(outPosition),
      myPosition(outPosition),
      myOutPosition(outPosition),
      myInPosition(inPosition) {}

IPopUpWindow::~IPopUpWindow() {
  // Must come before the owner is told: dropping its handle runs the deletor, which skips the
  // delete only when this flag is set.
  myBeingDestroyed = true;
  if (myOwner != nullptr) myOwner->OnPopUpDestroyed(this);
}

void IPopUpWindow::RefreshPosition() {
  SetPosition(GetPosition());
}

void IPopUpWindow::Update() {
  const Position target = GetTargetPosition();
  Position current = GetPosition();
  const float dx = target.x - current.x;
  const float dy = target.y - current.y;
  // From 100 pixels away the steps leave 65, then 42.25, and after 14 updates about 0.24, which
  // counts as still.
  if (dx * dx + dy * dy > kStillDistanceSquared) {
    current.x += kStepFraction * dx;
    current.y += kStepFraction * dy;
    SetPosition(current);
    StorePosition(current);
  } else {
    // Less than 0.32 pixel away: the popup stays drawn where it is.
    StorePosition(target);
  }
}

void IPopUpWindow::SetPosition(const Position&) {}

IPopUpWindow::Position IPopUpWindow::GetTargetPosition() const {
  return myTargetPosition;
}

IPopUpWindow::Position IPopUpWindow::GetPosition() const {
  return myPosition;
}

void IPopUpWindow::StorePosition(const Position& position) {
  myPosition = position;
}

void IPopUpWindow::MoveOut() {
  myTargetPosition = myOutPosition;
}

void IPopUpWindow::MoveIn() {
  myTargetPosition = myInPosition;
}

bool IPopUpWindow::IsMoving() const {
  // Reads the fields directly, not the virtual getters that Update uses.
  const float dx = myTargetPosition.x - myPosition.x;
  const float dy = myTargetPosition.y - myPosition.y;
  return dx * dx + dy * dy > kStillDistanceSquared;
}

bool IPopUpWindow::IsCloseRequested() const {
  return myCloseRequested;
}

void IPopUpWindow::RequestClose() {
  myCloseRequested = true;
}

void IPopUpWindow::OnEscPressed() {}

void IPopUpWindow::OnEnterPressed() {}

}  // namespace tazzle
