// CLevelMetaData: the metadata of one level, kept by the physics task: its id,
// author, creation date, the game version that wrote it, its name and
// description, and whether the level editor may open it. A plain record;
// clearing a level empties the texts and turns the editable flag on.
#pragma once

#include <string>

namespace tazzle {

class CLevelMetaData {
 public:
  CLevelMetaData() = default;

  // Every text empty, editable on.
  void Clear();

  std::string UID;
  std::string Author;
  std::string DateCreated;
  std::string GameVersion;
  std::string LevelName;
  std::string LevelDescription;
  bool is_editable = true;
};

}  // namespace tazzle
