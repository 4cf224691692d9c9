// CLevelEditor: the level editor as far as the tools need it for now: a
// physics task in editor mode that loads a level file and saves it back
// through the level-file writer. Made for a level file (the editor's empty
// level) that is loaded at once when it can be read.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace tazzle {

class CPhysicsTask;

class CLevelEditor {
 public:
  explicit CLevelEditor(const std::string& levelFile);
  ~CLevelEditor();

  CLevelEditor(const CLevelEditor&) = delete;
  CLevelEditor& operator=(const CLevelEditor&) = delete;

  // Loads a level file into the editor's physics task. False, with an error
  // line naming the file, when the file does not parse (a file cut off
  // before its root element ends counts as not parsing) or its version is
  // one the reader refuses; the edited level is then the one loaded before.
  bool LoadLevel(const std::string& fileName);
  // Saves the edited level (through a temporary file and a rename). False,
  // with an error line, when it could not be written; the file is then as it
  // was.
  bool SaveLevel(const std::string& fileName);

  CPhysicsTask* GetPhysicsTask() const { return m_physicsTask.get(); }

 private:
  std::unique_ptr<CPhysicsTask> m_physicsTask;
};

}  // namespace tazzle
