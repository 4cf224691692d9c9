// Shared by the fuzz targets: a temporary HOME made once per process, so that
// the log and any per-user file land in a folder of their own, a check that
// stops the run with a message, the one object a target keeps for the whole
// run, made in that HOME, and the file helpers several targets use.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "vemo/utils/log/log.h"

namespace fuzzsupport {

// The temporary HOME; the log writes nothing to its file, which would grow
// for as long as the fuzzer runs. It lies in memory (/dev/shm) where there is
// such a folder: the safe save waits for the disk at every file it writes,
// which on a busy disk costs a target that saves nearly all of its time.
inline const std::string& Home() {
  static const std::string home = [] {
    char inMemory[] = "/dev/shm/tazzle_fuzz_XXXXXX";
    char onDisk[] = "/tmp/tazzle_fuzz_XXXXXX";
    const char* made = mkdtemp(inMemory);
    if (made == nullptr) made = mkdtemp(onDisk);
    if (made == nullptr) std::abort();
    setenv("HOME", made, 1);
    vemo::CLog::GetSingletonPtr()->SetFileLogLevel(100);
    return std::string(made);
  }();
  return home;
}

// One T for the whole run, made with the temporary HOME as the working
// folder (the game's options object writes its default files below it).
template <class T>
T* MadeInHome() {
  static T* made = [] {
    if (chdir(Home().c_str()) != 0) std::abort();
    return new T();
  }();
  return made;
}

inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Writes the bytes as the whole file, making its folder first.
inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Whether the path, its links followed, lies inside the folder.
inline bool LiesBelow(const std::string& path, const std::string& folder) {
  std::error_code ignored;
  const std::filesystem::path relative =
      std::filesystem::weakly_canonical(path, ignored)
          .lexically_relative(std::filesystem::weakly_canonical(folder, ignored));
  return !relative.empty() && *relative.begin() != "..";
}

// Inside the installation's or the per-user data folder of the fuzz HOME.
inline bool InDataFolders(const std::string& path) {
  return LiesBelow(path, Home() + "/data") || LiesBelow(path, Home() + "/.Tazzle/data");
}

}  // namespace fuzzsupport
