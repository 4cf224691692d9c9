/*
 * Turns infix text into postfix by pulling tokens from left to right: operands go straight to the
 * output, while operators and opening brackets wait on a stack. ScanToken finds the raw token,
 * NextToken decides whether a sign belongs to the operand behind it, and Convert orders the
 * result. That decision rests on the kind of the token before, kept in myPreviousKind, so tokens
 * have to be fetched in text order.
 */
#include "vemo/utils/calculator/infixtopostfix.h"

#include <vector>

#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool StartsAt(const std::string& text, std::size_t pos, const std::string& name) {
  return !name.empty() && text.compare(pos, name.size(), name) == 0;
}

bool IsSign(const std::string& token) {
  return token == "+" || token == "-";
}

}  // namespace

CInfixToPostfix::CInfixToPostfix() : openBracket("("), closeBracket(")"), separator(" ") {
  AddOperator("+", 0);
  AddOperator("-", 0);
  AddOperator("/", 1);
  AddOperator("*", 1);
}

void CInfixToPostfix::AddOperator(const std::string& name, int precedence) {
  // An empty name would be found at every position and end every conversion.
  if (name.empty()) return;
  precedences.emplace(name, precedence);
}

int CInfixToPostfix::GetPrecedence(const std::string& name) {
  return precedences[name];
}

std::string CInfixToPostfix::GetNextToken(const std::string& text, int& kind) {
  if (text.empty()) return std::string();
  // The remembered position belongs to an earlier text and would mean nothing in this one.
  myFailedSignsEnd = 0;
  std::size_t end = 0;
  return NextToken(text, 0, kind, end);
}

std::size_t CInfixToPostfix::FindDelimiter(const std::string& text, std::size_t from,
                                           std::string& delimiter, int& kind) const {
  for (std::size_t pos = from; pos < text.size(); ++pos) {
    // Map order puts a shorter name before a longer one that begins with it, so with both "sin"
    // and "sinh" entered, "sin" is found.
    for (const auto& entry : precedences) {
      if (StartsAt(text, pos, entry.first)) {
        delimiter = entry.first;
        kind = token_operator;
        return pos;
      }
    }
    if (StartsAt(text, pos, openBracket)) {
      delimiter = openBracket;
      kind = token_open_bracket;
      return pos;
    }
    if (StartsAt(text, pos, closeBracket)) {
      delimiter = closeBracket;
      kind = token_close_bracket;
      return pos;
    }
  }
  return std::string::npos;
}

std::string CInfixToPostfix::ScanToken(const std::string& text, std::size_t from, int& kind,
                                       std::size_t& end) const {
  kind = 0;
  end = text.size();
  std::string token;
  const std::size_t pos = FindDelimiter(text, from, token, kind);

  std::size_t first = from;
  while (first < text.size() && IsBlank(text[first])) ++first;
  // In "12 + 3" the delimiter is at 3 and the first non-blank at 0, so "12" comes out with end 2.
  // The next scan starts there, finds both at 3 and returns "+".
  const bool operandFirst = first < text.size() && (pos == std::string::npos || first < pos);
  if (operandFirst) {
    const std::size_t stop = pos == std::string::npos ? text.size() : pos;
    token = text.substr(first, stop - first);
    TrimWhiteSpace(token);
    kind = token_operand;
    end = first + token.size();
    return token;
  }
  if (pos == std::string::npos) return std::string();  // only blanks
  end = pos + token.size();
  return token;
}

std::string CInfixToPostfix::NextToken(const std::string& text, std::size_t from, int& kind,
                                       std::size_t& end) {
  std::string token = ScanToken(text, from, kind, end);

  // In "3-2" the sign follows an operand and gives "3 2 -"; in "3*-2" it follows an operator and
  // gives "3 -2 *".
  const bool operandExpected = myPreviousKind == 0 || myPreviousKind == token_operator ||
                               myPreviousKind == token_open_bracket;
  // A sign inside a run of signs already found to have no operand behind it
  // fails again; remembering the run keeps a long run linear.
  const bool inFailedRun = end <= myFailedSignsEnd;
  if (kind == token_operator && operandExpected && IsSign(token) && !inFailedRun) {
    // Signs in a row ("--2", "- - 2") join the operand behind the last of them;
    // when no operand follows, the first sign stays an operator on its own.
    std::string signs = token;
    std::size_t cursor = end;
    bool joined = false;
    while (cursor < text.size()) {
      int nextKind = 0;
      std::size_t nextEnd = 0;
      const std::string next = ScanToken(text, cursor, nextKind, nextEnd);
      if (nextKind == token_operand) {
        // Blanks between the signs are lost: "- - 2" becomes the operand "--2".
        token = signs + next;
        kind = token_operand;
        end = nextEnd;
        joined = true;
        break;
      }
      if (nextKind != token_operator || !IsSign(next)) break;
      signs += next;
      cursor = nextEnd;
    }
    if (!joined) myFailedSignsEnd = cursor;
  }

  // Stored after joining, so a signed number counts as an operand and a sign behind it is an
  // operator.
  myPreviousKind = kind;
  return token;
}

// "2*(3+4)" gives "2 3 4 + *": the bracket holds back "*" until "+" has been put out.
std::string CInfixToPostfix::Convert(std::string infix) {
  std::vector<std::string> stack;
  std::string output;
  myPreviousKind = 0;
  myFailedSignsEnd = 0;

  TrimWhiteSpace(infix);
  int kind = 0;
  std::size_t cursor = 0;
  std::string token;
  if (!infix.empty()) token = NextToken(infix, 0, kind, cursor);

  while (!token.empty()) {
    switch (kind) {
      case token_operand:
        output += token + separator;
        break;
      case token_open_bracket:
        stack.push_back(token);
        break;
      case token_close_bracket:
        // Puts out the operators back to the matching bracket, which is itself dropped. With no
        // opening bracket the whole stack is emptied.
        while (!stack.empty()) {
          const std::string top = stack.back();
          stack.pop_back();
          if (top == openBracket) break;
          output += top + separator;
        }
        break;
      case token_operator:
        // Equal precedence also pops, so "8-3-2" gives "8 3 - 2 -". The bracket test must come
        // first: GetPrecedence would enter "(" in the table, and it would then be found as an
        // operator.
        while (!stack.empty() && stack.back() != openBracket &&
               !(GetPrecedence(token) > GetPrecedence(stack.back()))) {
          output += stack.back() + separator;
          stack.pop_back();
        }
        stack.push_back(token);
        break;
      default:
        break;
    }

    if (cursor >= infix.size()) {
      token.clear();
    } else {
      std::size_t end = cursor;
      token = NextToken(infix, cursor, kind, end);
      cursor = end;
    }
  }

  while (!stack.empty()) {
    output += stack.back() + separator;
    stack.pop_back();
  }
  // The separator is one character, so one pop removes the trailing one.
  if (!output.empty()) output.pop_back();
  return output;
}

}  // namespace vemo
