// CCommandFactory: the registry of the command libraries, one per name. Code
// that provides commands adds them under a library name (the library comes
// into being with its first command); consoles get a whole library attached by
// name. The engine's "basic" library is attached to the shared application
// console when that console is made.
//
// What a caller must know:
//  - The factory owns the libraries, not the commands in them: a command
//    object must live as long as any console it reaches (in practice, until
//    the process ends).
//  - Attaching a name no command was ever added under does nothing.
//  - The factory is made on first use and normally never deleted.
// Main thread only.
#pragma once

#include <map>
#include <string>

#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace vemo {

class CCmdLib;
class CConsole;
class CConsoleCommand;

class CCommandFactory : public CStaticSingleton<CCommandFactory> {
 public:
  CCommandFactory();
  ~CCommandFactory() override;

  void AddCommand(const std::string& libraryName, const std::string& commandName,
                  CConsoleCommand* command);
  void AttachLibrary(const std::string& libraryName, CConsole* console);
  // Detaches the console from every library.
  void DetachConsole(CConsole* console);

  // Null when no command was ever added under that name.
  CCmdLib* GetLibrary(const std::string& libraryName);

 private:
  std::map<std::string, CCmdLib*> m_libraries;
};

}  // namespace vemo
