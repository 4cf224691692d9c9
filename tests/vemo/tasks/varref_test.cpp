/*
 * Checks the references that let text read and write a program variable, and the string stream and
 * text forms from the same engine. A plain reference writes through to the variable it was given,
 * a const one ignores text, an empty one holds its own value, and a dummy one has no text form at
 * all. The expected values pin down how odd input behaves, such as blanks, trailing letters and
 * unreadable words.
 */
#include "vemo/tasks/varref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "vemo/tasks/varrefconst.h"
#include "vemo/tasks/varrefdummy.h"
#include "vemo/tasks/varrefempty.h"
#include "vemo/utils/string/stringstream.h"
#include "vemo/utils/string/textform.h"

namespace {

// Has no stream operators, so it stands for types that cannot be turned into text. The distinct
// defaults make a stray write visible.
struct CColorLike {
  unsigned char r = 1, g = 2, b = 3, a = 4;
};

TEST(VarRef, BoolFlagTakesZeroAndOne) {
  bool flag = false;
  vemo::CVarRef<bool> ref(&flag, "showfps");
  ref.SetFromString("1");
  EXPECT_TRUE(flag);
  EXPECT_EQ(ref.ToString(), "1");
  ref.SetFromString("0");
  EXPECT_FALSE(flag);
  EXPECT_EQ(ref.ToString(), "0");
  flag = true;
  // The flag is set to true first, so that the change to false can be seen.
  ref.SetFromString("false");  // words are not read: a failed read gives false
  EXPECT_FALSE(flag);
  EXPECT_EQ(ref.GetName(), "showfps");
  EXPECT_EQ(ref.GetTypeName(), typeid(bool).name());
  EXPECT_FALSE(ref.IsReadOnly());
}

// Writing keeps six digits, so text does not always give the value back: 1234567 becomes
// "1.23457e+06", which reads as 1234570.
TEST(VarRef, FloatWritesSixSignificantDigits) {
  float value = 0;
  vemo::CVarRef<float> ref(&value, "gravity");
  ref.SetFromString("0.30000001");
  EXPECT_EQ(value, 0.30000001f);
  EXPECT_EQ(ref.ToString(), "0.3");
  ref.SetFromString("1234567");
  EXPECT_EQ(ref.ToString(), "1.23457e+06");
}

// Text that holds something unreadable, such as "abc", stores 0, while blank text ends before a
// read begins and leaves the variable alone. The start value 41 is the result of no other case, so
// a kept value cannot be mistaken for a read one.
TEST(VarRef, IntReadsTheLongestPrefixAndKeepsValueOnBlankText) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case kCases[] = {
      {"  12 apples", 12}, {"12abc", 12}, {"3.5", 3},  {"-7", -7},
      {"abc", 0},          {"", 41},      {"   ", 41},  // nothing read: the value stays
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    int value = 41;
    vemo::CVarRef<int> ref(&value, "n");
    ref.SetFromString(c.text);
    EXPECT_EQ(value, c.expected);
  }
  unsigned int count = 3;
  vemo::CVarRef<unsigned int> unsignedRef(&count, "count");
  unsignedRef.SetFromString("7x");
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(unsignedRef.ToString(), "7");
}

TEST(VarRef, ConstReferenceIgnoresText) {
  int value = 5;
  vemo::CVarRefConst<int> ref(&value, "five");
  ref.SetFromString("9");
  EXPECT_EQ(value, 5);
  EXPECT_EQ(ref.ToString(), "5");
  EXPECT_TRUE(ref.IsReadOnly());

  const std::string text = "a b";
  vemo::CVarRefConst<std::string> textRef(&text, "");
  EXPECT_EQ(textRef.ToString(), "a b");
  EXPECT_EQ(textRef.GetName(), "");
}

// No variable is passed in: the reference holds the text itself. Unlike the int reference, it
// takes blanks as they are, and an empty text clears it instead of keeping the old value.
TEST(VarRef, EmptyReferenceOwnsAWholeText) {
  std::unique_ptr<vemo::CVarRefBase> ref(new vemo::CVarRefEmpty<std::string>("greeting"));
  EXPECT_EQ(ref->ToString(), "");
  ref->SetFromString("  hello  big world  ");
  EXPECT_EQ(ref->ToString(), "  hello  big world  ");
  ref->SetFromString("");
  EXPECT_EQ(ref->ToString(), "");
  EXPECT_FALSE(ref->IsReadOnly());
  EXPECT_EQ(ref->GetTypeName(), typeid(std::string).name());
}

TEST(VarRef, DummyReferenceHasNoText) {
  CColorLike colour;
  vemo::CVarRefDummy<CColorLike> ref(&colour, "");
  ref.SetFromString("255 0 255");
  EXPECT_EQ(ref.ToString(), "");
  EXPECT_EQ(colour.r, 1);
  EXPECT_TRUE(ref.IsReadOnly());
  EXPECT_EQ(ref.GetName(), "");
}

// A standard stream would read just "two" here. Numbers are still read one word at a time, and
// GetText() returns the full text even after reading.
TEST(EngineStringStream, TextTakesTheWholeTextOtherTypesAWord) {
  vemo::stl::stringstream stream("  two words ", std::ios_base::out);  // input is added
  std::string text;
  stream >> text;
  EXPECT_EQ(text, "  two words ");
  EXPECT_EQ(stream.GetText(), "  two words ");

  vemo::stl::stringstream numbers("4 5.5");
  int first = 0;
  double second = 0;
  numbers >> first >> second;
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 5.5);
}

// Under this locale a plain stream would write 12345.5 as "12,345,5" and stop reading "2.5" at the
// point.
TEST(EngineStringStream, TextFormsIgnoreTheGlobalLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale takes over the facet made with new and deletes it, so the test must not.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  EXPECT_EQ(vemo::ValueToText(12345.5), "12345.5");
  double value = 0;
  vemo::ReadValueFromText("2.5", value);
  EXPECT_EQ(value, 2.5);
  // The global locale outlives the test, so it is put back for the tests that follow.
  std::locale::global(previous);
}

}  // namespace
