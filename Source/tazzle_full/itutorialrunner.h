// ITutorialRunner: an in-level tutorial, stepped once per frame by the game
// task and told of the player's actions: the level's scripted events pass on
// drawn objects, erasing, ropes, pins and ball clicks, the game task level
// resets and menu access. Each action reaches OnEvent with its trigger number
// unless a runner handles it itself. CreateNew makes a runner by type number;
// no tutorial exists yet, so it gives null for every type.
#pragma once

#include <string>

namespace tazzle {

class ITutorialRunner {
 public:
  // The actions that can end a page.
  enum EventTrigger {
    kEventDrawNone = 0,
    kEventDrawObject = 1,
    kEventEraseObject = 2,
    kEventResetLevel = 3,
    kEventAccessMenu = 4,
    kEventDrawRope = 5,
    kEventDrawPin = 6,
    kEventBallClickLeft = 7,
    kEventBallClickRight = 8,
  };

  virtual ~ITutorialRunner() = default;
  virtual void LoadFromFile(const std::string& file) = 0;
  virtual void Update() = 0;
  virtual bool IsDone() = 0;
  virtual void OnResetLevel() = 0;
  virtual void OnAccessMenu() = 0;
  // The shape type of the drawn object is not used by the default.
  virtual void OnDrawObject(int shapeType) {
    (void)shapeType;
    OnEvent(kEventDrawObject);
  }
  virtual void OnEraseObject() { OnEvent(kEventEraseObject); }
  virtual void OnDrawRope() { OnEvent(kEventDrawRope); }
  virtual void OnDrawPin() { OnEvent(kEventDrawPin); }
  virtual void OnBallClickLeft() { OnEvent(kEventBallClickLeft); }
  virtual void OnBallClickRight() { OnEvent(kEventBallClickRight); }
  virtual void OnEvent(int trigger) { (void)trigger; }

  static ITutorialRunner* CreateNew(int) { return nullptr; }
};

}  // namespace tazzle
