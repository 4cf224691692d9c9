// Script files of any bytes run through ExecuteFile: CR LF and lone CRs, NULs,
// calls nested in arguments, and lines up to the length limit and beyond. A
// script that loads another (here: itself) must stop at the nesting limit.
//
// Input: one byte of options, then the script. The console runs lines of up
// to kLimit bytes (a bound of its own: the engine's megabyte would make every
// long line a megabyte of fresh memory to write, read and copy), still more
// than the reader's 64 KiB buffer, so a long line spans two reads. For the
// options 0x40 and 0x41 a line one byte longer than the limit is put in the
// middle of the script; for 0x80, a line of the limit's length. The line is
// made of the script's own first bytes with the language's marks replaced
// (such a script cannot load) behind a comment mark, so that the line that is
// run ends at its start: the bound of the reading is what it tests. Only
// those three of the 256 option values ask for it, as such an input still
// costs as much as a few short scripts.
#include <algorithm>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"

namespace {

constexpr unsigned long kLimit = 70000;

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
  const bool withLongLine = (options == 0x40 || options == 0x41 || options == 0x80) &&
                            !script.empty();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!withLongLine) {
      out << script;
    } else {
      const std::string::size_type length = kLimit + (options == 0x80 ? 0 : 1);
      std::string unit = script.substr(0, 1 + options % 8);
      for (char& c : unit)
        if (std::string("=(),;:/\"").find(c) != std::string::npos) c = 'x';
      // "//::" makes the line a comment found by the first look for a
      // compound: running it takes no walk over the whole line.
      std::string line = "//::" + unit;
      line.reserve(2 * length);
      while (line.size() < length) line.append(line, 0, std::min(line.size(), length - line.size()));
      const std::string::size_type middle = script.size() / 2;
      out.write(script.data(), static_cast<std::streamsize>(middle));
      out << '\n';
      out.write(line.data(), static_cast<std::streamsize>(line.size()));
      out << '\n';
      out.write(script.data() + middle, static_cast<std::streamsize>(script.size() - middle));
    }
  }
  static CFirstArgument first;
  vemo::CConsole console;
  console.SetMaxScriptLineLength(kLimit);
  CLoad load(&console);
  console.AddCommand("x", &first);
  console.AddCommand("Echo", &first);
  // A script loading itself runs 64 levels deep: with a long line in it that
  // is honest work, but more than a fuzz run should wait for.
  if (!withLongLine) console.AddCommand("load", &load);
  console.SetVariable("self", path);
  fuzzsupport::Check(console.ExecuteFile(path).empty(), "ExecuteFile returns the empty text");
  return 0;
}
