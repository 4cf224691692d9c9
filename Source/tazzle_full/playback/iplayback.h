// IPlayback: a recorder or player of a level solution, driven by the gameplay
// object (CTazzleGameplay): Tick once per fixed step, told of level loads,
// restarts and completion. The gameplay owns the playback it holds: a
// CPlaybackRecorder or a CPlaybackPlayer.
#pragma once

#include <string>

namespace vemo {
class CXmlNode;
}

namespace tazzle {

class CMouseController;
class CPhysicsTask;

class IPlayback {
 public:
  virtual ~IPlayback() = default;
  virtual bool IsRecorder() = 0;
  virtual std::string GetName() = 0;
  // A player's recorded level, a new tree the caller owns; null for a recorder.
  virtual vemo::CXmlNode* GetLevelXml() = 0;
  virtual void BeginLevel(const std::string& levelFile) = 0;
  virtual void SetMouseController(CMouseController* controller) = 0;
  virtual void Tick() = 0;
  virtual void Restart() = 0;
  virtual void OnLevelCompleted(CPhysicsTask* physicsTask) = 0;
  virtual void OnLevelLoad() = 0;
};

}  // namespace tazzle
