/*
 * Registers the three task classes under the library name "opengl" through the constructor of a
 * static object, which passes the class table to the registry.
 */
#include "vemo/platform/opengltasklibrary.h"

#include "vemo/platform/taskeventopengl.h"
#include "vemo/platform/taskgfxopengl.h"
#include "vemo/platform/taskwindowopengl.h"

namespace vemo {

// The table is a local static, built on the first call, so it is ready even during static
// initialisation.
const std::vector<CTaskLibraryEntry>& OpenGLTaskClasses() {
  // One line per task class.
  static const std::vector<CTaskLibraryEntry> classes = {
      {"window", CTaskPlugFactory::NewMaker<CTaskWindowOpenGL>},
      {"event", CTaskPlugFactory::NewMaker<CTaskEventOpenGL>},
      {"gfx", CTaskPlugFactory::NewMaker<CTaskGfxOpenGL>},
  };
  return classes;
}

namespace {

struct SRegisterOpenGLLibrary {
  SRegisterOpenGLLibrary() { RegisterTaskLibrary("opengl", OpenGLTaskClasses()); }
};
const SRegisterOpenGLLibrary kRegisterOpenGLLibrary;

}  // namespace

}  // namespace vemo
