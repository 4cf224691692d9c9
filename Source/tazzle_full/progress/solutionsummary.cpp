#include "tazzle_full/progress/solutionsummary.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/versiontext.h"
#include "vemo/io/directorylisting.h"
#include "vemo/io/filereading.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

const char kFlagSingle[] = "data/gfx/ui/map_flag_single.xml";
const char kFlagNoPins[] = "data/gfx/ui/map_flag_no_pins.xml";
const char kFlagAwesome[] = "data/gfx/ui/map_flag_awesome.xml";
const char kFlagAll[] = "data/gfx/ui/map_flag_all.xml";
const char kOldestVersion[] = "1.2.0";

const CSolutionManager* Solutions(const CSolutionManager* manager) {
  return manager != nullptr ? manager : CSolutionManager::GetSingletonPtr();
}

bool IsElegant(const CLevelStats& stats) {
  // Widened: the counts come from files and may be anything.
  return static_cast<long long>(stats.drawn_objects) + stats.drawn_ropes == 1 &&
         stats.clicked_ball == 0;
}

bool IsOldSchool(const CLevelStats& stats) {
  return stats.drawn_pins == 0 && stats.drawing_under_the_ball <= 1 && stats.clicked_ball == 0;
}

bool HasAllWays(const CSolutionWays& ways) {
  return ways.elegant && ways.oldSchool && ways.awesome;
}

// The records of the level list, by index, that `counts` accepts and that
// are solved in all three ways.
template <class Accept>
int CountSolvedAllWays(Accept counts) {
  const CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  const CSolutionManager* solutions = Solutions(nullptr);
  int count = 0;
  for (int i = 0; i < list->GetLevelCount(); ++i)
    if (counts(*list, i) && HasAllWays(FindSolutionWays(list->GetLevelFilename(i), solutions)))
      ++count;
  return count;
}

// The head of a solution file: its first kMaxSummaryHeadBytes, and whether
// the file goes on beyond them. A file that cannot be opened, or that is no
// regular file, gives the empty text.
std::string ReadHead(const std::string& path, bool* cut) {
  *cut = false;
  // The guarded opening: no FIFO, device or link out of the game's folders.
  vemo::EOutsideRead result = vemo::EOutsideRead::kMissing;
  const int fd = vemo::OpenOutsideFile(path, &result);
  if (fd < 0) return std::string();
  std::string head(kMaxSummaryHeadBytes + 1, '\0');
  size_t used = 0;
  while (used < head.size()) {
    const ssize_t got = ::read(fd, &head[used], head.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    used += static_cast<size_t>(got);
  }
  ::close(fd);
  head.resize(used);
  if (head.size() > kMaxSummaryHeadBytes) {
    *cut = true;
    head.resize(kMaxSummaryHeadBytes);
  }
  return head;
}

struct CSummaryText {
  std::string header;
  std::string levelName;
  std::string statistics;
  bool statisticsClosed = false;
};

// Reads the lines the engine's writer gives a solution file: the "Playback"
// start tag, the "Level" element's text and the "LevelStats" start and end
// tags, up to that end tag.
CSummaryText ScanSummary(const std::string& head, bool cut) {
  CSummaryText summary;
  bool insideLevel = false;
  size_t start = 0;
  while (start < head.size()) {
    size_t end = head.find('\n', start);
    // The last line of a head cut short is no whole line.
    if (end == std::string::npos && cut) break;
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(start, end - start);
    start = end + 1;
    if (line.find("<Playback version") != std::string::npos) summary.header = line;
    if (line.find("<Level>") != std::string::npos) insideLevel = true;
    if (line.find("</Level>") != std::string::npos) {
      insideLevel = false;
    } else if (insideLevel) {
      // The recorder writes the name escaped, as element text.
      summary.levelName = DecodeXmlAttributeText(vemo::TrimWhiteSpace(line));
    }
    if (line.find("<LevelStats") != std::string::npos) {
      summary.statistics += line;
      continue;
    }
    if (line.find("</LevelStats>") != std::string::npos) {
      summary.statistics += line;
      summary.statisticsClosed = true;
      break;
    }
  }
  return summary;
}

// The version a "Playback" start tag gives: its second quoted piece when
// that is made of digits and dots, else "1.0.0".
std::string HeaderVersion(const std::string& header) {
  const std::vector<std::string> pieces = vemo::Split("\"", header);
  if (pieces.size() >= 3 && !pieces[1].empty() &&
      pieces[1].find_first_not_of("1234567890.") == std::string::npos)
    return pieces[1];
  return "1.0.0";
}

}  // namespace

CSolutionWays FindSolutionWays(const std::string& levelFile, const CSolutionManager* manager) {
  CSolutionWays ways;
  const CSolutionManager::SolutionMap& all = Solutions(manager)->GetAll();
  const auto found = all.find(vemo::StringToLower(levelFile));
  if (found == all.end()) return ways;
  for (const CLevelStats& stats : found->second) {
    ways.elegant = ways.elegant || IsElegant(stats);
    ways.oldSchool = ways.oldSchool || IsOldSchool(stats);
    ways.awesome = ways.awesome || stats.has_awesome_solution;
  }
  return ways;
}

bool IsLevelSolvedAllWays(const std::string& levelFile) {
  return HasAllWays(FindSolutionWays(levelFile));
}

int CountSolutionStars() {
  return CountSolvedAllWays(
      [](const CTazzleLevelList& list, int index) { return list.IsCompleted(index); });
}

int CountSolvedAllWaysOnIsland(int island) {
  return CountSolvedAllWays([island](const CTazzleLevelList& list, int index) {
    return !list.GetLevelFilename(index).empty() && list.GetLevelIsland(index) == island;
  });
}

int CountLevelsOnIsland(int island) {
  return CTazzleLevelList::GetSingletonPtr()->CountLevelsOnIsland(island);
}

std::pair<std::string, std::string> CreateLevelAwardFlag(const std::string& levelFile) {
  const CSolutionWays ways = FindSolutionWays(levelFile);
  std::pair<std::string, std::string> flags;
  if (ways.elegant) flags.first = kFlagSingle;
  if (ways.oldSchool) (flags.first.empty() ? flags.first : flags.second) = kFlagNoPins;
  if (ways.awesome) {
    if (flags.first.empty()) {
      flags.first = kFlagAwesome;
    } else if (flags.second.empty()) {
      flags.second = kFlagAwesome;
    } else {
      flags.first = kFlagAll;
      flags.second.clear();
    }
  }
  return flags;
}

void LoadSolutionsFromDirectory(const std::string& folder, CSolutionManager* manager) {
  // The folder comes with the first saved solution: a new player has none.
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) return;
  vemo::CDirectoryListing listing;
  listing.ReadAll(folder + "/*.xml");
  for (std::string name = listing.GetNext(); !name.empty(); name = listing.GetNext())
    LoadSolutionSummary(folder + "/" + name, manager);
}

void LoadSolutionsFromDirectory(CSolutionManager* manager, const std::string& folder) {
  LoadSolutionsFromDirectory(folder, manager);
}

bool LoadSolutionSummary(const std::string& path, CSolutionManager* manager) {
  CSolutionManager* solutions = manager != nullptr ? manager : CSolutionManager::GetSingletonPtr();
  bool cut = false;
  const CSummaryText summary = ScanSummary(ReadHead(path, &cut), cut);
  const std::string version = HeaderVersion(summary.header);
  if (CompareVersionTexts(version, kOldestVersion) < 0) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Can't load solution: " << path << ", because it's of too old verion" << std::endl;
    return false;
  }
  if (cut && !summary.statisticsClosed) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Solution skipped, its statistics are not within the first " << kMaxSummaryHeadBytes
        << " bytes: " << path << std::endl;
    return false;
  }
  CLevelStats stats;
  if (!summary.statistics.empty()) {
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(summary.statistics);
    vemo::XmlRead(root, &stats);
    vemo::CXmlNode::DeleteNode(root);
  }
  stats.LevelFilename = summary.levelName;
  stats.Version = version;
  stats.PlaybackFile = path;
  return solutions->AddSolution(stats);
}

}  // namespace tazzle
