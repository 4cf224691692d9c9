// The sound effects: the console lines they issue (caught by a task that
// stands in for the audio task under the name "Audio"), the game sounds by
// id, and the collision sounds with their pair history and limiter, on a
// fake application clock.
#include "tazzle_full/effects/soundeffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/support/audiostandin.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

std::vector<std::string>& Played() {
  return tazzle_test::PlayedSounds();
}

using tazzle_test::CAudioStandIn;

// A body's bridge; its level-file binding is not needed here.
class CBridge : public tazzle::CTazzleGraphicsBridge {
 public:
  using CTazzleGraphicsBridge::CTazzleGraphicsBridge;
  void Serialize(vemo::CXmlSerializer*) override {}
};

class SoundEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_clock = vemo::testing::InstallFakeClock(1000);
    // The application timer reads the fake clock less 1000 from here on.
    vemo::CGlobalAppTimer::GetSingletonPtr()->SetTime(0);
    auto* factory = vemo::CTaskFactory::GetSingletonPtr();
    factory->AddMaker("audio_standin", vemo::CTaskPlugFactory::NewMaker<CAudioStandIn>());
    ASSERT_TRUE(factory->StartTask("audio_standin", "Audio", 10, nullptr));
    Played().clear();
    tazzle::ClearCollisionSoundHistory();
    // The limiter lives for the whole run: each test starts long after the
    // last contact of the one before.
    static unsigned start = 100000;
    start += 100000;
    m_now = start;
    SetNow(m_now);

    rbAABB box;
    box.minVertex.Set(-100.0f, -100.0f);
    box.maxVertex.Set(100.0f, 100.0f);
    m_world = std::make_unique<rbWorld>(box, rbVec2(0.0f, 10.0f), true);
    for (int i = 0; i < 52; ++i) m_bodies.push_back(MakeBody(static_cast<float>(i)));
  }
  void TearDown() override {
    delete vemo::CTaskFactory::GetSingletonPtr();
    delete vemo::CKernel::GetSingletonPtr();
    // The bridges first: a rope piece's bridge looks at its neighbours' bodies.
    m_bridges.clear();
    m_world.reset();
    vemo::SetGlobalTimerImpl(nullptr);
  }

  rbBody* MakeBody(float x) {
    rbCircleDef circle;
    circle.radius = 0.25f;
    circle.density = 1.0f;
    rbBodyDef def;
    def.AddShape(&circle);
    def.position.Set(x - 50.0f, 0.0f);
    rbBody* body = m_world->CreateBody(&def);
    m_bridges.push_back(std::make_unique<CBridge>(vemo::CSmartPtr<vemo::CSprite>()));
    body->m_userData = static_cast<vemo::physics::IGraphicsBridge*>(m_bridges.back().get());
    return body;
  }

  void SetNow(unsigned ms) {
    m_now = ms;
    m_clock->Set(1000 + ms);
  }
  void Later(unsigned ms) { SetNow(m_now + ms); }

  // Plays one contact and gives what was heard ("" for nothing).
  std::string Hit(rbBody* a, rbBody* b, float impact) {
    Played().clear();
    tazzle::PlayCollisionSound(a, b, impact);
    EXPECT_LE(Played().size(), 1u);
    return Played().empty() ? std::string() : Played().front();
  }

  tazzle_test::CGameTestEnvironment m_env;
  std::unique_ptr<rbWorld> m_world;
  std::vector<rbBody*> m_bodies;
  std::vector<std::unique_ptr<tazzle::CTazzleGraphicsBridge>> m_bridges;
  unsigned m_now = 0;
  vemo::testing::CFakeClock* m_clock = nullptr;
};

TEST_F(SoundEffectsTest, SoundsByFileAndById) {
  tazzle::PlaySoundEffect("data/sfx/blip.wav");
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played().front(), "data/sfx/blip.wav");

  struct Case {
    int id;
    const char* file;
  };
  const Case cases[] = {
      {1, "data/sfx/star_pick.wav"},
      {2, "data/sfx/star_pick.wav"},
      {3, "data/sfx/menu_click.wav"},
      {0, ""},
      {4, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Played().clear();
    tazzle::PlaySoundEffectById(c.id);
    if (*c.file == '\0') {
      EXPECT_TRUE(Played().empty());
    } else {
      ASSERT_EQ(Played().size(), 1u);
      EXPECT_EQ(Played().front(), c.file);
    }
  }
}

TEST_F(SoundEffectsTest, ImpactThresholdAndPairHistory) {
  rbBody* a = m_bodies[0];
  rbBody* b = m_bodies[1];
  // 1.0 plays nothing and leaves the pair out of the history: a hard hit
  // 50 ms later is heard.
  EXPECT_EQ(Hit(a, b, 1.0f), "");
  Later(50);
  EXPECT_EQ(Hit(a, b, 15.0f), "data/sfx/hit_007.wav");

  // 1.01 enters the pair (b, a is the same pair), so a hard hit 50 ms later
  // is only a lasting contact.
  rbBody* c = m_bodies[2];
  rbBody* d = m_bodies[3];
  Later(5000);
  EXPECT_EQ(Hit(c, d, 1.01f), "");
  Later(50);
  EXPECT_EQ(Hit(d, c, 15.0f), "");

  // 100 ms apart: the second is silent and moves the pair's time on; 101 ms
  // after that it sounds again.
  rbBody* e = m_bodies[4];
  rbBody* f = m_bodies[5];
  Later(5000);
  EXPECT_EQ(Hit(e, f, 15.0f), "data/sfx/hit_007.wav");
  Later(100);
  EXPECT_EQ(Hit(e, f, 15.0f), "");
  Later(100);
  EXPECT_EQ(Hit(f, e, 15.0f), "");
  Later(101);
  EXPECT_EQ(Hit(e, f, 15.0f), "data/sfx/hit_007.wav");

  // Clearing the history forgets the pairs (the limiter stays).
  Later(20);
  tazzle::ClearCollisionSoundHistory();
  EXPECT_EQ(Hit(e, f, 15.0f), "data/sfx/hit_007.wav");
}

TEST_F(SoundEffectsTest, SoundNumberFollowsTheImpact) {
  int pair = 0;
  auto nextPair = [&]() {
    pair = (pair + 2) % 50;
    return pair;
  };
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    vemo::SetRandomSeed(seed);
    // 15 and more: always the heaviest sound.
    for (float impact : {15.0f, 40.0f, 1000.0f}) {
      Later(2000);
      const int p = nextPair();
      EXPECT_EQ(Hit(m_bodies[p], m_bodies[p + 1], impact), "data/sfx/hit_007.wav") << impact;
    }
    // Below about 2.74 never a sound.
    for (float impact : {1.5f, 1.99f, 2.0f, 2.5f, 2.73f}) {
      Later(2000);
      const int p = nextPair();
      EXPECT_EQ(Hit(m_bodies[p], m_bodies[p + 1], impact), "") << impact;
    }
    // In between: one of the six files.
    Later(2000);
    const int p = nextPair();
    const std::string heard = Hit(m_bodies[p], m_bodies[p + 1], 8.0f);
    if (!heard.empty()) {
      ASSERT_EQ(heard.size(), std::string("data/sfx/hit_00N.wav").size());
      EXPECT_EQ(heard.rfind("data/sfx/hit_00", 0), 0u);
      EXPECT_GE(heard[15], '2');
      EXPECT_LE(heard[15], '7');
    }
  }
}

TEST_F(SoundEffectsTest, LimiterKeepsHitSoundsApart) {
  // Contacts of different pairs: `gap` ms after the one before, at the given
  // offset from the start; whether each is heard.
  struct Contact {
    unsigned at;
    bool heard;
  };
  std::vector<Contact> contacts;
  // 25 strong contacts 12 ms apart: the first 21 pass, then the larger gap
  // holds.
  for (unsigned k = 0; k < 25; ++k) contacts.push_back({12 * k, k < 21});
  // 50 ms after the last one let through (the 21st, at 240 ms) passes...
  contacts.push_back({290, true});
  // ...49 ms after that does not; 9 ms never does.
  contacts.push_back({339, false});
  // More than 1000 ms after the window's start a new window opens, and the
  // small gap is enough again.
  contacts.push_back({1001, true});
  contacts.push_back({1011, true});
  contacts.push_back({1020, false});

  const unsigned start = m_now;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    SCOPED_TRACE("contact " + std::to_string(i) + " at +" + std::to_string(contacts[i].at));
    SetNow(start + contacts[i].at);
    rbBody* a = m_bodies[i % 26 * 2];
    rbBody* b = m_bodies[i % 26 * 2 + 1];
    if (i >= 26) b = m_bodies[(i + 7) % 52];  // a fresh pair for the tail
    EXPECT_EQ(Hit(a, b, 20.0f) != "", contacts[i].heard);
  }
}

TEST_F(SoundEffectsTest, BodiesWithoutBridgesAreSilent) {
  rbBody* a = m_bodies[0];
  rbBody* b = m_bodies[1];
  EXPECT_EQ(Hit(nullptr, b, 20.0f), "");
  EXPECT_EQ(Hit(a, nullptr, 20.0f), "");
  a->m_userData = nullptr;
  EXPECT_EQ(Hit(a, b, 20.0f), "");
  EXPECT_EQ(Hit(b, a, 20.0f), "");
  // Not a number and infinity are no impacts.
  a->m_userData = static_cast<vemo::physics::IGraphicsBridge*>(m_bridges[0].get());
  EXPECT_EQ(Hit(a, b, std::nanf("")), "");
  EXPECT_EQ(Hit(a, b, std::numeric_limits<float>::infinity()), "");
  EXPECT_EQ(Hit(a, b, 20.0f), "data/sfx/hit_007.wav");
}

TEST_F(SoundEffectsTest, RopePiecesAreSilentUntilTheirLinksGo) {
  rbBody* piece = m_bodies[0];
  rbBody* other = m_bodies[1];
  auto* bridge = m_bridges[0].get();
  struct Case {
    rbBody* next;
    rbBody* previous;
    bool heard;
  };
  const Case cases[] = {
      {m_bodies[2], nullptr, false},
      {nullptr, m_bodies[3], false},
      {m_bodies[2], m_bodies[3], false},
      {nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    Later(2000);
    bridge->nextRopeBody = c.next;
    bridge->previousRopeBody = c.previous;
    EXPECT_EQ(Hit(piece, other, 20.0f) != "", c.heard);
    EXPECT_EQ(Hit(other, piece, 20.0f), "");  // within the pair's rest or silent
  }
  // Either side of the pair counts.
  Later(2000);
  m_bridges[5]->previousRopeBody = m_bodies[6];
  EXPECT_EQ(Hit(m_bodies[4], m_bodies[5], 20.0f), "");
}

}  // namespace
