// IPostfixOperand<T>: one operator or function of the postfix evaluator
// (CPostfix<T>). It takes the evaluator's value stack, pops its operands from
// the back and pushes its result there. Operands hold no state; the evaluator
// and the calculator keep them as members and never hand over ownership.
#pragma once

#include <deque>

namespace vemo {

template <class T>
class IPostfixOperand {
 public:
  virtual ~IPostfixOperand() = default;
  virtual void Calculate(std::deque<T>& stack) = 0;
};

}  // namespace vemo
