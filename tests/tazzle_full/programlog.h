// Reading what a run of the tazzle program left behind, shared by the program
// tests with and without a display: the log's lines, the lines the options
// object writes when it is first made, and a folder's listing.
#pragma once

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tazzle_test {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The lines the options object logs when it is first made: its reload, and
// the per-user settings files that a first run does not have yet (a debug
// line each: a new player's missing files are no fault).
inline bool IsOptionsStartLine(const std::string& line) {
  static const std::set<std::string> kLines = {
      "(d) Reloading CGlobalOptions",
      "(d) Reloading CGlobalOptions done",
      "(d) No settings file yet: data/dev/debugoptions.xml",
      "(d) No settings file yet: data/dev/gameplayoptions.xml",
      "(d) No settings file yet: data/dev/gameoptions.xml",
  };
  return kLines.count(line) != 0 || line.rfind("(d)   game fullscreen: ", 0) == 0;
}

// The log's warning and error lines ("<!> ") other than the options' start
// lines, one per line: empty for a clean run.
inline std::string UnexpectedWarnings(const std::string& log) {
  std::string found;
  for (const std::string& line : Lines(log))
    if (line.rfind("<!> ", 0) == 0 && !IsOptionsStartLine(line)) found += line + "\n";
  return found;
}

// Names and sizes of the files in a folder, sorted.
inline std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    entries.push_back(entry.path().filename().string() + " " +
                      std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace tazzle_test
