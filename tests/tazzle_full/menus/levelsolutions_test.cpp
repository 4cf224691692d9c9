// The level solutions popup on a fake application clock with text-keeping
// widget sprites: the picture file, the category check boxes from the
// records, the sortable table of at most 17 rows, selection and the awesome
// mark that changes the solution manager, the page switch that waits for the
// next update, the close paths and the listener calls, and the category
// description opened as a message box through the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/menus/clevelsolutionswidget.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/io/temphome.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"

namespace {

using tazzle::CLevelSolutionsWidget;
using tazzle::CLevelStats;
using tazzle::CPopUpHandler;
using tazzle::CSolutionManager;

const char kLevel[] = "data/levels/Level_07.xml";

class RecordingListener : public tazzle::ILevelBoxInterface {
 public:
  void LoadLevel(const std::string& levelFile) override { calls.push_back("load " + levelFile); }
  void PlaySolution(const std::string& levelFile, const std::string& solutionFile) override {
    calls.push_back("play " + levelFile + " " + solutionFile);
  }
  void RefreshLevelBox(const std::string& levelFile) override {
    calls.push_back("box " + levelFile);
  }
  void RefreshStars() override { calls.push_back("stars"); }
  std::vector<std::string> calls;
};

CLevelStats Record(int index, unsigned int time, int objects, int pins, int ropes, int nudges) {
  CLevelStats record;
  record.LevelFilename = kLevel;
  record.PlaybackFile = "solutions/s" + std::to_string(index) + ".xml";
  record.time = time;
  record.drawn_objects = objects;
  record.drawn_pins = pins;
  record.drawn_ropes = ropes;
  record.clicked_ball = nudges;
  record.drawing_under_the_ball = 5;
  return record;
}

class LevelSolutionsTest : public ::testing::Test {
 protected:
  LevelSolutionsTest() {
    CSolutionManager::GetSingletonPtr()->Clear();
    // The row texts' descriptions and their font, in the working folder.
    for (const char* column : {"awesome", "time", "objects", "pins", "ropes", "nudges"}) {
      const std::string file = std::string("data/gfx/ui/solutions_item_") + column + ".xml";
      tazzle_test::CPopUpScene::WriteFile(
          file, vemo_test::ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/" + file));
    }
    for (const char* file : {"data/fonts/sans_12.ogf", "data/fonts/sans_12.png"})
      tazzle_test::CPopUpScene::WriteFile(
          file, vemo_test::ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/" + file));
  }
  ~LevelSolutionsTest() override {
    popup = nullptr;
    delete handler;
    CSolutionManager::GetSingletonPtr()->Clear();
  }

  // Twenty solutions: objects 19 - i % 10 (so ties), time 1000 + 7 i % 5.
  void AddTwenty() {
    for (int i = 0; i < 20; ++i)
      CSolutionManager::GetSingletonPtr()->AddSolution(
          Record(i, 1000 + (7 * i) % 5, 19 - i % 10, i % 3, 20 - i, i));
  }
  // A popup on the map's handler, standing on the screen.
  void Open(tazzle::ILevelBoxInterface* with) {
    handler = new CPopUpHandler;
    popup = new CLevelSolutionsWidget(with, kLevel);
    handler->SetCurrentPopUp(popup);
    scene.Step(handler, 40);
  }
  void SwitchPage() {
    if (popup->GetPlayPage() != nullptr)
      popup->OnSolutionsTab();
    else
      popup->OnPlayTab();
    scene.Step(handler);
  }
  std::vector<int> ShownObjects() const {
    std::vector<int> objects;
    for (const CLevelStats& row : popup->GetSolutionsPage()->rows)
      objects.push_back(row.drawn_objects);
    return objects;
  }

  tazzle_test::CPopUpScene scene;
  CPopUpHandler* handler = nullptr;
  CLevelSolutionsWidget* popup = nullptr;
  RecordingListener listener;
};

TEST(LevelPictureFile, APngLevelShowsItselfAndAnyOtherItsBigThumbnail) {
  struct Case {
    const char* level;
    const char* picture;
  } cases[] = {
      {"My Levels/shared.png", "My Levels/shared.png"},
      {"My Levels/SHARED.PNG", "My Levels/SHARED.PNG"},
      {"data/levels/tutorial_draw_a_box.xml", "cache/tutorial_draw_a_box_big_thumb.png"},
      {"data/levels/plain", "cache/plain_big_thumb.png"},
      {"data/levels/a.b.xml", "cache/a.b_big_thumb.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(tazzle::GetLevelPictureFile(c.level), c.picture);
}

TEST_F(LevelSolutionsTest, ThePlayPageChecksTheWaysTheRecordsShow) {
  struct Case {
    const char* what;
    std::vector<CLevelStats> records;
    bool elegant, oldSchool, awesome;
  } cases[] = {
      {"no records", {}, false, false, false},
      {"one object, no nudge", {Record(0, 5, 1, 2, 0, 0)}, true, false, false},
      {"no pins, a nudge", {Record(0, 5, 3, 0, 0, 1)}, false, false, false},
      {"each way from another record",
       {Record(0, 5, 0, 3, 1, 0), Record(1, 5, 4, 0, 0, 0), Record(2, 5, 9, 9, 9, 9)},
       true, true, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSolutionManager::GetSingletonPtr()->Clear();
    for (CLevelStats& record : c.records) {
      if (record.PlaybackFile == "solutions/s1.xml") record.drawing_under_the_ball = 1;
      if (record.PlaybackFile == "solutions/s2.xml") record.has_awesome_solution = true;
      CSolutionManager::GetSingletonPtr()->AddSolution(record);
    }
    CLevelSolutionsWidget box(vemo::ui::CDesktopWidget::GetSingletonPtr(), kLevel, nullptr);
    CLevelSolutionsWidget::CPlayPage* page = box.GetPlayPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(box.GetInPosition(), tazzle::IPopUpWindow::Position(270.0f, 60.0f));
    EXPECT_EQ(box.GetName(), "solutions");
    ASSERT_EQ(page->categories.size(), 3u);
    EXPECT_EQ(page->categories[0]->IsChecked(), c.elegant);
    EXPECT_EQ(page->categories[1]->IsChecked(), c.oldSchool);
    EXPECT_EQ(page->categories[2]->IsChecked(), c.awesome);
    for (auto* category : page->categories) EXPECT_EQ(category->GetButtonMask(), 0u);
    EXPECT_EQ(page->pictures[0], nullptr);
    EXPECT_EQ(page->pictures[1]->GetSprite()->GetRect().w, 266);
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(page->descriptions[1]), "LOL_OLD_SCHOOL_SOLUTION");
  }
}

TEST_F(LevelSolutionsTest, TheTableShowsSeventeenSortedRowsAndReSortsByAHeader) {
  AddTwenty();
  Open(&listener);
  SwitchPage();
  CLevelSolutionsWidget::CSolutionsPage* page = popup->GetSolutionsPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(popup->GetPlayPage(), nullptr);
  // By objects, ties by time, then in the manager's order.
  EXPECT_EQ(page->sortColumn, 1);
  EXPECT_TRUE(page->headers[1]->IsSelected());
  ASSERT_EQ(page->rows.size(), 17u);
  EXPECT_EQ(page->highlights.size(), 17u);
  EXPECT_EQ(page->rowSprites.size(), 6u * 17u);
  EXPECT_EQ(ShownObjects(), (std::vector<int>{10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16,
                                              16, 17, 17, 18}));
  // Objects 10 are records 9 (time 1003) and 19 (time 1003): manager order.
  EXPECT_EQ(page->rows[0].PlaybackFile, "solutions/s9.xml");
  EXPECT_EQ(page->rows[1].PlaybackFile, "solutions/s19.xml");
  // Objects 11: records 8 (1001) and 18 (1001); 12: 7 (1004) and 17 (1004).
  EXPECT_EQ(page->rows[2].PlaybackFile, "solutions/s8.xml");
  // Objects 14: records 5 (1000) and 15 (1000); 15: 4 (1003) and 14 (1003);
  // 16: 3 (1001) and 13 (1001); a tie on time keeps the list's order.
  EXPECT_EQ(page->rows[8].PlaybackFile, "solutions/s5.xml");
  // The rows' places on the screen and in the popup.
  ASSERT_TRUE(page->rowSprites[6 + 1]);
  EXPECT_EQ(page->highlights[1]->GetRect().y - popup->GetRect().y, 201 + 20 - 60);
  EXPECT_EQ(page->rowSprites[6 + 1]->GetRect().x, 325);
  EXPECT_EQ(page->rowSprites[6 + 1]->GetRect().y, 221);

  // By ropes (20 - i): the highest indices first, other records in view.
  popup->SortByColumn(3);
  EXPECT_FALSE(page->headers[1]->IsSelected());
  EXPECT_TRUE(page->headers[3]->IsSelected());
  EXPECT_EQ(page->rows.front().PlaybackFile, "solutions/s19.xml");
  EXPECT_EQ(page->rows.back().PlaybackFile, "solutions/s3.xml");
  // The same column again changes nothing.
  page->rows.front().drawn_ropes = 99;
  popup->SortByColumn(3);
  EXPECT_EQ(page->rows.front().drawn_ropes, 99);
}

// Ties on a column are broken by time, the smaller (unsigned) first, and ties
// on both keep the manager's order. The manager's list holds the tied records
// against time order, one of them with a time above 2^31, so the order shown
// is time's doing. Record s3 stands apart in every column: fewer objects and
// ropes, more pins and nudges, and a middle time.
TEST_F(LevelSolutionsTest, TiesOnAColumnAreBrokenByTime) {
  const unsigned int kLate = 0xF0000000u;
  CSolutionManager* manager = CSolutionManager::GetSingletonPtr();
  manager->AddSolution(Record(0, 3000, 5, 1, 1, 1));
  manager->AddSolution(Record(1, kLate, 5, 1, 1, 1));
  manager->AddSolution(Record(2, 1000, 5, 1, 1, 1));
  manager->AddSolution(Record(3, 2000, 4, 2, 0, 2));
  manager->AddSolution(Record(4, 1000, 5, 1, 1, 1));
  Open(&listener);
  SwitchPage();
  ASSERT_NE(popup->GetSolutionsPage(), nullptr);
  struct SortCase {
    int column;
    std::vector<int> order;  // the records' numbers, top row first
  };
  const SortCase kCases[] = {
      {1, {3, 2, 4, 0, 1}},  // objects: the page opens sorted by them
      {2, {2, 4, 0, 1, 3}},  // pins
      {3, {3, 2, 4, 0, 1}},  // ropes
      {4, {2, 4, 0, 1, 3}},  // nudges
      {0, {2, 4, 3, 0, 1}},  // time alone: a tie keeps the manager's order
  };
  for (const SortCase& c : kCases) {
    SCOPED_TRACE(c.column);
    popup->SortByColumn(c.column);
    std::vector<int> shown;
    for (const CLevelStats& row : popup->GetSolutionsPage()->rows)
      shown.push_back(std::stoi(row.PlaybackFile.substr(std::string("solutions/s").size())));
    EXPECT_EQ(shown, c.order);
  }
}

TEST_F(LevelSolutionsTest, MarkingASolutionChangesTheManagerAndTheRow) {
  AddTwenty();
  Open(&listener);
  SwitchPage();
  CLevelSolutionsWidget::CSolutionsPage* page = popup->GetSolutionsPage();
  ASSERT_NE(page, nullptr);
  // Nothing is selected: the toggle does nothing.
  popup->ToggleAwesomeMark(0);
  EXPECT_EQ(page->markAwesome, nullptr);
  for (int row : {-1, 17}) popup->SelectSolution(row);
  EXPECT_EQ(page->selectedRow, -1);

  popup->SelectSolution(2);
  ASSERT_NE(page->markAwesome, nullptr);
  EXPECT_TRUE(page->highlights[2]->IsSelected());
  EXPECT_EQ(tazzle::CPopUpBox::GetChildText(page->markAwesome), "LOL_MARK_SOLUTION_AS");
  const std::string file = page->rows[2].PlaybackFile;
  for (bool mark : {true, false}) {
    SCOPED_TRACE(mark);
    listener.calls.clear();
    popup->ToggleAwesomeMark(0);
    EXPECT_EQ(page->rows[2].PlaybackFile, file);
    EXPECT_EQ(page->rows[2].has_awesome_solution, mark);
    EXPECT_EQ(page->selectedRow, 2);
    EXPECT_TRUE(page->highlights[2]->IsSelected());
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(page->markAwesome),
              mark ? "LOL_REMOVE_THE_MARK" : "LOL_MARK_SOLUTION_AS");
    ASSERT_TRUE(page->rowSprites[2 * 6]);
    if (mark) {
      EXPECT_EQ(page->rowSprites[2 * 6]->GetText(), "A");
    }
    bool inManager = false;
    for (const CLevelStats& record : CSolutionManager::GetSingletonPtr()->GetSolutions(kLevel))
      if (record.PlaybackFile == file) inManager = record.has_awesome_solution;
    EXPECT_EQ(inManager, mark);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"stars"});
  }
  // The play page counts the mark afresh.
  popup->ToggleAwesomeMark(0);
  SwitchPage();
  ASSERT_NE(popup->GetPlayPage(), nullptr);
  EXPECT_TRUE(popup->GetPlayPage()->categories[2]->IsChecked());
}

TEST_F(LevelSolutionsTest, APageSwitchWaitsForTheNextUpdateAndHappensOnce) {
  AddTwenty();
  Open(&listener);
  // The tab of the page shown does nothing.
  popup->OnPlayTab();
  EXPECT_FALSE(popup->IsSwitchRequested());
  CLevelSolutionsWidget::CPlayPage* play = popup->GetPlayPage();
  popup->OnSolutionsTab();
  popup->OnSolutionsTab();
  EXPECT_EQ(popup->GetPlayPage(), play);
  scene.Step(handler);
  EXPECT_EQ(popup->GetPlayPage(), nullptr);
  ASSERT_NE(popup->GetSolutionsPage(), nullptr);
  EXPECT_FALSE(popup->IsSwitchRequested());
  scene.Step(handler, 3);
  EXPECT_NE(popup->GetSolutionsPage(), nullptr);
  // The solutions page's controls are bound once.
  EXPECT_EQ(popup->GetSolutionsPage()->headers[0]->onClick.GetConnections().size(), 1u);
}

TEST_F(LevelSolutionsTest, ClosingAndPlayingTellTheListener) {
  struct Case {
    const char* what;
    bool play;
    bool listened;
    std::vector<std::string> calls;
  } cases[] = {
      {"close", false, true, {"box data/levels/Level_07.xml"}},
      {"play", true, true, {"load data/levels/Level_07.xml", "box data/levels/Level_07.xml"}},
      {"play without a listener", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    listener.calls.clear();
    delete handler;
    handler = new CPopUpHandler;
    popup = new CLevelSolutionsWidget(&listener, kLevel);
    if (!c.listened) popup->SetListener(nullptr);
    handler->SetCurrentPopUp(popup);
    scene.Step(handler, 2);
    // While it slides in a close is lost, a play waits for the arrival.
    if (c.play)
      popup->OnPlayLevel();
    else
      popup->RequestClose();
    EXPECT_EQ(popup->IsCloseRequested(), c.play);
    if (!c.play) {
      scene.Step(handler, 40);
      popup->RequestClose();
    }
    scene.Step(handler, 80);
    EXPECT_TRUE(handler->IsFinished());
    EXPECT_EQ(listener.calls, c.calls);
  }
}

TEST_F(LevelSolutionsTest, EscOnTheSolutionsPageTakesTheRowsAway) {
  AddTwenty();
  Open(&listener);
  SwitchPage();
  ASSERT_FALSE(popup->GetSolutionsPage()->rowSprites.empty());
  handler->ClosePopUp();
  EXPECT_TRUE(popup->GetSolutionsPage()->rowSprites.empty());
  scene.Step(handler, 80);
  EXPECT_TRUE(handler->IsFinished());
}

TEST_F(LevelSolutionsTest, ADescriptionOpensAMessageBoxWithItsQuotedText) {
  Open(&listener);
  popup->ShowCategoryDescription("Say \"hi\"");
  popup->OnOldSchoolDescription();
  EXPECT_EQ(scene.Lines("Game"),
            (std::vector<std::string>{
                "OpenPopUp(\"popup_messagebox\", \"Say hi\", \"\", \"LOL_DESCRIPTION\")",
                "OpenPopUp(\"popup_messagebox\", \"LOL_CLICKING_THE_BALL\", \"\", "
                "\"LOL_DESCRIPTION\")"}));
}

}  // namespace
