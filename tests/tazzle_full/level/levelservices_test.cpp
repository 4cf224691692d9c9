// What the level hands down to the folders below it: the mouse controller's
// physics access and stroke-to-object step, and the collision listener kinds.
// Without them the lower folders make nothing of the level's on their own (a
// task gives no access, a stroke makes nothing, every listener kind is kept
// as read); every physics task installs them when it is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>

#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/effects/ccannoncollision.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/presentation/copaquecollisionlistener.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/scripting/cscriptedcollisions.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/xml/xmlfile.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CPhysicsTask;

const char* const kListenerRefused =
    "ICollisionListener::CreateNew() - couldn't create a new ICollisionListener of type: ";
const char* const kNoStrokeStep =
    "CMouseController: no stroke-to-object step installed; the stroke makes nothing";

void RemoveLevelServices() {
  tazzle::SetPhysicsTaskAccessMaker(nullptr);
  tazzle::SetStrokeToObject(nullptr);
  tazzle::SetCollisionListenerMaker(nullptr);
}

class LevelServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("data/gfx");
    fs::copy_file(std::string(TAZZLE_GAME_DIR_FOR_TESTS) + "/data/gfx/tazzle_brush.xml",
                  "data/gfx/tazzle_brush.xml");
  }
  void TearDown() override { delete tazzle::CMouseCursor::GetSingletonPtr(); }

  std::unique_ptr<CPhysicsTask> EmptyLevel() {
    auto task = std::make_unique<CPhysicsTask>();
    vemo::CXmlNode* root = vemo::XmlParseStringToTree("<Level/>");
    task->LoadLevelFromNode(root);
    vemo::CXmlNode::DeleteNode(root);
    return task;
  }
  int Bodies(CPhysicsTask* task) {
    int count = 0;
    for (rbBody* body : task->GetBodies())
      if (tazzle::CTazzleGraphicsBridge::OfBody(body) != nullptr) ++count;
    return count;
  }
  // A slanted stroke across the playfield, handed to the controller as a
  // recorded one.
  bool Draw(tazzle::CMouseController* controller, tazzle::CMousePath* path) {
    for (int i = 0; i <= 10; ++i)
      path->AddPoint(vemo::CVector2<float>(300.0f + 30.0f * i, 300.0f + 10.0f * i));
    return controller->CreateObjectFromRecordedPath(*path, vemo::CSmartPtr<vemo::CSprite>());
  }
  // The listener CreateNew makes for the type, and whether it was refused.
  template <typename Kind>
  void ExpectListener(const std::string& type) {
    SCOPED_TRACE(type);
    log.Clear();
    std::unique_ptr<tazzle::ICollisionListener> listener(
        tazzle::ICollisionListener::CreateNew(type));
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(dynamic_cast<Kind*>(listener.get()), nullptr);
    EXPECT_EQ(listener->GetType(), type);
    const bool refused = std::is_same<Kind, tazzle::COpaqueCollisionListener>::value;
    EXPECT_EQ(log.Count(kListenerRefused + type), refused ? 1 : 0);
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo_test::CRecordingGfx gfx;
};

TEST_F(LevelServicesTest, WithoutThemTheLowerFoldersMakeNothingOfTheLevels) {
  std::unique_ptr<CPhysicsTask> task = EmptyLevel();
  RemoveLevelServices();
  {
    tazzle::CMouseController controller;
    controller.SetPhysicsTask(task.get());
    EXPECT_EQ(controller.GetPhysicsTask(), task.get());
    EXPECT_EQ(controller.GetPhysics(), nullptr);
    tazzle::CMousePath path;
    EXPECT_FALSE(Draw(&controller, &path));
    EXPECT_TRUE(path.PathPoints.empty());
    EXPECT_EQ(log.Count(kNoStrokeStep), 1);
  }
  EXPECT_EQ(Bodies(task.get()), 0);
  for (const char* type : {"cannon", "scripted", "laser"})
    ExpectListener<tazzle::COpaqueCollisionListener>(type);
}

TEST_F(LevelServicesTest, EveryPhysicsTaskInstallsThem) {
  RemoveLevelServices();
  std::unique_ptr<CPhysicsTask> task = EmptyLevel();
  {
    tazzle::CMouseController controller;
    controller.SetPhysicsTask(task.get());
    EXPECT_NE(controller.GetPhysics(), nullptr);
    tazzle::CMousePath path;
    EXPECT_TRUE(Draw(&controller, &path));
    EXPECT_TRUE(path.PathPoints.empty());
    EXPECT_EQ(log.Count(kNoStrokeStep), 0);
    controller.SetPhysicsTask(nullptr);
    EXPECT_EQ(controller.GetPhysics(), nullptr);
  }
  ASSERT_EQ(Bodies(task.get()), 1);
  rbBody* body = nullptr;
  for (rbBody* b : task->GetBodies())
    if (tazzle::CTazzleGraphicsBridge::OfBody(b) != nullptr) body = b;
  // The step gave the body its drawing through its bridge.
  tazzle::CTazzleGraphicsBridge* bridge = tazzle::CTazzleGraphicsBridge::OfBody(body);
  ASSERT_NE(bridge->drawingData, nullptr);
  EXPECT_EQ(bridge->drawingData->Children.size(), 1u);
  ExpectListener<tazzle::CCannonCollision>("cannon");
  ExpectListener<tazzle::CScriptedCollisions>("scripted");
  ExpectListener<tazzle::COpaqueCollisionListener>("laser");
  ExpectListener<tazzle::COpaqueCollisionListener>("Cannon");
}

}  // namespace
