// Shared by the fuzz targets: a temporary HOME made once per process, so that
// the log and any per-user file land in a folder of their own, and a check
// that stops the run with a message, and the one object a target keeps for
// the whole run, made in that HOME.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace fuzzsupport
