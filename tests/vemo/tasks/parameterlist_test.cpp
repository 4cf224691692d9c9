/*
 * Checks the console's value kinds (0 empty, 1 text, 2 number) and the list that owns such values.
 * The first tests convert between text and number on single values, the later ones read, copy and
 * remove values through the list. A value handed to Push belongs to the list from then on, and a
 * counter of live objects shows when it is freed.
 */
#include "vemo/tasks/parameterlist.h"

#include <gtest/gtest.h>

#include <string>

#include "vemo/tasks/variable.h"
#include "vemo/tasks/variablenumber.h"
#include "vemo/tasks/variablestring.h"

namespace {

// Counts the value objects alive, to see what the list deletes.
int g_liveProbes = 0;
// Only the text constructor counts up, while the destructor counts down for any object. A probe
// made by the implicit copy constructor would therefore leave the counter one too low.
struct CProbe : vemo::CVariableString {
  explicit CProbe(const std::string& text) : CVariableString(text) { ++g_liveProbes; }
  ~CProbe() override { --g_liveProbes; }
};

TEST(ConsoleValues, NumberTextFormHasSixSignificantDigits) {
  struct Case {
    double number;
    const char* text;
  };
  // The exponent form starts where six digits no longer hold the whole part, so 100000 stays plain
  // and 1000000 becomes 1e+06. On the small side 0.0001 is still plain and 0.00001 is not.
  // Negative zero keeps its sign.
  const Case kCases[] = {
      {3, "3"},           {0.5, "0.5"},       {-1.5, "-1.5"},     {3.14159265, "3.14159"},
      {2.0000004, "2"},   {100000, "100000"}, {1000000, "1e+06"}, {1234567, "1.23457e+06"},
      {0.0001, "0.0001"}, {0.00001, "1e-05"}, {0.1, "0.1"},       {-0.0, "-0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vemo::CVariableNumber(c.number).GetString(), c.text);
    vemo::CVariableString text;
    text.SetNumber(c.number);
    EXPECT_EQ(text.GetString(), c.text);
    EXPECT_EQ(text.GetType(), 1);  // stays a text value
  }
}

TEST(ConsoleValues, NumberIsReadFromTheLongestPrefix) {
  struct Case {
    const char* text;
    double number;
  };
  // Leading spaces are skipped and reading stops at the first character that no longer fits:
  // "-2.5e-1x" gives -0.25. Text without a number at its start gives 0.
  const Case kCases[] = {
      {"12abc", 12},       {"42 apples", 42}, {"   7", 7}, {".5", 0.5}, {"1e3", 1000},
      {"-2.5e-1x", -0.25}, {"abc", 0},        {"", 0},     {"  ", 0},   {"+3", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(vemo::CVariableString(c.text).GetNumber(), c.number);
    // Starts at 99 so that the rows expecting 0 show the old number being overwritten, not kept.
    vemo::CVariableNumber number(99);
    number.SetString(c.text);
    EXPECT_DOUBLE_EQ(number.GetNumber(), c.number);
    EXPECT_EQ(number.GetType(), 2);  // stays a number value
  }
  vemo::CVariableNumber number;
  number.SetString("1e3");
  // The number value keeps no source text, so it writes its own form of 1000.
  EXPECT_EQ(number.GetString(), "1000");
}

TEST(ConsoleValues, EmptyValueIsOnlyTypeZeroAndIgnoresSetting) {
  vemo::CVariable empty;
  empty.SetString("x");
  empty.SetNumber(5);
  EXPECT_EQ(empty.GetString(), "");
  EXPECT_EQ(empty.GetNumber(), 0.0);
  EXPECT_EQ(empty.GetType(), 0);
  EXPECT_TRUE(empty.IsType(0));
  EXPECT_FALSE(empty.IsType(1));
  EXPECT_FALSE(empty.IsType(2));
}

TEST(ParameterList, TypedGettersReadEachKind) {
  vemo::CParameterList list;
  list.PushString("abc");
  list.PushNumber(2.5);
  list.PushEmpty();
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetType(0), 1);
  EXPECT_EQ(list.GetType(1), 2);
  EXPECT_EQ(list.GetType(2), 0);
  EXPECT_TRUE(list.IsType(1, 2));
  EXPECT_FALSE(list.IsType(1, 1));
  EXPECT_EQ(list.GetString(1), "2.5");
  // Reading text that holds no number gives 0, not an error.
  EXPECT_EQ(list.GetNumber(0), 0.0);
  EXPECT_EQ(list.GetString(2), "");
  list.DeleteAll();
}

TEST(ParameterList, IndexPastTheEndReadsAsTheEmptyValue) {
  vemo::CParameterList list;
  // The first round reads a list that was never filled, the second one that was filled and emptied
  // again. The old values must not show through.
  for (int round = 0; round < 2; ++round) {
    for (int index : {0, 1, 5, -1}) {
      SCOPED_TRACE(index);
      EXPECT_EQ(list.GetType(index), 0);
      EXPECT_TRUE(list.IsType(index, 0));
      EXPECT_FALSE(list.IsType(index, 1));
      EXPECT_FALSE(list.IsType(index, 2));
      EXPECT_EQ(list.GetString(index), "");
      EXPECT_EQ(list.GetNumber(index), 0.0);
      // Unlike the typed getters, this one returns null past the end, so a caller has to check it.
      EXPECT_EQ(list.GetVariable(index), nullptr);
    }
    list.PushNumber(1);
    list.PushNumber(2);
    list.PopFront();
    list.PopFront();
  }
  list.PopFront();  // on an empty list: nothing
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(ParameterList, PushCopyKeepsKindTextAndNumber) {
  vemo::CVariableString text("12.5 m");
  vemo::CVariableNumber number(3.25);
  vemo::CVariable empty;
  vemo::CParameterList list;
  list.PushCopy(text);
  list.PushCopy(number);
  list.PushCopy(empty);
  for (int i = 0; i < 3; ++i) {
    vemo::CVariable* original = i == 0   ? static_cast<vemo::CVariable*>(&text)
                                : i == 1 ? static_cast<vemo::CVariable*>(&number)
                                         : &empty;
    EXPECT_EQ(list.GetType(i), original->GetType());
    EXPECT_EQ(list.GetString(i), original->GetString());
    EXPECT_EQ(list.GetNumber(i), original->GetNumber());
    // The list must hold an object of its own, because it deletes its values and the originals
    // here are locals.
    EXPECT_NE(list.GetVariable(i), original);
  }
  list.DeleteAll();
}

TEST(ParameterList, PopFrontDeletesTheFirstAndMovesTheRestDown) {
  {
    vemo::CParameterList list;
    list.Push(new CProbe("a"));
    list.Push(new CProbe("b"));
    list.Push(new CProbe("c"));
    list.PopFront();
    // Three probes were pushed and PopFront deleted "a", which leaves two.
    EXPECT_EQ(g_liveProbes, 2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetString(0), "b");
    EXPECT_EQ(list.GetString(1), "c");
    list.DeleteAll();
    EXPECT_EQ(g_liveProbes, 0);
  }
  EXPECT_EQ(g_liveProbes, 0);  // the list going after DeleteAll frees nothing twice
}

TEST(ParameterList, ValuesLeftInAListAreFreedWithItAndCopiesAreDeep) {
  {
    vemo::CParameterList list;
    list.Push(new CProbe("a"));
    list.PushNumber(4);
    vemo::CParameterList copy(list);
    EXPECT_EQ(g_liveProbes, 1);  // the copy holds a plain text value
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetString(0), "a");
    EXPECT_EQ(copy.GetNumber(1), 4.0);
    EXPECT_NE(copy.GetVariable(0), list.GetVariable(0));
    // The target already holds two values, which the assignment has to replace without leaking or
    // sharing them.
    copy = list;
    vemo::CParameterList& same = copy;
    // Assigning a list to itself must not free the values before they are copied, or "a" would be
    // lost.
    copy = same;
    EXPECT_EQ(copy.GetString(0), "a");
  }
  // Both lists are gone and the single probe was freed once. A second delete through the copy
  // would take the counter below zero.
  EXPECT_EQ(g_liveProbes, 0);
}

}  // namespace
