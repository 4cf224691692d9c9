// The operators and functions of the postfix evaluator, for float, double and
// int values. Of two operands, a is popped first (the right one) and b second.
// - Every operand does nothing on an empty stack.
// - "+" and "-" with a single value act as a sign: 0 + a, 0 - a.
// - "*", "/" and "^" with a single value drop it.
// - "/" by 0 pushes 0, so that callers always get a finite number from a
//   division; int division truncates toward zero.
// - "^" is computed in double and stored as T; "sqrt" of a negative value
//   gives NaN, which spreads through the rest of a formula.
// Int arithmetic wraps around instead of overflowing.
#pragma once

#include <cmath>
#include <deque>
#include <limits>
#include <type_traits>

#include "vemo/utils/calculator/postfixoperand.h"

namespace vemo {

namespace postfix_detail {

template <class T>
T Pop(std::deque<T>& stack) {
  const T value = stack.back();
  stack.pop_back();
  return value;
}

// Two's-complement wrap-around for ints; plain arithmetic otherwise.
template <class T>
T Add(T b, T a) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(b) + static_cast<U>(a));
  } else {
    return b + a;
  }
}

template <class T>
T Subtract(T b, T a) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(b) - static_cast<U>(a));
  } else {
    return b - a;
  }
}

template <class T>
T Multiply(T b, T a) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(b) * static_cast<U>(a));
  } else {
    return b * a;
  }
}

template <class T>
T Divide(T b, T a) {
  if (a == T(0)) return T(0);
  if constexpr (std::is_integral_v<T>) {
    // The one int quotient that does not fit wraps around to the dividend.
    if (a == T(-1)) return Subtract(T(0), b);
  }
  return b / a;
}

// Runs `unary` on a lone value, `binary` on two; nothing on an empty stack.
template <class T, class Unary, class Binary>
void ApplyTwo(std::deque<T>& stack, Unary unary, Binary binary) {
  if (stack.empty()) return;
  const T a = Pop(stack);
  if (stack.empty()) {
    unary(stack, a);
    return;
  }
  const T b = Pop(stack);
  stack.push_back(binary(b, a));
}

template <class T, class Function>
void ApplyOne(std::deque<T>& stack, Function function) {
  if (stack.empty()) return;
  stack.back() = function(stack.back());
}

template <class T>
void DropLone(std::deque<T>&, T) {}

}  // namespace postfix_detail

template <class T>
class PostfixOperandAddition : public IPostfixOperand<T> {
 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyTwo(
        stack, [](std::deque<T>& s, T a) { s.push_back(postfix_detail::Add(T(0), a)); },
        postfix_detail::Add<T>);
  }
};

template <class T>
class PostfixOperandSubtract : public IPostfixOperand<T> {
 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyTwo(
        stack, [](std::deque<T>& s, T a) { s.push_back(postfix_detail::Subtract(T(0), a)); },
        postfix_detail::Subtract<T>);
  }
};

template <class T>
class PostfixOperandMultiply : public IPostfixOperand<T> {
 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyTwo(stack, postfix_detail::DropLone<T>, postfix_detail::Multiply<T>);
  }
};

template <class T>
class PostfixOperandDivide : public IPostfixOperand<T> {
 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyTwo(stack, postfix_detail::DropLone<T>, postfix_detail::Divide<T>);
  }
};

template <class T>
class PostfixOperandExponent : public IPostfixOperand<T> {
  static_assert(std::is_floating_point_v<T>, "a function of floating-point values");

 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyTwo(stack, postfix_detail::DropLone<T>, [](T b, T a) {
      return static_cast<T>(std::pow(static_cast<double>(b), static_cast<double>(a)));
    });
  }
};

template <class T>
class PostfixOperandSine : public IPostfixOperand<T> {
  static_assert(std::is_floating_point_v<T>, "a function of floating-point values");

 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyOne(stack, [](T a) { return static_cast<T>(std::sin(a)); });
  }
};

template <class T>
class PostfixOperandCosine : public IPostfixOperand<T> {
  static_assert(std::is_floating_point_v<T>, "a function of floating-point values");

 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyOne(stack, [](T a) { return static_cast<T>(std::cos(a)); });
  }
};

template <class T>
class PostfixOperandTangent : public IPostfixOperand<T> {
  static_assert(std::is_floating_point_v<T>, "a function of floating-point values");

 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyOne(stack, [](T a) { return static_cast<T>(std::tan(a)); });
  }
};

template <class T>
class PostfixOperandSqrt : public IPostfixOperand<T> {
  static_assert(std::is_floating_point_v<T>, "a function of floating-point values");

 public:
  void Calculate(std::deque<T>& stack) override {
    postfix_detail::ApplyOne(stack, [](T a) { return static_cast<T>(std::sqrt(a)); });
  }
};

}  // namespace vemo
