// The slide show: its file format (any root, "CommandAtEnd", "Slide"
// elements), slides timed on the application timer through the popup
// handler, the line at the end, Esc, refused and unreadable files, and the
// template it writes to the player's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/menus/cslideshow.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/xml/xmlparser.h"

namespace {

using tazzle::CPopUpHandler;
using tazzle::CSlideShow;

// Each test gets its own scene, handler and pair of slide sprites; the shows themselves are
// written by the tests, since their timing and order differ.
class SlideShowTest : public ::testing::Test {
 protected:
  SlideShowTest() {
    Write("data/gfx/slide_a.xml", "<Sprite type=\"sprite_base\"/>\n");
    Write("data/gfx/slide_b.xml", "<Sprite type=\"sprite_base\"/>\n");
  }
  static void Write(const std::string& path, const std::string& text) {
    tazzle_test::CPopUpScene::WriteFile(path, text);
  }
  CSlideShow* Open(const std::string& file) {
    handler.OpenPopUp(CPopUpHandler::kSlideshow, {file});
    // The cast gives null when no popup is open or the current one is of another type, so a test
    // checks the result before using it. The pointer is only borrowed: once the handler drops the
    // show, the tests no longer touch it.
    return dynamic_cast<CSlideShow*>(handler.GetCurrentPopUp());
  }
  // The file name of the slide on screen, "-" when it has no sprite.
  static std::string Shown(CSlideShow* show) {
    // An empty list gives "", kept apart from the "-" of a slide that is there but has no sprite.
    if (show->GetSlides().empty()) return "";
    const CSlideShow::CSlide* slide = show->GetSlides().front();
    return slide->sprite ? slide->fileName : "-";
  }
  void Advance(unsigned int milliseconds) {
    // The clock moves before the update, so the update sees the whole step at once: one call is
    // one update, however many milliseconds it skips.
    scene.clock->Advance(milliseconds);
    handler.Update();
  }

  // Declared before the handler, so the scene is built first and outlives it.
  tazzle_test::CPopUpScene scene;
  CPopUpHandler handler;
};

TEST_F(SlideShowTest, TwoSlidesOfASecondThenTheLineAtTheEnd) {
  Write("data/show.xml",
        "<Credits><Slide filename=\"data/gfx/slide_a.xml\" wait_time=\"1000\"/><Other/>"
        "<Slide filename=\"data/gfx/slide_b.xml\" wait_time=\"1000\"/>"
        "<CommandAtEnd>Game::OpenPopUp(popup_options)</CommandAtEnd></Credits>\n");
  CSlideShow* show = Open("data/show.xml");
  ASSERT_NE(show, nullptr);
  // The "Other" element between the slides is passed over and not counted.
  EXPECT_EQ(show->GetSlides().size(), 2u);
  EXPECT_EQ(show->GetCommandAtEnd(), "Game::OpenPopUp(popup_options)");
  Advance(17);
  EXPECT_EQ(Shown(show), "data/gfx/slide_a.xml");
  Advance(983);  // 1000 ms: not more than the wait time yet
  EXPECT_EQ(Shown(show), "data/gfx/slide_a.xml");
  // The first slide's time runs from the opening: 17 + 983 + 17 = 1017 ms is more than 1000, so
  // the second slide takes over.
  Advance(17);
  EXPECT_EQ(Shown(show), "data/gfx/slide_b.xml");
  // The second slide counts from the update that brought it, at 1017 ms. At 2017 ms exactly 1000
  // have passed and it stays; the next 17 end it.
  Advance(1000);
  EXPECT_EQ(Shown(show), "data/gfx/slide_b.xml");
  EXPECT_TRUE(scene.Lines("Game").empty());
  Advance(17);
  EXPECT_EQ(scene.Lines("Game"), (std::vector<std::string>{"OpenPopUp(popup_options)"}));
  // Ended and gone in that very update.
  EXPECT_EQ(handler.GetCurrentPopUp(), nullptr);
  EXPECT_EQ(handler.GetPreviousPopUp(), nullptr);
  EXPECT_TRUE(handler.IsFinished());
}

TEST_F(SlideShowTest, ShowsThatEndAtTheirFirstUpdateWithoutTheirLine) {
  Write("data/no_slides.xml", "<SlideShow><CommandAtEnd>Game::Reset()</CommandAtEnd></SlideShow>\n");
  Write("data/broken.xml", "<SlideShow><Slide filename=");
  const char* files[] = {"data/no_slides.xml", "data/broken.xml", "data/missing.xml",
                         "../x.xml", "/etc/passwd", ""};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // A new handler for each file, so no popup or finished state carries over from the one before.
    CPopUpHandler own;
    own.OpenPopUp(CPopUpHandler::kSlideshow, {file});
    // Opening succeeds even for a refused or unreadable file; the show goes away only at its first
    // update.
    ASSERT_NE(own.GetCurrentPopUp(), nullptr);
    scene.clock->Advance(17);
    own.Update();
    EXPECT_EQ(own.GetCurrentPopUp(), nullptr);
    EXPECT_TRUE(own.IsFinished());
    EXPECT_TRUE(scene.Lines("Game").empty());
  }
  EXPECT_EQ(scene.log.Count("Refused file name: ../x.xml"), 1);
  EXPECT_EQ(scene.log.Count("Refused file name: /etc/passwd"), 1);
}

TEST_F(SlideShowTest, EscEndsTheShowWithoutItsLineAndAZeroSlideShowsForOneUpdate) {
  Write("data/show.xml",
        "<SlideShow><CommandAtEnd>Game::Reset()</CommandAtEnd>"
        "<Slide filename=\"data/gfx/slide_a.xml\" wait_time=\"100\"/>"
        "<Slide filename=\"data/gfx/slide_b.xml\"/>"
        "<Slide filename=\"../outside.xml\" wait_time=\"5000\"/></SlideShow>\n");
  CSlideShow* show = Open("data/show.xml");
  Advance(17);
  EXPECT_EQ(Shown(show), "data/gfx/slide_a.xml");
  Advance(100);
  EXPECT_EQ(Shown(show), "data/gfx/slide_b.xml");  // no wait time: 0, one update
  Advance(17);
  EXPECT_EQ(Shown(show), "-");  // the refused slide shows nothing for its time
  EXPECT_EQ(scene.log.Count("Refused file name: ../outside.xml"), 1);
  // Only 34 of this slide's 5000 ms can have passed, so it is the closing that ends the show, not
  // the timer.
  Advance(17);
  handler.ClosePopUp();
  EXPECT_EQ(handler.GetCurrentPopUp(), nullptr);
  Advance(17);
  EXPECT_TRUE(handler.IsFinished());
  EXPECT_TRUE(scene.Lines("Game").empty());
}

TEST_F(SlideShowTest, EveryOpeningWritesTheTemplateToThePlayersFolder) {
  // Constructing the show is enough to write the template: no handler, no update and no readable
  // file are needed.
  CSlideShow first("data/missing.xml");
  const std::string path = scene.env.UserFile("temp/slideshow.xml");
  ASSERT_TRUE(std::filesystem::exists(path));
  std::string text;
  vemo::ReadXmlFile(path, &text);
  EXPECT_NE(text.find("<SlideShow>"), std::string::npos) << text;
  EXPECT_NE(text.find("<CommandAtEnd"), std::string::npos) << text;
  EXPECT_NE(text.find("<Slide filename=\"\" wait_time=\"0\""), std::string::npos) << text;
  // The space in "<Slide " keeps the search from stopping at the root "<SlideShow>". A missing
  // slide would give npos, the largest value, and pass here, which is why the finds above come
  // first.
  EXPECT_LT(text.find("CommandAtEnd"), text.find("<Slide "));
  EXPECT_FALSE(std::filesystem::exists("temp/slideshow.xml"));
}

}  // namespace
