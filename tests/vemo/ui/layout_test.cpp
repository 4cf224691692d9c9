// Layout expressions and the layout modes by which children follow a parent
// resize.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "uitesting.h"
#include "vemo/ui/layoutexpressions.h"

namespace {

using vemo::CRect;
using vemo::ui::CWidget;

// Nothing is added to the base fixture; the subclass gives these tests their own suite name. They
// work by building a parent and a child, changing one of them and comparing the child's whole
// rectangle. The base deletes the desktop before each test, which the desktop test below relies on
// to start from a zero size.
class LayoutTest : public vemo_test::UiFixture {};

// A widget whose layout mode the test chooses.
class CModeWidget : public CWidget {
 public:
  CModeWidget(CWidget* parent, const CRect<int>& rect, int mode)
      : CWidget(parent, rect, false, "child", "child") {
    // Set after the base constructor has run, so the mode has no part in how the starting
    // rectangle is taken over.
    myLayoutMode = mode;
  }
};

TEST_F(LayoutTest, NumbersVersusExpressions) {
  struct TextCase {
    const char* text;
    bool expression;
  };
  // Blanks around a number are fine, but a blank inside ("1 2") makes it an expression. A single
  // leading sign belongs to the number, while a lone "-", a second sign or a trailing one does
  // not. Empty text counts as a number.
  const TextCase kCases[] = {
      {"12", false},      {"-12", false}, {"+12", false}, {" 12.5 ", false},
      {"", false},        {"-", true},    {"12-", true},  {"2*3", true},
      {"parent.w", true}, {"1 2", true},  {"--1", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vemo::ui::IsLayoutExpression(c.text), c.expression);
  }
}

TEST_F(LayoutTest, SetLayoutReadsNumbersOnceAndEvaluatesExpressions) {
  // keepsExpressions covers all four fields together: one expression, such as "1*1" for h alone,
  // is enough to make it true.
  struct LayoutCase {
    const char* x;
    const char* y;
    const char* w;
    const char* h;
    CRect<int> expected;
    bool keepsExpressions;
  };
  // The parent sits at (-10240, 20) with size 400 x 200; the widget starts
  // as (1, 2, 30, 40).
  const LayoutCase kCases[] = {
      {"10", "20", "100", "50", CRect<int>(10, 20, 100, 50), false},
      {"12.7", " 3", "", ".", CRect<int>(12, 3, 0, 0), false},
      {"12.7", "0", "0", "1*1", CRect<int>(12, 0, 0, 1), true},
      {"-2.5 * 1", "0", "0", "0", CRect<int>(-2, 0, 0, 0), true},
      {"parent.x + 10", "parent.y", "parent.w / 3", "parent.h - 24",
       CRect<int>(-10230, 20, 133, 176), true},
      {"this.w * 2", "this.x + this.y", "this.h", "this.w", CRect<int>(60, 3, 40, 30), true},
      {"sqrt(0 - 1)", "1 / 0", "2 ^ 40", "0 - 2 ^ 40",
       CRect<int>(0, 0, 2147483647, -2147483647 - 1), true},
  };
  CWidget parent(nullptr, CRect<int>(-10240, 20, 400, 200), false, "parent", "");
  // A new widget per case, so that "this" refers to (1, 2, 30, 40) and no earlier layout is left
  // over. It dies at the end of the pass, before the parent does.
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.x) + "|" + c.y + "|" + c.w + "|" + c.h);
    CWidget widget(&parent, CRect<int>(1, 2, 30, 40), false, "w", "");
    // The desktop would clamp; this parent does not.
    ASSERT_EQ(widget.GetRect(), CRect<int>(1, 2, 30, 40));
    widget.SetLayout(c.x, c.y, c.w, c.h);
    // Results are cut toward zero: 400 / 3 gives 133 and -2.5 gives -2. The "this" case ends with
    // h = 30, the old width, although w has become 40, so the four values are worked out before
    // any is stored. A negative root and a division by zero give 0, and 2 ^ 40 stops at the int
    // limits.
    EXPECT_EQ(widget.GetRect(), c.expected);
    EXPECT_EQ(widget.HasLayoutExpressions(), c.keepsExpressions);
  }
}

TEST_F(LayoutTest, ExpressionsFollowTheParentResize) {
  std::unique_ptr<CWidget> parent(
      new CWidget(nullptr, CRect<int>(10, 10, 400, 200), false, "p", ""));
  // The parent owns the child and deletes it, hence the bare pointer. Its empty rectangle is
  // replaced by the layout on the next line.
  CWidget* child = new CWidget(parent.get(), CRect<int>(), false, "child", "child");
  child->SetLayout("parent.x + 2", "parent.y + 22", "parent.w - 4", "parent.h - 24");
  EXPECT_EQ(child->GetRect(), CRect<int>(12, 32, 396, 176));

  parent->ResizeXY(500, 300);
  // The expressions run again with the new size: 500 - 4 = 496 and 300 - 24 = 276.
  EXPECT_EQ(child->GetRect(), CRect<int>(12, 32, 496, 276));
  // Moving the parent does not evaluate them; the child just moves along.
  parent->MoveByXY(10, 0);
  EXPECT_EQ(child->GetRect(), CRect<int>(22, 32, 496, 276));

  // Plain numbers drop the expressions: the child now scales by its mode
  // (relative (-19, -8) and 3 x 4 halved, truncated toward zero).
  child->SetLayout("1", "2", "3", "4");
  parent->ResizeXY(250, 150);
  // The parent is now at (20, 10). The offset -19 halves to -9, giving x = 11, and -8 to -4,
  // giving y = 6; the width 3 becomes 1 and the height 4 becomes 2.
  EXPECT_EQ(child->GetRect(), CRect<int>(11, 6, 1, 2));
}

TEST_F(LayoutTest, ModesScaleCentreOrConstrainOnParentResize) {
  struct ModeCase {
    const char* name;
    int mode;
    CRect<int> parentBefore;
    int newWidth;
    int newHeight;
    CRect<int> childBefore;
    CRect<int> childAfter;
  };
  // In mode 2 the centre 90 + 10 = 100 of 300 becomes 200 of 600, and taking off half the width
  // gives 190. A zero old width or height leaves no ratio to scale by, and it switches off both
  // axes: in the zero width case y stays 90 although the height doubles.
  const ModeCase kCases[] = {
      {"mode 1 scales", 1, CRect<int>(0, 0, 1024, 768), 2048, 1536, CRect<int>(100, 50, 200, 100),
       CRect<int>(200, 100, 400, 200)},
      {"mode 2 keeps the centre's proportion", 2, CRect<int>(0, 0, 300, 300), 600, 600,
       CRect<int>(90, 90, 20, 20), CRect<int>(190, 190, 20, 20)},
      {"mode 0 only constrains", 0, CRect<int>(0, 0, 300, 300), 600, 600,
       CRect<int>(90, 90, 20, 20), CRect<int>(90, 90, 20, 20)},
      {"other modes do nothing", 7, CRect<int>(0, 0, 300, 300), 600, 600,
       CRect<int>(90, 90, 20, 20), CRect<int>(90, 90, 20, 20)},
      {"mode 1 from a zero width only constrains", 1, CRect<int>(0, 0, 0, 300), 600, 600,
       CRect<int>(0, 90, 20, 20), CRect<int>(0, 90, 20, 20)},
      {"mode 2 from a zero height only constrains", 2, CRect<int>(0, 0, 300, 0), 600, 600,
       CRect<int>(90, 0, 20, 20), CRect<int>(90, 0, 20, 20)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CWidget parent(nullptr, c.parentBefore, false, "parent", "");
    auto* child = new CModeWidget(&parent, c.childBefore, c.mode);
    parent.ResizeXY(c.newWidth, c.newHeight);
    EXPECT_EQ(child->GetRect(), c.childAfter);
  }
}

TEST_F(LayoutTest, DesktopFromZeroSizeClampsItsChildrenInsteadOfScaling) {
  auto* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  ASSERT_EQ(desktop->GetRect(), CRect<int>(0, 0, 0, 0));
  // Clamping is off while the child is built, because a desktop of size 0 x 0 would not leave it
  // its rectangle. It must be on again before the resize, which is the step under test.
  desktop->SetClampChildren(false);
  auto* child = new CModeWidget(desktop, CRect<int>(100, 50, 200, 100), 1);
  desktop->SetClampChildren(true);
  desktop->ResizeXY(1024, 768);
  // The old size is zero, so mode 1 cannot scale, and the rectangle already fits into 1024 x 768,
  // so the clamp leaves it alone.
  EXPECT_EQ(child->GetRect(), CRect<int>(100, 50, 200, 100));
}

TEST_F(LayoutTest, ResizeToTheCurrentSizeDoesNotTellTheChildren) {
  CWidget parent(nullptr, CRect<int>(0, 0, 100, 100), false, "parent", "");
  auto* child = new CModeWidget(&parent, CRect<int>(10, 10, 10, 10), 1);
  parent.ResizeXY(100, 100);
  EXPECT_EQ(child->GetRect(), CRect<int>(10, 10, 10, 10));
}

}  // namespace
