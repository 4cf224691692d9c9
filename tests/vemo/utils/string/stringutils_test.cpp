/*
 * Pins down the exact behaviour of the string helpers, including the results a caller might not
 * expect. Most tests call a helper on literal input and compare the result; the larger groups run
 * through tables, where SCOPED_TRACE names the failing row. Helpers that edit their argument are
 * checked both by return value and by the changed string. Together the cases fix how quotes, empty
 * input, limits and out-of-range values are treated.
 */
#include "vemo/utils/string/stringutils.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Parts = std::vector<std::string>;
constexpr auto kNotFound = std::string::npos;

TEST(StringUtils, FindOutsideQuotesSkipsQuotedMatches) {
  struct Case {
    const char* needle;
    const char* text;
    std::string::size_type start;
    std::string::size_type expected;
  };
  // Positions count the characters after the escapes are resolved. In the first row the text is a
  // ";" b; c, so the quoted separator sits at 3 and the expected one at 7.
  const Case kCases[] = {
      {";", "a \";\" b; c", 0, 7},       // quoted ';' before a plain one
      {";", "a \"b; c", 0, kNotFound},   // an unclosed quote hides the only ';'
      {";", "x; \"y\"", 0, 1},           // match before any quote
      {";", "\"a;\" \"b;\" c;", 0, 11},  // two pairs to step over
      {";", "\"a\";", 0, 3},             // right after the closing quote
      {";", "ab", 0, kNotFound},
      {";", "\"a;\" b;", 3,
       kNotFound},  // pairing starts at `start`: the quote at 3 opens, unclosed
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vemo::FindOutsideQuotes(c.needle, c.text, c.start), c.expected);
  }
}

TEST(StringUtils, FindFirstOfOutsideQuotesUsesTheSet) {
  EXPECT_EQ(vemo::FindFirstOfOutsideQuotes("=(", "\"a(b\" c=d", 0), 7u);
  EXPECT_EQ(vemo::FindFirstOfOutsideQuotes("=(", "\"a(b=\"", 0), kNotFound);
  EXPECT_EQ(vemo::FindFirstOfOutsideQuotes("=(", "f(x)", 0), 1u);
}

// Empty parts are dropped from the result, yet they use up the limit: ",a,b,c" with limit 3 splits
// into an empty part, "a" and "b,c", and two parts are returned. Limits of 1 and 0 both give back
// the whole text. Quotes stay in the parts.
TEST(StringUtils, SplitFunctionsFollowTheirRules) {
  struct Case {
    int kind;  // 0 Split, 1 SplitLimited, 2 SplitOutsideQuotes, 3 SplitOutsideQuotesLimited
    const char* separator;
    const char* text;
    int limit;
    Parts expected;
  };
  const Case kCases[] = {
      {0, ",", ",a,,b,", 0, {"a", "b"}},
      {0, ",", "", 0, {}},
      {0, "::", "a::b::c", 0, {"a", "b", "c"}},
      {0, ",", "\"x,y\"", 0, {"\"x", "y\""}},
      {1, ",", "a,b,c,d", 2, {"a", "b,c,d"}},
      {1, ",", ",a,b,c", 3, {"a", "b,c"}},  // the leading empty part counts
      {1, ",", "a,b", 1, {"a,b"}},
      {1, ",", "a,b", 0, {"a,b"}},
      {2, ",", "1,\"a,b\",x", 0, {"1", "\"a,b\"", "x"}},
      {2, ";", "say(\"a;b\"); quit", 0, {"say(\"a;b\")", " quit"}},
      {3, "=", "name=a=b", 2, {"name", "a=b"}},
      {3, "=", "\"a=b\"=c=d", 2, {"\"a=b\"", "c=d"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Parts got;
    // The limit column has no effect for kinds 0 and 2, whose functions take no limit.
    switch (c.kind) {
      case 0:
        got = vemo::Split(c.separator, c.text);
        break;
      case 1:
        got = vemo::SplitLimited(c.separator, c.text, c.limit);
        break;
      case 2:
        got = vemo::SplitOutsideQuotes(c.separator, c.text);
        break;
      default:
        got = vemo::SplitOutsideQuotesLimited(c.separator, c.text, c.limit);
        break;
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(StringUtils, TrimWhiteSpaceChangesItsArgument) {
  std::string text = "\t a b \t\r";
  EXPECT_EQ(vemo::TrimWhiteSpace(text), "a b");
  EXPECT_EQ(text, "a b");

  std::string leadingReturn = "\rab ";
  // A leading carriage return stays when text follows it, although a trailing one is removed.
  EXPECT_EQ(vemo::TrimWhiteSpace(leadingReturn), "\rab");

  std::string blank = " \t ";
  EXPECT_EQ(vemo::TrimWhiteSpace(blank), "");
  // Text made up of blanks and carriage returns alone becomes empty, even where the return comes
  // first.
  for (const char* onlyBlanks : {"\r", " \r", "\t\r\r "}) {
    std::string trimmed = onlyBlanks;
    EXPECT_EQ(vemo::TrimWhiteSpace(trimmed), "");
  }
}

// The two ends are treated separately, so the quotes need not match or even come in pairs. A lone
// quote gives an empty string, and of doubled quotes one stays at each end.
TEST(StringUtils, RemoveQuotesTakesOneFromEachEnd) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case kCases[] = {
      {"\"abc'", "abc"}, {"\"", ""}, {"", ""}, {"''x''", "'x'"}, {"abc", "abc"}, {"a\"", "a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(vemo::RemoveQuotes(text), c.expected);
    EXPECT_EQ(text, c.expected);
  }
}

// A positive count limits the replacements and -1 replaces until no match is left. Zero and -2
// replace nothing, so not every negative count means "all".
TEST(StringUtils, StringReplaceHonoursTheCount) {
  EXPECT_EQ(vemo::StringReplace("a", "x", "banana", 1), "bxnana");
  EXPECT_EQ(vemo::StringReplace("a", "x", "banana", -1), "bxnxnx");
  EXPECT_EQ(vemo::StringReplace("a", "x", "banana", 2), "bxnxna");
  EXPECT_EQ(vemo::StringReplace("a", "x", "banana", 0), "banana");
  EXPECT_EQ(vemo::StringReplace("a", "x", "banana", -2), "banana");
  // The inserted text is searched again.
  EXPECT_EQ(vemo::StringReplace("aa", "a", "aaaa", -1), "a");
  // Beyond the callers' limits it still ends.
  EXPECT_EQ(vemo::StringReplace("a", "ab", "aa", -1), "abab");
  // An empty search text leaves the input as it is, even with the unlimited count.
  EXPECT_EQ(vemo::StringReplace("", "x", "abc", -1), "abc");
}

TEST(StringUtils, CaseFolding) {
  EXPECT_EQ(vemo::StringToUpper("Abc1.png"), "ABC1.PNG");
  EXPECT_EQ(vemo::StringToLower("AbC1.PNG"), "abc1.png");
}

TEST(StringUtils, ContainsAndFindBytes) {
  EXPECT_TRUE(vemo::ContainsString("", "anything"));
  EXPECT_TRUE(vemo::ContainsString("", ""));
  EXPECT_FALSE(vemo::ContainsString("a", ""));
  EXPECT_TRUE(vemo::ContainsString("nan", "banana"));

  // The null in the middle shows that the byte functions go by the given length and not by a
  // terminator. The needle with a null needs an explicit length for the same reason.
  const char buffer[] = "xaab\0c";
  EXPECT_EQ(vemo::FindBytes("ab", buffer, 4), 2);  // doubled first byte before the match
  EXPECT_EQ(vemo::FindBytes(std::string("\0c", 2), buffer, 6), 4);
  EXPECT_EQ(vemo::FindBytes("c", buffer, 5), -1);  // beyond the given length
  // An empty needle is not found in a filled buffer, unlike ContainsString above, which accepts
  // it. ContainsBytes accepts it just when the buffer length is zero as well.
  EXPECT_EQ(vemo::FindBytes("", buffer, 4), -1);
  EXPECT_EQ(vemo::FindBytes("xaabxx", buffer, 4), -1);
  EXPECT_TRUE(vemo::ContainsBytes("aab", buffer, 4));
  EXPECT_FALSE(vemo::ContainsBytes("", buffer, 4));
  EXPECT_TRUE(vemo::ContainsBytes("", buffer, 0));
  EXPECT_FALSE(vemo::ContainsBytes("a", static_cast<const char*>(nullptr), 3));
}

// Digits, signs and points pass in any arrangement, so a true result does not mean that the text
// converts to a number. Exponents and blanks are refused.
TEST(StringUtils, IsNumberOnlyLooksAtCharacters) {
  EXPECT_TRUE(vemo::IsNumber("++"));
  EXPECT_TRUE(vemo::IsNumber("-1.5"));
  EXPECT_TRUE(vemo::IsNumber("1.2.3"));
  EXPECT_FALSE(vemo::IsNumber(""));
  EXPECT_FALSE(vemo::IsNumber("1e3"));
  EXPECT_FALSE(vemo::IsNumber(" 1"));
}

TEST(StringUtils, Prefixes) {
  EXPECT_TRUE(vemo::StartsWith("", "abc"));
  EXPECT_TRUE(vemo::StartsWith("ab", "abc"));
  EXPECT_FALSE(vemo::StartsWith("abcd", "abc"));
  EXPECT_FALSE(vemo::StartsWith("b", "abc"));
  EXPECT_EQ(vemo::RemovePrefix("ab", "abcd"), "cd");
  EXPECT_EQ(vemo::RemovePrefix("xy", "abcd"), "cd");  // characters are not compared
  // A prefix longer than the text gives an empty string.
  EXPECT_EQ(vemo::RemovePrefix("abcdef", "abc"), "");
}

TEST(StringUtils, AlphanumericFilters) {
  EXPECT_EQ(vemo::KeepAlphanumerics("a_b-9 Z!"), "ab9Z");
  // Other characters are replaced by the entry at (code % 61) in the order digits, capitals, small
  // letters. For '_' that is 95 % 61 = 34, which is 'Y'.
  EXPECT_EQ(vemo::MakeAlphanumeric("my_file"), "myYfile");
  EXPECT_EQ(vemo::MakeAlphanumeric(" _.-~"), "WYkj4");
  EXPECT_EQ(vemo::MakeAlphanumeric(std::string("\xff\x00", 2)), "B0");  // 255 % 61 = 11
}

// Each '~' stands for 94, and the character that ends a number is 32 plus the remainder. So 200 =
// 94 + 94 + 12 becomes two tildes and character 44, a comma.
TEST(StringUtils, IntegerPacking) {
  EXPECT_EQ(vemo::PackInteger(0), " ");
  EXPECT_EQ(vemo::PackInteger(93), "}");
  EXPECT_EQ(vemo::PackInteger(94), "~ ");
  EXPECT_EQ(vemo::PackInteger(200), std::string("~~") + static_cast<char>(44));
  EXPECT_EQ(vemo::PackIntegers({5, 200}), std::string("%~~,"));
  // Unpacking adds the number still open at the end of the text, so the result has a trailing 0
  // after complete numbers and is {0} for empty text.
  EXPECT_EQ(vemo::UnpackIntegers(vemo::PackIntegers({5, 200})), (std::vector<int>{5, 200, 0}));
  EXPECT_EQ(vemo::UnpackIntegers(""), (std::vector<int>{0}));
  EXPECT_EQ(vemo::UnpackIntegers(vemo::PackIntegers({0, 93, 94, 1000})),
            (std::vector<int>{0, 93, 94, 1000, 0}));
  // A run of '~' longer than an int holds stops at the largest int (it
  // overflowed before); bytes below the space count negative, held likewise.
  const std::string tildes(std::numeric_limits<int>::max() / 94 + 10, '~');
  EXPECT_EQ(vemo::UnpackIntegers(tildes + "!"),
            (std::vector<int>{std::numeric_limits<int>::max(), 0}));
  EXPECT_EQ(vemo::UnpackIntegers(std::string(1, '\0')), (std::vector<int>{-32, 0}));
}

TEST(StringUtils, ControlCharactersAreShownEscaped) {
  struct Case {
    std::string text;
    const char* shown;
  };
  // Backslashes and bytes from 0x80 up pass unchanged, so UTF-8 text stays readable, but the shown
  // form cannot be turned back into the input without doubt.
  const Case kCases[] = {
      {"plain text", "plain text"},
      {"a\rb\nc\td", "a\\rb\\nc\\td"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1b[31m\x7f", "\\x1b[31m\\x7f"},
      {"back\\slash and \xc3\xa9", "back\\slash and \xc3\xa9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(vemo::EscapeControlCharacters(c.text), c.shown);
  }
}

}  // namespace
