#include "vemo/utils/calculator/calculator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "vemo/utils/calculator/postfix.h"

namespace {

struct FormulaCase {
  const char* formula;
  double value;
};

// Formulas with a finite value, the same for the float and the double
// calculator (to float precision).
const FormulaCase kFormulas[] = {
    {"1+2*3", 7},
    {"(1+2)*3", 9},
    {"2^3^2", 64},  // groups from the left
    {"8 - 3 - 2", 3},
    {"-2*3", -6},
    {"2*-3", -6},
    {"1-0.25", 0.75},
    {"1--0.25", 1.25},
    {"sin(0)", 0},
    {"cos(0)", 1},
    {"sqrt(16)", 4},
    {"sqrt(16) + 1", 5},
    {"2 ^ 0.5", 1.41421356},
    {"sin(1.57)^2", 0.9999993659},
    {"tan(0.5)", 0.54630249},
    {"", 0},
    {"foo", 0},        // an unknown name contributes nothing
    {"foo + 2", 2},    // ... and "+" then acts as a sign
    {"-(2)", -2},      // a lone sign before a bracket negates its one value
    {"1e-05", -5},     // "1e" is no number; "05" is, and "-" negates it
    {"1.5.2 * 2", 3},  // a number is read as far as it forms one
    {"10 20", 20},     // two operands side by side: the last one counts
    {"(1", 1},         // a stray bracket is skipped
    {"((2+3)", 5},
    {"2+3)", 5},
    {"- 5 * 2", -10},  // a sign apart from its number
    {"3 - - 2", 5},
    {"- 12 - 3", -15},  // the number behind a separate sign is read once
    {"1/0", 0},         // a division by 0 gives 0
    {"5 + 1/0", 5},
    {"0/0", 0},
    {"7 / 2", 3.5},
    {"2 - .", 2},  // a number token without a number gives 0
    {"2 - +.", 2},
    {"*", 0},
    {"2 *", 0},  // an operator short of a value drops what it popped
};

TEST(Calculator, FloatAndDoubleEvaluateTheFormulas) {
  vemo::CCalculator<float> floats;
  vemo::CCalculator<double> doubles;
  for (const FormulaCase& c : kFormulas) {
    SCOPED_TRACE(c.formula);
    EXPECT_NEAR(floats.Calculate(c.formula), c.value, 1e-5);
    EXPECT_NEAR(doubles.Calculate(c.formula), c.value, 1e-7);
  }
}

TEST(Calculator, SquareRootOfANegativeNumberIsNaNAndSpreads) {
  vemo::CCalculator<float> floats;
  vemo::CCalculator<double> doubles;
  for (const char* formula : {"sqrt(-1)", "sqrt(-1) * 0 + 3"}) {
    SCOPED_TRACE(formula);
    EXPECT_TRUE(std::isnan(floats.Calculate(formula)));
    EXPECT_TRUE(std::isnan(doubles.Calculate(formula)));
  }
}

TEST(Calculator, PowerIsComputedInDoubleAndStoredAsFloat) {
  vemo::CCalculator<float> floats;
  EXPECT_FLOAT_EQ(floats.Calculate("2^-1"), 0.5f);
  EXPECT_TRUE(std::isinf(floats.Calculate("10^40")));
  vemo::CCalculator<double> doubles;
  EXPECT_DOUBLE_EQ(doubles.Calculate("10^40"), 1e40);
}

// A formula that leaves values behind, or that runs short of them, does not
// change the result of the next formula.
TEST(Calculator, EachFormulaStartsOnAnEmptyStack) {
  vemo::CCalculator<float> calculator;
  EXPECT_FLOAT_EQ(calculator.Calculate("10 20"), 20);
  EXPECT_FLOAT_EQ(calculator.Calculate("3 +"), 3);  // not 10 + 3
  EXPECT_FLOAT_EQ(calculator.Calculate("1 2 3"), 3);
  EXPECT_FLOAT_EQ(calculator.Calculate("*"), 0);  // not 2 * ...
  for (int frame = 0; frame < 3; ++frame) EXPECT_FLOAT_EQ(calculator.Calculate("4 5"), 5);
}

TEST(Calculator, ConvertGivesThePostfixThatIsEvaluated) {
  vemo::CCalculator<double> calculator;
  EXPECT_EQ(calculator.Convert("sin(t*1.57)"), "t 1.57 * sin");
  EXPECT_EQ(calculator.Convert("0.5*sqrt(2)"), "0.5 2 sqrt *");
}

struct PostfixCase {
  const char* postfix;
  double value;
};

TEST(Postfix, EvaluatesPostfixTokensOnAnEmptyStack) {
  const PostfixCase kCases[] = {
      {"5 -", -5},       {"5 +", 5},    {"5 *", 0},     {"5 /", 0},    {"", 0},    {"   ", 0},
      {"-", 0},          {"3 4 -", -1}, {"1 0 /", 0},   {"+2 3 *", 6}, {"x 2", 2}, {"1e-05", 0},
      {" 2\t 3\r +", 5}, {".", 0},      {"--2 1 +", 1},  // a token of sign characters without a
                                                         // number reads 0
  };
  for (const PostfixCase& c : kCases) {
    SCOPED_TRACE(c.postfix);
    vemo::CPostfix<float> postfix;
    EXPECT_FLOAT_EQ(postfix.Calculate(c.postfix), static_cast<float>(c.value));
  }
}

// Used alone, the evaluator keeps what a text leaves on its stack.
TEST(Postfix, KeepsLeftoverValuesForTheNextText) {
  vemo::CPostfix<float> postfix;
  EXPECT_FLOAT_EQ(postfix.Calculate("1 2"), 2);
  ASSERT_EQ(postfix.GetStack().size(), 1u);
  EXPECT_FLOAT_EQ(postfix.GetStack().back(), 1);
  EXPECT_FLOAT_EQ(postfix.Calculate("3 +"), 4);
  EXPECT_TRUE(postfix.GetStack().empty());

  postfix.Calculate("7 8 9");
  postfix.ClearStack();
  EXPECT_FLOAT_EQ(postfix.Calculate("3 +"), 3);
}

TEST(Postfix, OperandsAreAddedOnceAndLookedUpByCase) {
  vemo::CPostfix<double> postfix;
  vemo::PostfixOperandSqrt<double> root;
  vemo::PostfixOperandCosine<double> cosine;
  postfix.AddOperand("sqrt", &root);
  postfix.AddOperand("sqrt", &cosine);  // the first one stays
  postfix.AddOperand("null", nullptr);
  EXPECT_DOUBLE_EQ(postfix.Calculate("16 sqrt"), 4);
  EXPECT_DOUBLE_EQ(postfix.Calculate("16 SQRT"), 16);
  EXPECT_DOUBLE_EQ(postfix.Calculate("16 null"), 16);
  vemo::PostfixOperandMultiply<double> times;
  postfix.AddOperand("+", &times);  // "+" is already there
  EXPECT_DOUBLE_EQ(postfix.Calculate("2 3 +"), 5);
}

TEST(Postfix, IntArithmeticTruncatesGuardsZeroAndWraps) {
  const struct {
    const char* postfix;
    int value;
  } kCases[] = {
      {"7 2 /", 3},
      {"-7 2 /", -3},  // toward zero
      {"7 0 /", 0},
      {"6 -3 *", -18},
      {"2.9 1 +", 3},  // the number is read up to the point
      {"5 -", -5},
      {"2147483647 1 +", INT_MIN},
      {"-2147483648 -1 /", INT_MIN},
      {"-2147483648 -", INT_MIN},
      {"65536 65536 *", 0},
      {"99999999999 0 +", INT_MAX},  // too large for an int: the largest one
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.postfix);
    vemo::CPostfix<int> postfix;
    EXPECT_EQ(postfix.Calculate(c.postfix), c.value);
  }
}

}  // namespace
