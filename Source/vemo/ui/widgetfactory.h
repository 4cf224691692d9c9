// CWidgetFactory: the registry of the widget classes. Every widget class has a
// maker under its class name ("CWidget", "CButtonWidget", ...), registered
// before main runs; a maker makes a widget of its class with the default
// constructor ("CDesktopWidget" hands out the desktop singleton instead).
// Widgets are made in code by their owners; the registry is kept so that
// tools can make a widget by its class name (Create).
//
// What a caller must know:
//  - The factory owns its makers. A name registered twice keeps its first
//    maker.
//  - A widget from Create belongs to the caller, except the desktop, which
//    stays the desktop singleton's.
// Static initialisation and main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo::ui {

class CWidget;

namespace impl {

class IGenericMaker {
 public:
  virtual ~IGenericMaker() = default;
  virtual CWidget* Create() = 0;
};

template <class T>
class CGenericMakerImpl : public IGenericMaker {
 public:
  CWidget* Create() override { return new T; }
};

class CDesktopFactoryMaker : public IGenericMaker {
 public:
  CWidget* Create() override;
};

}  // namespace impl

class CWidgetFactory : public CStaticSingleton<CWidgetFactory> {
 public:
  CWidgetFactory() = default;
  ~CWidgetFactory() override;

  // Takes `maker`; when the name is taken already the maker is deleted and
  // false is returned.
  bool Register(const std::string& className, impl::IGenericMaker* maker);
  bool Has(const std::string& className) const;
  std::vector<std::string> GetClassNames() const;
  // A new widget of the class, or null for a name nobody registered.
  CWidget* Create(const std::string& className);

  // One registration per widget class, made as a static object.
  template <class T>
  struct RegisterMaker {
    explicit RegisterMaker(const char* className) {
      CWidgetFactory::GetSingletonPtr()->Register(className, new impl::CGenericMakerImpl<T>);
    }
  };

 private:
  std::map<std::string, impl::IGenericMaker*> myMakers;
};

}  // namespace vemo::ui
