// Formulas reach the calculator from sprite and widget description files, so
// any text must convert and evaluate without a crash and in bounded time. The
// checks: the postfix text has no blank at either end; the calculator gives
// the same answer for the same formula however often it runs (each formula on
// an empty stack), and that answer is what a fresh evaluator gives for the
// postfix text; the double calculator and the int evaluator run the same
// texts.
//
// Input: the formula text itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vemo/utils/calculator/calculator.h"
#include "vemo/utils/calculator/postfix.h"

namespace {

void Expect(bool holds) {
  if (!holds) std::abort();
}

template <class T>
bool Same(T a, T b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
void CheckCalculator(vemo::CCalculator<T>& calculator, const std::string& formula) {
  const std::string postfix = calculator.Convert(formula);
  Expect(postfix.empty() || (postfix.front() != ' ' && postfix.back() != ' '));

  const T first = calculator.Calculate(formula);
  const T second = calculator.Calculate(formula);
  Expect(Same(first, second));

  vemo::CPostfix<T> plain;
  for (const char* name : {"sin", "cos", "tan", "sqrt", "^"}) {
    // Without the functions only texts that use none of them agree.
    if (postfix.find(name) != std::string::npos) return;
  }
  Expect(Same(plain.Calculate(postfix), first));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;
  const std::string formula(reinterpret_cast<const char*>(data), size);

  static vemo::CCalculator<float> floats;
  static vemo::CCalculator<double> doubles;
  CheckCalculator(floats, formula);
  CheckCalculator(doubles, formula);

  // The int evaluator keeps its stack; it only has to cope.
  static vemo::CPostfix<int> ints;
  ints.Calculate(floats.Convert(formula));
  ints.ClearStack();
  return 0;
}
