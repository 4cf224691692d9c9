// CConsoleCommand: one command a console can call by name. A console runs
// Execute for a bare name or a name with an unclosed "(", and
// ExecuteWithParameters when the line has an argument list; either returns the
// command's result text, which becomes the line's result.
//
// What an implementer must know:
//  - The console deletes every value of the argument list, and the list, once
//    ExecuteWithParameters returns: copy what must outlive the call.
//  - A console never owns its commands. Whoever made a command (a command
//    library, a task) keeps it alive for as long as any console may call it.
//  - A command may itself execute lines on the console that called it.
#pragma once

#include <string>

namespace vemo {

class CParameterList;

class CConsoleCommand {
 public:
  virtual ~CConsoleCommand();

  // Called without an argument list.
  virtual std::string Execute() = 0;
  // Called with an argument list (possibly empty: "Foo()"). By default the
  // list is ignored and Execute answers.
  virtual std::string ExecuteWithParameters(CParameterList* parameters);
};

}  // namespace vemo
