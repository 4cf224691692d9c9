// CApplicationFactory: hands out the program's consoles. GetConsole gives the
// one shared application console (made at the first request, with the "basic"
// command library attached); CreateConsole makes a new private console for a
// task, with no library attached. Every console made here comes from the
// installed console maker, a bridge maker: namespace lines from any of them
// reach the running tasks.
//
// What a caller must know:
//  - The factory owns the shared console; CreateConsole's console is the
//    caller's.
//  - Deleting the factory (the start-up object's tear-down does) deletes the
//    console maker, the shared console and then the log.
// Main thread only.
#pragma once

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo {

class CConsole;

class CApplicationFactory : public CStaticSingleton<CApplicationFactory> {
 public:
  // Makes one kind of object for the factory.
  template <class Base>
  class CTemplateMaker {
   public:
    virtual ~CTemplateMaker() = default;
    virtual Base* Create() = 0;
  };

  // Makes consoles of the class T (a CConsole).
  template <class T>
  class CConsoleMaker : public CTemplateMaker<CConsole> {
   public:
    CConsole* Create() override { return new T; }
  };

  CApplicationFactory();
  ~CApplicationFactory() override;

  CConsole* GetConsole();
  // A new console without any command library; the caller owns it.
  CConsole* CreateConsole();

 private:
  CConsole* m_console = nullptr;
  CTemplateMaker<CConsole>* m_consoleMaker;
};

}  // namespace vemo
