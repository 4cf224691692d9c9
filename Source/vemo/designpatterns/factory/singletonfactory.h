// CSingletonFactory<Key, Base>: a process-wide registry of makers of a family
// of classes, looked up by key (the animation frames, made by frame kind). The
// classes' own source files enter their makers from static initialisers
// before main runs; readers then make objects by key with CreateObject.
//
// What a caller must know:
// - The registry is a static singleton made by the first registration or
//   lookup; it lives until the program ends, and its destructor deletes the
//   makers it holds.
// - A key keeps the first maker entered under it; later ones are deleted.
// - CreateObject gives a new object that the caller owns, or null for a key
//   without a maker.
// Main thread only once main has started.
#pragma once

#include <map>

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo {

template <class Key, class Base>
class CSingletonFactory : public CStaticSingleton<CSingletonFactory<Key, Base>> {
 public:
  class CGenericMaker {
   public:
    virtual ~CGenericMaker() = default;
    virtual Base* Create() = 0;
  };

  template <class T>
  class CTemplateMaker : public CGenericMaker {
   public:
    Base* Create() override { return new T; }
  };

  CSingletonFactory() = default;
  ~CSingletonFactory() override {
    for (auto& entry : myMakers) delete entry.second;
  }

  // Enters a maker of T under `key`; true when it was entered.
  template <class T>
  static bool RegisterMaker(const Key& key) {
    return CSingletonFactory::GetSingletonPtr()->AddMaker(key, new CTemplateMaker<T>);
  }

  // Takes `maker` over; false (and the maker deleted) when `key` has one.
  bool AddMaker(const Key& key, CGenericMaker* maker) {
    if (myMakers.count(key) != 0) {
      delete maker;
      return false;
    }
    myMakers[key] = maker;
    return true;
  }

  Base* CreateObject(const Key& key) {
    auto found = myMakers.find(key);
    return found != myMakers.end() ? found->second->Create() : nullptr;
  }

 private:
  std::map<Key, CGenericMaker*> myMakers;
};

}  // namespace vemo
