// The game's mouse cursor: the push/pop stack of cursor states, the sprites
// each type shows (at the pointer plus the type's hotspot, the overlay tinted),
// hiding, and the press animations. The shipped cursor descriptions are read
// from a copy in the test folder, their images coming from a recording
// graphics factory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/gfx/animatedsprite.h"
#include "vemo/input/mouse.h"

namespace {

using Color = vemo::CColor<unsigned char>;
using tazzle::CMouseCursor;

// A fresh cursor starts with this colour, so the first saved state in the rows below reads "0:w".
const Color kWhite(255, 255, 255, 255);
// The three channels differ, so a colour with swapped channels would not compare equal to this
// one.
const Color kInk(10, 20, 30, 255);

class CCursorFixture {
 public:
  CCursorFixture() {
    namespace fs = std::filesystem;
    // The cursor descriptions are looked up by relative path, so the copies go under the current
    // directory.
    fs::create_directories("data/gfx");
    for (const char* name :
         {"cursor_draw", "cursor_color", "cursor_kickball", "cursor_cantkickball", "cursor_arrow",
          "cursor_rope", "cursor_rope_color"}) {
      // copy_file without options throws if the target exists, so each fixture needs a directory
      // without copies from an earlier one.
      fs::copy_file(std::string(TAZZLE_SHIPPED_GAME_DIR "/data/gfx/") + name + ".xml",
                    std::string("data/gfx/") + name + ".xml");
      gfx.factory.AddImage(std::string("data/gfx/") + name + ".png", 144, 72);
    }
  }
  // The body runs before the members are destroyed, so the cursor goes while the environment and
  // the graphics are still alive. Deleting it also keeps one case's stack from reaching the next.
  ~CCursorFixture() { delete CMouseCursor::GetSingletonPtr(); }

  CMouseCursor& Cursor() { return *CMouseCursor::GetSingletonPtr(); }

  tazzle_test::CGameTestEnvironment env;
  vemo_test::CRecordingGfx gfx;
};

std::string ColorTag(const Color& c) {
  if (c == kWhite) return "w";
  if (c == kInk) return "c";
  // No row expects this tag, so any third colour makes the comparison fail.
  return "?";
}

// The stack, top first, as "type:colour" words.
std::string StackText(const CMouseCursor& cursor) {
  std::string text;
  // A space goes in only once there is text: the states (1, ink) and (0, white) give "1:c 0:w",
  // and an empty stack gives "".
  for (const auto& state : cursor.GetStack())
    text += (text.empty() ? "" : " ") + std::to_string(state.first) + ":" + ColorTag(state.second);
  return text;
}

TEST(MouseCursor, TheStackSavesAndRestoresCursorStates) {
  // Each row runs its steps on a new cursor and then lists the whole visible result: current type
  // and colour, the saved states, and whether a picture and an overlay exist. The current state is
  // not part of the stack text.
  const struct {
    const char* name;
    bool customCursors;
    std::function<void(CMouseCursor&)> steps;
    int type;
    const char* color;
    const char* stack;
    bool cursorSprite;
    bool overlay;
  } cases[] = {
      {"custom cursors off: a push saves a state, the type stays 0", false,
       [](CMouseCursor& c) {
         // With the option off the push still saves 0:w, so a later pop stays balanced, but the
         // requested type 1 is not taken up.
         c.PushCursor(1);
         c.SetColor(kInk);
       },
       0, "c", "0:w", false, false},
      {"custom cursors off: the pop restores type 0 and the saved colour", false,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.SetColor(kInk);
         c.PopCursor(7);
       },
       0, "w", "", false, false},
      {"two pushes stack the drawing cursor with its colour over the arrow", true,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.SetColor(kInk);
         // This push saves 1:c. The new type keeps the current colour, so the result is type 2,
         // still in ink.
         c.PushCursor(2);
       },
       2, "c", "1:c 0:w", true, false},
      {"a pop shows the drawing cursor again, tinted", true,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.SetColor(kInk);
         c.PushCursor(2);
         // A colour set on a visible cursor changes only the current state. The saved 1:c stays as
         // it was, and the pop brings ink back.
         c.SetColor(kWhite);
         c.PopCursor(7);
       },
       1, "c", "0:w", true, true},
      {"a second pop shows the system cursor", true,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.SetColor(kInk);
         c.PushCursor(2);
         c.PopCursor(7);
         c.PopCursor(7);
       },
       0, "w", "", false, false},
      {"popping a saved type removes that state under the kick cursor", true,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.SetColor(kInk);
         c.PushCursor(2);
         // Type 1 is not the current type but a saved one, so its entry is taken out of "1:c 0:w"
         // and the current type 2 with its colour stays.
         c.PopCursor(1);
       },
       2, "c", "0:w", true, false},
      {"popping a type nobody saved changes nothing", true,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.PushCursor(2);
         c.PopCursor(3);
       },
       2, "w", "1:w 0:w", true, false},
      {"a pop on an empty stack shows the system cursor", true,
       [](CMouseCursor& c) {
         c.SetType(5);
         // With nothing saved, the pop falls back to type 0 in white instead of keeping type 5.
         c.PopCursor(7);
       },
       0, "w", "", false, false},
      {"type 4 hides every picture; a colour then goes to the top state too", true,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.PushCursor(4);
         // The push of type 4 saved 1:w. While type 4 is current, the colour is written to that
         // top entry as well, turning it into 1:c; the deeper 0:w is untouched.
         c.SetColor(kInk);
       },
       4, "c", "1:c 0:w", false, false},
      {"the colour given while hidden comes back with the pop", true,
       [](CMouseCursor& c) {
         c.PushCursor(1);
         c.PushCursor(4);
         c.SetColor(kInk);
         c.SetColor(kInk);
         c.PopCursor(7);
       },
       1, "c", "0:w", true, true},
      {"clearing the stack shows the system cursor", true,
       [](CMouseCursor& c) {
         c.PushCursor(6);
         c.PushCursor(3);
         c.ClearCursorStack();
       },
       0, "w", "", false, false},
      {"the rope cursor has an overlay", true, [](CMouseCursor& c) { c.PushCursor(6); }, 6, "w",
       "0:w", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCursorFixture fixture;
    // The option is set before the steps run, because a push acts on it. The options object is
    // reached only after the fixture has built the environment.
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->customCursorsInUse =
        c.customCursors;
    CMouseCursor& cursor = fixture.Cursor();
    c.steps(cursor);
    EXPECT_EQ(cursor.GetType(), c.type);
    EXPECT_EQ(ColorTag(cursor.GetColor()), c.color);
    EXPECT_EQ(StackText(cursor), c.stack);
    EXPECT_EQ(cursor.GetCursorSprite() != nullptr, c.cursorSprite);
    EXPECT_EQ(cursor.GetOverlaySprite() != nullptr, c.overlay);
  }
}

TEST(MouseCursor, SpritesFollowThePointerAtTheHotspotAndTheOverlayIsTinted) {
  CCursorFixture fixture;
  CMouseCursor& cursor = fixture.Cursor();
  // The cursor hears the pointer through the mouse state object.
  vemo::CMouse::GetSingletonPtr()->OnMouseMove(100, 200);
  cursor.PushCursor(1);
  cursor.SetColor(kInk);
  ASSERT_NE(cursor.GetCursorSprite(), nullptr);
  ASSERT_NE(cursor.GetOverlaySprite(), nullptr);
  // The hotspot of type 1 is (-1, -70): 100 - 1 = 99 and 200 - 70 = 130. The overlay shares it, so
  // both pictures line up.
  EXPECT_EQ(cursor.GetCursorSprite()->GetX(), 99);
  EXPECT_EQ(cursor.GetCursorSprite()->GetY(), 130);
  EXPECT_EQ(cursor.GetOverlaySprite()->GetX(), 99);
  EXPECT_EQ(cursor.GetOverlaySprite()->GetY(), 130);
  EXPECT_FALSE(cursor.GetCursorSprite()->GetUseCamera());
  EXPECT_LT(cursor.GetOverlaySprite()->GetZ(), cursor.GetCursorSprite()->GetZ());

  auto* overlayImage = static_cast<vemo_test::CRecordingPixel*>(
      cursor.GetOverlaySprite()->GetImage(cursor.GetOverlaySprite()));
  ASSERT_NE(overlayImage, nullptr);
  // The presence check comes first because reading a missing key with the index operator would add
  // an empty entry.
  ASSERT_EQ(overlayImage->properties.count(vemo::IPixel::kPropertyColor), 1u);
  EXPECT_EQ(overlayImage->properties[vemo::IPixel::kPropertyColor].Get<Color>(), kInk);

  // A move to the stored position again leaves a sprite where it was put.
  cursor.GetCursorSprite()->SetPosition(5, 5);
  vemo::CMouse::GetSingletonPtr()->OnMouseMove(100, 200);
  EXPECT_EQ(cursor.GetCursorSprite()->GetX(), 5);
  // One pixel of movement is enough to place both sprites again: 101 - 1 = 100 replaces the 5 set
  // by hand.
  vemo::CMouse::GetSingletonPtr()->OnMouseMove(101, 200);
  EXPECT_EQ(cursor.GetCursorSprite()->GetX(), 100);
  EXPECT_EQ(cursor.GetOverlaySprite()->GetX(), 100);

  // The kick cursor sits at its own offset.
  cursor.PushCursor(2);
  // No mouse move follows the push, so the push itself places the sprite from the stored pointer
  // (101, 200): 101 - 9 = 92 and 200 - 10 = 190.
  EXPECT_EQ(cursor.GetCursorSprite()->GetX(), 92);
  EXPECT_EQ(cursor.GetCursorSprite()->GetY(), 190);
}

TEST(MouseCursor, PressesPlayTheirAnimationsOnBothSprites) {
  CCursorFixture fixture;
  CMouseCursor& cursor = fixture.Cursor();
  cursor.PushCursor(1);
  // The casts give null for a sprite that is not animated, so the assertions below must pass
  // before either pointer is used.
  auto* picture = dynamic_cast<vemo::CAnimatedSprite*>(cursor.GetCursorSprite());
  auto* overlay = dynamic_cast<vemo::CAnimatedSprite*>(cursor.GetOverlaySprite());
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(picture->GetCurrentAnimation(), "mouse_up");
  vemo::CMouse::GetSingletonPtr()->OnMouseButtonDown(1);
  EXPECT_EQ(picture->GetCurrentAnimation(), "mouse_down");
  EXPECT_EQ(overlay->GetCurrentAnimation(), "mouse_down");
  vemo::CMouse::GetSingletonPtr()->OnMouseButtonUp(1);
  EXPECT_EQ(picture->GetCurrentAnimation(), "mouse_up");
  EXPECT_EQ(overlay->GetCurrentAnimation(), "mouse_up");
}

TEST(MouseCursor, HidingTwiceAndShowingOnceShowsTheSpritesAgain) {
  CCursorFixture fixture;
  CMouseCursor& cursor = fixture.Cursor();
  cursor.PushCursor(1);
  vemo::CSprite* picture = cursor.GetCursorSprite();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->GetLayer(), nullptr);
  cursor.Hide();
  cursor.Hide();
  // A hidden sprite still exists but belongs to no layer, which is why the pointer fetched before
  // hiding can still be asked.
  EXPECT_EQ(picture->GetLayer(), nullptr);
  EXPECT_EQ(cursor.GetOverlaySprite()->GetLayer(), nullptr);
  // A sprite set while hidden is hidden at once.
  cursor.PushCursor(6);
  // The sprites are fetched again here, since the push has changed the type and the earlier
  // pointer may no longer be the current one.
  EXPECT_EQ(cursor.GetCursorSprite()->GetLayer(), nullptr);
  EXPECT_EQ(cursor.GetOverlaySprite()->GetLayer(), nullptr);
  // Hiding is a flag and not a count: one call undoes both earlier ones.
  cursor.Show();
  EXPECT_TRUE(!cursor.IsHidden());
  EXPECT_NE(cursor.GetCursorSprite()->GetLayer(), nullptr);
  EXPECT_NE(cursor.GetOverlaySprite()->GetLayer(), nullptr);
}

TEST(MouseCursor, ScriptNamesMapToTypes) {
  EXPECT_EQ(CMouseCursor::TypeFromName("cursor_normal_arrow"), 0);
  EXPECT_EQ(CMouseCursor::TypeFromName("cursor_draw_icon"), 1);
  EXPECT_EQ(CMouseCursor::TypeFromName("cursor_hidden_cursor"), 4);
  EXPECT_EQ(CMouseCursor::TypeFromName("cursor_draw_rope"), 6);
  // This is the value the pops above pass to take off the top state whatever its type.
  EXPECT_EQ(CMouseCursor::TypeFromName("cursor_anything"), 7);
  // Matching is case sensitive, and an unknown name gives 0, the same result as the normal arrow,
  // so a caller cannot tell the two apart.
  EXPECT_EQ(CMouseCursor::TypeFromName("Cursor_Draw_Icon"), 0);
}

}  // namespace
