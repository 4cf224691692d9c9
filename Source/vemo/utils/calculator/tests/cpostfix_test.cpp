// Self-checks of the postfix evaluators: int and float evaluators built and
// dropped in turn, an evaluator beside a converter, and the function operands
// entered the way the float calculator enters them, with the operands going
// before their evaluator in two of the blocks.
#include "vemo/tester/tester.h"
#include "vemo/utils/calculator/infixtopostfix.h"
#include "vemo/utils/calculator/postfix.h"
#include "vemo/utils/calculator/postfixoperands.h"

namespace vemo {
namespace test {

int CPostfixTest() {
  { CPostfix<int> evaluator; }
  { CPostfix<float> evaluator; }
  { CPostfix<float> evaluator; }
  { CPostfix<int> evaluator; }
  return 0;
}

int CPostfixAndInfixToPostfix() {
  CPostfix<float> evaluator;
  CInfixToPostfix converter;
  return 0;
}

int CPostfixSinCosinTest() {
  {
    PostfixOperandSine<float> sine;
    PostfixOperandCosine<float> cosine;
    PostfixOperandTangent<float> tangent;
    CPostfix<float> evaluator;
    evaluator.AddOperand("sin", &sine);
    evaluator.AddOperand("cos", &cosine);
    evaluator.AddOperand("tan", &tangent);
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
  }
  {
    PostfixOperandExponent<float> exponent;
    PostfixOperandSqrt<float> root;
    CPostfix<float> evaluator;
    evaluator.AddOperand("^", &exponent);
    evaluator.AddOperand("sqrt", &root);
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
  }
  return 0;
}

namespace {
const tester::CTester s_postfixTest(&CPostfixTest, "CPostfixTest", __FILE__);
const tester::CTester s_postfixAndInfixTest(&CPostfixAndInfixToPostfix, "CPostfixAndInfixToPostfix",
                                            __FILE__);
const tester::CTester s_postfixSinCosinTest(&CPostfixSinCosinTest, "CPostfixSinCosinTest",
                                            __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
