// ILevelBoxInterface: what a level box's solutions popup asks of the map it
// was opened from (the island view, CLevelMapWidget, implements it): start the
// level or play one of its solutions, and show the box and the star count
// anew.
#pragma once

#include <string>

namespace tazzle {

class ILevelBoxInterface {
 public:
  virtual void LoadLevel(const std::string& levelFile) = 0;
  virtual void PlaySolution(const std::string& levelFile, const std::string& solutionFile) = 0;
  virtual void RefreshLevelBox(const std::string& levelFile) = 0;
  virtual void RefreshStars() = 0;

 protected:
  ~ILevelBoxInterface() = default;
};

}  // namespace tazzle
