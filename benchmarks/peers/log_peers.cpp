// One log line to the log file: the engine's log (through its file listener,
// which makes every line reach the file before the call returns) against the
// plain way, a file kept open and flushed after each line. Both write the same
// text to a file of their own in a temporary folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "sidebyside.h"
#include "vemo/utils/log/log.h"

int main() {
  char pattern[] = "/tmp/log_peers_XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;
  // The log's own file would go to the per-user folder: point HOME here first.
  ::setenv("HOME", folder.c_str(), 1);
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  log->SetLogFile(folder + "/project.txt");
  std::FILE* plain = std::fopen((folder + "/plain.txt").c_str(), "ab");
  if (plain == nullptr) return 1;

  const std::string reopened = folder + "/reopened.txt";
  constexpr int kLines = 2000;
  int number = 0;
  const std::vector<peers::SSide> sides = {
      {"vemo::CLog",
       [&] {
         for (int i = 0; i < kLines; ++i)
           *log << "Loaded level "
                << "island.xml"
                << " in frame " << ++number << std::endl;
       },
       kLines, "lines"},
      {"fopen, fwrite, fclose per line",
       [&] {
         // What the log's file listener did before it kept its file open.
         char line[64];
         for (int i = 0; i < kLines; ++i) {
           const int length = std::snprintf(line, sizeof line, "( ) Loaded level %s in frame %d\n",
                                            "island.xml", ++number);
           if (std::FILE* file = std::fopen(reopened.c_str(), "ab")) {
             std::fwrite(line, 1, static_cast<size_t>(length), file);
             std::fclose(file);
           }
         }
       },
       kLines, "lines"},
      {"FILE* open, fflush per line",
       [&] {
         for (int i = 0; i < kLines; ++i) {
           std::fprintf(plain, "( ) Loaded level %s in frame %d\n", "island.xml", ++number);
           std::fflush(plain);
         }
       },
       kLines, "lines"},
  };
  const auto results =
      peers::RunSideBySide("one log line to the log file (time per 2000 lines)", sides, 15);
  std::printf("  per line: project %s, open and close per line %s, kept open %s\n",
              peers::FormatTime(results[0].median / kLines).c_str(),
              peers::FormatTime(results[1].median / kLines).c_str(),
              peers::FormatTime(results[2].median / kLines).c_str());

  std::fclose(plain);
  log->SetLogFile(folder + "/closing.txt");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
