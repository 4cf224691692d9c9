// CMouseController: turns the player's mouse into game actions. A left press
// starts a stroke (the points go into the mouse path and onto the live stroke
// canvas while the button is held); the release hands the finished stroke to
// CreateObjectFromPath, whose stroke-to-object step recognises it and makes a
// box, circle, polygon or line body (or a user pin) carrying the stroke's
// sprite and drawing. A right press erases the body under the pointer. A
// press on the ball kicks it, and a kick bar then counts down before the next
// kick. The wheel steps the drawing colour through the colour list, and the
// custom cursor follows: the drawing cursor tinted with the colour, the kick
// or can't-kick cursor while the pointer is over the ball.
//
// Coordinates are scene pixels (the 1024 x 768 playfield), converted to world
// metres with the game camera: (trunc(p) - origin) / pixels per metre.
//
// What a caller must know:
// - The owner feeds it: MoveTo with the pointer after the camera's inverse
//   transform, the button codes (1 left, 2 middle, 4 right, 8 wheel up,
//   16 wheel down), and Update once per fixed gameplay step.
// - The physics task is not owned; set it before the first press. Without one
//   presses, erases, kicks and pins do nothing.
// - Everything the physics task is asked goes through IMouseControllerPhysics;
//   SetPhysicsTask installs the task's own adapter, SetPhysics any other
//   implementation (not owned).
// - The physics task's adapter and the stroke-to-object step are the level's:
//   this folder declares them (PhysicsTaskAccessMaker, IStrokeToObject) and
//   the level installs its own (InstallLevelServices, at the game's start and
//   whenever a physics task is made). Without them a physics task gives no
//   access and a finished stroke makes nothing.
// - The drawing cursor is pushed for the controller's whole life and popped
//   by its destructor.
// - The virtual operations are what the level editor's controller overrides;
//   every call between them goes through the virtual table.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/drawing/cshapedescription.h"
#include "tazzle_full/utils/ccolorcollection.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

class rbBody;

namespace tazzle {

class CMousePath;
class CPhysicsTask;
class CStrokeCanvas;
class CUserPin;

// Told what the player did; the playback recorder listens here.
class IMouseControllerListener {
 public:
  virtual ~IMouseControllerListener() = default;
  // A stroke was finished, before anything was made of it; the colour is the
  // canvas colour.
  virtual void OnStrokeFinished(const CMousePath& path,
                                const vemo::CColor<unsigned char>& color) = 0;
  // A right press erased or kicked the ball to the left, or a touchpad double
  // click erased, at the scene point.
  virtual void OnRightClick(const vemo::CVector2<int>& point) = 0;
  // A left press kicked the ball.
  virtual void OnLeftClick(const vemo::CVector2<int>& point) = 0;
};

// What the controller asks of the physics world; world points in metres.
class IMouseControllerPhysics {
 public:
  virtual ~IMouseControllerPhysics() = default;
  virtual CUserPin* FindUserPinAt(const vemo::CVector2<float>& point, float margin) = 0;
  // The world position of a user pin (on its body when it is attached).
  virtual vemo::CVector2<float> GetUserPinPosition(CUserPin* pin) = 0;
  virtual bool EraseBodyAt(const vemo::CVector2<float>& point) = 0;
  virtual bool AddUserPinByColor(const vemo::CVector2<float>& point,
                                 vemo::CSmartPtr<vemo::CSprite> sprite,
                                 const vemo::CColor<unsigned char>& color) = 0;
  virtual vemo::CVector2<float> GetBallPosition() = 0;
  virtual void KickBall(const vemo::CVector2<float>& kick, float spin) = 0;
  virtual rbBody* AddBox(const vemo::CVector2<float>& centre, float angle,
                         const vemo::CVector2<float>& size, int shapeType,
                         vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                         const std::vector<vemo::CVector2<float>>& outline) = 0;
  virtual rbBody* AddPolygonObject(const vemo::CVector2<float>& centre, float angle,
                                   const std::vector<vemo::CVector2<float>>& outline, int shapeType,
                                   vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic,
                                   bool removeable) = 0;
  virtual rbBody* AddLineObject(const vemo::CVector2<float>& centre, float angle,
                                const std::vector<vemo::CVector2<float>>& outline, int shapeType,
                                vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic,
                                bool removeable) = 0;
  virtual void UpdateUndoState() = 0;
  // A rope along the outline (world metres, relative to the centre).
  virtual void CreateRope(const vemo::CVector2<float>& centre, float angle,
                          const std::vector<vemo::CVector2<float>>& outline,
                          vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                          const vemo::CColor<unsigned char>& color) {
    (void)centre, (void)angle, (void)outline, (void)sprite, (void)isStatic, (void)removeable,
        (void)color;
  }
};

// The count-down shown after a kick: a slider sprite whose value runs from 1
// to 0 over the time-out, faded in when made and out near its end.
class CBallKickBar {
 public:
  explicit CBallKickBar(unsigned int timeout);
  ~CBallKickBar();
  CBallKickBar(const CBallKickBar&) = delete;
  CBallKickBar& operator=(const CBallKickBar&) = delete;

  // On the global application timer, so it stops while the window is in the
  // background.
  vemo::CTimer timer;
  unsigned int timeout;
  unsigned int elapsed = 0;
  vemo::CSmartPtr<vemo::CSprite> sprite;
  bool fadingOut = false;
};

// Makes the physics task's own implementation of the controller's physics
// access; null for a null task. SetPhysicsTask asks the maker installed here.
using PhysicsTaskAccessMaker = std::unique_ptr<IMouseControllerPhysics> (*)(CPhysicsTask* task);
// Installs the maker for controllers given a task from then on; null removes it.
void SetPhysicsTaskAccessMaker(PhysicsTaskAccessMaker maker);

class CMouseController;

// The stroke-to-object step: what CreateObjectFromPath does with a finished
// stroke, on the controller it is given (its physics access, canvas, listener
// and flags; its virtual operations apply). It gives a new body its drawing
// through the body's graphics bridge, which is why the level implements it.
class IStrokeToObject {
 public:
  virtual ~IStrokeToObject() = default;
  // As CMouseController::CreateObjectFromPath.
  virtual bool CreateObjectFromPath(CMouseController& controller, bool doubleClick,
                                    CMousePath& path,
                                    vemo::CSmartPtr<vemo::CSprite> callerSprite) = 0;
};
// Installs the step every controller uses (not owned; it outlives them); null
// removes it.
void SetStrokeToObject(IStrokeToObject* step);

// Frees an owned path or canvas when it is not null.
void DeleteMousePath(CMousePath* path);
void DeleteStrokeCanvas(CStrokeCanvas* canvas);

class CMouseController {
 public:
  CMouseController();
  virtual ~CMouseController();
  CMouseController(const CMouseController&) = delete;
  CMouseController& operator=(const CMouseController&) = delete;

  virtual bool IsEditor();
  virtual void OnMouseButtonDown(int button);
  virtual void OnMouseButtonUp(int button);
  virtual void OnMouseMove(vemo::CVector2<float> position);
  // True while a stroke is being drawn.
  virtual bool IsBusy();
  virtual void SetDrawingColor(vemo::CColor<unsigned char> color);
  virtual void SetBrushFile(const std::string& fileName);
  virtual void NextDrawingColor();
  virtual void PrevDrawingColor();
  virtual void SetDraggingDisabled(bool disabled);
  virtual bool IsInEditMode();
  // Kicks the ball when the scene point is on it; true when the press was
  // used (a kick, or a kick swallowed while the kick bar runs).
  virtual bool KickBall(vemo::CVector2<int> point, vemo::CVector2<float> direction);
  // The player's eraser at the scene point; true when a body was removed.
  virtual bool EraseAt(vemo::CVector2<int> point);
  // While drawing, the point held inside 0..1024 x 0..768.
  virtual vemo::CVector2<float> ClampPoint(vemo::CVector2<float> point);
  virtual void UpdateCursor();
  // A user pin of the drawing colour at the world point.
  virtual bool AddPinAt(vemo::CVector2<float> point, vemo::CSmartPtr<vemo::CSprite> sprite);

  void SetPhysicsTask(CPhysicsTask* task);
  CPhysicsTask* GetPhysicsTask() const { return m_physicsTask; }
  // Any other physics access (not owned); null removes it.
  void SetPhysics(IMouseControllerPhysics* physics);
  IMouseControllerPhysics* GetPhysics() const { return m_physics; }

  void MoveTo(vemo::CVector2<float> point);
  void RandomDrawingColor();
  void Update();

  // The finished stroke becomes an object, through the installed
  // stroke-to-object step (see its source for the order of the steps). False
  // when nothing was attempted (no shape, a touchpad erase, no step
  // installed), true otherwise, also when the physics task refused the
  // object. The path is always cleared.
  bool CreateObjectFromPath(bool doubleClick, CMousePath& path,
                            vemo::CSmartPtr<vemo::CSprite> callerSprite);
  // A stored stroke, never a double click; the caller's sprite stands in when
  // the canvas has none for it.
  bool CreateObjectFromRecordedPath(CMousePath& path, vemo::CSmartPtr<vemo::CSprite> callerSprite);
  bool TryAddPinFromShape(const CShapeDescription& description,
                          vemo::CSmartPtr<vemo::CSprite> sprite);
  // The unrotated box around the world points, at least 0.05 x 0.05.
  static CShapeDescription MakeBoxShape(const std::vector<vemo::CVector2<float>>& points);
  void CreateKickBar(unsigned int timeout);

  bool IsDrawing() const { return m_drawing; }
  int GetMoves() const { return m_moves; }
  vemo::CVector2<float> GetMousePosition() const { return m_mousePosition; }
  CMousePath* GetMousePath() const { return m_mousePath; }
  CStrokeCanvas* GetStrokeCanvas() const { return m_strokeCanvas; }
  CBallKickBar* GetKickBar() const { return m_kickBar.get(); }
  bool IsOverBall() const { return m_overBall; }
  bool IsDraggingDisabled() const { return m_draggingDisabled; }
  // The current drawing colour (the canvas colour; black without a canvas).
  vemo::CColor<unsigned char> GetDrawingColor() const;

  // Scene pixels to world metres through the game camera, and back.
  static vemo::CVector2<float> ToWorld(vemo::CVector2<float> scenePoint);
  static vemo::CVector2<float> ToScene(vemo::CVector2<float> worldPoint);

  // Set and read by the owner.
  bool removeable = true;
  CColorCollection colors;
  bool randomColor = false;
  bool cursorControl = true;
  bool staticDrawing = false;
  IMouseControllerListener* listener = nullptr;

 protected:
  void DeleteKickBar();

  CPhysicsTask* m_physicsTask = nullptr;
  bool m_drawing = false;
  int m_moves = 0;
  vemo::CVector2<float> m_mousePosition;
  CMousePath* m_mousePath;
  CStrokeCanvas* m_strokeCanvas;
  unsigned int m_lastReleaseTime = 0;
  bool m_overBall = false;
  std::unique_ptr<CBallKickBar> m_kickBar;
  bool m_draggingDisabled = false;

 private:
  IMouseControllerPhysics* m_physics = nullptr;
  std::unique_ptr<IMouseControllerPhysics> m_ownPhysics;
};

}  // namespace tazzle
