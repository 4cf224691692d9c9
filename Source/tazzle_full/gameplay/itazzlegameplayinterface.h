// ITazzleGameplayInterface: the view of a running level that the gameplay
// console's commands and the tutorials work through. The gameplay object
// (CTazzleGameplay) serves the world parts itself (physics task, background,
// scripted events, mouse controller, playback); the game task serves all of
// it, the presentation included (level finished, tutorials, menu, movie
// bars), and installs itself as the commands' interface.
#pragma once

#include <string>

namespace tazzle {

class CBackgroundHandler;
class CMouseController;
class CPhysicsTask;
class CScriptedEvents;
class IPlayback;

class ITazzleGameplayInterface {
 public:
  virtual ~ITazzleGameplayInterface() = default;
  virtual void LevelFinished() {}
  virtual void StartTutorial() {}
  virtual void StartTutorialFromFile(const std::string&) {}
  virtual CBackgroundHandler* GetBackgroundHandler() = 0;
  virtual CPhysicsTask* GetPhysicsTask() = 0;
  virtual CScriptedEvents* GetScriptedEvents() = 0;
  virtual CMouseController* GetMouseController() = 0;
  virtual void OpenMenu() {}
  virtual void OpenMovieBars() {}
  virtual void CloseMovieBars() {}
  // Takes the playback over (null: none from now on).
  virtual void SetPlayback(IPlayback* playback) = 0;
};

}  // namespace tazzle
