// The text field: editing keys at the cursor index, the key signals and the
// field's own slots first, password stars, the cursor sprite (only while
// focused, placed on the laid-out text, never right of the widget, one z
// step in front of the text) and the impossible focus event.
#include "vemo/ui/textinputwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slotrecorder.h"
#include "uitesting.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/ui/depthcontext.h"
#include "vemo/utils/log/log.h"

namespace {

using vemo::CRect;
using vemo::CVector2;
using vemo::ui::CFocusEvent;
using vemo::ui::CKeyboardEvent;
using vemo::ui::CTextInputWidget;
using vemo::ui::CWidget;
using vemo::ui::IEvent;
using vemo_test::CSlotRecorder;

// Expected cursor positions below are built from these: the field starts at x = 50, so index 3
// lies at 50 + 3 * 8 = 74.
constexpr int kGlyphWidth = 8;
constexpr int kLineHeight = 12;

// Sprites named "text..." are real text sprites with a fixed-width font of
// 8 x 12 glyphs (no image: layout only); the rest are stubs.
class CTextSpriteFactory : public vemo_test::CStubSpriteFactory {
 public:
  vemo::CSmartPtr<vemo::CSprite> LoadSprite(const std::string& fileName) override {
    // The field's own sprite "text_input" takes the real path, while "cursor" becomes a stub whose
    // position, z and deletion can be read back.
    if (fileName.rfind("text", 0) != 0) return CStubSpriteFactory::LoadSprite(fileName);
    auto* font = new vemo::CFont();
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop. The
    // blank lies below '!' and gets no glyph; its width is set separately.
    for (int c = '!'; c < 256; ++c)
      font->SetGlyph(static_cast<unsigned char>(c), CRect<int>(0, 0, kGlyphWidth, kLineHeight));
    font->SetLineHeightPixels(kLineHeight);
    font->SetSpaceWidth(kGlyphWidth);
    font->SetAlign(vemo::IFontAlign::kAlignLeft);
    text = new vemo::CTextSprite(font);
    return vemo::CSmartPtr<vemo::CSprite>(text);
  }

  // The text sprite made last, not owned here. It changes with every new field and is usable only
  // while that field keeps its sprite.
  vemo::CTextSprite* text = nullptr;
};

// Collects log text for as long as the object lives: it joins the log's listeners when built and
// leaves them when destroyed.
class CErrorLines : public vemo::ILogListener {
 public:
  CErrorLines() { vemo::CLog::GetSingletonPtr()->AddListener(this); }
  ~CErrorLines() override { vemo::CLog::GetSingletonPtr()->RemoveListener(this); }
  void OnLog(const std::string& text, int type) override {
    // Other types are dropped, so that a test can compare the collected text exactly.
    if (type == 3) lines += text;
  }
  std::string lines;
};

class TextInputTest : public vemo_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Must follow the base SetUp, which installs the plain stub factory and would otherwise
    // replace this one.
    vemo::ui::SetWidgetSpriteSource(&textSprites);
  }

  // A field of 200 x 20 at (50, 40).
  std::unique_ptr<CTextInputWidget> MakeField(bool singleLine = true, CWidget* parent = nullptr) {
    return std::make_unique<CTextInputWidget>(parent, CRect<int>(50, 40, 200, 20), false, "field",
                                              "text_input", "cursor", singleLine);
  }
  // Calls the field's handler directly, with no dispatch through a parent or keyboard holder, so
  // keys work on a field that has no focus. The cast keeps characters above 127 from turning
  // negative.
  void Key(CTextInputWidget& field, int key, char character = 0,
           int type = IEvent::event_key_down) {
    CKeyboardEvent event(type, key, static_cast<unsigned char>(character));
    field.OnKeyboardEvent(event);
  }
  void Type(CTextInputWidget& field, const std::string& text) {
    for (char c : text) Key(field, c, c);
  }
  // Also goes straight to the handler, past the ignore list. The default position (0, 0) lies left
  // of the field, which puts the cursor at index 0.
  void Focus(CTextInputWidget& field, int type, int x = 0, int y = 0) {
    CFocusEvent event(type, x, y);
    field.OnFocusEvent(event);
  }
  // Call it only while the cursor sprite exists. The factory remembers a plain pointer, which
  // losing the focus leaves behind, and at() throws if no cursor was ever loaded.
  CVector2<int> CursorPosition() {
    const CRect<int> rect = textSprites.made.at("cursor")->GetRect();
    return CVector2<int>(rect.x, rect.y);
  }

  CTextSpriteFactory textSprites;
};

TEST_F(TextInputTest, EditingKeysAtTheCursorIndex) {
  struct Step {
    int key;
    char character;
    const char* text;
    int index;
  };
  auto field = MakeField();
  field->SetText("abcd");
  // Home and two steps right put the index at 2, between b and c, whatever SetText left it at.
  Key(*field, CTextInputWidget::kKeyHome);
  Key(*field, CTextInputWidget::kKeyRight);
  Key(*field, CTextInputWidget::kKeyRight);
  // The steps build on one another, so their order matters. X goes in at index 2 and moves it to
  // 3; Backspace takes the X out again and steps back to 2; Delete then removes the c behind the
  // cursor and leaves the index. Enter, Tab and Escape carry a character code that must not land
  // in the text. At either end the keys change nothing.
  const Step steps[] = {
      {'X', 'X', "abXcd", 3},
      {CTextInputWidget::kKeyBackspace, 8, "abcd", 2},
      {CTextInputWidget::kKeyDelete, 127, "abd", 2},
      {CTextInputWidget::kKeyEnter, 13, "abd", 2},
      {CTextInputWidget::kKeyTab, 9, "abd", 2},
      {CTextInputWidget::kKeyEscape, 27, "abd", 2},
      {CTextInputWidget::kKeyUp, 0, "abd", 2},  // single-line: nothing connected
      {CTextInputWidget::kKeyEnd, 0, "abd", 3},
      {CTextInputWidget::kKeyDelete, 127, "abd", 3},
      {CTextInputWidget::kKeyRight, 0, "abd", 3},
      {CTextInputWidget::kKeyLeft, 0, "abd", 2},
      {282, 0, "abd", 2},  // a function key produces no character
      {CTextInputWidget::kKeyHome, 0, "abd", 0},
      {CTextInputWidget::kKeyBackspace, 8, "abd", 0},
      {CTextInputWidget::kKeyLeft, 0, "abd", 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    Key(*field, step.key, step.character);
    EXPECT_EQ(field->GetText(), step.text);
    EXPECT_EQ(field->GetCursorIndex(), step.index);
  }
  // A release carries the same character as the press, so inserting on both would double every
  // letter.
  Key(*field, 'q', 'q', IEvent::event_key_up);
  EXPECT_EQ(field->GetText(), "abd");
  EXPECT_EQ(textSprites.text->GetText(), "abd");
}

TEST_F(TextInputTest, EmptyFieldChangesOnlyByTyping) {
  auto field = MakeField(false);
  // These keys come with character 0 and find nothing to delete and nowhere to go. The field is
  // multi-line here, so the up and down handling runs on empty text as well.
  for (int key : {8, 127, 275, 279, 273, 274}) Key(*field, key);
  EXPECT_EQ(field->GetText(), "");
  EXPECT_EQ(field->GetCursorIndex(), 0);
  Type(*field, "a");
  EXPECT_EQ(field->GetText(), "a");
  EXPECT_EQ(field->GetCursorIndex(), 1);
}

TEST_F(TextInputTest, OwnersSlotsRunAfterTheFieldsOwn) {
  auto field = MakeField();
  field->SetText("ab");
  Key(*field, CTextInputWidget::kKeyEnd);
  struct COwner {
    CTextInputWidget* field;
    vemo_test::CJournal* journal;
    vemo::CSlotHolder holder;
    // Reads the field at the moment of the call, which shows whether the field's own slot has
    // already run.
    void Seen() { journal->Add(field->GetText() + "@" + std::to_string(field->GetCursorIndex())); }
  } owner{field.get(), &events, {}};
  for (vemo::CSignal* signal : {&field->onBackspace, &field->onEnter, &field->onUp})
    signal->Connect(&owner, &COwner::Seen, owner.holder);
  Key(*field, CTextInputWidget::kKeyBackspace);
  Key(*field, CTextInputWidget::kKeyEnter);
  Key(*field, CTextInputWidget::kKeyUp);
  // Backspace turns "ab" at 2 into "a" at 1. Had the owner been called first, the first entry
  // would read "ab@2".
  EXPECT_EQ(events.Take(), "a@1 a@1 a@1");
}

TEST_F(TextInputTest, CursorSpriteOnlyWhileFocusedAndOnTheText) {
  auto field = MakeField();
  Type(*field, "abc");
  // Typing works without the focus, but does not bring up the cursor sprite.
  EXPECT_FALSE(field->GetCursorSprite());

  // A press without the focus moves nothing; the focus gain places it.
  auto press = Mouse(IEvent::event_mouse_button_down, 50, 45, 1);
  field->OnMouseEvent(press);
  // The press is at the field's left edge and would give index 0 if it counted.
  EXPECT_EQ(field->GetCursorIndex(), 3);
  // x = 59 is one pixel into the second glyph, so the index becomes 1 and the cursor snaps back to
  // that glyph's left edge at 58.
  Focus(*field, IEvent::event_focus_gained, 50 + kGlyphWidth + 1, 45);
  ASSERT_TRUE(field->GetCursorSprite());
  EXPECT_TRUE(field->IsCursorShown());
  EXPECT_EQ(field->GetCursorIndex(), 1);
  EXPECT_EQ(CursorPosition(), CVector2<int>(50 + kGlyphWidth, 40));

  Key(*field, CTextInputWidget::kKeyEnd);
  EXPECT_EQ(CursorPosition(), CVector2<int>(50 + 3 * kGlyphWidth, 40));

  // However long the text, the cursor stays on the widget, even when the
  // text is laid out wider than the widget.
  textSprites.text->SetFontRect(CRect<int>(0, 0, 1000, 20));
  // Forty glyphs take 320 pixels and would put the cursor at 370; it is held at the widget's right
  // edge, 50 + 200 = 250.
  field->SetText(std::string(40, 'w'));
  Key(*field, CTextInputWidget::kKeyEnd);
  EXPECT_EQ(CursorPosition().x, 250);

  // SetText shorter than the index clamps it and moves the cursor.
  field->SetText("ab");
  // The index was 40, past the end of the new text, and is pulled back to its length.
  EXPECT_EQ(field->GetCursorIndex(), 2);
  EXPECT_EQ(CursorPosition(), CVector2<int>(50 + 2 * kGlyphWidth, 40));

  Focus(*field, IEvent::event_focus_lost);
  EXPECT_FALSE(field->GetCursorSprite());
  EXPECT_FALSE(field->IsCursorShown());
  // Losing the focus destroys the sprite instead of hiding it, and the next gain loads a new one.
  EXPECT_NE(textSprites.journal.Take().find("~cursor"), std::string::npos);
  Focus(*field, IEvent::event_focus_gained);
  EXPECT_TRUE(field->GetCursorSprite());
  EXPECT_EQ(field->GetCursorIndex(), 0);
}

TEST_F(TextInputTest, PasswordShowsStarsAndTheCursorAfterThem) {
  auto field = MakeField();
  field->SetPassword(true);
  Focus(*field, IEvent::event_focus_gained);
  Type(*field, "abc");
  EXPECT_EQ(field->GetText(), "abc");
  EXPECT_EQ(textSprites.text->GetText(), "***");
  EXPECT_EQ(field->GetCursorIndex(), 3);
  // The position is measured on the stars, since those are what the text sprite lays out.
  EXPECT_EQ(CursorPosition(), CVector2<int>(50 + 3 * kGlyphWidth, 40));

  // Switching the mode on a filled field shows the new form at once.
  auto filled = MakeField();
  // From here textSprites.text is the second field's sprite, because making that field loaded a
  // new one.
  filled->SetText("secret");
  EXPECT_EQ(textSprites.text->GetText(), "secret");
  filled->SetPassword(true);
  EXPECT_EQ(textSprites.text->GetText(), "******");
  filled->SetPassword(false);
  EXPECT_EQ(textSprites.text->GetText(), "secret");
}

TEST_F(TextInputTest, CursorIsOneStepInFrontOfTheTextInARaisedContext) {
  // Declared before the widgets that are given its address, so that it outlives them.
  vemo::ui::CDepthContext popup{100, true};
  CWidget root(nullptr, CRect<int>(0, 0, 400, 300), false, "root", "");
  root.SetDepth(&popup);
  auto field = MakeField(true, nullptr);
  field->SetDepth(&popup);
  Focus(*field, IEvent::event_focus_gained);
  const int textZ = textSprites.text->GetZ();
  // In a raised context a sprite's z is the context's base plus the widget's depth.
  EXPECT_EQ(textZ, 100 + field->GetDepth());
  // A smaller z is nearer the front.
  EXPECT_EQ(textSprites.made.at("cursor")->GetZ(), textZ - 1);
}

TEST_F(TextInputTest, ImpossibleFocusEventIsLoggedAndChangesNothing) {
  CErrorLines errors;
  auto field = MakeField();
  field->SetText("ab");
  // A focus event object with a mouse type: the handler has to go by the type it finds inside.
  Focus(*field, IEvent::event_mouse_move);
  // An exact comparison, so a second error line would fail the test too.
  EXPECT_EQ(errors.lines, "CTextInputWidget::OnFocusEvent() - Received an impossible event.\n");
  EXPECT_FALSE(field->IsCursorShown());
  EXPECT_EQ(field->GetText(), "ab");
}

}  // namespace
