/*
 * Maps class names to maker objects and creates widgets through them. The static objects below
 * fill the map during static initialisation, each handing a new maker to Register, and Create
 * later looks the name up and lets the maker do the work. The desktop has a maker of its own
 * because it must not be built with new.
 */
#include "vemo/ui/widgetfactory.h"

#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/consolewidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"
#include "vemo/ui/sliderwidget.h"
#include "vemo/ui/textinputwidget.h"
#include "vemo/ui/widget.h"
#include "vemo/ui/windowwidget.h"

namespace vemo::ui {

namespace impl {

// Each call returns the same object, so the caller must not delete it as it would another created
// widget.
CWidget* CDesktopFactoryMaker::Create() {
  return CDesktopWidget::GetSingletonPtr();
}

}  // namespace impl

namespace {

// The nine widget classes, registered here together so that every program
// that reaches the factory finds all of them, however it links the engine.
const CWidgetFactory::RegisterMaker<CWidget> s_widget("CWidget");
const struct SDesktopRegistration {
  SDesktopRegistration() {
    CWidgetFactory::GetSingletonPtr()->Register("CDesktopWidget", new impl::CDesktopFactoryMaker);
  }
} s_desktop;
const CWidgetFactory::RegisterMaker<CButtonWidget> s_button("CButtonWidget");
const CWidgetFactory::RegisterMaker<CModifiedButtonWidget> s_modifiedButton(
    "CModifiedButtonWidget");
const CWidgetFactory::RegisterMaker<CCheckboxWidget> s_checkbox("CCheckboxWidget");
const CWidgetFactory::RegisterMaker<CSliderWidget> s_slider("CSliderWidget");
const CWidgetFactory::RegisterMaker<CWindowWidget> s_window("CWindowWidget");
const CWidgetFactory::RegisterMaker<CTextInputWidget> s_textInput("CTextInputWidget");
const CWidgetFactory::RegisterMaker<CConsoleWidget> s_console("CConsoleWidget");

}  // namespace

CWidgetFactory::~CWidgetFactory() {
  for (auto& entry : myMakers) delete entry.second;
  myMakers.clear();
}

// Ownership passes with the call even when the name is taken, so a caller must not use or delete
// the maker after a false result.
bool CWidgetFactory::Register(const std::string& className, impl::IGenericMaker* maker) {
  if (maker == nullptr) return false;
  if (myMakers.count(className) != 0) {
    delete maker;
    return false;
  }
  myMakers[className] = maker;
  return true;
}

bool CWidgetFactory::Has(const std::string& className) const {
  return myMakers.count(className) != 0;
}

// Names come out in the map's sorted order, not in registration order.
std::vector<std::string> CWidgetFactory::GetClassNames() const {
  std::vector<std::string> names;
  for (const auto& entry : myMakers) names.push_back(entry.first);
  return names;
}

CWidget* CWidgetFactory::Create(const std::string& className) {
  // Uses find because operator[] would insert a null maker for an unknown name, which Has would
  // then report as registered.
  auto found = myMakers.find(className);
  return found != myMakers.end() ? found->second->Create() : nullptr;
}

}  // namespace vemo::ui
