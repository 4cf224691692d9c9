#include "vemo/tasks/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/varrefbase.h"
#include "vemo/tasks/varrefempty.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

constexpr std::string::size_type kNotFound = std::string::npos;

// Lines executing inside one another, over every console: a script that loads
// itself or a call nested in its own arguments recurses through several
// consoles (a task's private one, the shared one) and must still stop.
int gNestingDepth = 0;
// Set when the limit was hit; every execution returns at once until the
// outermost line has unwound, so the whole offending line stops (a script
// loading itself twice per level would otherwise branch without end).
bool gNestingAborted = false;

// Admits one more level of nesting, or refuses it once the limit is reached.
class CNestingGuard {
 public:
  explicit CNestingGuard(const std::string& line) {
    if (gNestingAborted) return;
    if (gNestingDepth >= CConsole::kMaxNestingDepth) {
      gNestingAborted = true;
      const std::string firstLine = line.substr(0, line.find_first_of("\r\n"));
      std::string shown = EscapeControlCharacters(firstLine.substr(0, 80));
      if (firstLine.size() > 80) shown += "...";
      CLog::GetSingletonPtr()->Error()
          << "Console lines nested deeper than " << CConsole::kMaxNestingDepth
          << " levels; stopped the line at: " << shown << std::endl;
      return;
    }
    ++gNestingDepth;
    m_admitted = true;
  }
  ~CNestingGuard() {
    if (!m_admitted) return;
    --gNestingDepth;
    if (gNestingDepth == 0) gNestingAborted = false;
  }
  CNestingGuard(const CNestingGuard&) = delete;
  CNestingGuard& operator=(const CNestingGuard&) = delete;

  bool Admitted() const { return m_admitted; }

 private:
  bool m_admitted = false;
};

// Frees the values of an argument list with the list itself.
struct ParameterListDeleter {
  void operator()(CParameterList* list) const {
    list->DeleteAll();
    delete list;
  }
};
using OwnedParameterList = std::unique_ptr<CParameterList, ParameterListDeleter>;

// Spaces and tabs off both ends (unlike TrimWhiteSpace, carriage returns stay).
std::string TrimBlanks(const std::string& text) {
  const std::string::size_type first = text.find_first_not_of(" \t");
  if (first == kNotFound) return std::string();
  const std::string::size_type last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string TrimmedWhiteSpace(std::string text) {
  return TrimWhiteSpace(text);
}

bool IsMadeOfNumberCharacters(const std::string& text) {
  return text.find_first_not_of("0123456789.+-") == kNotFound;
}

// Starts and ends with a double quote; a lone double quote counts.
bool IsQuotedText(const std::string& text) {
  return !text.empty() && text.front() == '"' && text.back() == '"';
}

std::string TextBetweenQuotes(const std::string& quoted) {
  return quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
}

// The longest leading number, as an input stream reads it; 0 when none.
double ReadNumber(const std::string& text) {
  double number = 0.0;
  ReadValueFromText(text, number);
  return number;
}

bool HoldsOutsideQuotes(const std::string& needle, const std::string& text) {
  return FindOutsideQuotes(needle, text, 0) != kNotFound;
}

// Calls `visit` with each non-empty piece of `text` between separators outside
// quotes, left to right, until it returns false. Works on positions of the one
// text, so a line of a million statements is walked in linear time.
template <class Visit>
void ForEachPieceOutsideQuotes(const std::string& separator, const std::string& text, Visit visit) {
  std::string::size_type from = 0;
  while (from <= text.size()) {
    std::string::size_type cut = FindOutsideQuotes(separator, text, from);
    if (cut == kNotFound) cut = text.size();
    if (cut > from && !visit(text.substr(from, cut - from))) return;
    from = cut + separator.size();
  }
}

// A script file opened for reading, or -1. Only regular files are scripts: a
// device or a FIFO is refused before it can block or stream without end.
int OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads a file line by line with no line held beyond a bound: the bytes of a
// longer line are skipped, and the line is marked as too long.
class CBoundedLineReader {
 public:
  CBoundedLineReader(int fd, std::string::size_type longestLine)
      : m_fd(fd), m_longestLine(longestLine) {}

  // The next line without its line feed; false after the last one. The line
  // after the last line feed counts, even when empty.
  bool Next(std::string& line, bool& tooLong) {
    if (m_ended) return false;
    line.clear();
    tooLong = false;
    for (;;) {
      if (m_next == m_filled && !Fill()) {
        m_ended = true;
        return true;
      }
      const char* start = m_buffer + m_next;
      const std::size_t available = m_filled - m_next;
      const void* feed = std::memchr(start, '\n', available);
      const std::size_t taken =
          feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - start)
                          : available;
      if (!tooLong) {
        if (line.size() + taken > m_longestLine) {
          tooLong = true;
          line.clear();
          line.shrink_to_fit();
        } else {
          line.append(start, taken);
        }
      }
      m_next += taken;
      if (feed != nullptr) {
        ++m_next;
        return true;
      }
    }
  }

 private:
  bool Fill() {
    for (;;) {
      const ssize_t got = ::read(m_fd, m_buffer, sizeof m_buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      m_next = 0;
      m_filled = static_cast<std::size_t>(got);
      return true;
    }
  }

  int m_fd;
  std::string::size_type m_longestLine;
  char m_buffer[64 * 1024];
  std::size_t m_next = 0;
  std::size_t m_filled = 0;
  bool m_ended = false;
};

}  // namespace

CConsole::~CConsole() {
  for (auto& entry : m_variables) delete entry.second;
  m_variables.clear();
  m_commands.clear();
}

std::string CConsole::Fold(const std::string& name) const {
  return m_caseSensitive ? name : StringToUpper(name);
}

// --- Commands ---------------------------------------------------------------

void CConsole::AddCommand(const std::string& name, CConsoleCommand* command) {
  RemoveCommand(name);
  m_commands[Fold(name)] = command;
}

void CConsole::RemoveCommand(const std::string& name) {
  m_commands.erase(Fold(name));
}

CConsoleCommand* CConsole::GetCommand(const std::string& name) {
  const auto found = m_commands.find(Fold(name));
  return found == m_commands.end() ? nullptr : found->second;
}

void CConsole::SetCaseSensitive(bool caseSensitive) {
  m_caseSensitive = caseSensitive;
}

bool CConsole::IsCaseSensitive() {
  return m_caseSensitive;
}

CConsole::CommandMap CConsole::GetCommands() {
  return m_commands;
}

// --- Variables --------------------------------------------------------------

void CConsole::AddVariable(const std::string& name, CVarRefBase* reference) {
  const std::string key = Fold(name);
  const auto found = m_variables.find(key);
  // Adding the reference already held must not free it.
  if (found != m_variables.end() && found->second != reference) RemoveVariable(name);
  m_variables[key] = reference;
}

void CConsole::RemoveVariable(const std::string& name) {
  const auto found = m_variables.find(Fold(name));
  if (found == m_variables.end()) return;
  delete found->second;
  m_variables.erase(found);
}

CVarRefBase* CConsole::FindVariable(const std::string& name) {
  const auto found = m_variables.find(Fold(name));
  return found == m_variables.end() ? nullptr : found->second;
}

std::string CConsole::GetVariableText(const std::string& name) {
  CVarRefBase* reference = FindVariable(name);
  return reference != nullptr ? reference->ToString() : std::string();
}

void CConsole::SetVariable(const std::string& name, const std::string& text) {
  CVarRefBase* reference = FindVariable(name);
  if (reference == nullptr) {
    reference = new CVarRefEmpty<std::string>(name);
    AddVariable(name, reference);
  }
  reference->SetFromString(text);
}

// --- Script files -----------------------------------------------------------

bool CConsole::IsReadableScript(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string CConsole::ExecuteFile(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return std::string();
  auto reader = std::make_unique<CBoundedLineReader>(fd, m_maxScriptLineLength);
  std::string line;
  bool tooLong = false;
  unsigned long lineNumber = 0;
  while (!gNestingAborted && reader->Next(line, tooLong)) {
    ++lineNumber;
    if (tooLong) {
      CLog::GetSingletonPtr()->Error()
          << "Script " << EscapeControlCharacters(path) << ", line " << lineNumber
          << ": longer than " << m_maxScriptLineLength << " bytes, not run." << std::endl;
      continue;
    }
    // Files written on Windows run like the others.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Execute(line, false);
  }
  ::close(fd);
  return std::string();
}

// --- The line language ------------------------------------------------------

std::string CConsole::Execute(const std::string& line, bool /*echo*/) {
  CNestingGuard guard(line);
  if (!guard.Admitted()) return std::string();

  if (IsCompound(line)) return ExecuteCompound(line);

  // A line that is one quoted text is data, whatever calls it spells.
  if (IsQuotedText(TrimmedWhiteSpace(line))) return ExecuteVariable(line, std::string());

  const std::string name = TrimBlanks(GetCommandName(line));
  // "x = Foo(Bar())": the right side runs once, as the assignment's value,
  // not a second time as the arguments of a command "x = Foo" that no one has.
  if (HoldsOutsideQuotes("=", name) && GetCommand(name) == nullptr)
    return ExecuteVariable(line, name);

  // The arguments are evaluated before the lookup, as their effects (a nested
  // call, an assignment) belong to the line whatever it turns out to be.
  OwnedParameterList parameters(ParseParameters(line));
  if (gNestingAborted) return std::string();
  CConsoleCommand* command = GetCommand(name);
  if (command == nullptr) {
    // "q(x = q(x = ...))" with no command q: the arguments have run, so an
    // assignment whose "=" lies among them takes its right side as it stands
    // instead of running it a second time (which doubled the work at every
    // level). A right side after the arguments has not run and runs as usual.
    if (parameters) {
      const std::string::size_type assignment = FindOutsideQuotes("=", line, 0);
      const std::string::size_type open = line.find('(');
      const std::string::size_type close = line.rfind(')');
      m_argumentsRan =
          assignment != kNotFound && assignment > open && (close < open || assignment < close);
    }
    const std::string result = ExecuteVariable(line, name);
    m_argumentsRan = false;
    return result;
  }
  if (!parameters) return command->Execute();
  return command->ExecuteWithParameters(parameters.get());
}

std::string CConsole::GetCommandName(const std::string& line) {
  return line.substr(0, line.find('('));
}

bool CConsole::IsCompound(const std::string& line) {
  return HoldsOutsideQuotes("::", line) || HoldsOutsideQuotes(";", line) ||
         HoldsOutsideQuotes("//", line) || TrimmedWhiteSpace(line).empty();
}

std::string CConsole::ExecuteCompound(const std::string& line) {
  if (TrimmedWhiteSpace(line).empty()) return std::string();
  if (line.compare(0, 2, "//") == 0) return std::string();

  const std::string body = line.substr(0, FindOutsideQuotes("//", line, 0));

  if (HoldsOutsideQuotes(";", body)) {
    std::string results;
    ForEachPieceOutsideQuotes(";", body, [&](const std::string& statement) {
      results += Execute(statement, false);
      results += '\n';
      return true;
    });
    return results;
  }

  if (HoldsOutsideQuotes("::", body)) {
    // One namespace level per line: pieces after the second are not used.
    std::vector<std::string> pieces;
    ForEachPieceOutsideQuotes("::", body, [&](const std::string& piece) {
      pieces.push_back(piece);
      return pieces.size() < 2;
    });
    if (pieces.size() < 2) return std::string();
    // "A(1); Game::B()" reaches Game: no task name starts or ends in a blank.
    return ExecuteInNamespace(TrimBlanks(pieces[0]), pieces[1]);
  }

  return Execute(body, false);
}

std::string CConsole::ExecuteInNamespace(const std::string& /*nameSpace*/,
                                         const std::string& rest) {
  return Execute(rest, false);
}

CParameterList* CConsole::ParseParameters(const std::string& line) {
  const std::string::size_type open = line.find('(');
  if (open == kNotFound) return nullptr;
  const std::string::size_type close = line.rfind(')');
  if (close == kNotFound) return nullptr;

  // A ")" only before the "(" lets the arguments run to the end of the line.
  const std::string argumentText =
      close > open ? line.substr(open + 1, close - open - 1) : line.substr(open + 1);

  auto* parameters = new CParameterList;
  ForEachPieceOutsideQuotes(",", argumentText, [&](const std::string& piece) {
    // A quoted argument is data: taken as its text, never run as a line.
    const std::string quoted = TrimmedWhiteSpace(piece);
    if (IsQuotedText(quoted)) {
      parameters->PushString(TextBetweenQuotes(quoted));
      return true;
    }

    std::string value = TrimBlanks(Execute(piece, false));
    if (IsMadeOfNumberCharacters(value)) {
      parameters->PushNumber(ReadNumber(value));
      return true;
    }
    TrimWhiteSpace(value);
    if (IsQuotedText(value)) {
      parameters->PushString(TextBetweenQuotes(value));
      return true;
    }
    const std::string variableText = GetVariableText(value);
    parameters->PushString(variableText.empty() ? value : variableText);
    return true;
  });
  return parameters;
}

std::string CConsole::ExecuteVariable(const std::string& line, const std::string& /*commandName*/) {
  // Meant for this call only, never for lines it runs.
  const bool rightSideRan = m_argumentsRan;
  m_argumentsRan = false;
  if (HoldsOutsideQuotes("=", line)) {
    const std::vector<std::string> pieces = SplitOutsideQuotesLimited("=", line, 2);
    // A line of nothing but "=" names no variable.
    if (pieces.empty()) return std::string();
    const std::string name = TrimmedWhiteSpace(pieces[0]);
    std::string value;
    if (pieces.size() > 1) {
      value = pieces[1];
      value = rightSideRan ? TrimWhiteSpace(value) : TrimmedWhiteSpace(Execute(value, false));
    }
    if (gNestingAborted) return std::string();
    SetVariable(name, value);
    return GetVariableText(name);
  }

  const std::string trimmed = TrimmedWhiteSpace(line);
  CVarRefBase* reference = FindVariable(trimmed);
  return reference != nullptr ? reference->ToString() : trimmed;
}

}  // namespace vemo
