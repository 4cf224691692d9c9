// CCalculator<T>: a formula calculator over one converter (CInfixToPostfix)
// and one evaluator (CPostfix<T>), for float (sprite movers and animators) and
// double (widget layout expressions). It knows numbers, the brackets, "+" and
// "-" (precedence 0), "*" and "/" (1), and "^", "sin", "cos", "tan" and "sqrt"
// (2; angles in radians). Equal precedences group from the left, so 2^3^2 is
// 64 and sin(t)^2 is (sin t)^2.
//
// The calculator knows no variables: callers write the value into the text
// first ("t" replaced by the number, in fixed notation: "1e-05" is not a
// number but the difference "1e" - "05", that is -5).
//
// Each formula is evaluated on an empty value stack, so a malformed formula
// never leaks values into the next one. Nothing is reported; a formula that
// yields no value gives 0, and a division by 0 gives 0.
//
// The evaluator's table points into the calculator, so a calculator is neither
// copied nor moved; users hold it as a member. Main thread only.
#pragma once

#include <string>

#include "vemo/utils/calculator/infixtopostfix.h"
#include "vemo/utils/calculator/postfix.h"
#include "vemo/utils/calculator/postfixoperands.h"

namespace vemo {

template <class T>
class CCalculator {
 public:
  CCalculator();
  CCalculator(const CCalculator&) = delete;
  CCalculator& operator=(const CCalculator&) = delete;

  // Converts the formula and evaluates it.
  T Calculate(const std::string& formula);

  // The postfix form of the formula, as Calculate evaluates it.
  std::string Convert(const std::string& formula);

 private:
  CPostfix<T> myPostfix;
  CInfixToPostfix myConverter;
  PostfixOperandSine<T> mySine;
  PostfixOperandCosine<T> myCosine;
  PostfixOperandTangent<T> myTangent;
  PostfixOperandSqrt<T> mySqrt;
  PostfixOperandExponent<T> myExponent;
};

extern template class CCalculator<float>;
extern template class CCalculator<double>;

}  // namespace vemo
