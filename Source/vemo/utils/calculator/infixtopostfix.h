// CInfixToPostfix turns an infix expression (a widget layout expression, an
// animator formula) into postfix tokens joined by one blank, which CPostfix
// then evaluates on a stack. It is a shunting-yard parser over a table of
// operator names with precedences and a pair of brackets:
// - names are found anywhere in the text, even inside words ("tangent" holds
//   the operator "tan"); everything between two operators or brackets, inner
//   blanks included, is one operand token;
// - operators of equal precedence group from the left, and a function name is
//   just an operator of a high precedence, so "sqrt(16)" gives "16 sqrt";
// - a "+" or "-" that stands where an operand is expected (at the start, after
//   an operator or after an opening bracket) is joined to the operand that
//   follows it, even across blanks ("- 5" gives the token "-5"); before a
//   bracket it stays an operator;
// - unbalanced brackets are tolerated: a stray ")" is dropped, a stray "(" ends
//   up as a token of its own at the end, which the evaluator skips.
// Nothing is reported and every text gives some output.
//
// The kind of the previous token belongs to the converter, so converters do
// not disturb one another; one converter is used by one thread at a time.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace vemo {

class CInfixToPostfix {
 public:
  // Token kinds; 0 means that no token was found.
  enum {
    token_operator = 1,
    token_open_bracket = 3,
    token_close_bracket = 4,
    token_operand = 5,
  };

  // Knows "+" and "-" (precedence 0) and "/" and "*" (precedence 1).
  CInfixToPostfix();

  // A name that is already there keeps its precedence; the empty name is not
  // an operator and is refused.
  void AddOperator(const std::string& name, int precedence);

  // The name's precedence; a name not yet known is entered with precedence 0.
  int GetPrecedence(const std::string& name);

  // The first token of `text` and its kind. An empty text gives an empty token
  // and leaves `kind` alone; a text of blanks gives an empty token of kind 0.
  std::string GetNextToken(const std::string& text, int& kind);

  // The postfix form: tokens joined by one blank, no blank at either end; the
  // empty text for an empty input.
  std::string Convert(std::string infix);

 private:
  // The token that starts at or after `from` in `text`, with the sign joining
  // above; `end` is set just behind the text the token was made of.
  std::string NextToken(const std::string& text, std::size_t from, int& kind, std::size_t& end);

  // The same without joining a sign.
  std::string ScanToken(const std::string& text, std::size_t from, int& kind,
                        std::size_t& end) const;

  // Earliest position at or after `from` where an operator or a bracket starts,
  // or npos. There, the operator earliest in map order wins, then the opening
  // bracket, then the closing one.
  std::size_t FindDelimiter(const std::string& text, std::size_t from, std::string& delimiter,
                            int& kind) const;

  std::map<std::string, int> precedences;
  std::string openBracket;
  std::string closeBracket;
  std::string separator;

  int myPreviousKind = 0;
  // Within one text: the end of the last run of signs that had no operand
  // behind it.
  std::size_t myFailedSignsEnd = 0;
};

}  // namespace vemo
