// The in-level tutorials on a hand-set clock with stub page pictures: the
// page clock (15 ms a frame, picture after 2000 ms, no end before 3500 ms,
// fades and the delayed release, the waits it asks for), the draw-a-box
// tutorial's four pages and its auto-advance, generic tutorial files with
// and without time-outs, and a page whose picture is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/support/tutorialscene.h"
#include "tazzle_full/tutorials/ctutorialdrawabox.h"
#include "tazzle_full/tutorials/ctutorialgeneric.h"
#include "vemo/gfx/sprite.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using tazzle::CTutorialDrawABox;
using tazzle::CTutorialGeneric;
using tazzle::ITutorialRunner;

const char* const kBoxPages[] = {"text_draw_a_box", "text_click_the_ball", "text_use_right_click",
                                 "text_use_esc_to", "text_use_spacebar_to"};

class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() {
    for (const char* page : kBoxPages) scene.AddPicture(page);
  }

  // Frames until the page time is `pageTime` (a multiple of 15), or until the
  // page ends on the way.
  template <class Runner>
  void StepTo(Runner* runner, unsigned int pageTime) {
    for (unsigned int before = 0; runner->GetPageTime() < pageTime;) {
      before = runner->GetPageTime();
      scene.Frames(1, [runner] { runner->Update(); });
      if (runner->GetPageTime() < before) return;
    }
  }
  // Asks the draw-a-box page to end by `event` once its picture shows, and
  // steps until it has (its minimum time).
  template <class Event>
  void EndWhenShown(CTutorialDrawABox* box, Event event) {
    StepTo(box, 2010);
    event(*box);
    StepTo(box, 3510);
  }
  // `steps` frames of one page step each.
  template <class Runner>
  void Steps(Runner* runner, int steps) {
    scene.Frames(steps, [runner] { runner->Update(); });
  }
  // A generic runner on a file of one page with these attributes, and a
  // picture.
  std::unique_ptr<CTutorialGeneric> OnePage(const std::string& attributes) {
    scene.AddPicture("page");
    scene.Write("data/tutorials/one.xml",
                "<TutorialGeneric><TutorialPage image_filename=\"data/tutorials/page.xml\" " +
                    attributes + "/></TutorialGeneric>");
    auto runner = std::make_unique<CTutorialGeneric>();
    runner->LoadFromFile("data/tutorials/one.xml");
    return runner;
  }

  tazzle_test::CTutorialScene scene;
};

TEST_F(TutorialTest, CreateNewMakesTheRunnerOfItsType) {
  std::unique_ptr<ITutorialRunner> box(ITutorialRunner::CreateNew(0));
  std::unique_ptr<ITutorialRunner> generic(ITutorialRunner::CreateNew(1));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(box->GetType(), 0);
  EXPECT_EQ(generic->GetType(), 1);
  EXPECT_EQ(ITutorialRunner::CreateNew(2), nullptr);
  EXPECT_EQ(ITutorialRunner::CreateNew(-1), nullptr);
}

// A runner woken only when it asks keeps the page clock of one woken every
// millisecond, its picture included.
TEST_F(TutorialTest, WokenAtItsDeadlinesTheRunnerKeepsThePageClock) {
  CTutorialDrawABox everyMillisecond;
  CTutorialDrawABox atDeadlines;
  unsigned int wait = atDeadlines.MillisecondsUntilWork();
  int wakes = 0;
  for (int ms = 0; ms < 3000; ++ms) {
    scene.Advance(1);
    everyMillisecond.Update();
    if (--wait > 0) continue;
    atDeadlines.Update();
    ++wakes;
    wait = std::max(atDeadlines.MillisecondsUntilWork(), 1u);
    ASSERT_EQ(atDeadlines.GetPageTime(), everyMillisecond.GetPageTime()) << ms;
  }
  EXPECT_EQ(atDeadlines.GetPageTime(), everyMillisecond.GetPageTime());
  EXPECT_NE(atDeadlines.GetPageSprite(), nullptr);
  EXPECT_LT(wakes * 10, 3000);
}

TEST_F(TutorialTest, DrawABoxPageWaitsForItsPictureAndItsMinimumTime) {
  CTutorialDrawABox box;
  // One step per frame, whatever the frame's length; none within 14 ms.
  scene.Advance(14);
  box.Update();
  EXPECT_EQ(box.GetPageTime(), 0u);
  scene.Advance(100);
  box.Update();
  box.Update();
  EXPECT_EQ(box.GetPageTime(), 15u);

  // At 1 s: no picture yet, and a drawn object is dropped.
  StepTo(&box, 1005);
  box.OnDrawObject(0);
  EXPECT_EQ(box.GetPageSprite(), nullptr);
  EXPECT_FALSE(box.IsPending());
  StepTo(&box, 1995);
  EXPECT_EQ(box.GetPageSprite(), nullptr);

  // Above 2000 ms the picture comes, fixed on the screen, fading in.
  StepTo(&box, 2010);
  vemo::CSprite* first = box.GetPageSprite();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), "data/tutorials/text_draw_a_box.xml");
  EXPECT_FALSE(first->GetUseCamera());
  EXPECT_EQ(first->GetAlpha(), 0);
  box.OnEraseObject();  // not this page's event
  EXPECT_FALSE(box.IsPending());
  box.OnDrawObject(3);
  EXPECT_TRUE(box.IsPending());
  StepTo(&box, 3420);  // 1400 ms after the picture came
  EXPECT_EQ(first->GetAlpha(), 255);

  // Pending: it ends at the first step after 3500 ms, and fades out.
  tazzle_test::CDeathWatch watch;
  first->AddMasker(&watch);
  StepTo(&box, 3495);
  EXPECT_EQ(box.GetPage(), 0);
  box.Update();
  scene.Frames(1, [&box] { box.Update(); });
  EXPECT_EQ(box.GetPage(), 1);
  EXPECT_EQ(box.GetPageTime(), 0u);
  EXPECT_EQ(box.GetPageSprite(), nullptr);
  EXPECT_FALSE(box.IsPending());
  for (int ms = 0; ms < 1408; ms += 16) scene.Advance(16);
  EXPECT_FALSE(watch.died);
  EXPECT_EQ(first->GetAlpha(), 0);
  for (int ms = 1408; ms < 1536; ms += 16) scene.Advance(16);
  EXPECT_TRUE(watch.died);
  if (!watch.died) first->RemoveMasker(&watch);
}

TEST_F(TutorialTest, ThePageClockStandsStillWhileTheWindowHasNoFocus) {
  CTutorialDrawABox box;
  StepTo(&box, 1500);
  vemo::CGlobalAppTimer::GetSingletonPtr()->Pause();
  Steps(&box, 200);
  EXPECT_EQ(box.GetPageTime(), 1500u);
  EXPECT_EQ(box.GetPageSprite(), nullptr);
  vemo::CGlobalAppTimer::GetSingletonPtr()->Resume();
  Steps(&box, 34);
  EXPECT_EQ(box.GetPageTime(), 2010u);
  EXPECT_NE(box.GetPageSprite(), nullptr);
}

TEST_F(TutorialTest, DrawABoxPagesEndOnlyByTheirOwnEvent) {
  // Page 0 by a drawn object, 1 by a push of the ball either way, 2 by
  // erasing, 3 by the menu, 4 by a reset; each asked after its picture has
  // been shown for a while, so it ends at once.
  using Action = void (*)(CTutorialDrawABox&);
  const Action kEvents[] = {
      [](CTutorialDrawABox& b) { b.OnDrawObject(2); },
      [](CTutorialDrawABox& b) { b.OnBallClickLeft(); },
      [](CTutorialDrawABox& b) { b.OnBallClickRight(); },
      [](CTutorialDrawABox& b) { b.OnEraseObject(); },
      [](CTutorialDrawABox& b) { b.OnAccessMenu(); },
      [](CTutorialDrawABox& b) { b.OnResetLevel(); },
      [](CTutorialDrawABox& b) { b.OnDrawRope(); },
      [](CTutorialDrawABox& b) { b.OnDrawPin(); },
  };
  // The events (indices into kEvents) that end each page; the first of them
  // is sent.
  const std::vector<std::vector<int>> kEnding = {{0}, {1, 2}, {3}, {4}, {5}};
  for (int leftOrRight : {1, 2}) {
    SCOPED_TRACE(leftOrRight == 1 ? "pushed right" : "pushed left");
    CTutorialDrawABox box;
    for (int page = 0; page < 5; ++page) {
      SCOPED_TRACE(page);
      StepTo(&box, 4005);
      ASSERT_NE(box.GetPageSprite(), nullptr);
      EXPECT_EQ(box.GetPageSprite()->GetName(),
                std::string("data/tutorials/") + kBoxPages[page] + ".xml");
      const std::vector<int>& ending = kEnding[page];
      for (int e = 0; e < static_cast<int>(std::size(kEvents)); ++e)
        if (std::find(ending.begin(), ending.end(), e) == ending.end()) kEvents[e](box);
      EXPECT_EQ(box.GetPage(), page);
      kEvents[page == 1 ? leftOrRight : ending.front()](box);
      EXPECT_EQ(box.GetPage(), page + 1);
    }
    EXPECT_TRUE(box.IsDone());
  }
}

TEST_F(TutorialTest, AfterTheMenuTheLastPageEndsByItselfAfterFifteenSeconds) {
  CTutorialDrawABox box;
  EndWhenShown(&box, [](CTutorialDrawABox& b) { b.OnDrawObject(0); });
  EndWhenShown(&box, [](CTutorialDrawABox& b) { b.OnBallClickLeft(); });
  EndWhenShown(&box, [](CTutorialDrawABox& b) { b.OnEraseObject(); });
  ASSERT_EQ(box.GetPage(), 3);
  // Pending, then it ends after 3500 ms.
  EndWhenShown(&box, [](CTutorialDrawABox& b) { b.OnAccessMenu(); });
  ASSERT_EQ(box.GetPage(), 4);
  StepTo(&box, 15000);
  EXPECT_EQ(box.GetPage(), 4);
  EXPECT_FALSE(box.IsDone());
  scene.Frames(1, [&box] { box.Update(); });
  EXPECT_EQ(box.GetPage(), 5);
  EXPECT_TRUE(box.IsDone());
}

TEST_F(TutorialTest, WithoutTheMenuNoPageEndsByItself) {
  CTutorialDrawABox box;
  EndWhenShown(&box, [](CTutorialDrawABox& b) { b.OnDrawObject(0); });
  StepTo(&box, 30000);
  EXPECT_EQ(box.GetPage(), 1);
}

TEST_F(TutorialTest, GenericPagesEndByTheirTriggerOrTheirTimeOut) {
  // The page time at which the page ends, with a rope drawn at `ropeAt`
  // (0: never); 0 when it has not ended by 20 s.
  const struct {
    const char* attributes;
    unsigned int ropeAt;
    unsigned int endsAt;
  } kCases[] = {
      {"event_trigger=\"event_draw_rope\"", 0, 0},
      {"event_trigger=\"event_draw_rope\"", 3000, 3510},
      {"event_trigger=\"event_draw_rope\"", 6000, 6000},
      {"event_trigger=\"event_draw_rope\" timeout=\"5000\"", 0, 0},
      {"event_trigger=\"event_draw_rope\" timeout=\"5000\" use_timeout=\"1\"", 0, 5010},
      {"event_trigger=\"event_draw_rope\" timeout=\"5000\" use_timeout=\"1\"", 3990, 3990},
      // A short time-out asks at once when the picture shows: pending, then
      // the minimum time.
      {"timeout=\"1000\" use_timeout=\"1\"", 0, 3510},
      // No trigger: only a time-out ends the page.
      {"timeout=\"100\"", 3990, 0},
      // A trigger name in another letter case reads as none.
      {"event_trigger=\"Event_Draw_Rope\"", 3990, 0},
      {"event_trigger=\"Event_Draw_Rope\" timeout=\"8000\" use_timeout=\"1\"", 3990, 8010},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.attributes) + " rope at " + std::to_string(c.ropeAt));
    std::unique_ptr<CTutorialGeneric> runner = OnePage(c.attributes);
    ASSERT_EQ(runner->GetPages().size(), 1u);
    unsigned int endedAt = 0;
    for (int frame = 0; frame < 20000 / 15 && endedAt == 0; ++frame) {
      const unsigned int before = runner->GetPageTime();
      if (c.ropeAt != 0 && before == c.ropeAt) {
        runner->OnDrawObject(0);
        runner->OnDrawPin();
        runner->OnEvent(ITutorialRunner::event_draw_none);
        runner->OnDrawRope();
        if (runner->GetPages().empty()) endedAt = before;
      }
      if (endedAt == 0) scene.Frames(1, [&runner] { runner->Update(); });
      if (endedAt == 0 && runner->GetPages().empty()) endedAt = before + 15;
    }
    EXPECT_EQ(endedAt, c.endsAt);
    EXPECT_EQ(runner->IsDone(), c.endsAt != 0);
  }
}

TEST_F(TutorialTest, GenericFileWithoutPagesIsDoneAtItsFirstStep) {
  const struct {
    const char* name;
    const char* text;
  } kFiles[] = {
      {"data/tutorials/empty.xml", "<TutorialGeneric><Other/></TutorialGeneric>"},
      {"data/tutorials/broken.xml", "<TutorialGeneric><TutorialPage"},
      {"data/tutorials/none.xml", nullptr},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.name);
    if (f.text != nullptr) scene.Write(f.name, f.text);
    CTutorialGeneric runner;
    runner.LoadFromFile(f.name);
    EXPECT_TRUE(runner.GetPages().empty());
    EXPECT_FALSE(runner.IsDone());
    scene.Frames(1, [&runner] { runner.Update(); });
    EXPECT_TRUE(runner.IsDone());
    EXPECT_EQ(runner.GetPageSprite(), nullptr);
  }
}

TEST_F(TutorialTest, APageWithAMissingPictureIsSkippedWithOneLogLine) {
  scene.AddPicture("second");
  scene.Write("data/tutorials/gap.xml",
              "<TutorialGeneric>"
              "<TutorialPage image_filename=\"data/tutorials/missing.xml\" "
              "event_trigger=\"event_draw_object\"/>"
              "<TutorialPage image_filename=\"../outside.xml\" timeout=\"1\" use_timeout=\"1\"/>"
              "<TutorialPage image_filename=\"data/tutorials/second.xml\" "
              "event_trigger=\"event_draw_object\"/>"
              "</TutorialGeneric>");
  CTutorialGeneric runner;
  runner.LoadFromFile("data/tutorials/gap.xml");
  ASSERT_EQ(runner.GetPages().size(), 3u);
  scene.log.Clear();
  // Each refused page is given up when its picture is due; the next starts
  // at page time 0, and the load is not tried again.
  Steps(&runner, 133);
  EXPECT_EQ(runner.GetPages().size(), 3u);
  Steps(&runner, 1);
  EXPECT_EQ(runner.GetPages().size(), 2u);
  EXPECT_EQ(runner.GetPageTime(), 0u);
  Steps(&runner, 134);
  EXPECT_EQ(runner.GetPages().size(), 1u);
  EXPECT_EQ(runner.GetPageSprite(), nullptr);
  Steps(&runner, 134);
  ASSERT_NE(runner.GetPageSprite(), nullptr);
  EXPECT_EQ(runner.GetPageSprite()->GetName(), "data/tutorials/second.xml");
  StepTo(&runner, 6000);
  EXPECT_EQ(scene.log.Count("Refused file name: data/tutorials/missing.xml"), 1);
  EXPECT_EQ(scene.log.Count("Refused file name: ../outside.xml"), 1);
  EXPECT_EQ(scene.log.OfType(vemo::CLog::MESSAGE_WARNING).size(), 2u);
  runner.OnDrawObject(0);
  EXPECT_TRUE(runner.IsDone());
}

TEST_F(TutorialTest, DrawABoxWithoutItsPicturesGetsDone) {
  std::filesystem::remove("data/tutorials/text_click_the_ball.xml");
  CTutorialDrawABox box;
  EndWhenShown(&box, [](CTutorialDrawABox& b) { b.OnDrawObject(0); });
  Steps(&box, 134);  // page 1 cannot be shown: skipped
  EXPECT_EQ(box.GetPage(), 2);
  EXPECT_EQ(box.GetPageSprite(), nullptr);
  Steps(&box, 134);
  EXPECT_NE(box.GetPageSprite(), nullptr);
}

TEST_F(TutorialTest, GenericPagesAreWrittenBackAsRead) {
  scene.Write("data/tutorials/two.xml",
              "<TutorialGeneric>"
              "<TutorialPage image_filename=\"data/tutorials/a.xml\" "
              "event_trigger=\"event_ball_click_right\" timeout=\"7000\" use_timeout=\"1\"/>"
              "<Note/>"
              "<TutorialPage event_trigger=\"nonsense\"/>"
              "</TutorialGeneric>");
  CTutorialGeneric runner;
  runner.LoadFromFile("data/tutorials/two.xml");
  vemo::CXmlNode* written = vemo::XmlWriteNode(&runner, "TutorialGeneric");
  EXPECT_EQ(vemo::XmlTreeToString(written, true),
            "<TutorialGeneric><TutorialPage event_trigger=\"event_ball_click_right\" "
            "image_filename=\"data/tutorials/a.xml\" timeout=\"7000\" use_timeout=\"1\" >"
            "</TutorialPage><TutorialPage event_trigger=\"event_draw_none\" image_filename=\"\" "
            "timeout=\"0\" use_timeout=\"0\" ></TutorialPage></TutorialGeneric>");
  vemo::CXmlNode::DeleteNode(written);
}

TEST_F(TutorialTest, HideAndShowTheGenericPicture) {
  std::unique_ptr<CTutorialGeneric> runner = OnePage("event_trigger=\"event_draw_pin\"");
  StepTo(runner.get(), 2010);
  ASSERT_NE(runner->GetPageSprite(), nullptr);
  runner->Hide();
  EXPECT_EQ(runner->GetPageSprite()->GetLayer(), nullptr);
  runner->Hide();
  runner->Show();
  EXPECT_NE(runner->GetPageSprite()->GetLayer(), nullptr);
}

}  // namespace
