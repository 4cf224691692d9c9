// Self-checks of the postfix evaluators: int and float evaluators built and
// dropped in turn, each fresh one with an empty stack and its own arithmetic;
// an evaluator beside a converter running what the converter writes; and the
// function operands entered the way the float calculator enters them, with
// the operands going before their evaluator in two of the blocks.
#include <cmath>
#include <string>

#include "vemo/tester/tester.h"
#include "vemo/utils/calculator/infixtopostfix.h"
#include "vemo/utils/calculator/postfix.h"
#include "vemo/utils/calculator/postfixoperands.h"

namespace vemo {
namespace test {

namespace {

bool IsNear(float value, float expected) {
  return std::fabs(value - expected) < 1e-4f;
}

// A fresh evaluator: nothing on its stack; the right operand is popped first,
// so "7 2 -" is 7 - 2 and "7 2 /" is 7 / 2; the answer is taken off the stack.
template <class T>
void CheckFreshEvaluator(tester::CCheck& check, CPostfix<T>& evaluator, T quotient) {
  check.Expect(evaluator.GetStack().empty());
  check.Expect(evaluator.Calculate("7 2 -") == T(5));
  check.Expect(evaluator.GetStack().empty());
  check.Expect(evaluator.Calculate("7 2 /") == quotient);
}

}  // namespace

int CPostfixTest() {
  tester::CCheck check;
  {
    CPostfix<int> evaluator;
    CheckFreshEvaluator(check, evaluator, 3);
  }
  {
    CPostfix<float> evaluator;
    CheckFreshEvaluator(check, evaluator, 3.5f);
  }
  {
    CPostfix<float> evaluator;
    CheckFreshEvaluator(check, evaluator, 3.5f);
  }
  {
    CPostfix<int> evaluator;
    CheckFreshEvaluator(check, evaluator, 3);
  }
  return check.Result();
}

int CPostfixAndInfixToPostfix() {
  tester::CCheck check;
  CPostfix<float> evaluator;
  CInfixToPostfix converter;
  struct SCase {
    const char* infix;
    float value;
  };
  const SCase cases[] = {
      {"(1 + 2) * 3", 9.0f}, {"1 + 2 * 3", 7.0f}, {"10 - 4 - 3", 3.0f},
      {"8 / 2 / 2", 2.0f},   {"-2 * 3", -6.0f},
  };
  for (const SCase& c : cases) {
    evaluator.ClearStack();
    check.Expect(IsNear(evaluator.Calculate(converter.Convert(c.infix)), c.value));
  }
  return check.Result();
}

int CPostfixSinCosinTest() {
  tester::CCheck check;
  // Each text on its own stack.
  auto run = [](CPostfix<float>& evaluator, const std::string& postfix) {
    evaluator.ClearStack();
    return evaluator.Calculate(postfix);
  };
  {
    PostfixOperandSine<float> sine;
    PostfixOperandCosine<float> cosine;
    PostfixOperandTangent<float> tangent;
    CPostfix<float> evaluator;
    evaluator.AddOperand("sin", &sine);
    evaluator.AddOperand("cos", &cosine);
    evaluator.AddOperand("tan", &tangent);
    check.Expect(IsNear(run(evaluator, "1.5707963 sin"), 1.0f));
    check.Expect(IsNear(run(evaluator, "0 cos"), 1.0f));
    check.Expect(IsNear(run(evaluator, "0.7853982 tan"), 1.0f));
  }
  {
    // The operands go before the evaluator that still lists them.
    CInfixToPostfix converter;
    CPostfix<float> evaluator;
    PostfixOperandSine<float> sine;
    PostfixOperandCosine<float> cosine;
    PostfixOperandTangent<float> tangent;
    evaluator.AddOperand("sin", &sine);
    evaluator.AddOperand("cos", &cosine);
    evaluator.AddOperand("tan", &tangent);
    converter.AddOperator("sin", 2);
    converter.AddOperator("cos", 2);
    converter.AddOperator("tan", 2);
    check.Expect(IsNear(run(evaluator, converter.Convert("2 * cos(0) + sin(0)")), 2.0f));
    check.Expect(IsNear(run(evaluator, converter.Convert("tan(0) + 1")), 1.0f));
  }
  {
    PostfixOperandExponent<float> exponent;
    PostfixOperandSqrt<float> root;
    CPostfix<float> evaluator;
    evaluator.AddOperand("^", &exponent);
    evaluator.AddOperand("sqrt", &root);
    check.Expect(IsNear(run(evaluator, "2 3 ^"), 8.0f));
    check.Expect(IsNear(run(evaluator, "16 sqrt"), 4.0f));
  }
  {
    CInfixToPostfix converter;
    CPostfix<float> evaluator;
    PostfixOperandExponent<float> exponent;
    PostfixOperandSqrt<float> root;
    evaluator.AddOperand("^", &exponent);
    evaluator.AddOperand("sqrt", &root);
    converter.AddOperator("^", 2);
    converter.AddOperator("sqrt", 2);
    check.Expect(IsNear(run(evaluator, converter.Convert("sqrt(16) + 2 ^ 3")), 12.0f));
  }
  return check.Result();
}

namespace {
const tester::CTester s_postfixTest(&CPostfixTest, "CPostfixTest", VEMO_SOURCE_FILE);
const tester::CTester s_postfixAndInfixTest(&CPostfixAndInfixToPostfix, "CPostfixAndInfixToPostfix",
                                            VEMO_SOURCE_FILE);
const tester::CTester s_postfixSinCosinTest(&CPostfixSinCosinTest, "CPostfixSinCosinTest",
                                            VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
