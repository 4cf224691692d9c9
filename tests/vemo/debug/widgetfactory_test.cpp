// The widget factory: the nine class names, each maker's widget, and the
// first maker of a name kept.
#include "vemo/ui/widgetfactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/consolewidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"
#include "vemo/ui/sliderwidget.h"
#include "vemo/ui/textinputwidget.h"
#include "vemo/ui/uitesting.h"
#include "vemo/ui/windowwidget.h"

namespace {

using vemo::ui::CWidget;
using vemo::ui::CWidgetFactory;

class WidgetFactoryTest : public vemo_test::UiFixture {};

// The table has eight rows for nine names. The ninth, CDesktopWidget, is left to the next test
// because its maker returns the shared desktop, which a unique_ptr here must not delete.
TEST_F(WidgetFactoryTest, HoldsAMakerForEachOfTheNineWidgetClasses) {
  struct MakerCase {
    const char* name;
    // A reference, since std::type_info cannot be copied.
    const std::type_info& made;
  };
  const MakerCase kCases[] = {
      {"CWidget", typeid(vemo::ui::CWidget)},
      {"CButtonWidget", typeid(vemo::ui::CButtonWidget)},
      {"CModifiedButtonWidget", typeid(vemo::ui::CModifiedButtonWidget)},
      {"CCheckboxWidget", typeid(vemo::ui::CCheckboxWidget)},
      {"CSliderWidget", typeid(vemo::ui::CSliderWidget)},
      {"CWindowWidget", typeid(vemo::ui::CWindowWidget)},
      {"CTextInputWidget", typeid(vemo::ui::CTextInputWidget)},
      {"CConsoleWidget", typeid(vemo::ui::CConsoleWidget)},
  };
  CWidgetFactory* factory = CWidgetFactory::GetSingletonPtr();
  EXPECT_EQ(factory->GetClassNames().size(), 9u);
  for (const MakerCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(factory->Has(c.name));
    // The caller gets a new widget. It has no parent, as checked below, so it is deleted through
    // this unique_ptr.
    std::unique_ptr<CWidget> widget(factory->Create(c.name));
    ASSERT_NE(widget, nullptr);
    // Through this reference typeid finds the object's real class; applied to the pointer it would
    // give the same pointer type for each row.
    const CWidget& made = *widget;
    EXPECT_EQ(typeid(made), c.made);
    EXPECT_EQ(widget->GetParent(), nullptr);
  }
}

TEST_F(WidgetFactoryTest, TheDesktopMakerHandsOutTheDesktopAndUnknownNamesMakeNothing) {
  CWidgetFactory* factory = CWidgetFactory::GetSingletonPtr();
  EXPECT_EQ(factory->Create("CDesktopWidget"), vemo::ui::CDesktopWidget::GetSingletonPtr());
  EXPECT_EQ(factory->Create("CDesktopWidget"), vemo::ui::CDesktopWidget::GetSingletonPtr());
  // A name without a maker, the empty one included, gives nullptr rather than a plain CWidget, so
  // a caller has to test the result.
  EXPECT_EQ(factory->Create("CNoSuchWidget"), nullptr);
  EXPECT_EQ(factory->Create(""), nullptr);
}

TEST_F(WidgetFactoryTest, ANameRegisteredTwiceKeepsItsFirstMaker) {
  CWidgetFactory* factory = CWidgetFactory::GetSingletonPtr();
  // The rival maker would build a plain CWidget. Register answers false, and the CButtonWidget
  // made below shows that the first maker stayed.
  EXPECT_FALSE(
      factory->Register("CButtonWidget", new vemo::ui::impl::CGenericMakerImpl<vemo::ui::CWidget>));
  std::unique_ptr<CWidget> widget(factory->Create("CButtonWidget"));
  ASSERT_NE(widget, nullptr);
  const CWidget& made = *widget;
  EXPECT_EQ(typeid(made), typeid(vemo::ui::CButtonWidget));
  // A null maker is refused and leaves no entry, so Has does not report a name with nothing behind
  // it.
  EXPECT_FALSE(factory->Register("CNull", nullptr));
  EXPECT_FALSE(factory->Has("CNull"));
}

}  // namespace
