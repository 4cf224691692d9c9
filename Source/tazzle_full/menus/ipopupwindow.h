// IPopUpWindow: the base of every popup. A popup is made standing at its
// off-screen position; MoveIn makes its on-screen position the target and
// MoveOut the off-screen one, and each Update moves it 0.35 of the remaining
// way (SetPosition places it on the screen) until the squared distance is 0.1
// or less, when the target is stored without placing it again. The steps are
// counted in updates, not in time: the popup handler paces them.
//
// Popups are owned through PopUpHandle, the handler's reference-counted
// handle. A widget popup may also die as a widget (its desktop deleted at
// program exit); its owner is told then, from this destructor, and drops its
// handle without deleting the popup a second time.
// Main thread only.
#pragma once

#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class IPopUpWindow;

// Told when one of its popups is destroyed; the popup handler.
class IPopUpOwner {
 public:
  virtual void OnPopUpDestroyed(IPopUpWindow* popUp) = 0;

 protected:
  ~IPopUpOwner() = default;
};

class IPopUpWindow {
 public:
  using Position = vemo::CVector2<float>;

  // The squared distance to the target up to which a popup stands still.
  static constexpr float kStillDistanceSquared = 0.1f;
  // The share of the remaining way one step moves.
  static constexpr float kStepFraction = 0.35f;

  IPopUpWindow(const Position& outPosition, const Position& inPosition);
  virtual ~IPopUpWindow();
  IPopUpWindow(const IPopUpWindow&) = delete;
  IPopUpWindow& operator=(const IPopUpWindow&) = delete;

  virtual void RefreshPosition();
  virtual void Update();
  virtual void SetPosition(const Position& position);
  virtual Position GetTargetPosition() const;
  virtual Position GetPosition() const;
  virtual void StorePosition(const Position& position);
  virtual void MoveOut();
  virtual void MoveIn();
  virtual bool IsMoving() const;
  virtual bool IsCloseRequested() const;
  virtual void RequestClose();
  virtual void OnEscPressed();
  virtual void OnEnterPressed();

  Position GetOutPosition() const { return myOutPosition; }
  Position GetInPosition() const { return myInPosition; }

  // The owner told at destruction (null: none).
  void SetOwner(IPopUpOwner* owner) { myOwner = owner; }
  IPopUpOwner* GetOwner() const { return myOwner; }
  // True from the start of the destructor on.
  bool IsBeingDestroyed() const { return myBeingDestroyed; }

 protected:
  Position myTargetPosition;
  Position myPosition;
  Position myOutPosition;
  Position myInPosition;
  bool myCloseRequested = false;

 private:
  IPopUpOwner* myOwner = nullptr;
  bool myBeingDestroyed = false;
};

// The deletor of popup handles: a popup already being destroyed (as a
// widget) is left to that destruction.
struct CPopUpWindowDeletor {
  void operator()(IPopUpWindow* popUp) const {
    if (popUp != nullptr && !popUp->IsBeingDestroyed()) delete popUp;
  }
};

using PopUpHandle = vemo::CSmartPtr<IPopUpWindow, CPopUpWindowDeletor>;

}  // namespace tazzle
