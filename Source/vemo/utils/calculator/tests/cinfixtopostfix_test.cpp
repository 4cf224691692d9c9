// Self-check of the infix-to-postfix converter: built and dropped three
// times; each fresh one converts the same formula the same way.
#include <string>

#include "vemo/tester/tester.h"
#include "vemo/utils/calculator/infixtopostfix.h"

namespace vemo {
namespace test {

int CInfixToPostfixTest() {
  tester::CCheck check;
  std::string first;
  for (int i = 0; i < 3; ++i) {
    CInfixToPostfix converter;
    const std::string postfix = converter.Convert("1 + 2 * 3");
    if (i == 0) first = postfix;
    check.Expect(!postfix.empty() && postfix == first);
  }
  return check.Result();
}

namespace {
const tester::CTester s_infixToPostfixTest(&CInfixToPostfixTest, "CInfixToPostfixTest",
                                           VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
