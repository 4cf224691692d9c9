// The mouse controller's access to a physics task: every call forwarded to the
// task's facade, world points converted between the controller's vectors and
// the physics engine's.
#include <memory>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/levelservices.h"
#include "tazzle_full/level/cuserpin.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

// Both conversions copy x and y unscaled, so the controller and the engine must already share
// units and axes.
rbVec2 ToPhysics(const Vec& v) {
  return rbVec2(v.x, v.y);
}

Vec FromPhysics(const rbVec2& v) {
  return Vec(v.x, v.y);
}

class CPhysicsTaskAccess : public IMouseControllerPhysics {
 public:
  // The wrapper only borrows the task, which has to outlive it.
  explicit CPhysicsTaskAccess(CPhysicsTask* task) : m_task(task) {}

  CUserPin* FindUserPinAt(const Vec& point, float margin) override {
    return m_task->FindUserPinAt(ToPhysics(point), margin);
  }
  Vec GetUserPinPosition(CUserPin* pin) override {
    // A null pin gives a default-constructed vector instead of a dereference, so the returned
    // value alone does not tell the caller that there was no pin.
    return pin != nullptr ? FromPhysics(pin->GetCurrentWorldPosition()) : Vec();
  }
  bool EraseBodyAt(const Vec& point) override { return m_task->EraseBodyAt(ToPhysics(point)); }
  bool AddUserPinByColor(const Vec& point, vemo::CSmartPtr<vemo::CSprite> sprite,
                         const vemo::CColor<unsigned char>& color) override {
    return m_task->AddUserPinByColor(ToPhysics(point), sprite, color);
  }
  // Centre and outline go through unconverted here and in the three Add...Object and AddBox style
  // calls below, because the facade takes the controller's own vector type for them; only single
  // points and kicks need ToPhysics.
  void CreateRope(const Vec& centre, float angle, const std::vector<Vec>& outline,
                  vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                  const vemo::CColor<unsigned char>& color) override {
    m_task->CreateRope(centre, angle, outline, sprite, isStatic, removeable, color);
  }
  Vec GetBallPosition() override { return FromPhysics(m_task->GetBallPosition()); }
  void KickBall(const Vec& kick, float spin) override { m_task->KickBall(ToPhysics(kick), spin); }
  // The result can be null: the facade refuses sizes of 0.03 or less, coordinates that are not
  // finite and any box while the engine reports a pair overflow.
  rbBody* AddBox(const Vec& centre, float angle, const Vec& size, int shapeType,
                 vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                 const std::vector<Vec>& outline) override {
    return m_task->AddBox(centre, angle, size, shapeType, sprite, isStatic, removeable, outline);
  }
  rbBody* AddPolygonObject(const Vec& centre, float angle, const std::vector<Vec>& outline,
                           int shapeType, vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic,
                           bool removeable) override {
    return m_task->AddPolygonObject(centre, angle, outline, shapeType, sprite, isStatic,
                                    removeable);
  }
  rbBody* AddLineObject(const Vec& centre, float angle, const std::vector<Vec>& outline,
                        int shapeType, vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic,
                        bool removeable) override {
    return m_task->AddLineObject(centre, angle, outline, shapeType, sprite, isStatic, removeable);
  }
  void UpdateUndoState() override { m_task->UpdateUndoState(); }

 private:
  // Borrowed and dereferenced without a check in the methods above; MakePhysicsTaskAccess keeps it
  // non-null by refusing to build a wrapper around null.
  CPhysicsTask* m_task;
};

}  // namespace

// Without a task the result is an empty pointer, which the caller must test before use. The caller
// owns the wrapper but not the task.
std::unique_ptr<IMouseControllerPhysics> MakePhysicsTaskAccess(CPhysicsTask* task) {
  if (task == nullptr) return nullptr;
  return std::make_unique<CPhysicsTaskAccess>(task);
}

}  // namespace tazzle
