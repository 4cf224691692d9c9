// Console lines of any bytes: calls nested in arguments, quotes, comments,
// namespaces and assignments must neither crash nor recurse without bound.
// The console is a plain one whose namespace lines run locally, with a few
// commands that echo their first argument, so results feed further calls.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../fuzzsupport.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"

namespace {

class CFirstArgument : public vemo::CConsoleCommand {
 public:
  std::string Execute() override { return "x(1)"; }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    return parameters->GetString(0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  fuzzsupport::Home();
  static CFirstArgument first;
  vemo::CConsole console;
  console.AddCommand("x", &first);
  console.AddCommand("Echo", &first);
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Each line of the input is one console line, as in a script.
  std::string::size_type start = 0;
  while (start <= text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    console.Execute(text.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
