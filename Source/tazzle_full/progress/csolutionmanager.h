// CSolutionManager: every known solution record, grouped by level. The level
// key is the record's level file name in lower case; keys are ordered byte
// by byte and each level's list keeps the order records were added in. The
// manager task loads it at start from "data/solution_manager.xml" and writes
// it back at exit (root "SolutionManager", one "Solution" element a record).
//
// Load and Save are the safe file forms: a per-user file that exists but
// gives no whole tree is renamed aside (".broken") with a warning before
// anything replaces it (the installed file is never moved), and a save goes
// through a temporary file and a rename.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tazzle_full/scripting/clevelstats.h"
#include "vemo/designpatterns/singleton/singleton.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CSolutionManager : public vemo::CSingleton<CSolutionManager> {
 public:
  using SolutionMap = std::map<std::string, std::vector<CLevelStats>>;

  void Serialize(vemo::CXmlSerializer* serializer);

  // Adds a record under its level key unless that level already holds one
  // with the same playback file; true when it was added.
  bool AddSolution(const CLevelStats& stats);
  // The records of a level (any letter case), empty when none.
  std::vector<CLevelStats> GetSolutions(const std::string& levelFile) const;
  const SolutionMap& GetAll() const { return m_solutions; }
  // Marks (or unmarks) as awesome the first record of the level (any letter
  // case) with that playback file; false when there is none.
  bool SetAwesome(const std::string& levelFile, const std::string& playbackFile, bool awesome);
  void Clear() { m_solutions.clear(); }

  // Replaces the records with the file's; a missing file leaves none.
  void Load(const std::string& path);
  bool Save(const std::string& path);

  static const char* const kFileName;
  static const char* const kRootName;

 private:
  SolutionMap m_solutions;
};

}  // namespace tazzle
