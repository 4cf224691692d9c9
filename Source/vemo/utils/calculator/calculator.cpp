/*
 * Enters each function name in two tables, the evaluator's and the converter's, which must agree,
 * and runs a formula through both in turn.
 */
#include "vemo/utils/calculator/calculator.h"

namespace vemo {

template <class T>
CCalculator<T>::CCalculator() {
  myPostfix.AddOperand("sin", &mySine);
  myPostfix.AddOperand("cos", &myCosine);
  myPostfix.AddOperand("tan", &myTangent);
  myPostfix.AddOperand("sqrt", &mySqrt);
  myPostfix.AddOperand("^", &myExponent);

  // Precedence 2 binds tighter than "*", so "2*sin(1)" becomes "2 1 sin *".
  myConverter.AddOperator("sin", 2);
  myConverter.AddOperator("cos", 2);
  myConverter.AddOperator("tan", 2);
  myConverter.AddOperator("sqrt", 2);
  myConverter.AddOperator("^", 2);
}

template <class T>
T CCalculator<T>::Calculate(const std::string& formula) {
  const std::string postfix = myConverter.Convert(formula);
  myPostfix.ClearStack();
  return myPostfix.Calculate(postfix);
}

template <class T>
std::string CCalculator<T>::Convert(const std::string& formula) {
  return myConverter.Convert(formula);
}

template class CCalculator<float>;
template class CCalculator<double>;

}  // namespace vemo
