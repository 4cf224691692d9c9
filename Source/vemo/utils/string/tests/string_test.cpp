// Self-check of the string utilities: integers packed into printable text and
// back, splitting with and without a limit of parts, trimming, and two texts
// that are only built.
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/tester/tester.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {
namespace test {

namespace {

int PackingCheck() {
  tester::CCheck check;
  std::string printable;
  std::vector<int> upTo94;
  for (int c = 32; c <= 126; ++c) {
    printable += static_cast<char>(c);
    upTo94.push_back(c - 32);
  }
  // The closing "~" leaves its integer open: it ends the list.
  check.Expect(UnpackIntegers(printable) == upTo94);
  check.Expect(PackIntegers(upTo94) == printable + " ");

  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  const std::vector<int> tens(10, 94);
  std::string twenty;
  for (int i = 0; i < 10; ++i) twenty += "~ ";
  check.Expect(PackIntegers(tens) == twenty);
  std::vector<int> tensAndZero = tens;
  tensAndZero.push_back(0);
  check.Expect(UnpackIntegers(PackIntegers(tens)) == tensAndZero);

  // Values up to 9999 keep the packed text near 5,500 characters.
  std::vector<int> random;
  for (int i = 0; i < 100; ++i) random.push_back(std::rand() % 10000);
  std::vector<int> randomAndZero = random;
  randomAndZero.push_back(0);
  check.Expect(UnpackIntegers(PackIntegers(random)) == randomAndZero);
  return check.Result();
}

std::vector<std::string> NumberTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) {
    std::ostringstream stream;
    stream << i;
    texts.push_back(stream.str());
  }
  return texts;
}

std::string JoinedWith(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  for (const std::string& part : parts) joined += part + separator;
  return joined;
}

int SplittingCheck() {
  tester::CCheck check;
  const std::vector<std::string> numbers = NumberTexts();
  for (const char* separator : {"|", "foobar"}) {
    // The separator at the end leaves no empty last part.
    check.Expect(Split(separator, JoinedWith(numbers, separator)) == numbers);
  }
  const std::vector<std::string> halves = {"102", "102"};
  check.Expect(Split("12", "10212102") == halves);
  check.Expect(SplitLimited("12", "10212102", 2) == halves);

  for (const std::string separator : {"|", "foobar"}) {
    const std::string joined = JoinedWith(numbers, separator);
    std::vector<std::string> expected(numbers.begin(), numbers.begin() + 49);
    expected.push_back(joined.substr(joined.find(separator + "49" + separator) + separator.size()));
    check.Expect(SplitLimited(separator, joined, 50) == expected);
  }
  return check.Result();
}

std::string WhiteRun() {
  std::string run;
  const int length = std::rand() % 100;
  for (int i = 0; i < length; ++i) run += (std::rand() % 2 == 1) ? ' ' : '\t';
  return run;
}

int TrimmingCheck() {
  tester::CCheck check;
  const std::string path = "foo/bar/fucked/up/beoynd/regonization";
  std::string copy = path;
  const std::string trimmed = TrimWhiteSpace(copy);
  check.Expect(copy == path && trimmed == path);

  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  // Pairs of a plain text and the same text padded with white space in front,
  // behind, or both; trimming the padded one gives the plain one.
  for (int pair = 1; pair <= 3; ++pair) {
    std::string plain;
    std::string padded;
    if (pair != 2)
      for (int i = 0; i < 100; ++i) padded += WhiteRun();
    for (int i = 0; i < 100; ++i) {
      plain += "foo bar";
      plain += "foo\tbar";
    }
    padded += plain;
    if (pair != 1)
      for (int i = 0; i < 100; ++i) padded += WhiteRun();
    check.Expect(TrimWhiteSpace(padded) == plain);
  }
  // Carriage returns go from the end only (a line read from a file written
  // on Windows), blanks before them too; one in front stays.
  const struct {
    const char* text;
    const char* trimmed;
  } kReturns[] = {
      {"foo\r", "foo"},   {"foo \r\r", "foo"}, {"foo\r \t", "foo"},
      {"\rfoo", "\rfoo"}, {"\t\r\r", ""},      {"a\rb\r", "a\rb"},
  };
  for (const auto& c : kReturns) {
    std::string text = c.text;
    check.Expect(TrimWhiteSpace(text) == c.trimmed && text == c.trimmed);
  }
  return check.Result();
}

int QuotedTextCheck() {
  for (int i = 0; i < 2; ++i) {
    const std::string quoted = "\"abcdefghiklmopqrstuvxyz\xE5\xE4\xF6\"";
    (void)quoted;
  }
  return 0;
}

int NumberTextCheck() {
  const std::string number = "-123456789.0";
  (void)number;
  return 0;
}

}  // namespace

int StringTest() {
  const int failures =
      PackingCheck() + SplittingCheck() + TrimmingCheck() + QuotedTextCheck() + NumberTextCheck();
  return failures;
}

namespace {
const tester::CTester s_stringTest(&StringTest, "StringTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
