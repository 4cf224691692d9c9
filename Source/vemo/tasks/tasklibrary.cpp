#include "vemo/tasks/tasklibrary.h"

#include <map>
#include <ostream>

#include "vemo/tasks/task.h"
#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

// Made on first use: platform units fill it from their static initialisers.
std::map<std::string, std::vector<CTaskLibraryEntry>>& Libraries() {
  static std::map<std::string, std::vector<CTaskLibraryEntry>> libraries;
  return libraries;
}

}  // namespace

void RegisterTaskLibrary(const std::string& libraryName,
                         const std::vector<CTaskLibraryEntry>& classes) {
  Libraries()[libraryName] = classes;
}

bool HasTaskLibrary(const std::string& libraryName) {
  return Libraries().count(libraryName) != 0;
}

void LoadTaskLibrary(const std::string& libraryName) {
  // "taskload" knows these two names only; a library registered under any
  // other name is not one a script can load.
  const bool loadable = libraryName == "sdl_mixer" || libraryName == "opengl";
  auto library = loadable ? Libraries().find(libraryName) : Libraries().end();
  if (library == Libraries().end()) {
    CLog::GetSingletonPtr()->Error()
        << "TaskLoad failed - Couldn't load task: " << libraryName << std::endl;
    return;
  }
  CTaskFactory* factory = CTaskFactory::GetSingletonPtr();
  std::vector<CTask*> instances;
  for (const CTaskLibraryEntry& entry : library->second) {
    if (entry.newMaker == nullptr) continue;
    CTaskPlugFactory::CGenericMaker* maker = entry.newMaker();
    if (maker == nullptr) continue;
    instances.push_back(maker->Create());
    if (!factory->AddMaker(entry.typeName, maker)) delete maker;
  }
  // Never started; each marks itself dead through the kernel as it goes.
  for (auto instance = instances.rbegin(); instance != instances.rend(); ++instance)
    delete *instance;
}

}  // namespace vemo
