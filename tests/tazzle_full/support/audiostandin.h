// A task that stands in for the audio task (started under the name "Audio")
// and notes what reaches it: the file of every "PlayEffect" line, any other
// line with a "?" in front.
#pragma once

#include <string>
#include <vector>

#include "vemo/tasks/task.h"

namespace tazzle_test {

inline std::vector<std::string>& PlayedSounds() {
  static std::vector<std::string> played;
  return played;
}

class CAudioStandIn : public vemo::CTask {
 public:
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    const std::size_t open = line.find('"');
    const std::size_t close = line.find('"', open + 1);
    if (line.find("PlayEffect(") == std::string::npos || close == std::string::npos)
      PlayedSounds().push_back("?" + line);
    else
      PlayedSounds().push_back(line.substr(open + 1, close - open - 1));
    return true;
  }
};

}  // namespace tazzle_test
