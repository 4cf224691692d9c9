// The level file: fixture levels read, written and read again with the same
// text, the kept elements given back unchanged, the version table, hostile
// levels as a player would drop them, the saves' failure path, the shipped
// empty level, the undo snapshots with their timing lines, drawn straight
// lines whose pictures stay on their bodies through a save and load, and a
// body named like a rope that a save writes once, and numbers read the same
// under a locale whose decimal mark is a comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Dynamics/rbBody.h"
#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/level/cphysicsserializer.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/cbackgroundhandler.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/clevelmetadata.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/web/levelpicture.h"
#include "vemo/utils/timer/globaltimerimpl.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlparser.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CPhysicsTask;
using tazzle::CTazzleGraphicsBridge;

std::string FixturePath(const std::string& name) {
  const char* dir = std::getenv("TAZZLE_FIXTURES");
  return std::string(dir != nullptr ? dir : "fixtures") + "/" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The compact text of the root's child `name`, or "" without one.
std::string ChildText(const std::string& levelFile, const std::string& name) {
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(levelFile);
  std::string text;
  for (int i = 0; root != nullptr && i < root->GetChildCount(); ++i)
    if (root->GetChild(i)->GetName() == name) text = vemo::XmlTreeToString(root->GetChild(i), true);
  vemo::CXmlNode::DeleteNode(root);
  return text;
}

class CFakeClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned GetTicks() override { return *now; }
  unsigned* now;
};

// An undo queue whose snapshot takes a set time on the fake clock.
class CTimedQueue : public tazzle::CUndoQueue {
 public:
  void Update(const tazzle::XmlTreeHandle& snapshot) override {
    CUndoQueue::Update(snapshot);
    *now += cost;
  }
  unsigned* now = nullptr;
  unsigned cost = 0;
};

class LevelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("data/gfx");
    fs::create_directories("data/levels");
    fs::copy_file(std::string(TAZZLE_GAME_DIR_FOR_TESTS) + "/data/gfx/tazzle_brush.xml",
                  "data/gfx/tazzle_brush.xml");
    const struct {
      const char* name;
      int w, h;
    } kImages[] = {{"data/gfx/sky.png", 1024, 768},
                   {"data/gfx/cloud.png", 64, 32},
                   {"data/gfx/star.png", 32, 32},
                   {"data/gfx/ball.png", 32, 32},
                   {"data/gfx/box.png", 64, 64}};
    for (const auto& image : kImages) {
      std::ofstream(image.name) << "png";
      gfx.factory.AddImage(image.name, image.w, image.h);
    }
    fs::copy_file(FixturePath("cloud.xml"), "data/levels/cloud.xml");
    task = std::make_unique<CPhysicsTask>();
  }
  void TearDown() override { task.reset(); }

  // Reads a level given as text through LoadLevelFromNode.
  void LoadText(const std::string& xml) {
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(xml);
    ASSERT_NE(root, nullptr);
    task->LoadLevelFromNode(root);
    vemo::CXmlNode::DeleteNode(root);
  }
  std::string SaveText() {
    vemo::CXmlNode* node = task->SaveLevelToNode();
    std::string text = vemo::XmlTreeToString(node, true);
    vemo::CXmlNode::DeleteNode(node);
    return text;
  }
  // The level's bodies (those with a bridge: not the ground).
  std::vector<rbBody*> Bodies() {
    std::vector<rbBody*> bodies;
    for (rbBody* body : task->GetBodies())
      if (CTazzleGraphicsBridge::OfBody(body) != nullptr) bodies.push_back(body);
    return bodies;
  }
  CTazzleGraphicsBridge* Named(const std::string& name) {
    return CTazzleGraphicsBridge::OfBody(task->FindBodyByName(name));
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo_test::CRecordingGfx gfx;
  std::unique_ptr<CPhysicsTask> task;
};

TEST_F(LevelFileTest, FixtureLevelsRoundTripToTheSameText) {
  for (const char* fixture : {"busy_level.xml"}) {
    SCOPED_TRACE(fixture);
    task->LoadLevel(FixturePath(fixture));
    ASSERT_TRUE(task->SaveLevelToFile("a.xml"));
    task->LoadLevel("a.xml");
    ASSERT_TRUE(task->SaveLevelToFile("b.xml"));
    EXPECT_EQ(ReadFile("a.xml"), ReadFile("b.xml"));
  }

  // The events come back as the file had them; pins, arrows and ropes are
  // read and written by their owners.
  task->LoadLevel(FixturePath("busy_level.xml"));
  ASSERT_TRUE(task->SaveLevelToFile("a.xml"));
  EXPECT_EQ(ChildText("a.xml", "Events"), ChildText(FixturePath("busy_level.xml"), "Events"));
  EXPECT_NE(ChildText("a.xml", "Events"), "");
  for (const char* part : {"WallPins", "ForceObjects", "UserPins"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(ChildText("a.xml", part), "");
  }
}

TEST_F(LevelFileTest, BusyLevelReadsEveryPart) {
  task->LoadLevel(FixturePath("busy_level.xml"));
  const tazzle::CLevelMetaData* meta = task->GetLevelMetaData();
  EXPECT_EQ(meta->LevelName, "Rock <&> Roll");
  EXPECT_EQ(meta->LevelDescription, "Say \"hi\" 'twice'");
  EXPECT_EQ(meta->Author, "Ann & Bo");
  EXPECT_FALSE(meta->is_editable);

  const auto& stars = task->GetImpl()->collectables;
  ASSERT_EQ(stars.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stars[i].index, i);
    ASSERT_NE(stars[i].sprite.Get(), nullptr);
  }
  // Centred on trunc(x * 32) + 512, trunc(y * 32) + 584.
  EXPECT_NEAR(stars[1].sprite->GetCenterPosition().x, 512.0f, 1.0f);
  EXPECT_NEAR(stars[1].sprite->GetCenterPosition().y, 584.0f - 208.0f, 1.0f);

  ASSERT_EQ(Bodies().size(), 3u);
  CTazzleGraphicsBridge* ball = Named("da_ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(ball->resetRecord, nullptr);
  EXPECT_FLOAT_EQ(ball->resetRecord->x, -4.0f);
  // The ball's zero restitution takes the ball's option in every version.
  EXPECT_FLOAT_EQ(
      ball->body->m_shapeList->m_restitution,
      tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->tazzleBallRestitution);
  rbBody* cannon = nullptr;
  for (rbBody* body : Bodies()) {
    CTazzleGraphicsBridge* bridge = CTazzleGraphicsBridge::OfBody(body);
    if (bridge->collisionListener != nullptr) cannon = body;
  }
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(CTazzleGraphicsBridge::OfBody(cannon)->collisionListener->GetType(), "cannon");

  tazzle::CBackgroundHandler* background = task->GetBackgroundHandler();
  ASSERT_EQ(background->GetElementCount(), 2u);
  EXPECT_EQ(background->GetElementId(0), "cloud & co");

  // Reading twice gives the same level, and any root name is read.
  const std::string first = SaveText();
  task->LoadLevel(FixturePath("busy_level.xml"));
  EXPECT_EQ(SaveText(), first);
  const std::string renamed =
      "<Stage" + first.substr(std::string("<Level").size(), first.size() - 14) + "</Stage>";
  LoadText(renamed);
  EXPECT_EQ(SaveText(), first);
}

TEST_F(LevelFileTest, EventScriptsWithEscapedCharactersAreWrittenBackAsRead) {
  const std::string events =
      "<Events><OnEvent event=\"event_levelend\"><ExecuteScript>Game::Not(1 &lt; 2 &amp;&amp; x)"
      "</ExecuteScript></OnEvent></Events>";
  LoadText("<Level version=\"1.8.0\">" + events + "</Level>");
  EXPECT_EQ(task->GetScriptedEvents()->GetEventScripts().at(2), "Game::Not(1 < 2 && x)");
  const std::string saved = SaveText();
  EXPECT_NE(saved.find("Game::Not(1 &lt; 2 &amp;&amp; x)"), std::string::npos) << saved;
  LoadText(saved);
  EXPECT_EQ(SaveText(), saved);
}

TEST_F(LevelFileTest, VersionTable) {
  const float defaultRestitution =
      tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->physicsDefaultRestitution;
  ASSERT_NE(defaultRestitution, 0.0f);
  const std::string body =
      "<World><Bodies><Body><Shapes><Shape shape_type=\"0\"><Density>1</Density></Shape></Shapes>"
      "<Gfx><GameSpecificData>rock</GameSpecificData></Gfx></Body></Bodies></World>";
  const std::string events = "<Events><OnEvent event=\"e\"/></Events>";
  struct VersionCase {
    const char* version;  // null: no attribute
    bool refused;
    bool eventsRead;
    bool oldRestitution;
  };
  const VersionCase kCases[] = {
      {nullptr, false, true, false}, {"1.2.9", true, false, false},  {"1.4.0", false, false, true},
      {"1.5.0", false, true, true},  {"1.5.4", false, true, true},   {"1.5.5", false, true, false},
      {"1.8.0", false, true, false}, {"1.10.0", false, true, false},
  };
  for (const VersionCase& c : kCases) {
    SCOPED_TRACE(c.version != nullptr ? c.version : "none");
    log.Clear();
    const std::string attribute =
        c.version != nullptr ? std::string(" version=\"") + c.version + "\"" : "";
    LoadText("<Level" + attribute + ">" + events + body + "</Level>");
    EXPECT_EQ(log.Count("The current file is in older version of the game"), c.refused ? 1 : 0);
    EXPECT_EQ(log.Count("This might cause some problems."), c.refused ? 1 : 0);
    EXPECT_EQ(log.Count("We don't support old files any more :( "), c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_TRUE(Bodies().empty());
      continue;
    }
    ASSERT_EQ(Bodies().size(), 1u);
    EXPECT_FLOAT_EQ(Bodies()[0]->m_shapeList->m_restitution,
                    c.oldRestitution ? defaultRestitution : 0.0f);
    const std::string saved = SaveText();
    EXPECT_EQ(saved.find("<OnEvent") != std::string::npos, c.eventsRead) << saved;
    EXPECT_NE(saved.find("<Level version=\"1.8.0\" >"), std::string::npos);
  }
}

TEST_F(LevelFileTest, HostileLevelLoadsSafely) {
  task->LoadLevel(FixturePath("hostile_level.xml"));
  for (const char* name : {"/etc/passwd", "../../x.xml", "data/../../x"})
    EXPECT_EQ(log.Count(std::string("Refused file name: ") + name), 1) << name;
  for (const char* body : {"passwd", "up", "inside-out"}) {
    SCOPED_TRACE(body);
    CTazzleGraphicsBridge* bridge = Named(body);
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->GetFirstSprite().Get(), nullptr);
    EXPECT_EQ(bridge->GetFirstSprite()->GetName(), tazzle::kMissingPictureFile);
  }
  // Two corners and a NaN radius leave no shape, so no body.
  EXPECT_EQ(Named("two corners"), nullptr);
  EXPECT_EQ(Named("nan radius"), nullptr);
  const struct {
    const char* name;
    int corners;
  } kPolygons[] = {{"bow-tie", 4}, {"ten corners", 8}, {"missing coordinate", 3}};
  for (const auto& p : kPolygons) {
    SCOPED_TRACE(p.name);
    CTazzleGraphicsBridge* bridge = Named(p.name);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(static_cast<rbPolyShape*>(bridge->body->m_shapeList)->m_vertexCount, p.corners);
  }
  for (int step = 0; step < 30; ++step) task->Update(0.016f);
  for (rbBody* body : Bodies()) {
    EXPECT_TRUE(std::isfinite(body->m_position.x));
    EXPECT_TRUE(std::isfinite(body->m_position.y));
  }
}

TEST_F(LevelFileTest, FailedSaveSaysSoAndAMissingFileKeepsTheLevel) {
  task->LoadLevel(FixturePath("busy_level.xml"));
  std::ofstream("plain_file") << "x";
  log.Clear();
  EXPECT_FALSE(task->SaveLevelToFile("plain_file/level.xml"));
  EXPECT_FALSE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
  task->LoadLevel("no_such_level.xml");
  EXPECT_EQ(Bodies().size(), 3u);
}

// A level file over the bound (here a busy level padded past 16 MB, sparse)
// is refused before it is parsed: one error line with its name and size, and
// the level stays as it was.
TEST_F(LevelFileTest, ALevelFileOverTheBoundIsRefusedAndKeepsTheLevel) {
  task->LoadLevel(FixturePath("busy_level.xml"));
  ASSERT_EQ(Bodies().size(), 3u);
  fs::copy_file(FixturePath("busy_level.xml"), "data/levels/huge.xml");
  fs::resize_file("data/levels/huge.xml", vemo::kMaxXmlFileBytes + 100);
  log.Clear();
  task->LoadLevel("data/levels/huge.xml");
  EXPECT_EQ(log.Count("Refused xml-file of 16777316 bytes (more than 16777216): "
                      "data/levels/huge.xml"),
            1);
  EXPECT_EQ(Bodies().size(), 3u);
}

TEST_F(LevelFileTest, ShippedEmptyLevelIsWhatAnEmptyTaskWrites) {
  const std::string shipped =
      ReadFile(std::string(TAZZLE_GAME_DIR_FOR_TESTS) + "/data/editor/empty_level.xml");
  ASSERT_TRUE(task->SaveLevelToFile("empty.xml"));
  EXPECT_EQ(ReadFile("empty.xml"), shipped);
  log.Clear();
  task->LoadLevel(std::string(TAZZLE_GAME_DIR_FOR_TESTS) + "/data/editor/empty_level.xml");
  EXPECT_TRUE(Bodies().empty());
  // The only complaint is the ball check's: an empty level has no ball.
  for (const std::string& line : log.OfType(vemo::CLog::MESSAGE_ERROR))
    EXPECT_NE(line.find("RecheckBallPosition"), std::string::npos) << line;
}

TEST_F(LevelFileTest, UndoSnapshotsOnlyWithAnEnabledQueueAndSlowOnesAreFlagged) {
  task->UpdateUndoState();
  EXPECT_EQ(log.Count("Profiler UpdateUndoState(): 0"), 0) << "no queue, as in play";

  unsigned now = 1000;
  auto* clock = new CFakeClock();
  clock->now = &now;
  vemo::SetGlobalTimerImpl(clock);
  CTimedQueue queue;
  queue.now = &now;
  task->SetUndoQueue(&queue);
  queue.enabled = false;
  task->UpdateUndoState();
  EXPECT_FALSE(queue.current);

  queue.enabled = true;
  for (unsigned cost : {500u, 501u}) {
    log.Clear();
    queue.cost = cost;
    task->UpdateUndoState();
    EXPECT_EQ(log.Count("Profiler UpdateUndoState(): " + std::to_string(cost)), 1);
    EXPECT_EQ(log.Count("ERROR PROFILER TAKES WAY TOO LONG"), cost > 500 ? 1 : 0);
  }
  ASSERT_EQ(queue.undoList.size(), 1u);
  EXPECT_EQ(queue.undoList[0]->GetName(), "Level");
  task->SetUndoQueue(nullptr);
  vemo::SetGlobalTimerImpl(nullptr);
}

// A straight stroke has no area, so its body stands at the world point of the
// scene's top-left corner with its boxes far from it. Its picture must stay
// where the line was drawn, on the body's boxes, before and after the level
// goes through its file (as it does for every undo step and simulation start).
TEST_F(LevelFileTest, DrawnStraightLinesKeepTheirPicturesOnTheBodyThroughSaveAndLoad) {
  const struct {
    const char* name;
    vemo::CVector2<float> from, to;
  } kLines[] = {{"horizontal", {300, 400}, {600, 400}},
                {"vertical", {700, 200}, {700, 500}},
                {"diagonal", {200, 600}, {450, 350}}};
  for (const auto& line : kLines) {
    SCOPED_TRACE(line.name);
    LoadText("<Level/>");
    {
      tazzle::CMouseController controller;
      controller.SetPhysicsTask(task.get());
      tazzle::CMousePath path;
      for (int i = 0; i <= 10; ++i)
        path.AddPoint(vemo::CVector2<float>(line.from.x + (line.to.x - line.from.x) * i / 10.0f,
                                            line.from.y + (line.to.y - line.from.y) * i / 10.0f));
      controller.CreateObjectFromRecordedPath(path, vemo::CSmartPtr<vemo::CSprite>());
    }
    delete tazzle::CMouseCursor::GetSingletonPtr();
    ASSERT_EQ(Bodies().size(), 1u);
    const vemo::CVector2<float> middle((line.from.x + line.to.x) * 0.5f,
                                       (line.from.y + line.to.y) * 0.5f);
    // Where the body's first box lies on the screen, and where the picture is.
    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(Bodies().size(), 1u);
      rbBody* body = Bodies().front();
      CTazzleGraphicsBridge* bridge = CTazzleGraphicsBridge::OfBody(body);
      ASSERT_NE(bridge->GetFirstSprite().Get(), nullptr);
      vemo::CSprite* sprite = bridge->GetFirstSprite().Get();
      const vemo::CRect<int> rect = sprite->GetRect();
      EXPECT_NEAR(rect.x + rect.w * 0.5f, middle.x, 3.0f);
      EXPECT_NEAR(rect.y + rect.h * 0.5f, middle.y, 3.0f);
      // The picture turns about the body's position.
      const vemo::CVector2<float> centre = sprite->GetCenterPosition();
      EXPECT_NEAR(centre.x, std::trunc(body->m_position.x * 32.0f) + 512.0f, 1.0f);
      EXPECT_NEAR(centre.y, std::trunc(body->m_position.y * 32.0f) + 584.0f, 1.0f);
    };
    check("as drawn");
    const std::string saved = SaveText();
    LoadText(saved);
    check("after a save and load");
    LoadText(SaveText());
    check("after a second save and load");
  }
}

// A stored body whose name holds "da_rope" is an ordinary body of "Bodies",
// not a rope piece: a save writes it once, beside a real rope, and a load of
// that save gives the same bodies again.
TEST_F(LevelFileTest, ABodyNamedLikeARopeIsSavedOnceBesideARealRope) {
  LoadText(
      "<Level version=\"1.8.0\"><World><Bodies><Body><Position x=\"-4\" y=\"-2\"/>"
      "<Shapes><Shape shape_type=\"0\"><Radius>0.5</Radius></Shape></Shapes>"
      "<Gfx><GameSpecificData>da_rope_7</GameSpecificData>"
      "<GfxFilename>data/gfx/ball.png</GfxFilename></Gfx></Body></Bodies></World>"
      "<Ropes><RopeBodies game_specific=\"da_rope_1\">"
      "<RBody><Position x=\"0.5\" y=\"0\"/><Shapes><Shape shape_type=\"1\"/></Shapes></RBody>"
      "<RBody><Position x=\"1.5\" y=\"0\"/><Shapes><Shape shape_type=\"1\"/></Shapes></RBody>"
      "</RopeBodies></Ropes></Level>");
  ASSERT_EQ(Bodies().size(), 3u);

  vemo::CXmlNode* saved = task->SaveLevelToNode();
  auto count = [](const vemo::CXmlNode* parent, const std::string& name) {
    int n = 0;
    for (int i = 0; parent != nullptr && i < parent->GetChildCount(); ++i)
      if (parent->GetChild(i)->GetName() == name) ++n;
    return n;
  };
  auto child = [](const vemo::CXmlNode* parent, const std::string& name) -> const vemo::CXmlNode* {
    for (int i = 0; parent != nullptr && i < parent->GetChildCount(); ++i)
      if (parent->GetChild(i)->GetName() == name) return parent->GetChild(i);
    return nullptr;
  };
  const vemo::CXmlNode* ropes = child(saved, "Ropes");
  EXPECT_EQ(count(child(child(saved, "World"), "Bodies"), "Body"), 1);
  EXPECT_EQ(count(ropes, "RopeBodies"), 1);
  EXPECT_EQ(count(child(ropes, "RopeBodies"), "RBody"), 2);

  task->LoadLevelFromNode(saved);
  vemo::CXmlNode::DeleteNode(saved);
  ASSERT_EQ(Bodies().size(), 3u);
  int circles = 0;
  for (rbBody* body : Bodies())
    if (body->m_shapeList != nullptr && body->m_shapeList->m_type == e_circleShape) {
      ++circles;
      EXPECT_EQ(CTazzleGraphicsBridge::OfBody(body)->name, "da_rope_7");
    }
  EXPECT_EQ(circles, 1);
}

}  // namespace

namespace {

// The C library's numbers as a German desktop has them once the dialog
// toolkit has taken over the desktop's locale: a comma as the decimal mark.
// When no such locale is installed one is built into the test's folder.
class CCommaNumbers {
 public:
  CCommaNumbers() {
    const char* now = std::setlocale(LC_NUMERIC, nullptr);
    m_previous = now != nullptr ? now : "C";
    if (Switch()) return;
    const std::string folder = fs::current_path().string() + "/locales";
    fs::create_directories(folder);
    const std::string build =
        "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0 && !fs::exists(folder + "/de_DE.UTF-8")) return;
    setenv("LOCPATH", folder.c_str(), 1);
    m_ownPath = true;
    Switch();
  }
  ~CCommaNumbers() {
    std::setlocale(LC_NUMERIC, m_previous.c_str());
    if (m_ownPath) unsetenv("LOCPATH");
  }
  CCommaNumbers(const CCommaNumbers&) = delete;
  CCommaNumbers& operator=(const CCommaNumbers&) = delete;
  bool Active() const { return m_active; }

 private:
  bool Switch() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
      if (std::setlocale(LC_NUMERIC, name) != nullptr &&
          std::string(std::localeconv()->decimal_point) == ",")
        return m_active = true;
    return false;
  }
  std::string m_previous;
  bool m_ownPath = false;
  bool m_active = false;
};

TEST_F(LevelFileTest, NumbersReadTheSameUnderACommaLocale) {
  CCommaNumbers comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma could be made";
  // A ball whose bounce is set apart from the ball option (0.3), and a rock
  // at a position with fractions.
  const std::string level =
      "<Level version=\"1.8.0\"><World><Bodies>"
      "<Body><Shapes><Shape shape_type=\"0\"><Restitution>0.45</Restitution>"
      "<Radius>0.75</Radius></Shape></Shapes>"
      "<Gfx><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
      "<Body><Position x=\"4.5\" y=\"-1.25\"/><Shapes><Shape shape_type=\"0\">"
      "<Friction>0.6</Friction><Restitution>0.7</Restitution><Radius>0.5</Radius></Shape>"
      "</Shapes><Gfx><GameSpecificData>rock</GameSpecificData></Gfx></Body>"
      "</Bodies></World></Level>";
  std::ofstream("level.xml") << level;

  enum class Path { kLevelFile, kUndoSnapshot, kLevelPicture };
  const struct {
    const char* name;
    Path path;
  } kPaths[] = {{"level file", Path::kLevelFile},
                {"the editor's undo snapshot", Path::kUndoSnapshot},
                {"level picture", Path::kLevelPicture}};
  for (const auto& c : kPaths) {
    SCOPED_TRACE(c.name);
    task->LoadLevel("level.xml");
    if (c.path == Path::kUndoSnapshot) {
      vemo::CXmlNode* snapshot = task->SaveLevelToNode();
      task->LoadLevelFromNode(snapshot);
      vemo::CXmlNode::DeleteNode(snapshot);
    } else if (c.path == Path::kLevelPicture) {
      ASSERT_TRUE(tazzle::SaveLevelToPng(task.get(), "level.png"));
      vemo::CXmlNode* read = tazzle::LoadLevelXmlFromPng(task.get(), "level.png");
      ASSERT_NE(read, nullptr);
      task->LoadLevelFromNode(read);
      vemo::CXmlNode::DeleteNode(read);
    }
    CTazzleGraphicsBridge* ball = Named("da_ball");
    CTazzleGraphicsBridge* rock = Named("rock");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(ball->body->m_shapeList, nullptr);
    ASSERT_NE(rock->body->m_shapeList, nullptr);
    EXPECT_FLOAT_EQ(ball->body->m_shapeList->m_restitution, 0.45f);
    EXPECT_FLOAT_EQ(rock->body->m_shapeList->m_restitution, 0.7f);
    EXPECT_FLOAT_EQ(rock->body->m_shapeList->m_friction, 0.6f);
    EXPECT_FLOAT_EQ(rock->body->m_position.x, 4.5f);
    EXPECT_FLOAT_EQ(rock->body->m_position.y, -1.25f);
  }
}

}  // namespace
