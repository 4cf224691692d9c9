// Task libraries: sets of task classes that a script loads by name with the
// "taskload" command ("opengl": window, event, gfx; "sdl_mixer": audio). The
// platform layer fills the registry from its own static initialisers when it
// is linked in; the engine core knows no library of its own. Loading enters
// each class's maker in the task factory (an existing type name keeps its
// maker) and makes and destroys one instance of each class, in reverse order,
// so whatever their constructors and destructors do happens once per load.
// Any other library name, or one of the two while the platform layer that
// supplies it is not linked in, is an error line in the log.
#pragma once

#include <string>
#include <vector>

#include "vemo/tasks/taskfactory.h"

namespace vemo {

class CTaskLibraryEntry {
 public:
  std::string typeName;
  // Makes a new maker of the class (CTaskPlugFactory::NewMaker<T>).
  CTaskPlugFactory::CGenericMaker* (*newMaker)();
};

// Makes `classes` the library `libraryName` (replacing one of that name).
void RegisterTaskLibrary(const std::string& libraryName,
                         const std::vector<CTaskLibraryEntry>& classes);
bool HasTaskLibrary(const std::string& libraryName);
void LoadTaskLibrary(const std::string& libraryName);

}  // namespace vemo
