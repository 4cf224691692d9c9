// CConsole: the engine's text interpreter. Start-up scripts, key bindings,
// data files, widgets and the game's code drive the engine by console lines;
// a console holds the named commands and variables those lines reach and
// executes the lines themselves.
//
// The line language, in the order a line is read:
//  - nothing but blanks, or "//" as its first two characters: does nothing;
//  - "A(1); B(2)": statements run in order, each result followed by "\n";
//  - "Game::Foo(1)": the rest goes to the namespace Game (a plain console
//    runs it itself; the bridge routes it to the task named Game);
//  - "Foo(1) // note": the comment is dropped;
//  - "Foo(a, 2)": a command call; every argument is itself executed as a line
//    first, then taken as a number when made only of "0123456789.+-", as
//    quoted text without its quotes, or as a variable's text or the bare word;
//  - "x = line": assigns the line's result to the variable x;
//  - anything else: a variable's text, or the line itself, trimmed.
// Marks inside double quotes are ordinary characters; there is no escape.
//
// What a caller must know:
//  - Names of commands and variables are folded to upper case unless the
//    console is made case-sensitive; task namespaces are never folded, only
//    freed of blanks around them ("A(1); Game::B()" reaches Game).
//  - The console owns its variable references, never its commands.
//  - A quoted argument or a line that is one quoted text is data: it is not
//    run, whatever it holds.
//  - Each argument and each right side of an assignment runs once: a line
//    nested d levels deep runs d evaluations, and splitting and walking a line
//    take time linear in its length.
//  - Nesting (calls in arguments, "load" of scripts, namespaces) deeper than
//    kMaxNestingDepth lines stops the whole outermost line with one error line
//    in the log; the lines after it run normally.
//  - Every operation calls the others through the virtual slots, so a derived
//    console (the bridge) takes part in every nested step.
// Main thread only; re-entry from a running command is allowed.
#pragma once

#include <map>
#include <string>

namespace vemo {

class CConsoleCommand;
class CParameterList;
class CVarRefBase;

class CConsole {
 public:
  using CommandMap = std::map<std::string, CConsoleCommand*>;
  using VariableMap = std::map<std::string, CVarRefBase*>;

  // How many lines may be executing inside one another at once, across all
  // consoles of the process.
  static constexpr int kMaxNestingDepth = 64;
  // The longest script line that ExecuteFile runs, in bytes.
  static constexpr unsigned long kMaxScriptLineLength = 1UL << 20;

  // Whether ExecuteFile would read the path: it opens as a regular file.
  static bool IsReadableScript(const std::string& path);

  CConsole() = default;
  virtual ~CConsole();

  // Executes one line and returns its result text. The base console ignores
  // `echo`; the bridge writes the line and its result to the log.
  virtual std::string Execute(const std::string& line, bool echo = false);
  // Runs every line of a text file (a carriage return before the line feed is
  // dropped). Returns the empty text; a file that cannot be opened, or that is
  // no regular file (a device, a FIFO, a folder), runs nothing and reports
  // nothing. A line longer than kMaxScriptLineLength bytes is not run: one
  // error line names the script and the line number, and the next line runs.
  virtual std::string ExecuteFile(const std::string& path);
  // The longest line ExecuteFile runs on this console (kMaxScriptLineLength
  // unless set; at least 1). The fuzz target sets a smaller one, so that lines
  // at and beyond the bound cost little.
  void SetMaxScriptLineLength(unsigned long bytes) { m_maxScriptLineLength = bytes > 0 ? bytes : 1; }
  // An assignment, a variable read or a literal; `commandName` is not used.
  virtual std::string ExecuteVariable(const std::string& line, const std::string& commandName);

  // Replaces any command of that name; the replaced object stays alive.
  virtual void AddCommand(const std::string& name, CConsoleCommand* command);
  virtual void RemoveCommand(const std::string& name);
  // Null when there is none.
  virtual CConsoleCommand* GetCommand(const std::string& name);
  // Changing the flag does not re-key names already stored.
  virtual void SetCaseSensitive(bool caseSensitive);
  virtual bool IsCaseSensitive();
  // A copy, keyed by the stored (folded) names.
  virtual CommandMap GetCommands();

  // The part of the line before its first "(", untrimmed.
  virtual std::string GetCommandName(const std::string& line);
  // Whether the line holds "::", ";" or "//" outside quotes, or is blank.
  virtual bool IsCompound(const std::string& line);
  virtual std::string ExecuteCompound(const std::string& line);
  // The base console ignores the namespace and executes `rest` itself.
  virtual std::string ExecuteInNamespace(const std::string& nameSpace, const std::string& rest);

  // The arguments of a call, each already executed; null when the line has no
  // "(" or no ")". The caller owns the list and its values.
  CParameterList* ParseParameters(const std::string& line);

  // The console takes `reference` over, deleting any variable of that name.
  void AddVariable(const std::string& name, CVarRefBase* reference);
  void RemoveVariable(const std::string& name);
  // Null when there is none; never makes an entry.
  CVarRefBase* FindVariable(const std::string& name);
  // The empty text when there is no such variable.
  std::string GetVariableText(const std::string& name);
  // Makes a text variable under that name when there is none; a bound
  // reference converts the text itself, a read-only one keeps its value.
  void SetVariable(const std::string& name, const std::string& text);

 private:
  CConsole(const CConsole&) = delete;
  CConsole& operator=(const CConsole&) = delete;

  std::string Fold(const std::string& name) const;

  CommandMap m_commands;
  VariableMap m_variables;
  bool m_caseSensitive = false;
  unsigned long m_maxScriptLineLength = kMaxScriptLineLength;
  // Set by Execute for the one ExecuteVariable call of a line whose arguments
  // it has already run.
  bool m_argumentsRan = false;
};

}  // namespace vemo
