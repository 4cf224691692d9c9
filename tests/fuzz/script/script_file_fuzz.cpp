// Script files of any bytes run through ExecuteFile: CR LF and lone CRs, NULs,
// calls nested in arguments, and lines up to the length limit and beyond. A
// script that loads another (here: itself) must stop at the nesting limit.
//
// Input: one byte of options, then the script. When the options ask for it, a
// line of the limit's length, or one byte longer, is put in the middle of the
// script, made of the script's own first bytes with the language's marks
// replaced (such a script cannot load).
#include <cstddef>
#include <cstdint>
#include <fstream>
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

// "load(path)" runs the file named by its argument on the same console.
class CLoad : public vemo::CConsoleCommand {
 public:
  explicit CLoad(vemo::CConsole* console) : m_console(console) {}
  std::string Execute() override { return std::string(); }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    return m_console->ExecuteFile(parameters->GetString(0));
  }

 private:
  vemo::CConsole* m_console;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4097) return 0;
  const std::string path = fuzzsupport::Home() + "/script.txt";
  const uint8_t options = data[0];
  std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool withLongLine = (options & 0xC0) != 0 && !script.empty();
  if (withLongLine) {
    const std::string::size_type length =
        vemo::CConsole::kMaxScriptLineLength + ((options & 0x40) != 0 ? 1 : 0) - (options & 3);
    std::string line;
    line.reserve(length + 1);
    // The long line tests the reading at the bound, so it holds no marks of
    // the language: a megabyte of "a=a=a=..." would nest 64 levels deep, each
    // copying the rest of the line, which is slow but bounded.
    std::string unit = script.substr(0, 1 + options % 8);
    for (char& c : unit)
      if (std::string("=(),;:/\"").find(c) != std::string::npos) c = 'x';
    while (line.size() < length) line += unit;
    line.resize(length);
    const std::string::size_type middle = script.size() / 2;
    script = script.substr(0, middle) + "\n" + line + "\n" + script.substr(middle);
  }
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << script;
  }
  static CFirstArgument first;
  vemo::CConsole console;
  CLoad load(&console);
  console.AddCommand("x", &first);
  console.AddCommand("Echo", &first);
  // A script loading itself runs 64 levels deep: with a megabyte line in it
  // that is honest work, but more than a fuzz run should wait for.
  if (!withLongLine) console.AddCommand("load", &load);
  console.SetVariable("self", path);
  fuzzsupport::Check(console.ExecuteFile(path).empty(), "ExecuteFile returns the empty text");
  return 0;
}
