// CStarManager: the stars the player has collected in levels, by star key.
// Held by the level list, which reads and writes it as the element
// "StarManager" of its files: one "StarData" child per key in key order, with
// the attributes "id" (the key) and "value" ("1" collected, "0" not).
//
// What a caller must know:
//  - A star key is the level file name in lower case, "_s" and the star's
//    index in decimal: "data/levels/Foo.xml" and star 2 give
//    "data/levels/foo.xml_s2".
//  - Keys are escaped when written (a level file name may hold any byte) and
//    decoded when read, so a key survives the round trip unchanged.
//  - Reading replaces every collected star; the first "StarData" of a key
//    wins, a missing "id" is the empty key, a missing "value" is false.
//  - Solution stars (one per completed level solved in all three ways) are
//    counted on demand and never stored. The first count of a run is silent;
//    after it, every growth runs "Game::OpenPopUp(popup_newstarbox)", which
//    opens the new-star box, and UpdateSolutionStars answers true.
//    GetStarCount(true) counts them once when nothing is counted yet.
// Main thread only.
#pragma once

#include <map>
#include <string>

namespace vemo {
class CXmlNode;
class CXmlSerializer;
}

namespace tazzle {

// The level name under which a solution is played back: its stars are never
// recorded.
inline constexpr const char* kPlaybackLevel = "?playback?";

class CStarManager {
 public:
  static std::string MakeStarKey(const std::string& levelFile, int index);

  // Records the star as collected (inserting its key when missing).
  void SetStarCollected(const std::string& levelFile, int index);
  bool IsStarCollected(const std::string& levelFile, int index) const;
  // A star collected while a level runs: recorded and true when it is new;
  // false (nothing recorded) for a star collected before, an empty level
  // name or the playback marker kPlaybackLevel.
  bool RecordCollectedStar(const std::string& levelFile, int index);
  // Collected stars plus solution stars; `recount` asks for the solution
  // stars to be counted first when none are known yet.
  int GetStarCount(bool recount);
  // Counts the solution stars again; true (with the new-star box opened)
  // when their number grew since an earlier count.
  bool UpdateSolutionStars();
  int GetSolutionStars() const { return mySolutionStars; }
  // The total right after the element was last read.
  int GetStarsAtLoad() const { return myStarsAtLoad; }
  // Whether any star is recorded as collected.
  bool HasCollectedStars() const;
  // Removes every collected star (the counts stay).
  void ClearCollectedStars() { myCollectedStars.clear(); }

  // Two-way binding of the "StarManager" element.
  void Serialize(vemo::CXmlSerializer* serializer);
  void Read(const vemo::CXmlNode* element);
  // A new "StarManager" element; the caller owns it.
  vemo::CXmlNode* Write() const;

 private:
  void WriteInto(vemo::CXmlNode* element) const;

  std::map<std::string, bool> myCollectedStars;
  int myStarsAtLoad = 0;
  int mySolutionStars = 0;
  // Whether mySolutionStars holds a count of this run (0 is a count too).
  bool mySolutionStarsCounted = false;
};

}  // namespace tazzle
