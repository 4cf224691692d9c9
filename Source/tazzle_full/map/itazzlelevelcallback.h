// ITazzleLevelCallback: how the level map hands the player's choice back to
// the game: a level to play, or a saved solution of a level to watch. The
// game task implements it and sets itself as the map's callback.
#pragma once

#include <string>

namespace tazzle {

class ITazzleLevelCallback {
 public:
  virtual ~ITazzleLevelCallback() = default;
  virtual void LoadLevel(const std::string& levelFile) = 0;
  virtual void PlaySolution(const std::string& solutionFile, const std::string& levelFile) = 0;
};

}  // namespace tazzle
