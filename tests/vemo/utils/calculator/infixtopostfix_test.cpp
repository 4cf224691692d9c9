#include "vemo/utils/calculator/infixtopostfix.h"

#include <gtest/gtest.h>

#include <string>

#include "vemo/utils/calculator/calculator.h"

namespace {

struct ConvertCase {
  const char* infix;
  const char* postfix;
};

// The converter as a calculator sets it up.
vemo::CInfixToPostfix CalculatorConverter() {
  vemo::CInfixToPostfix converter;
  for (const char* name : {"sin", "cos", "tan", "sqrt", "^"}) converter.AddOperator(name, 2);
  return converter;
}

TEST(InfixToPostfix, ConvertsPrecedenceBracketsSignsAndFunctions) {
  const ConvertCase kCases[] = {
      {"1 + 2 * 3", "1 2 3 * +"},
      {"(1 + 2) * 3", "1 2 + 3 *"},
      {"8 - 3 - 2", "8 3 - 2 -"},
      {"2 ^ 3 ^ 2", "2 3 ^ 2 ^"},
      {"-5 * 2", "-5 2 *"},
      {"2 * -3", "2 -3 *"},
      {"3 - -2", "3 -2 -"},
      {"sqrt(16) + 1", "16 sqrt 1 +"},
      {"-(2)", "2 -"},  // a sign before a bracket stays an operator
      {"(1", "1 ("},    // a stray opening bracket comes out at the end
      {")", ""},
      {"", ""},
      {"   ", ""},
      {"1+2*3", "1 2 3 * +"},
      {"sin(t)^2", "t sin 2 ^"},
      {"sin t*2", "t sin 2 *"},
      {"10 20", "10 20"},       // one operand with an inner blank
      {"tangent", "gent tan"},  // names are found inside words
      {"1e-05", "1e 05 -"},     // exponent form is no number
      {"2 * (3 + 4) - 5", "2 3 4 + * 5 -"},
      {"+1 - +2", "+1 +2 -"},
      {"--2", "--2"},
      {"(-2)", "-2"},
      {"1 +", "1 +"},
  };
  for (const ConvertCase& c : kCases) {
    SCOPED_TRACE(c.infix);
    vemo::CInfixToPostfix converter = CalculatorConverter();
    EXPECT_EQ(converter.Convert(c.infix), c.postfix);
  }
}

// A sign standing apart from its number joins it, and conversion goes on right
// behind the number, which is therefore read once.
TEST(InfixToPostfix, SignSeparatedByBlanksJoinsItsNumberOnce) {
  const ConvertCase kCases[] = {
      {"- 5 * 2", "-5 2 *"},      {"2 * - 3", "2 -3 *"},  {"3 - - 2 + 1", "3 -2 - 1 +"},
      {"( -  7 ) * 2", "-7 2 *"}, {"- - 2", "--2"},       {"-\t4", "-4"},
      {"- 12 - 3", "-12 3 -"},    {"- - * 2", "- 2 * -"},  // no operand behind the signs: both stay
                                                           // operators
  };
  for (const ConvertCase& c : kCases) {
    SCOPED_TRACE(c.infix);
    vemo::CInfixToPostfix converter = CalculatorConverter();
    EXPECT_EQ(converter.Convert(c.infix), c.postfix);
  }
}

TEST(InfixToPostfix, TokenizerReportsKindsAndSignsOnlyWhereAnOperandIsExpected) {
  vemo::CInfixToPostfix converter;
  int kind = -7;
  EXPECT_EQ(converter.GetNextToken("", kind), "");
  EXPECT_EQ(kind, -7);  // an empty text leaves the kind alone
  EXPECT_EQ(converter.GetNextToken(" \t ", kind), "");
  EXPECT_EQ(kind, 0);

  // After a blank-only text the previous kind is 0, so a sign is joined.
  EXPECT_EQ(converter.GetNextToken("- 3 * 4", kind), "-3");
  EXPECT_EQ(kind, vemo::CInfixToPostfix::token_operand);
  // After an operand a sign is an operator.
  EXPECT_EQ(converter.GetNextToken("-3", kind), "-");
  EXPECT_EQ(kind, vemo::CInfixToPostfix::token_operator);
  EXPECT_EQ(converter.GetNextToken("(", kind), "(");
  EXPECT_EQ(kind, vemo::CInfixToPostfix::token_open_bracket);
  EXPECT_EQ(converter.GetNextToken("+x)", kind), "+x");
  EXPECT_EQ(kind, vemo::CInfixToPostfix::token_operand);
  EXPECT_EQ(converter.GetNextToken(" ) ", kind), ")");
  EXPECT_EQ(kind, vemo::CInfixToPostfix::token_close_bracket);
  EXPECT_EQ(converter.GetNextToken("  a b  * c", kind), "a b");
  EXPECT_EQ(kind, vemo::CInfixToPostfix::token_operand);
}

TEST(InfixToPostfix, OperatorsKeepTheirFirstPrecedenceAndUnknownNamesEnterAtZero) {
  vemo::CInfixToPostfix converter;
  EXPECT_EQ(converter.GetPrecedence("*"), 1);
  converter.AddOperator("*", 5);
  EXPECT_EQ(converter.GetPrecedence("*"), 1);
  EXPECT_EQ(converter.GetPrecedence("max"), 0);
  converter.AddOperator("max", 3);
  EXPECT_EQ(converter.GetPrecedence("max"), 0);

  converter.AddOperator("", 2);  // would match everywhere; refused
  EXPECT_EQ(converter.Convert("1 + 2"), "1 2 +");
}

TEST(InfixToPostfix, OperatorEarlierInNameOrderWinsAtTheSamePlace) {
  vemo::CInfixToPostfix converter;
  converter.AddOperator("**", 2);  // "*" sorts before "**"
  EXPECT_EQ(converter.Convert("2**3"), "2 * 3 *");
}

TEST(InfixToPostfix, ConvertersDoNotShareThePreviousTokenKind) {
  vemo::CInfixToPostfix first;
  vemo::CInfixToPostfix second;
  int kind = 0;
  first.GetNextToken("5", kind);   // first: an operand came last
  second.GetNextToken("*", kind);  // second: an operator came last
  EXPECT_EQ(first.GetNextToken("-2", kind), "-");
  EXPECT_EQ(second.GetNextToken("-2", kind), "-2");
}

}  // namespace
