// The surroundings of an editor test: a temporary working folder with the
// shipped data the editor reads (its data files, the sprites, the brushes and
// the fixture levels), recording surfaces for the sprites, and a log
// recorder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle_test {

inline void CopyShippedFolder(vemo_test::CRecordingGfx* gfx, const std::string& relative) {
  namespace fs = std::filesystem;
  fs::create_directories(relative);
  const fs::path from = fs::path(TAZZLE_GAME_DIR_FOR_TESTS) / relative;
  for (const auto& entry : fs::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = relative + "/" + entry.path().filename().string();
    fs::copy_file(entry.path(), name, fs::copy_options::overwrite_existing);
    if (entry.path().extension() == ".png") gfx->factory.AddImage(name, 32, 32);
  }
}

inline std::string LevelText(tazzle::CPhysicsTask* task) {
  vemo::CXmlNode* node = task->SaveLevelToNode();
  const std::string text = vemo::XmlTreeToString(node, true);
  vemo::CXmlNode::DeleteNode(node);
  return text;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EditorEnvironment {
 public:
  EditorEnvironment() {
    for (const char* folder :
         {"data/editor", "data/gfx", "data/gfx/editor", "data/gfx/brushes", "data/levels"})
      CopyShippedFolder(&gfx, folder);
  }
  // The cursor holds sprites over this test's surfaces: it goes first.
  ~EditorEnvironment() { delete tazzle::CMouseCursor::GetSingletonPtr(); }
  EditorEnvironment(const EditorEnvironment&) = delete;
  EditorEnvironment& operator=(const EditorEnvironment&) = delete;
  CGameTestEnvironment env;
  CLogRecorder log;
  vemo_test::CRecordingGfx gfx;
};

}  // namespace tazzle_test
