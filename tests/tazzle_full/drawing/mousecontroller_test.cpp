// The mouse controller with a recording physics world and listener: press,
// move and release sequences and what they lead to (strokes, clicks, double
// clicks, erasing, kicks and the kick bar), the drawing colours, the cursor
// it keeps, and the stroke-to-object decisions (pin, box fallback, the body's
// rotation entry and drawing, the sprite it keeps). The stroke canvas and the
// sprites are the real ones on a recording graphics factory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/level/levelservices.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/slidersprite.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

using Color = vemo::CColor<unsigned char>;
using Vec = vemo::CVector2<float>;
using tazzle::CMouseController;
using tazzle::CMouseCursor;

// The time in milliseconds that the code under test sees. It moves only through the script word
// "t" and goes back to 1000 with each new fixture, so time-outs and double clicks do not depend on
// how fast the test runs.
unsigned int g_now = 1000;

class CFakeClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return g_now; }
};

// A stream prints 500 as "500" and -6.625 as it stands, whereas std::to_string would add trailing
// zeros and break the expected call strings.
std::string Num(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A bridge as the physics task makes them; its level-file binding plays no
// part here.
class CTestBridge : public tazzle::CTazzleGraphicsBridge {
 public:
  using CTazzleGraphicsBridge::CTazzleGraphicsBridge;
  void Serialize(vemo::CXmlSerializer*) override {}
};

// Records what the controller asks of the world, in one line of words.
class CFakePhysics : public tazzle::IMouseControllerPhysics {
 public:
  // The world is a real one because bridges need real bodies, but no test steps it, so gravity
  // does not move anything.
  CFakePhysics() {
    rbAABB box;
    box.minVertex.Set(-200.0f, -200.0f);
    box.maxVertex.Set(200.0f, 200.0f);
    world = std::make_unique<rbWorld>(box, rbVec2(0.0f, 10.0f), true);
  }
  // Bodies hold their bridge as a bare void pointer, so it must be cast back to exactly the type
  // MakeBody stored. The bridge goes first and the pointer is cleared before DestroyBody; the
  // world itself, a member, is still alive while this body runs.
  ~CFakePhysics() override {
    for (rbBody* body : bodies) {
      delete static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData);
      body->m_userData = nullptr;
      world->DestroyBody(body);
    }
  }

  // Puts one space between words and none in front, since tests compare the whole string. Listener
  // and world calls share it, so it also fixes their order.
  void Log(const std::string& word) { calls += (calls.empty() ? "" : " ") + word; }

  // Pins are stand-in addresses; the controller only compares and passes
  // them back.
  tazzle::CUserPin* FindUserPinAt(const Vec& p, float margin) override {
    // A pin is hit within its radius of 0.5 plus the margin, the border itself excluded. With a
    // margin of 0.3 the reach is 0.8, so a point 0.3 away hits and one 2 away does not. The lowest
    // index wins when pins overlap.
    for (size_t i = 0; i < pinAt.size(); ++i) {
      const float dx = pinAt[i].x - p.x;
      const float dy = pinAt[i].y - p.y;
      if ((margin + 0.5f) * (margin + 0.5f) > dx * dx + dy * dy) return Pin(i);
    }
    return nullptr;
  }
  // Finds the position by comparing addresses; a pointer that belongs to no pin gives a default
  // vector.
  Vec GetUserPinPosition(tazzle::CUserPin* pin) override {
    for (size_t i = 0; i < pinAt.size(); ++i)
      if (Pin(i) == pin) return pinAt[i];
    return Vec();
  }
  // The address of a tag byte is distinct, not null and stable while this object lives, but there
  // is no pin behind it, so it must not be dereferenced. Room for four tags means that pinAt may
  // hold at most four pins.
  tazzle::CUserPin* Pin(size_t i) { return reinterpret_cast<tazzle::CUserPin*>(&pinTags[i]); }
  // The point arrives in world units: a press at scene (300, 300) is logged as (300 - 512) / 32 =
  // -6.625 and (300 - 584) / 32 = -8.875.
  bool EraseBodyAt(const Vec& p) override {
    Log("erase(" + Num(p.x) + "," + Num(p.y) + ")");
    return erases;
  }
  // The attempt is logged before the answer, so a test can see a pin that was asked for and turned
  // down.
  bool AddUserPinByColor(const Vec& p, vemo::CSmartPtr<vemo::CSprite>, const Color&) override {
    Log("pin(" + Num(p.x) + "," + Num(p.y) + ")");
    return pins;
  }
  Vec GetBallPosition() override { return ball; }
  void KickBall(const Vec& kick, float spin) override {
    Log("kick(" + Num(kick.x) + "," + Num(kick.y) + "," + Num(spin) + ")");
  }
  // The type becomes part of the logged word, so "box0" checks both the call and its type. The
  // other arguments are kept aside for tests that look at the angle or the flags.
  rbBody* AddBox(const Vec& centre, float angle, const Vec& size, int type,
                 vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                 const std::vector<Vec>&) override {
    Log("box" + std::to_string(type));
    lastCentre = centre;
    lastAngle = angle;
    lastSize = size;
    lastStatic = isStatic;
    lastRemoveable = removeable;
    return MakeBody(sprite);
  }
  rbBody* AddPolygonObject(const Vec& centre, float, const std::vector<Vec>&, int type,
                           vemo::CSmartPtr<vemo::CSprite> sprite, bool, bool) override {
    Log("polygon" + std::to_string(type));
    lastCentre = centre;
    return MakeBody(sprite);
  }
  rbBody* AddLineObject(const Vec& centre, float, const std::vector<Vec>&, int type,
                        vemo::CSmartPtr<vemo::CSprite> sprite, bool, bool) override {
    Log("line" + std::to_string(type));
    lastCentre = centre;
    return MakeBody(sprite);
  }
  void UpdateUndoState() override { Log("undo"); }
  // Makes no body, so a rope leaves nothing for LastBridge to find. The word carries the number of
  // outline points.
  void CreateRope(const Vec&, float, const std::vector<Vec>& outline,
                  vemo::CSmartPtr<vemo::CSprite>, bool, bool, const Color& color) override {
    Log("rope" + std::to_string(outline.size()));
    ropeColor = color;
  }
  Color ropeColor;

  // Every body gets the same small shape whatever size was asked for, so checks must read the
  // recorded arguments and not the body. With refuse set the answer is null, as from a world that
  // will not take the object, and the sprite gets no bridge.
  rbBody* MakeBody(vemo::CSmartPtr<vemo::CSprite> sprite) {
    if (refuse) return nullptr;
    rbBoxDef shape;
    shape.extents.Set(0.5f, 0.5f);
    shape.density = 1.0f;
    rbBodyDef def;
    def.AddShape(&shape);
    rbBody* body = world->CreateBody(&def);
    auto* bridge = new CTestBridge(sprite);
    // The cast to the interface comes before the pointer turns into void*, because the address of
    // a base part can differ from that of the whole object.
    body->m_userData = static_cast<vemo::physics::IGraphicsBridge*>(bridge);
    bridge->SetBody(body);
    bodies.push_back(body);
    return body;
  }
  // Null when no body was made, which tests must check before they look inside.
  tazzle::CTazzleGraphicsBridge* LastBridge() const {
    if (bodies.empty()) return nullptr;
    return tazzle::CTazzleGraphicsBridge::OfBody(bodies.back());
  }

  std::string calls;
  std::vector<Vec> pinAt;
  char pinTags[4] = {};
  // World (100, 100) is scene (3712, 3784), far outside the window, so strokes do not meet the
  // ball unless a test moves it.
  Vec ball{100.0f, 100.0f};
  bool erases = true;
  bool pins = false;
  bool refuse = false;
  Vec lastCentre;
  float lastAngle = 0.0f;
  Vec lastSize;
  bool lastStatic = false;
  bool lastRemoveable = false;
  std::unique_ptr<rbWorld> world;
  std::vector<rbBody*> bodies;
};

// Writes into the physics log instead of one of its own, so a single string shows whether the
// listener was told before or after the world was called.
class CRecordingListener : public tazzle::IMouseControllerListener {
 public:
  explicit CRecordingListener(CFakePhysics* log) : m_log(log) {}
  void OnStrokeFinished(const tazzle::CMousePath& path, const Color&) override {
    m_log->Log("stroke");
    // A copy, because the controller empties the path once the stroke has been dealt with.
    simplified = path.SimplifiedPathPoints;
  }
  void OnRightClick(const vemo::CVector2<int>& p) override {
    m_log->Log("right(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
  }
  void OnLeftClick(const vemo::CVector2<int>& p) override {
    m_log->Log("left(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
  }

  std::vector<Vec> simplified;

 private:
  CFakePhysics* m_log;
};

// Everything a controller test stands on, built in the order it is needed.
class CControllerFixture {
 public:
  CControllerFixture() : listener(&physics) {
    g_now = 1000;
    vemo::SetGlobalTimerImpl(new CFakeClock());
    std::filesystem::create_directories("data/gfx");
    // copy_file throws when the target exists, so each fixture has to start in a folder without
    // this file. The paths are relative to the working folder.
    std::filesystem::copy_file(TAZZLE_SHIPPED_GAME_DIR "/data/gfx/ballkick_bar.xml",
                               "data/gfx/ballkick_bar.xml");
    gfx.factory.AddImage("data/gfx/ballkick_bar_track.png", 200, 26);
    gfx.factory.AddImage("data/gfx/ballkick_bar_fill.png", 188, 12);
    // The game's stroke-to-object step, as the game's start installs it.
    tazzle::InstallLevelServices();
    // Built last, when the clock, the files, the images and the level services are in place.
    controller = std::make_unique<CMouseController>();
    controller->SetPhysics(&physics);
    controller->listener = &listener;
  }
  // The controller goes first, while the listener and physics it points to still exist. The cursor
  // is a singleton and would carry its stack and colour into the next fixture if it were left. The
  // fake clock stays until both are gone.
  ~CControllerFixture() {
    controller.reset();
    delete CMouseCursor::GetSingletonPtr();
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // Runs a script of words: "m x,y" moves (through MoveTo), "d N" presses,
  // "u N" releases, "t N" lets N ms pass, "U" is one fixed step.
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string word;
    while (in >> word) {
      // "U" is handled before an argument is read, as reading one would swallow the next word of
      // the script.
      if (word == "U") {
        controller->Update();
        continue;
      }
      std::string argument;
      in >> argument;
      if (word == "m") {
        float x = 0.0f;
        float y = 0.0f;
        std::sscanf(argument.c_str(), "%f,%f", &x, &y);
        // MoveTo keeps the point inside the window while a stroke is being drawn; OnMouseMove,
        // which a test calls directly, does not.
        controller->MoveTo(Vec(x, y));
      } else if (word == "d") {
        controller->OnMouseButtonDown(std::stoi(argument));
      } else if (word == "u") {
        controller->OnMouseButtonUp(std::stoi(argument));
      } else if (word == "t") {
        g_now += static_cast<unsigned int>(std::stoi(argument));
      }
    }
  }

  // The order of these members matters: they are built from the top and destroyed from the bottom,
  // so the environment outlasts the rest, and the physics exists before the listener that keeps a
  // pointer to it.
  tazzle_test::CGameTestEnvironment env;
  vemo_test::CRecordingGfx gfx;
  CFakePhysics physics;
  CRecordingListener listener;
  std::unique_ptr<CMouseController> controller;
};

tazzle::COptionsGameplay* Gameplay() {
  return tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

// A stroke around a square, pressed at (300, 300): many moves.
const char kSquare[] =
    "m 300,300 d 1 m 330,300 m 360,300 m 390,300 m 390,330 m 390,360 m 390,390 m 360,390 "
    "m 330,390 m 300,390 m 300,360 m 300,330 m 300,302 u 1";

TEST(MouseController, PressMoveReleaseSequencesGiveTheirCalls) {
  // The ball at world (0, 0), scene (512, 584), unless the case moves it.
  const struct {
    // Rows fill these fields by position and the rest keep their defaults. To change only the
    // time-out a row must spell out the three flags before it, as in "false, true, true, 0".
    const char* name;
    const char* script;
    const char* calls;
    bool touchpad = false;
    bool rightButton = true;
    bool kicks = true;
    unsigned int timeout = 2500;
    bool hidden = false;
  } cases[] = {
      {"a click makes nothing", "m 300,300 d 1 u 1", ""},
      {"two moves are still a click", "m 300,300 d 1 m 310,300 m 320,300 u 1", ""},
      {"moving to the same place again is no move",
       "m 300,300 d 1 m 310,300 m 310,300 m 310,300 m 320,300 u 1", ""},
      {"three moves make an object (a straight stroke: a line body)",
       "m 300,300 d 1 m 310,300 m 320,300 m 330,300 u 1", "stroke line3 undo"},
      {"a second click within 750 ms is a double click: an object",
       "m 300,300 d 1 u 1 t 100 d 1 u 1", "stroke line3 undo"},
      {"with the touchpad a double click erases", "m 300,300 d 1 u 1 t 100 d 1 u 1",
       "stroke erase(-6.625,-8.875) right(300,300)", true},
      {"750 ms later it is a click again", "m 300,300 d 1 u 1 t 750 d 1 u 1", ""},
      {"a right press erases and tells the listener", "m 300,300 d 4 u 4",
       "erase(-6.625,-8.875) right(300,300)"},
      {"a right press while drawing erases too", "m 300,300 d 1 m 310,300 d 4 u 1",
       "erase(-6.3125,-8.875) right(310,300)"},
      {"with the right button off a right press does nothing", "m 300,300 d 4 u 4", "", false,
       false},
      {"a left press on the ball kicks it to the right", "m 512,584 d 1 u 1",
       "kick(500,0,4.95) left(512,584)"},
      {"a right press on the ball kicks it to the left, even with the right button off",
       "m 512,584 d 4 u 4", "kick(-500,0,4.95) right(512,584)", false, false},
      {"a second press within the time-out is swallowed", "m 512,584 d 1 u 1 t 100 d 1 u 1",
       "kick(500,0,4.95) left(512,584)"},
      {"without a time-out kicks follow at once", "m 512,584 d 1 u 1 d 1 u 1",
       "kick(500,0,4.95) left(512,584) kick(500,0,4.95) left(512,584)", false, true, true, 0},
      {"with kicks off a press on the ball draws",
       "m 512,584 d 1 m 522,584 m 532,584 m 542,584 u 1", "stroke line3 undo", false, true, false},
      {"a hidden cursor stops strokes and erasing",
       "m 300,300 d 1 m 310,300 m 320,300 m 330,300 u 1 d 4 u 4", "", false, true, true, 2500,
       true},
      {"a hidden cursor still lets the kick test act", "m 512,584 d 1 u 1",
       "kick(500,0,4.95) left(512,584)", false, true, true, 2500, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row, so no kick bar, click time or cursor is left from the row
    // before.
    CControllerFixture f;
    f.physics.ball = Vec(0.0f, 0.0f);
    // The options are set after the fixture is built and before the script runs, so they are in
    // force for every event of the row.
    tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->touchpadControlsInUse = c.touchpad;
    Gameplay()->useTheRightMouseButton = c.rightButton;
    Gameplay()->ballClickForceInUse = c.kicks;
    Gameplay()->ballClickTimeout = c.timeout;
    if (c.hidden) {
      // Over the ball first, as the kick test needs, then the cursor hides.
      f.Run("m 512,584");
      CMouseCursor::GetSingletonPtr()->PushCursor(CMouseCursor::kHiddenCursor);
    }
    f.Run(c.script);
    EXPECT_EQ(f.physics.calls, c.calls);
    // Whatever the script did, it has to end at rest. A path left over here would run into the
    // next stroke.
    EXPECT_FALSE(f.controller->IsBusy());
    EXPECT_TRUE(f.controller->GetMousePath()->PathPoints.empty());
    // A click ends the canvas stroke too, so its ink does not stay.
    EXPECT_FALSE(f.controller->GetStrokeCanvas()->IsDrawing());
  }
}

TEST(MouseController, WithoutAPhysicsWorldPressesDoNothing) {
  CControllerFixture f;
  f.controller->SetPhysics(nullptr);
  // The last press is not released, so the idle state checked next means that the stroke did not
  // begin, not that a release ended it.
  f.Run("m 300,300 d 4 u 4 d 1 m 310,300 m 320,300 m 330,300");
  EXPECT_FALSE(f.controller->IsBusy());
  EXPECT_FALSE(f.controller->EraseAt(vemo::CVector2<int>(1, 1)));
  EXPECT_FALSE(f.controller->KickBall(vemo::CVector2<int>(512, 584), Vec(1.0f, 0.0f)));
  EXPECT_EQ(f.physics.calls, "");
}

TEST(MouseController, ClampsOnlyWhileDrawing) {
  CControllerFixture f;
  // No button is down yet, so a point outside the window passes unchanged.
  EXPECT_EQ(f.controller->ClampPoint(Vec(1100.0f, -5.0f)), Vec(1100.0f, -5.0f));
  f.Run("m 300,300 d 1 m 1100,-5");
  // The drawing area is 1024 by 768 and both edges belong to it: 1100 comes back to 1024 and -5 to
  // 0.
  EXPECT_EQ(f.controller->GetMousePosition(), Vec(1024.0f, 0.0f));
  f.controller->OnMouseMove(Vec(1100.0f, 900.0f));
  EXPECT_EQ(f.controller->GetMousePosition(), Vec(1100.0f, 900.0f));
  EXPECT_EQ(f.controller->ClampPoint(Vec(1024.0f, 768.0f)), Vec(1024.0f, 768.0f));
}

// Follows the cursor stack over the ball: a kick icon is pushed on entering, becomes the
// can't-kick icon while a kick bar is running, and is taken off on leaving.
TEST(MouseController, TheCursorShowsKickOrCantKickOverTheBall) {
  CControllerFixture f;
  f.physics.ball = Vec(0.0f, 0.0f);
  CMouseCursor* cursor = CMouseCursor::GetSingletonPtr();
  EXPECT_EQ(cursor->GetType(), CMouseCursor::kDrawIcon);
  f.Run("m 512,584");
  EXPECT_TRUE(f.controller->IsOverBall());
  EXPECT_EQ(cursor->GetType(), CMouseCursor::kKickBallIcon);
  f.Run("d 1 u 1");
  ASSERT_NE(f.controller->GetKickBar(), nullptr);
  EXPECT_EQ(cursor->GetType(), CMouseCursor::kCantKickBallIcon);
  f.Run("m 300,300");
  EXPECT_EQ(cursor->GetType(), CMouseCursor::kDrawIcon);
  // Only the draw icon is left, so each push over the ball was matched by a pop.
  EXPECT_EQ(cursor->GetStack().size(), 1u);
  // With cursor control off (a script pushed a cursor) nothing is pushed or
  // popped, and colours do not tint the cursor.
  f.controller->cursorControl = false;
  f.Run("m 512,584");
  EXPECT_EQ(cursor->GetType(), CMouseCursor::kDrawIcon);
  f.controller->SetDrawingColor(Color(1, 2, 3, 255));
  EXPECT_NE(cursor->GetColor(), Color(1, 2, 3, 255));
  f.controller->cursorControl = true;
  f.controller->SetDrawingColor(Color(1, 2, 3, 255));
  EXPECT_EQ(cursor->GetColor(), Color(1, 2, 3, 255));
}

// Walks the bar through a time-out of 1000 ms. Each Update adds the time since the last one, at
// most 50 ms, and the steps are chosen to land just before and just after each change.
TEST(MouseController, TheKickBarCountsDownFadesAndGoes) {
  CControllerFixture f;
  f.physics.ball = Vec(0.0f, 0.0f);
  Gameplay()->ballClickTimeout = 1000;
  f.Run("m 512,584 d 1 u 1");
  tazzle::CBallKickBar* bar = f.controller->GetKickBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->sprite);
  ASSERT_EQ(bar->sprite->GetSpriteType(), vemo::CSprite::kSpriteSlider);
  // The sprite type was checked just above; without that this cast would be a guess.
  auto* slider = static_cast<vemo::CSliderSprite*>(bar->sprite.Get());
  f.Run("t 40 U");
  EXPECT_EQ(bar->elapsed, 40u);
  // The slider shows the share of time that is left: 1 - 40 / 1000 = 0.96.
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.96f);
  // A long stall counts as 50 ms.
  f.Run("t 400 U");
  EXPECT_EQ(bar->elapsed, 90u);
  // 90 + 11 * 50 = 640, in steps no larger than the 50 ms that one update may count.
  for (int i = 0; i < 11; ++i) f.Run("t 50 U");
  EXPECT_EQ(bar->elapsed, 640u);
  f.Run("t 10 U");
  // Exactly 350 ms are left, which is still too early for the fade-out.
  EXPECT_EQ(bar->elapsed, 650u);
  EXPECT_FALSE(bar->fadingOut);
  // 349 ms left: the fade-out starts.
  f.Run("t 1 U");
  EXPECT_TRUE(bar->fadingOut);
  for (int i = 0; i < 6; ++i) f.Run("t 50 U");
  EXPECT_EQ(f.controller->GetKickBar(), bar);
  // 651 + 6 * 50 = 951, so the bar is still there and may be read.
  EXPECT_EQ(bar->elapsed, 951u);
  // The next 50 ms bring it to 1001, past the time-out, and the controller lets go of the bar. The
  // local pointer must not be used from here on.
  f.Run("t 50 U");
  EXPECT_EQ(f.controller->GetKickBar(), nullptr);
  // Once it is gone the next press kicks again.
  f.physics.calls.clear();
  f.Run("d 1 u 1");
  EXPECT_EQ(f.physics.calls, "kick(500,0,4.95) left(512,584)");
}

// The wheel reaches the controller as button releases. An index outside the list is first taken as
// the last colour and then stepped: with three colours, 3 and 40 become 2, from where next wraps
// to 0, while -4 becomes 2 and previous gives 1.
TEST(MouseController, TheWheelStepsThroughTheColours) {
  CControllerFixture f;
  const Color a(10, 0, 0, 255);
  const Color b(0, 20, 0, 255);
  const Color c(0, 0, 30, 255);
  const struct {
    const char* name;
    std::vector<Color> colors;
    int current;
    int wheel;  // 8 next, 16 previous
    int index;
    Color shown;
  } cases[] = {
      {"next on the last colour wraps to the first", {a, b, c}, 2, 8, 0, a},
      {"previous on the first wraps to the last", {a, b, c}, 0, 16, 2, c},
      {"next steps on", {a, b, c}, 0, 8, 1, b},
      {"next with no colours is black", {}, 0, 8, 0, Color(0, 0, 0, 255)},
      {"previous with no colours is black", {}, 0, 16, 0, Color(0, 0, 0, 255)},
      {"an index one past the end counts as the last colour (next)", {a, b, c}, 3, 8, 0, a},
      {"an index one past the end counts as the last colour (previous)", {a, b, c}, 3, 16, 1, b},
      {"a negative index counts as the last colour", {a, b, c}, -4, 16, 1, b},
      {"a far index counts as the last colour", {a, b, c}, 40, 8, 0, a},
  };
  // One fixture serves all rows, because each row sets both the list and the index before it turns
  // the wheel.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    f.controller->colors.colors = row.colors;
    f.controller->colors.current = row.current;
    f.controller->OnMouseButtonUp(row.wheel);
    EXPECT_EQ(f.controller->colors.current, row.index);
    EXPECT_EQ(f.controller->GetDrawingColor(), row.shown);
  }
  // A random colour is one of the list.
  f.controller->colors.colors = {a, b, c};
  // Ten draws check only that the index stays within the list, not how the colours are spread.
  for (int i = 0; i < 10; ++i) {
    f.controller->RandomDrawingColor();
    EXPECT_GE(f.controller->colors.current, 0);
    EXPECT_LE(f.controller->colors.current, 2);
  }
}

TEST(MouseController, ARandomColourFollowsEachStrokeThatMadeAnObject) {
  CControllerFixture f;
  // With a single colour in the list the random pick is certain, and the colour set below is not
  // in the list, so a change cannot be missed.
  f.controller->colors.colors = {Color(1, 1, 1, 255)};
  f.controller->randomColor = true;
  f.controller->SetDrawingColor(Color(9, 9, 9, 255));
  f.Run(kSquare);
  EXPECT_EQ(f.controller->GetDrawingColor(), Color(1, 1, 1, 255));
}

// Follows one stroke from the mouse to the body: the static flag reaches the box call, and the
// bridge holds a single drawing with the stroke's colour and the canvas's brush file, which is
// what a later redraw needs.
TEST(MouseController, AStrokeBecomesABodyWithItsDrawingAndSprite) {
  CControllerFixture f;
  f.controller->SetDrawingColor(Color(200, 30, 40, 255));
  f.controller->staticDrawing = true;
  f.Run(kSquare);
  EXPECT_EQ(f.physics.calls, "stroke box0 undo");
  ASSERT_EQ(f.physics.bodies.size(), 1u);
  EXPECT_TRUE(f.physics.lastStatic);
  EXPECT_TRUE(f.physics.lastRemoveable);
  tazzle::CTazzleGraphicsBridge* bridge = f.physics.LastBridge();
  ASSERT_NE(bridge, nullptr);
  ASSERT_NE(bridge->drawingData, nullptr);
  ASSERT_EQ(bridge->drawingData->Children.size(), 1u);
  const tazzle::CTazzleDrawingData* drawing = bridge->drawingData->Children[0];
  EXPECT_EQ(drawing->Color, Color(200, 30, 40, 255));
  EXPECT_EQ(drawing->BrushFile, f.controller->GetStrokeCanvas()->GetBrushFile());
  // A square cannot be told with fewer than its four corners, while the exact number is left to
  // the simplifying step.
  EXPECT_GE(drawing->DrawingPoints.size(), 4u);
}

TEST(MouseController, StrokeToObjectDecisions) {
  // Paths made directly, replayed as recorded strokes.
  auto makePath = [](const std::vector<Vec>& points) {
    // Each case needs its own path, because CreateObjectFromRecordedPath empties the one it is
    // given.
    auto path = std::make_unique<tazzle::CMousePath>();
    for (const Vec& p : points) path->AddPoint(p);
    return path;
  };
  {
    SCOPED_TRACE("a tiny scribble on a body becomes a pin");
    CControllerFixture f;
    f.physics.pins = true;
    auto path = makePath({{300, 300}, {305, 300}, {305, 305}, {300, 305}, {300, 300}});
    EXPECT_TRUE(
        f.controller->CreateObjectFromRecordedPath(*path, vemo::CSmartPtr<vemo::CSprite>()));
    // The first letters of "stroke": the listener hears of the stroke before a pin is tried.
    EXPECT_EQ(f.physics.calls.substr(0, 4), "stro");
    EXPECT_NE(f.physics.calls.find("pin("), std::string::npos);
    EXPECT_EQ(f.physics.calls.find("box"), std::string::npos);
    EXPECT_TRUE(path->PathPoints.empty());
  }
  {
    SCOPED_TRACE("a pin nobody takes goes on as a body");
    // The pins flag stays false here, so the pin is asked for, turned down, and the same path
    // still has to give one body and its undo entry.
    CControllerFixture f;
    auto path = makePath({{300, 300}, {305, 300}, {305, 305}, {300, 305}, {300, 300}});
    EXPECT_TRUE(
        f.controller->CreateObjectFromRecordedPath(*path, vemo::CSmartPtr<vemo::CSprite>()));
    EXPECT_NE(f.physics.calls.find("pin("), std::string::npos);
    EXPECT_NE(f.physics.calls.find("undo"), std::string::npos);
    EXPECT_EQ(f.physics.bodies.size(), 1u);
  }
  {
    SCOPED_TRACE("a two-point stroke is never a pin");
    // Pins would be accepted here, so the lack of a pin call comes from the stroke having only two
    // points.
    CControllerFixture f;
    f.physics.pins = true;
    auto path = makePath({{300, 300}, {301, 300}});
    EXPECT_TRUE(
        f.controller->CreateObjectFromRecordedPath(*path, vemo::CSmartPtr<vemo::CSprite>()));
    EXPECT_EQ(f.physics.calls.find("pin("), std::string::npos);
    EXPECT_NE(f.physics.calls.find("undo"), std::string::npos);
  }
  {
    SCOPED_TRACE("a refused box still answers true and takes the undo state");
    CControllerFixture f;
    // AddBox and the other body calls now answer null, so the controller has to get past the steps
    // that need a body and its bridge.
    f.physics.refuse = true;
    auto path = makePath({{300, 300}, {400, 300}, {400, 400}, {300, 400}, {300, 302}});
    EXPECT_TRUE(
        f.controller->CreateObjectFromRecordedPath(*path, vemo::CSmartPtr<vemo::CSprite>()));
    EXPECT_NE(f.physics.calls.find("undo"), std::string::npos);
  }
}

TEST(MouseController, ATurnedBoxKeepsItsSpriteUprightAndTheEditorFlashesIt) {
  class CEditingController : public CMouseController {
   public:
    // The edit mode question is a virtual method, so a subclass can answer yes without an editor
    // being present.
    bool IsInEditMode() override { return true; }
  };
  // A square on its corner.
  const char kDiamond[] =
      "m 350,250 d 1 m 375,275 m 400,300 m 425,325 m 450,350 m 425,375 m 400,400 m 375,425 "
      "m 350,450 m 325,425 m 300,400 m 275,375 m 250,350 m 275,325 m 300,300 m 325,275 "
      "m 349,251 u 1";
  {
    SCOPED_TRACE("upright: the rotation entry stays 0 and nothing flashes");
    CControllerFixture f;
    // Has to exist before the script runs, as the flash is seen only through the line it logs.
    tazzle_test::CLogRecorder log;
    f.Run(kSquare);
    tazzle::CTazzleGraphicsBridge* bridge = f.physics.LastBridge();
    ASSERT_NE(bridge, nullptr);
    EXPECT_FLOAT_EQ(bridge->initialRotations[0], 0.0f);
    EXPECT_EQ(log.Count("SetSelectionHighlight: 2"), 0);
  }
  {
    SCOPED_TRACE("turned: the entry takes the box's angle");
    CControllerFixture f;
    f.Run(kDiamond);
    ASSERT_EQ(f.physics.calls, "stroke box0 undo");
    // Without this check an angle of 0 would match the untouched entry below and the case would
    // prove nothing.
    ASSERT_NE(f.physics.lastAngle, 0.0f);
    tazzle::CTazzleGraphicsBridge* bridge = f.physics.LastBridge();
    ASSERT_NE(bridge, nullptr);
    EXPECT_FLOAT_EQ(bridge->initialRotations[0], f.physics.lastAngle);
  }
  {
    SCOPED_TRACE("in the editor's edit mode the new body flashes");
    CControllerFixture f;
    // The replacement is built before the old controller is destroyed. It gets the physics again
    // but no listener, so strokes are not logged in this case.
    f.controller = std::make_unique<CEditingController>();
    f.controller->SetPhysics(&f.physics);
    tazzle_test::CLogRecorder log;
    f.Run(kSquare);
    ASSERT_NE(f.physics.LastBridge(), nullptr);
    EXPECT_EQ(log.Count("SetSelectionHighlight: 2"), 1);
  }
}

// A stroke end this near a pin is extended to the pin's centre unless it is already within 0.2 of
// it. So 0.3 away adds a point at each end, and 0.15 away adds none.
TEST(MouseController, AStrokeFromPinToPinIsFixedOntoBothPins) {
  // Pins A at world (-4, -5) and B at (2, -5); margin 0.3, pin radius 0.5.
  const struct {
    const char* name;
    Vec start;
    Vec end;
    bool doubleClick;
    int added;
  } cases[] = {
      {"ends 0.3 from the pins: both pins' points added", {-3.7f, -5.0f}, {2.3f, -5.0f}, false, 2},
      {"ends within 0.2 of the pins: nothing added", {-3.85f, -5.0f}, {2.15f, -5.0f}, false, 0},
      {"a double-click stroke is not fixed", {-3.7f, -5.0f}, {2.3f, -5.0f}, true, 0},
      {"starting and ending on the same pin is not fixed",
       {-3.7f, -5.0f},
       {-4.3f, -5.0f},
       false,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CControllerFixture f;
    f.physics.pinAt = {Vec(-4.0f, -5.0f), Vec(2.0f, -5.0f)};
    // The reverse of the controller's scene to world step: pin A at (-4, -5) is scene (384, 424)
    // and pin B at (2, -5) is (576, 424).
    auto toScene = [](const Vec& w) { return Vec(w.x * 32.0f + 512.0f, w.y * 32.0f + 584.0f); };
    tazzle::CMousePath path;
    const Vec a = toScene(c.start);
    const Vec b = toScene(c.end);
    // Eleven points from one end to the other, every second one 3 pixels lower, so the path is
    // nearly but not quite straight.
    for (int i = 0; i <= 10; ++i)
      path.AddPoint(Vec(a.x + (b.x - a.x) * i / 10.0f, a.y + (i % 2) * 3.0f));
    // Set by hand, since no button press is replayed that could find the pin under the start.
    path.StartPin = f.physics.Pin(0);
    // How many points simplifying keeps is not fixed here, so the check counts what is added to
    // this number.
    const size_t before = path.SimplifiedPathPoints.size();
    ASSERT_GE(before, 2u);
    f.controller->CreateObjectFromPath(c.doubleClick, path, vemo::CSmartPtr<vemo::CSprite>());
    // The listener copied the points when it was told of the stroke, so this also shows that the
    // pins are fixed on before that call.
    EXPECT_EQ(f.listener.simplified.size(), before + c.added);
    if (c.added == 2) {
      EXPECT_EQ(f.listener.simplified.front(), Vec(384.0f, 424.0f));
      EXPECT_EQ(f.listener.simplified.back(), Vec(576.0f, 424.0f));
    }
    // Cleared in every case, fixed or not, so that the next stroke does not begin with an old pin.
    EXPECT_EQ(path.StartPin, nullptr);
  }
}

// A rope needs the rope option and a start pin, and also an end pin unless one-pin ropes are
// allowed. The end at (0, -5) is 4 from A and 2 from B, beyond the reach of 0.8, so it counts as
// nowhere.
TEST(MouseController, AnOpenStrokeFromPinToPinIsARope) {
  // Pins A at world (-4, -5) and B at (2, -5).
  const struct {
    const char* name;
    bool ropes;
    bool onePin;
    Vec end;
    bool rope;
  } cases[] = {
      {"pin to pin", true, false, {2.3f, -5.0f}, true},
      {"ropes off", false, false, {2.3f, -5.0f}, false},
      {"pin to nowhere", true, false, {0.0f, -5.0f}, false},
      {"pin to nowhere with one-pin ropes", true, true, {0.0f, -5.0f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CControllerFixture f;
    tazzle::COptionsGameplay* gameplay = tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions;
    gameplay->ropeInUse = c.ropes;
    gameplay->ropeOnePinRopesInUse = c.onePin;
    f.physics.pinAt = {Vec(-4.0f, -5.0f), Vec(2.0f, -5.0f)};
    auto toScene = [](const Vec& w) { return Vec(w.x * 32.0f + 512.0f, w.y * 32.0f + 584.0f); };
    tazzle::CMousePath path;
    const Vec a = toScene({-3.7f, -5.0f});
    const Vec b = toScene(c.end);
    for (int i = 0; i <= 10; ++i)
      path.AddPoint(Vec(a.x + (b.x - a.x) * i / 10.0f, a.y + (i % 2) * 3.0f));
    path.StartPin = f.physics.Pin(0);
    f.controller->SetDrawingColor(Color(10, 20, 30, 40));
    f.controller->CreateObjectFromPath(false, path, vemo::CSmartPtr<vemo::CSprite>());
    EXPECT_EQ(f.physics.calls.find("rope") != std::string::npos, c.rope) << f.physics.calls;
    // Together with the line above, each case must take exactly one way: a stroke that is not a
    // rope becomes the usual line body and is not lost.
    EXPECT_EQ(f.physics.calls.find("line3") != std::string::npos, !c.rope) << f.physics.calls;
    if (c.rope) {
      // The drawing colour, opaque.
      EXPECT_EQ(f.physics.ropeColor, Color(10, 20, 30, 255));
    }
  }
}

// Each side is at least 0.05, and the centre is the lower bound plus half of the side after that
// limit. Heights 2 to 2.01 thus give 0.05 and 2 + 0.025 = 2.025, not 2.005. Without points the
// result is still a valid smallest box, its centre at 100000 plus 0.025 within float precision.
TEST(MouseController, MakeBoxShapeIsTheUnrotatedBoxAroundThePoints) {
  const tazzle::CShapeDescription empty = CMouseController::MakeBoxShape({});
  EXPECT_EQ(empty.Type, 0);
  EXPECT_FLOAT_EQ(empty.Width, 0.05f);
  EXPECT_FLOAT_EQ(empty.Center.x, 100000.02f);
  const tazzle::CShapeDescription box = CMouseController::MakeBoxShape({{1, 2}, {3, 2.01f}});
  EXPECT_FLOAT_EQ(box.Width, 2.0f);
  EXPECT_FLOAT_EQ(box.Center.x, 2.0f);
  EXPECT_FLOAT_EQ(box.Height, 0.05f);
  EXPECT_FLOAT_EQ(box.Center.y, 2.025f);
  EXPECT_FLOAT_EQ(box.Angle, 0.0f);
  EXPECT_TRUE(box.Points.empty());
}

}  // namespace
