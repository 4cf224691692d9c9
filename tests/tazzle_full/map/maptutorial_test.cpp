// The map tutorial and the map hints on a hand-set clock with stub pictures:
// a page's events and time-outs against the shared page timing, pausing, a
// restart, the records' XML form, and which hint record starts for a level
// file and a star count. Last, the shipped tutorial files and their pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "tazzle_full/map/cmaphints.h"
#include "tazzle_full/map/cmaptutorial.h"
#include "tazzle_full/map/cmaptutorialdata.h"
#include "tazzle_full/support/tutorialscene.h"
#include "tazzle_full/tutorials/ctutorialgeneric.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/gfx/sprite.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using tazzle::CMapHints;
using tazzle::CMapTutorial;
using tazzle::CMapTutorialData;

const char kLevel[] = "data/levels/tutorial_draw_a_box.xml";

class MapTutorialTest : public ::testing::Test {
 protected:
  MapTutorialTest() {
    scene.AddPicture("page");
    scene.AddPicture("other");
    scene.AddPicture("text_map_hint");
  }

  // A record of one page with these attributes (the picture "page").
  static CMapTutorialData OnePage(const std::string& attributes) {
    return Record("<MapHint><TutorialPage image_filename=\"data/tutorials/page.xml\" " +
                  attributes + "/></MapHint>");
  }
  static CMapTutorialData Record(const std::string& text) {
    CMapTutorialData record;
    vemo::CXmlNode* node = vemo::XmlParseStringToTree(text);
    vemo::XmlRead(node, &record);
    vemo::CXmlNode::DeleteNode(node);
    return record;
  }
  void Steps(CMapTutorial* runner, int steps) {
    scene.Frames(steps, [runner] { runner->Update(); });
  }
  // Hints read from the text of a hints file written where the map reads it.
  std::unique_ptr<CMapHints> Hints(const std::string& text) {
    scene.Write(CMapHints::kHintsFile, text);
    auto hints = std::make_unique<CMapHints>();
    vemo::XmlLoadFromFile(hints.get(), CMapHints::kHintsFile);
    return hints;
  }

  tazzle_test::CTutorialScene scene;
};

TEST_F(MapTutorialTest, APageEndsByItsEventOrItsTimeOutOnceItsPictureIsShown) {
  // The page time at which the page ends (0: not within 20 s) with the
  // event `event` sent when the page time is `eventAt` (0: none).
  const struct {
    const char* attributes;
    int event;
    unsigned int eventAt;
    unsigned int endsAt;
  } kCases[] = {
      {"event_trigger=\"event_select_island\"", 1, 990, 0},
      {"event_trigger=\"event_select_island\"", 1, 3000, 3510},
      {"event_trigger=\"event_select_island\"", 1, 4995, 4995},
      {"event_trigger=\"event_select_island\"", 2, 4995, 0},
      {"event_trigger=\"event_click_on_boat\"", 2, 4995, 4995},
      {"use_timeout=\"1\" timeout=\"8000\"", 0, 0, 8010},
      {"use_timeout=\"1\" timeout=\"1000\"", 0, 0, 3510},
      {"event_trigger=\"event_none\"", 0, 4995, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.attributes) + " event " + std::to_string(c.event) + " at " +
                 std::to_string(c.eventAt));
    CMapTutorial runner;
    runner.Start(OnePage(c.attributes));
    unsigned int endedAt = 0;
    for (int frame = 0; frame < 20000 / 15 && endedAt == 0; ++frame) {
      const unsigned int before = runner.GetPageTime();
      if (c.eventAt != 0 && before == c.eventAt) {
        runner.OnEvent(c.event);
        if (runner.GetPages().empty()) endedAt = before;
        if (c.eventAt < 2000) { EXPECT_FALSE(runner.IsPending()); }
      }
      if (endedAt == 0) Steps(&runner, 1);
      if (endedAt == 0 && runner.GetPages().empty()) endedAt = before + 15;
    }
    EXPECT_EQ(endedAt, c.endsAt);
  }
}

TEST_F(MapTutorialTest, PauseHidesThePictureAndStopsThePageTime) {
  CMapTutorial runner;
  runner.Start(OnePage("use_timeout=\"1\" timeout=\"6000\""));
  Steps(&runner, 200);
  ASSERT_NE(runner.GetPageSprite(), nullptr);
  EXPECT_NE(runner.GetPageSprite()->GetLayer(), nullptr);
  runner.Pause();
  EXPECT_TRUE(runner.IsPaused());
  EXPECT_EQ(runner.GetPageSprite()->GetLayer(), nullptr);
  Steps(&runner, 1000);  // 15 s paused: no time-out
  EXPECT_EQ(runner.GetPageTime(), 3000u);
  ASSERT_EQ(runner.GetPages().size(), 1u);
  runner.Resume();
  EXPECT_NE(runner.GetPageSprite()->GetLayer(), nullptr);
  Steps(&runner, 1);
  EXPECT_EQ(runner.GetPageTime(), 3015u);
  Steps(&runner, 199);
  EXPECT_EQ(runner.GetPages().size(), 1u);
  Steps(&runner, 1);  // 6015 ms of page time
  EXPECT_TRUE(runner.GetPages().empty());
}

TEST_F(MapTutorialTest, StartLetsAShownPictureGoAtOnce) {
  CMapTutorial runner;
  runner.Start(OnePage("event_trigger=\"event_click_on_boat\""));
  Steps(&runner, 150);
  vemo::CSprite* shown = runner.GetPageSprite();
  ASSERT_NE(shown, nullptr);
  tazzle_test::CDeathWatch watch;
  shown->AddMasker(&watch);
  runner.Pause();
  runner.Start(OnePage("event_trigger=\"event_select_island\""));
  EXPECT_TRUE(watch.died);
  if (!watch.died) shown->RemoveMasker(&watch);
  EXPECT_FALSE(runner.IsPaused());
  EXPECT_EQ(runner.GetPageTime(), 0u);
  EXPECT_EQ(runner.GetPageSprite(), nullptr);
  ASSERT_EQ(runner.GetPages().size(), 1u);
  EXPECT_EQ(runner.GetPages().front().eventTrigger, CMapTutorial::event_select_island);
}

TEST_F(MapTutorialTest, RecordsAreWrittenBackByTriggerName) {
  const CMapTutorialData record = Record(
      "<MapHint level_filename=\"data/levels/a.xml\" star_amount=\"4\" operator_and_or=\"2\">"
      "<TutorialPage image_filename=\"data/tutorials/p.xml\" event_trigger=\"event_click_on_boat\" "
      "timeout=\"6000\" use_timeout=\"1\" allow_mouseovers=\"1\"/>"
      "<Arrow/>"
      "<TutorialPage event_trigger=\"Event_Click_On_Boat\"/>"
      "</MapHint>");
  ASSERT_EQ(record.pages.size(), 2u);
  EXPECT_EQ(record.pages.front().eventTrigger, CMapTutorial::event_click_on_boat);
  EXPECT_EQ(record.pages.back().eventTrigger, CMapTutorial::event_none);
  CMapTutorialData copy = record;
  vemo::CXmlNode* written = vemo::XmlWriteNode(&copy, "MapHint");
  EXPECT_EQ(
      vemo::XmlTreeToString(written, true),
      "<MapHint level_filename=\"data/levels/a.xml\" operator_and_or=\"2\" star_amount=\"4\" >"
      "<TutorialPage allow_mouseovers=\"1\" event_trigger=\"event_click_on_boat\" "
      "image_filename=\"data/tutorials/p.xml\" timeout=\"6000\" use_timeout=\"1\" >"
      "</TutorialPage><TutorialPage allow_mouseovers=\"0\" event_trigger=\"event_none\" "
      "image_filename=\"\" timeout=\"0\" use_timeout=\"0\" ></TutorialPage></MapHint>");
  vemo::CXmlNode::DeleteNode(written);
}

TEST_F(MapTutorialTest, TheFirstFittingHintStarts) {
  // Records in file order: A (operator 1, the level, 99 stars), B (operator 2,
  // the level, 3 stars), C (operator 0, the level, 3 stars), D (no star count
  // and no operator: inert).
  std::unique_ptr<CMapHints> hints =
      Hints(std::string("<MapHints>"
                        "<MapHint level_filename=\"") +
            kLevel +
            "\" star_amount=\"99\" operator_and_or=\"1\">"
            "<TutorialPage image_filename=\"data/tutorials/page.xml\"/></MapHint>"
            "<Note/>"
            "<MapHint level_filename=\"" +
            kLevel +
            "\" star_amount=\"3\" operator_and_or=\"2\">"
            "<TutorialPage image_filename=\"data/tutorials/other.xml\"/></MapHint>"
            "<MapHint level_filename=\"data/levels/zero.xml\" star_amount=\"7\" "
            "operator_and_or=\"0\"><TutorialPage/></MapHint>"
            "<MapHint level_filename=\"data/levels/inert.xml\"><TutorialPage/></MapHint>"
            "</MapHints>");
  ASSERT_EQ(hints->GetHints().size(), 4u);
  EXPECT_EQ(hints->GetHints()[3].starAmount, 0);
  EXPECT_EQ(hints->GetHints()[3].operatorAndOr, 0);
  // The picture the started tutorial shows, empty when none started.
  const struct {
    const char* level;
    int stars;
    const char* picture;
  } kCases[] = {
      {kLevel, 3, "data/tutorials/page.xml"},                    // A before B
      {"data/levels/other.xml", 99, "data/tutorials/page.xml"},  // A by its star count
      {"data/levels/other.xml", 3, ""},                          // B needs both
      {"data/levels/zero.xml", 7, ""},                           // operator 0
      {"data/levels/inert.xml", 0, ""},                          // no operator
      {"data/levels/Tutorial_Draw_A_Box.xml", 3, ""},            // letter case differs
      {"data/levels/tutorial_draw_a_box.xml ", 3, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.stars));
    hints->Reset();
    hints->StartHintFor(c.level, c.stars);
    ASSERT_NE(hints->GetTextSprite(), nullptr);
    EXPECT_EQ(hints->GetTextSprite()->GetLayer(), nullptr);
    EXPECT_FALSE(hints->GetTextSprite()->GetUseCamera());
    std::string picture;
    if (hints->GetRunner() != nullptr) {
      scene.Frames(134, [&hints] { hints->UpdateTutorial(); });
      ASSERT_NE(hints->GetRunner()->GetPageSprite(), nullptr);
      picture = hints->GetRunner()->GetPageSprite()->GetName();
    }
    EXPECT_EQ(picture, c.picture);
  }

  // B alone fits with both; a later call that fits nothing keeps the runner.
  std::unique_ptr<CMapHints> onlyB =
      Hints(std::string("<MapHints><MapHint level_filename=\"") + kLevel +
            "\" star_amount=\"3\" operator_and_or=\"2\"><TutorialPage/></MapHint></MapHints>");
  onlyB->StartHintFor(kLevel, 3);
  CMapTutorial* started = onlyB->GetRunner();
  ASSERT_NE(started, nullptr);
  onlyB->StartHintFor(kLevel, 4);
  EXPECT_EQ(onlyB->GetRunner(), started);
  onlyB->Reset();
  EXPECT_EQ(onlyB->GetRunner(), nullptr);
  EXPECT_EQ(onlyB->GetTextSprite(), nullptr);
}

TEST_F(MapTutorialTest, TheHintTextPausesTheTutorial) {
  std::unique_ptr<CMapHints> hints =
      Hints(std::string("<MapHints><MapHint level_filename=\"") + kLevel +
            "\" star_amount=\"0\" operator_and_or=\"2\"><TutorialPage "
            "image_filename=\"data/tutorials/page.xml\" event_trigger=\"event_select_island\"/>"
            "</MapHint></MapHints>");
  // Without a runner nothing happens.
  hints->UpdateTutorial();
  hints->OnTutorialEvent(1);
  hints->ShowHint("text");
  hints->StartHintFor(kLevel, 0);
  CMapTutorial* runner = hints->GetRunner();
  ASSERT_NE(runner, nullptr);
  scene.Frames(300, [&hints] { hints->UpdateTutorial(); });
  ASSERT_NE(runner->GetPageSprite(), nullptr);

  hints->ShowHint("A level box: click it to play.");
  EXPECT_NE(hints->GetTextSprite()->GetLayer(), nullptr);
  EXPECT_TRUE(runner->IsPaused());
  EXPECT_EQ(runner->GetPageSprite()->GetLayer(), nullptr);
  scene.Frames(10, [&hints] { hints->UpdateTutorial(); });
  EXPECT_EQ(runner->GetPageTime(), 4500u);
  hints->ShowHint("");
  EXPECT_EQ(hints->GetTextSprite()->GetLayer(), nullptr);
  EXPECT_FALSE(runner->IsPaused());
  EXPECT_NE(runner->GetPageSprite()->GetLayer(), nullptr);

  hints->OnTutorialEvent(2);  // the boat: not this page's event
  EXPECT_EQ(runner->GetPages().size(), 1u);
  hints->OnTutorialEvent(1);
  EXPECT_TRUE(runner->GetPages().empty());
  scene.Frames(10, [&hints] { hints->UpdateTutorial(); });  // done: it stays
  EXPECT_EQ(hints->GetRunner(), runner);
}

TEST_F(MapTutorialTest, AMissingHintsFileGivesNoHints) {
  CMapHints hints;
  vemo::XmlLoadFromFile(&hints, CMapHints::kHintsFile);
  EXPECT_TRUE(hints.GetHints().empty());
  EXPECT_EQ(scene.log.Count(std::string("Unable to open xml-file: ") + CMapHints::kHintsFile), 1);
  hints.StartHintFor(kLevel, 0);
  EXPECT_EQ(hints.GetRunner(), nullptr);
}

}  // namespace

namespace {

// The shipped tutorial files, read from the game folder: every picture they
// name passes the confined-name check and shows an image that exists.
class ShippedTutorialsTest : public ::testing::Test {
 protected:
  ShippedTutorialsTest() {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) previous = here;
    if (chdir(TAZZLE_SHIPPED_GAME_DIR) != 0) ADD_FAILURE() << "chdir " << TAZZLE_SHIPPED_GAME_DIR;
  }
  ~ShippedTutorialsTest() override {
    if (!previous.empty() && chdir(previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }

  // The picture is a confined sprite description whose image file exists.
  static void ExpectPicture(const std::string& picture) {
    SCOPED_TRACE(picture);
    const std::string path = tazzle::GetConfinedReadPath(picture);
    ASSERT_FALSE(path.empty());
    vemo::CXmlNode* root = vemo::XmlParseFileToTree(path);
    ASSERT_NE(root, nullptr);
    // A plain sprite's image, or a text sprite's backdrop.
    std::string image;
    for (int i = 0; i < root->GetChildCount(); ++i) {
      const std::string name = root->GetChild(i)->GetName();
      if (name == "ImageFilename" || name == "BackdropFile")
        image = root->GetChild(i)->GetContent();
    }
    vemo::CXmlNode::DeleteNode(root);
    EXPECT_FALSE(tazzle::GetConfinedReadPath(image).empty()) << image;
  }

  std::string previous;
};

TEST_F(ShippedTutorialsTest, EveryPictureTheTutorialsNameExists) {
  for (const char* page :
       {"data/tutorials/text_draw_a_box.xml", "data/tutorials/text_click_the_ball.xml",
        "data/tutorials/text_use_right_click.xml", "data/tutorials/text_use_esc_to.xml",
        "data/tutorials/text_use_spacebar_to.xml", CMapHints::kHintTextFile})
    ExpectPicture(page);

  // The pin level's note stays until a line is drawn over the pins.
  tazzle::CTutorialGeneric pinThePlank;
  pinThePlank.LoadFromFile("data/tutorials/tutorial_pin_the_plank.xml");
  ASSERT_EQ(pinThePlank.GetPages().size(), 1u);
  EXPECT_EQ(pinThePlank.GetPages().front().eventTrigger,
            tazzle::ITutorialRunner::event_draw_object);
  ExpectPicture(pinThePlank.GetPages().front().imageFile);

  tazzle::CTutorialGeneric ropeBridge;
  ropeBridge.LoadFromFile("data/tutorials/tutorial_rope_bridge.xml");
  ASSERT_EQ(ropeBridge.GetPages().size(), 2u);
  EXPECT_EQ(ropeBridge.GetPages().front().eventTrigger, tazzle::ITutorialRunner::event_draw_pin);
  EXPECT_EQ(ropeBridge.GetPages().back().eventTrigger, tazzle::ITutorialRunner::event_draw_rope);
  for (const tazzle::CTutorialPage& page : ropeBridge.GetPages()) ExpectPicture(page.imageFile);

  CMapHints hints;
  vemo::XmlLoadFromFile(&hints, CMapHints::kHintsFile);
  ASSERT_FALSE(hints.GetHints().empty());
  const CMapTutorialData& first = hints.GetHints().front();
  EXPECT_EQ(first.levelFile, kLevel);
  EXPECT_EQ(first.operatorAndOr, 2);
  // The map first opens once the first level is won, with its one star.
  EXPECT_EQ(first.starAmount, 1);
  for (const CMapTutorialData& record : hints.GetHints()) {
    EXPECT_FALSE(record.pages.empty());
    for (const tazzle::CMapTutorialPage& page : record.pages) ExpectPicture(page.imageFile);
  }
}

}  // namespace
