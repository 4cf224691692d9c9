// ITutorialRunner: an in-level tutorial, stepped once per frame by the game
// task and told of level resets and menu access. CreateNew makes a runner by
// type number; no tutorial exists yet, so it gives null for every type.
#pragma once

#include <string>

namespace tazzle {

class ITutorialRunner {
 public:
  virtual ~ITutorialRunner() = default;
  virtual void LoadFromFile(const std::string& file) = 0;
  virtual void Update() = 0;
  virtual bool IsDone() = 0;
  virtual void OnResetLevel() = 0;
  virtual void OnAccessMenu() = 0;

  static ITutorialRunner* CreateNew(int) { return nullptr; }
};

}  // namespace tazzle
