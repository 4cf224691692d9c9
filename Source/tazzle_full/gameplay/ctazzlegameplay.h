// CTazzleGameplay: the running state of one level: its physics task, the
// stroke input (the mouse controller), the fixed-step clock, the level source
// (a file name or an XML tree), an optional playback and the gameplay console.
// The game task embeds one and drives it every frame; the level editor makes
// one over its own physics task when it switches to simulating. Owners feed
// it mouse events, console lines and one Update per frame; nothing else steps
// a level.
//
// What a caller must know:
//  - Update advances the world in fixed steps of 17 ms of application time
//    (0.016 s of physics each), at most four per call; a backlog beyond four
//    steps is dropped. The clock is the application timer, which stands
//    still while the window has no focus.
//  - The level source is either a file or a node, never both. A node handed
//    to LoadLevelFromNode belongs to the gameplay from then on. A ".png"
//    file is a level picture: the level it carries is played (each reload
//    reads it again); one that carries none leaves the world empty.
//  - The gameplay owns its physics task until SetPhysicsTask gives it
//    another (the editor's), which it then only borrows.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/gameplay/itazzlegameplayinterface.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CConsole;
class CXmlNode;
}  // namespace vemo

namespace tazzle {

class CTazzleGameplayCommands;

class CTazzleGameplay : public ITazzleGameplayInterface {
 public:
  // The length of one fixed step, in milliseconds of application time, and
  // the physics time it advances, in seconds.
  static constexpr unsigned int kStepLength = 17;
  static constexpr float kStepSeconds = 0.016f;
  static constexpr int kMaxStepsPerUpdate = 4;

  CTazzleGameplay();
  ~CTazzleGameplay() override;

  CBackgroundHandler* GetBackgroundHandler() override;
  CPhysicsTask* GetPhysicsTask() override { return m_physicsTask; }
  CScriptedEvents* GetScriptedEvents() override;
  CMouseController* GetMouseController() override { return &m_mouseController; }
  void SetPlayback(IPlayback* playback) override;
  virtual IPlayback* GetPlayback() { return m_playback; }

  void LoadLevel(const std::string& file);
  void LoadLevelFromNode(vemo::CXmlNode* node);
  void ReloadLevel();
  void PrepareLevel();
  void SetPhysicsTask(CPhysicsTask* task);
  void Update();
  void ExecuteCommand(const std::string& line);
  void SetCommandInterface(ITazzleGameplayInterface* gameplayInterface);

  void OnMouseButtonDown(int button);
  void OnMouseButtonUp(int button);
  // A screen point, mapped into the scene through the game camera.
  void OnMouseMove(const vemo::CVector2<int>& point);
  // A scene point, passed on as it is.
  void OnMouseMoveRaw(const vemo::CVector2<float>& point);
  void OnLevelCompleted();

  const std::string& GetLevelFile() const { return m_levelFile; }
  // Whether Update is inside a fixed step (the world, the controller, the
  // playback): a level reload must wait until it is over.
  bool IsStepping() const { return m_stepping; }
  // Fixed steps since the level was last (re)loaded, and the step in which
  // the level first counted as won (0 while it has not).
  unsigned int GetStepCount() const { return m_stepCount; }
  unsigned int GetCompletedStep() const { return m_completedStep; }
  // The gameplay clock; tests move the application time under it.
  vemo::CTimer& GetTimer() { return m_timer; }

 private:
  CTazzleGameplay(const CTazzleGameplay&) = delete;
  CTazzleGameplay& operator=(const CTazzleGameplay&) = delete;

  void LoadLevelPicture();

  // A console record bound to the interface and registered on its console.
  struct CCommandRecord {
    explicit CCommandRecord(ITazzleGameplayInterface* gameplayInterface);
    ~CCommandRecord();
    vemo::CConsole* console;
    CTazzleGameplayCommands* commands;
  };

  bool m_ownsPhysicsTask = true;
  CPhysicsTask* m_physicsTask;
  std::unique_ptr<CCommandRecord> m_commands;
  CMouseController m_mouseController;
  vemo::CTimer m_timer;
  unsigned int m_stepLength = kStepLength;
  bool m_levelStarted = false;
  std::string m_levelFile;
  vemo::CXmlNode* m_levelNode = nullptr;
  IPlayback* m_playback = nullptr;
  bool m_stepping = false;
  unsigned int m_stepCount = 0;
  unsigned int m_completedStep = 0;
};

}  // namespace tazzle
