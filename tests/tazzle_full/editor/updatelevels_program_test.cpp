// The level re-save tool as a developer starts it: the built program runs the
// console line "starttask(utils_updatelevels, U)" in a copy of the game
// folder to which an old "1.5.0" level and a corrupt file were added. The old
// level is written in the current format with the same content; the corrupt
// file is left byte for byte as it was and named in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/temphome.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

const char kOldLevel[] =
    "<Level version=\"1.5.0\"><MetaData><LevelName>old one</LevelName></MetaData>"
    "<Events><OnEvent event=\"e\"><ExecuteScript>Game::Nothing()</ExecuteScript></OnEvent>"
    "</Events><World><Bodies><Body><Position x=\"1\" y=\"2\"/><Shapes><Shape shape_type=\"0\">"
    "<Density>1</Density><Radius>0.5</Radius></Shape></Shapes>"
    "<Gfx><GameSpecificData>rock</GameSpecificData></Gfx></Body></Bodies></World></Level>\n";

const char kCorrupt[] = "<Level version=\"1.8.0\"><World><Bodies>\x01<Body";

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// The level as the current writer puts it.
std::string Resaved(const std::string& path) {
  tazzle::CPhysicsTask task;
  task.LoadLevel(path);
  vemo::CXmlNode* node = task.SaveLevelToNode();
  const std::string text = vemo::XmlTreeToString(node, true);
  vemo::CXmlNode::DeleteNode(node);
  return text;
}

TEST(UpdateLevelsProgram, TheConsoleLineRewritesTheOldLevelAndLeavesTheCorruptOne) {
  tazzle_test::CGameTestEnvironment env;
  const std::string game = env.Path() + "/game";
  std::filesystem::copy(TAZZLE_SHIPPED_GAME_DIR, game, std::filesystem::copy_options::recursive);
  const std::string oldLevel = game + "/data/levels/zz_old.xml";
  const std::string corrupt = game + "/data/levels/zz_corrupt.xml";
  vemo_test::WriteFile(oldLevel, kOldLevel);
  vemo_test::WriteFile(corrupt, kCorrupt);
  const std::string expected = Resaved(oldLevel);
  ASSERT_NE(expected.find("old one"), std::string::npos);
  vemo_test::WriteFile(env.Path() + "/resave.txt", "starttask(utils_updatelevels, U)\n");

  const std::string runtime = env.Path() + "/runtime";
  mkdir(runtime.c_str(), 0700);
  const std::string command = "cd " + Quoted(game) + " && HOME=" + Quoted(env.Path()) +
                              " XDG_RUNTIME_DIR=" + Quoted(runtime) +
                              " QT_QPA_PLATFORM=offscreen timeout 120 " +
                              Quoted(TAZZLE_EXECUTABLE) + " " + Quoted(env.Path() + "/resave.txt") +
                              " >/dev/null 2>" + Quoted(env.Path() + "/stderr.txt");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << vemo_test::ReadFile(env.Path() + "/stderr.txt");
  const std::string log = vemo_test::ReadFile(env.Path() + "/.Tazzle/log.txt");

  vemo::CXmlNode* root = vemo::XmlParseFileToTree(oldLevel);
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->HasAttribute("version"));
  EXPECT_EQ(root->GetAttribute("version")->ToString(), "1.8.0");
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_EQ(Resaved(oldLevel), expected);
  EXPECT_NE(log.find("utils_updatelevels - rewrote: data/levels/zz_old.xml"), std::string::npos)
      << log;

  EXPECT_EQ(vemo_test::ReadFile(corrupt), kCorrupt);
  EXPECT_NE(log.find("utils_updatelevels - left unchanged: data/levels/zz_corrupt.xml"),
            std::string::npos)
      << log;
}

}  // namespace
