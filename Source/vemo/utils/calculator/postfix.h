// CPostfix<T>: the postfix evaluator of the calculator. It runs a postfix text
// (tokens separated by blanks, as CInfixToPostfix writes them) on a stack of T
// values and answers the value left on top, or 0 when nothing is left.
// - A token that names a registered operand applies it ("+", "-", "*", "/"
//   from the start; the calculator adds its functions).
// - Otherwise a token made only of "0123456789.+-" is read as a number as far
//   as it forms one ("1.5.2" gives 1.5, "+2" gives 2); one that holds no number
//   at its start (".", "+.") pushes 0.
// - Every other token is skipped: unknown names, and numbers in exponent form
//   such as "1e-05".
// The stack is kept between evaluations: a text that leaves two values, or an
// operator that finds too few, changes what the next evaluation sees. A caller
// that wants each text on its own clears the stack first (CCalculator does).
//
// Operand pointers are not owned and must outlive the evaluator; the evaluator
// points into itself, so it is neither copied nor moved.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "vemo/utils/calculator/postfixoperand.h"
#include "vemo/utils/calculator/postfixoperands.h"

namespace vemo {

template <class T>
class CPostfix {
 public:
  CPostfix();
  CPostfix(const CPostfix&) = delete;
  CPostfix& operator=(const CPostfix&) = delete;

  T Calculate(const std::string& postfix);

  // Registers an operand under a case-sensitive name; a name already there
  // keeps its first operand. A null operand is refused.
  void AddOperand(const std::string& name, IPostfixOperand<T>* operand);

  const std::deque<T>& GetStack() const { return myStack; }
  void ClearStack() { myStack.clear(); }

 private:
  std::deque<T> myStack;
  std::map<std::string, IPostfixOperand<T>*> myOperands;
  PostfixOperandAddition<T> myAddition;
  PostfixOperandSubtract<T> mySubtraction;
  PostfixOperandMultiply<T> myMultiplication;
  PostfixOperandDivide<T> myDivision;
  std::string mySeparator;
};

extern template class CPostfix<float>;
extern template class CPostfix<double>;
extern template class CPostfix<int>;

}  // namespace vemo
