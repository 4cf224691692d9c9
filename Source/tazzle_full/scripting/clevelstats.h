// CLevelStats: how a level was solved: the time played until it was won and
// counts of what the player drew, erased and clicked. One XML binding serves
// every file that holds such a record (a solution file's "LevelStats"
// element, the solution manager's "Solution" elements): eight attributes, and
// only with `withFileNames` set the child elements "LevelFilename",
// "PlaybackFile" and "Version", whose texts are written escaped so that any
// name reads back as it was.
#pragma once

#include <string>

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CLevelStats {
 public:
  void Serialize(vemo::CXmlSerializer* serializer);

  unsigned int time = 0;
  int drawn_objects = 0;
  int drawn_ropes = 0;
  int clicked_ball = 0;
  int drawn_pins = 0;
  int drawing_under_the_ball = 0;
  int erased_objects = 0;
  bool has_awesome_solution = false;
  std::string LevelFilename;
  std::string Version = "1.0.0";
  std::string PlaybackFile;
  // Whether the binding reads and writes the three texts; not stored.
  bool withFileNames = false;
};

}  // namespace tazzle
