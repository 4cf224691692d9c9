#include "vemo/utils/calculator/postfix.h"

#include <sstream>

#include "vemo/utils/string/stringutils.h"

namespace vemo {

template <class T>
CPostfix<T>::CPostfix() : mySeparator(" ") {
  AddOperand("+", &myAddition);
  AddOperand("-", &mySubtraction);
  AddOperand("*", &myMultiplication);
  AddOperand("/", &myDivision);
}

template <class T>
void CPostfix<T>::AddOperand(const std::string& name, IPostfixOperand<T>* operand) {
  if (operand == nullptr) return;
  myOperands.emplace(name, operand);
}

template <class T>
T CPostfix<T>::Calculate(const std::string& postfix) {
  for (std::string token : Split(mySeparator, postfix)) {
    TrimWhiteSpace(token);
    const auto operand = myOperands.find(token);
    if (operand != myOperands.end()) {
      operand->second->Calculate(myStack);
    } else if (IsNumber(token)) {
      // A failed extraction stores 0, which is what a token without a number
      // at its start pushes; one too large for T stores the nearest limit.
      std::istringstream stream(token);
      T value = T(0);
      stream >> value;
      myStack.push_back(value);
    }
  }
  if (myStack.empty()) return T(0);
  const T top = myStack.back();
  myStack.pop_back();
  return top;
}

template class CPostfix<float>;
template class CPostfix<double>;
template class CPostfix<int>;

}  // namespace vemo
