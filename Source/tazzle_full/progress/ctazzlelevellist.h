// CTazzleLevelList: the order of the levels and how far the player has come.
// Read from the installed list "data/level_list.xml" and then from the
// player's copy "data/player_level_list.xml" (the per-user file when there is
// one); the player's copy is written back when a level is completed and when
// the list goes at program exit (EndGame). Both files have the root
// "LevelList" with the attributes "version", "show_map" and
// "stars_at_last_island_reveal" (written when above 0; 0 when a file
// lacks it), a child
// "LastPlayedLevel" and one "Level" per position with the attributes
// "position", "filename", "level_name", "completed" and "island_id".
//
// What a caller must know:
//  - Positions start at 1; index 0 and every position no file names are
//    placeholders with an empty file name.
//  - Searches by file name compare byte for byte and take the first match.
//  - A player's copy of the installed list's version or newer decides the
//    records at every position it names (1 to 9999); an older copy brings
//    only the completed flags and islands of the levels it names, by file
//    name, and the list then keeps the older version (so the copy written
//    back is merged by name again at the next start).
//  - SetCurrentLevel with a name no record has leaves no current level
//    (index -1): completing it then marks nothing and gives "".
//  - The level played last is always a level of the list: NoteLevelPlayed
//    passes over a level from outside it (a dropped, downloaded or the
//    player's own one), and one that the files bring but the list lacks is
//    forgotten once both are read, so the map never opens at a level it has
//    no place for. A "Level" with an empty file name in a file is read as
//    no record at all: it never takes the place of a level.
//  - Texts (file names, level names, the level played last, star keys) are
//    written escaped and read decoded, so any name survives the round trip.
//  - A player's copy that does not exist yet (a first run) is skipped
//    without a log line; an installed list that is missing is logged. A copy
//    that is there but cannot be read whole is renamed aside (".broken")
//    with a warning, and the next save writes a new one.
//  - Saves go through a temporary file and a rename; a failure leaves the
//    earlier copy and logs an error line naming the file.
//  - The collected stars are kept by the star manager, stored as the
//    element "StarManager" after the "Level" elements; CheatAllStars marks
//    every level completed and records its stars 0 to 4.
// A singleton made on first use; main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/progress/cstarmanager.h"
#include "vemo/designpatterns/singleton/singleton.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CTazzleLevelList : public vemo::CSingleton<CTazzleLevelList> {
 public:
  struct CLevelRecord {
    std::string fileName;
    std::string levelName;
    bool completed = false;
    int island = 0;
  };

  CTazzleLevelList();
  virtual ~CTazzleLevelList();

  // Reads one level-list file into the list; a missing file changes nothing.
  void LoadFile(const std::string& path);
  // Two-way binding of the file's root element; gives the list's version
  // after the call.
  int Serialize(vemo::CXmlSerializer* serializer);
  // Writes the player's copy to its per-user place; false when that failed.
  bool SavePlayerCopy();

  // Marks the current level completed, moves on, writes the player's copy and
  // returns the new current level's file name ("" past the end).
  std::string CompleteCurrentLevel();
  void SetCurrentLevel(const std::string& fileName);
  // Whether a record has that (non-empty) file name.
  bool HasLevel(const std::string& fileName) const;
  // The level the game is playing becomes the level played last, when the
  // list has it; any other level leaves the one played before.
  void NoteLevelPlayed(const std::string& fileName);
  int GetCurrentLevel() const { return m_currentLevel; }
  std::string GetCurrentLevelFilename() const { return GetLevelFilename(m_currentLevel); }
  std::string GetFirstUncompletedLevel() const;

  std::string GetLevelFilename(int index) const;
  bool IsCompleted(int index) const;
  bool IsLevelCompleted(const std::string& fileName) const;
  int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
  int GetVersion() const { return m_version; }
  std::string GetLevelName(const std::string& fileName) const;
  // GetLevelName in the player's language, as the game shows it: a shipped
  // level's name has its text in the locale files, any other name reads as
  // itself (see GetLocalizedLevelName).
  std::string GetShownLevelName(const std::string& fileName) const;
  void SetCompleted(const std::string& fileName, bool completed);
  void AddLevel(const std::string& fileName);
  // Whether any level is completed or any star collected: what
  // ResetProgress would take away.
  bool HasProgress() const;
  void ResetProgress();
  void CheatAllStars();

  // The island at that index; 0 out of range.
  int GetLevelIsland(int index) const;
  // The island of the level named; nothing for a name the list lacks.
  void SetLevelIsland(const std::string& fileName, int island);
  // Levels with a file name on the island, all or completed only.
  int CountLevelsOnIsland(int island) const;
  int CountCompletedLevelsOnIsland(int island) const;

  CStarManager& GetStarManager() { return m_starManager; }

  // The level the game task loaded last, kept in the player's copy (see
  // NoteLevelPlayed).
  std::string LastPlayedLevel;
  bool showMap = true;
  // The star count when the map last revealed an island, kept in the
  // player's copy so that each island is revealed once; ResetProgress sets
  // it back to 0.
  int starsAtLastIslandReveal = 0;

 private:
  void Read(vemo::CXmlSerializer* serializer);
  void Write(vemo::CXmlSerializer* serializer);
  int Find(const std::string& fileName) const;

  std::vector<CLevelRecord> m_levels;
  int m_currentLevel = 0;
  int m_version = 2;
  CStarManager m_starManager;
};

}  // namespace tazzle
