/*
 * Runs a line of level data piece by piece: it cuts off a // comment, splits the rest at
 * semicolons, tests the pieces and passes the good ones to the base console. While one of them
 * runs, a depth counter is above zero, and lines that come back through Execute for its arguments
 * go on untested. ExecuteLevelLine clears that counter for a while, so a line started by a running
 * command is tested like a new one. The tests look names up in the command table, so commands must
 * be registered before a line arrives.
 */
#include "tazzle_full/gameplay/clevelscriptconsole.h"

#include <cctype>
#include <ostream>
#include <vector>

#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

std::string Trimmed(const std::string& text) {
  const std::string::size_type first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const std::string::size_type last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The position of `mark` in `text` outside double quotes, or npos.
std::string::size_type FindOutsideQuotes(const std::string& text, const std::string& mark,
                                         std::string::size_type from = 0) {
  // The scan starts unquoted, so `from` must lie outside quotes. The inner semicolon of
  // SetTimeout("a;b", 5) is passed over.
  bool quoted = false;
  for (std::string::size_type i = from; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && text.compare(i, mark.size(), mark) == 0) return i;
  }
  return std::string::npos;
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and Execute skips the empty one.
std::vector<std::string> SplitStatements(const std::string& line) {
  std::vector<std::string> statements;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type at = FindOutsideQuotes(line, ";", start);
    statements.push_back(
        line.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return statements;
}

// Counts up for the length of a scope and back down on leaving it, also when the command throws.
class CDepth {
 public:
  explicit CDepth(int& depth) : m_depth(depth) { ++m_depth; }
  ~CDepth() { --m_depth; }
  CDepth(const CDepth&) = delete;
  CDepth& operator=(const CDepth&) = delete;

 private:
  int& m_depth;
};

}  // namespace

// " Game::MenuOpen() " comes back as "MenuOpen()". An empty text can stand for refusal because an
// accepted call has at least one character in its name.
std::string CLevelScriptConsole::AcceptedCall(const std::string& statement) {
  std::string call = Trimmed(statement);
  const std::string::size_type scope = FindOutsideQuotes(call, "::");
  if (scope != std::string::npos) {
    if (Trimmed(call.substr(0, scope)) != "Game") return std::string();
    call = Trimmed(call.substr(scope + 2));
  }
  // No further namespace and no assignment anywhere outside quotes: an
  // argument runs as a line of its own.
  if (FindOutsideQuotes(call, "::") != std::string::npos) return std::string();
  if (FindOutsideQuotes(call, "=") != std::string::npos) return std::string();
  const std::string::size_type open = call.find('(');
  const std::string name = Trimmed(call.substr(0, open));
  if (name.empty()) return std::string();
  for (char c : name) {
    // The cast keeps a byte above 127 from reaching isalnum as a negative number, which is
    // undefined.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::string();
  }
  // Text after the closing bracket, as in "MenuOpen() x", is refused; a bare "MenuOpen" has no
  // bracket and passes this test.
  if (open != std::string::npos && call.back() != ')') return std::string();
  if (GetCommand(name) == nullptr) return std::string();
  return call;
}

bool CLevelScriptConsole::IsAccepted(const std::string& statement) {
  return !AcceptedCall(statement).empty();
}

std::string CLevelScriptConsole::Execute(const std::string& line, bool echo) {
  // Arguments of an accepted call run as on any console.
  if (m_depth > 0) return CConsole::Execute(line, echo);

  std::string body = line;
  const std::string::size_type comment = FindOutsideQuotes(body, "//");
  if (comment != std::string::npos) body.erase(comment);
  const std::vector<std::string> statements = SplitStatements(body);

  std::string results;
  for (const std::string& statement : statements) {
    const std::string trimmed = Trimmed(statement);
    if (trimmed.empty()) continue;
    const std::string call = AcceptedCall(trimmed);
    if (call.empty()) {
      vemo::CLog::GetSingletonPtr()->Warning() << "Level script refused: " << vemo::EscapeControlCharacters(trimmed) << std::endl;
      continue;
    }
    CDepth depth(m_depth);
    const std::string result = CConsole::Execute(call, false);
    if (!result.empty()) {
      if (!results.empty()) results += '\n';
      results += result;
    }
  }
  return results;
}

std::string CLevelScriptConsole::ExecuteLevelLine(const std::string& line) {
  const int depth = m_depth;
  // Left above zero, the counter would send this line past the statement checks. The old value
  // goes back afterwards for the call still running.
  m_depth = 0;
  const std::string result = Execute(line, false);
  m_depth = depth;
  return result;
}

std::string CLevelScriptConsole::ExecuteInNamespace(const std::string& nameSpace,
                                                    const std::string& rest) {
  // Accepted calls hold no namespace; this is a guard for any other path.
  if (nameSpace != "Game") {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Level script refused: " << vemo::EscapeControlCharacters(nameSpace + "::" + rest)
        << std::endl;
    return std::string();
  }
  return CConsole::Execute(rest, false);
}

}  // namespace tazzle
