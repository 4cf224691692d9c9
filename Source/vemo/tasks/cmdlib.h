// CCmdLib: a named group of console commands that can be registered in
// consoles all at once. Code that provides commands adds them to a library
// (usually through the command factory); attaching the library to a console
// registers every command of it there, in name order.
//
// What a caller must know:
//  - The first command added under a name stays; later ones are ignored.
//  - A command added after a console was attached reaches that console only
//    when the library is attached again.
//  - Detaching removes the library's names from the console, whoever placed
//    the command now under that name.
//  - The library neither owns its commands nor its consoles; the commands
//    must outlive every console they are registered in.
// Main thread only.
#pragma once

#include <list>
#include <map>
#include <string>

namespace vemo {

class CConsole;
class CConsoleCommand;

class CCmdLib {
 public:
  CCmdLib();
  explicit CCmdLib(const std::string& name);
  virtual ~CCmdLib();

  std::string GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }

  // Names are kept as given; consoles fold them when they register them.
  void AddCommand(const std::string& name, CConsoleCommand* command);
  // Attaching a console that is already attached first detaches it.
  void Attach(CConsole* console);
  void Detach(CConsole* console);

  bool IsAttached(const CConsole* console) const;
  const std::map<std::string, CConsoleCommand*>& GetCommands() const { return m_commands; }

 private:
  CCmdLib(const CCmdLib&) = delete;
  CCmdLib& operator=(const CCmdLib&) = delete;

  std::list<CConsole*> m_consoles;
  std::map<std::string, CConsoleCommand*> m_commands;
  std::string m_name;
};

}  // namespace vemo
