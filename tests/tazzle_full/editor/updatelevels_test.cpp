// The level re-save tool: every level of data/levels comes out in the
// current format with the same content; files that do not parse or are of a
// refused version stay byte for byte as they were and are named in the log;
// folders named like levels are passed over; an empty folder writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cupdatelevelstask.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The level as the current writer puts it, read from a file.
std::string Resaved(const std::string& path) {
  tazzle::CPhysicsTask task;
  task.LoadLevel(path);
  vemo::CXmlNode* node = task.SaveLevelToNode();
  const std::string text = vemo::XmlTreeToString(node, true);
  vemo::CXmlNode::DeleteNode(node);
  return text;
}

class UpdateLevelsTest : public ::testing::Test {
 protected:
  UpdateLevelsTest() {
    fs::create_directories("data/levels");
    fs::create_directories("data/editor");
    WriteFile("data/editor/empty_level.xml", "<Level version=\"1.8.0\"></Level>\n");
  }

  static bool RunTask() {
    tazzle::CUpdateLevelsTask task;
    return task.Init();
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
};

const char* const kOldLevel =
    "<Level version=\"1.5.0\"><MetaData><LevelName>old one</LevelName></MetaData>"
    "<Events><OnEvent event=\"e\"><ExecuteScript>Game::Nothing()</ExecuteScript></OnEvent>"
    "</Events><World><Bodies><Body><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
    "</Shape></Shapes><Gfx><GameSpecificData>rock</GameSpecificData></Gfx></Body></Bodies>"
    "</World></Level>\n";

TEST_F(UpdateLevelsTest, OldLevelIsRewrittenAndBadFilesAreLeftAsTheyWere) {
  WriteFile("data/levels/a_old.xml", kOldLevel);
  const std::string corrupt = "<Level version=\"1.8.0\"><World><Bodies>\x01<Body";
  WriteFile("data/levels/b_corrupt.xml", corrupt);
  const std::string refused = "<Level version=\"1.2.9\"><World/></Level>\n";
  WriteFile("data/levels/c_refused.xml", refused);
  fs::create_directories("data/levels/d_folder.xml");
  const std::string expected = Resaved("data/levels/a_old.xml");
  log.Clear();

  EXPECT_FALSE(RunTask());

  vemo::CXmlNode* root = vemo::XmlParseFileToTree("data/levels/a_old.xml");
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->HasAttribute("version"));
  EXPECT_EQ(root->GetAttribute("version")->ToString(), "1.8.0");
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_EQ(Resaved("data/levels/a_old.xml"), expected);
  EXPECT_NE(expected.find("old one"), std::string::npos);
  EXPECT_NE(expected.find("Game::Nothing()"), std::string::npos);

  EXPECT_EQ(ReadFile("data/levels/b_corrupt.xml"), corrupt);
  EXPECT_EQ(ReadFile("data/levels/c_refused.xml"), refused);
  EXPECT_TRUE(fs::is_directory("data/levels/d_folder.xml"));
  EXPECT_EQ(log.Count("utils_updatelevels - left unchanged: data/levels/b_corrupt.xml"), 1);
  EXPECT_EQ(log.Count("utils_updatelevels - left unchanged: data/levels/c_refused.xml"), 1);
  // A folder (whether or not the listing names it) is never written over.
  EXPECT_EQ(log.Count("utils_updatelevels - rewrote: data/levels/d_folder.xml"), 0);
  EXPECT_EQ(log.Count("utils_updatelevels - levels rewritten: 1"), 1);
  // No temporary file is left beside the levels.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator("data/levels")) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 4);
}

TEST_F(UpdateLevelsTest, EmptyFolderWritesNothing) {
  EXPECT_FALSE(RunTask());
  EXPECT_TRUE(fs::is_empty("data/levels"));
  EXPECT_EQ(log.Count("utils_updatelevels - levels rewritten: 0"), 1);
}

TEST_F(UpdateLevelsTest, EditorLoadsOnlyWhatTheReaderTakes) {
  WriteFile("data/levels/good.xml", kOldLevel);
  WriteFile("data/levels/bad.xml", "not xml <<<");
  tazzle::CLevelEditor editor("data/editor/empty_level.xml");
  EXPECT_TRUE(editor.GetPhysicsTask()->IsEditorMode());
  EXPECT_TRUE(editor.LoadLevel("data/levels/good.xml"));
  EXPECT_FALSE(editor.LoadLevel("data/levels/bad.xml"));
  EXPECT_FALSE(editor.LoadLevel("data/levels/missing.xml"));
  // The level loaded before is still the edited one.
  EXPECT_TRUE(editor.SaveLevel("data/levels/copy.xml"));
  EXPECT_EQ(Resaved("data/levels/copy.xml"), Resaved("data/levels/good.xml"));
}

}  // namespace
