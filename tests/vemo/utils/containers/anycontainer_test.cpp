/*
 * Exercises a container that holds one value of varying type and hands it back through Get:
 * directly when the requested type is the held one, otherwise by way of the value's text. The
 * first tests cover conversions and values that have no text; the later ones cover copying,
 * assignment and release. Those ownership tests share the global count g_liveTracked, so each has
 * to bring it back to 0 or the next one starts from a wrong number.
 */
#include "vemo/utils/containers/anycontainer.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts live copies; a value freed twice shows as a negative count (and as an
// ASan report).
int g_liveTracked = 0;
struct CTracked {
  CTracked() { ++g_liveTracked; }
  // The copy constructor leaves id to its default of 3, so reading 3 later shows that a live
  // object was reached, not that a field was copied.
  CTracked(const CTracked&) { ++g_liveTracked; }
  ~CTracked() { --g_liveTracked; }
  int id = 3;
};

// There is no stream output operator for this type, so it has no text form and only a Get of the
// same type can return its fields.
struct CColorLike {
  unsigned char r = 255, g = 0, b = 255, a = 255;
};

TEST(AnyContainer, SameTypeComesBackUnconvertedOtherTypesThroughText) {
  const vemo::CAnyContainer seven(7);
  EXPECT_EQ(seven.Get<int>(), 7);
  EXPECT_EQ(seven.Get<std::string>(), "7");
  EXPECT_EQ(seven.Get<float>(), 7.0f);

  const vemo::CAnyContainer apples(std::string("3 apples"));
  EXPECT_EQ(apples.Get<int>(), 3);
  EXPECT_EQ(apples.Get<std::string>(), "3 apples");

  const vemo::CAnyContainer yes(true);
  EXPECT_EQ(yes.Get<std::string>(), "1");
  EXPECT_EQ(yes.Get<int>(), 1);
  EXPECT_TRUE(vemo::CAnyContainer(1).Get<bool>());

  // A literal is held as text, so each number is parsed from it: the integer types stop at the
  // point and give 12.
  const vemo::CAnyContainer attribute("12.5");
  EXPECT_EQ(attribute.Get<float>(), 12.5f);
  EXPECT_EQ(attribute.Get<int>(), 12);
  EXPECT_EQ(attribute.Get<long>(), 12L);
  EXPECT_EQ(attribute.Get<short>(), 12);
  EXPECT_EQ(attribute.Get<std::string>(), "12.5");

  const vemo::CAnyContainer tenth(0.1f);
  EXPECT_EQ(tenth.Get<std::string>(), "0.1");
  // Widening 0.1f directly would give about 0.10000000149; parsing the text "0.1" gives the double
  // 0.1 exactly.
  EXPECT_EQ(tenth.Get<double>(), 0.1);  // through the six-digit text
  EXPECT_EQ(tenth.Get<float>(), 0.1f);

  // Six significant digits are kept, so 1234567 is rounded in its text and a conversion to another
  // type would start from 1234570.
  EXPECT_EQ(vemo::CAnyContainer(1234567.0f).Get<std::string>(), "1.23457e+06");
  EXPECT_EQ(vemo::CAnyContainer(7u).Get<unsigned int>(), 7u);
}

TEST(AnyContainer, EmptyAndTextlessContainersReadFromTheEmptyText) {
  const vemo::CAnyContainer empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Get<std::string>(), "");
  EXPECT_EQ(empty.Get<int>(), 0);
  EXPECT_EQ(empty.GetVarRef(), nullptr);

  const vemo::CAnyContainer colour(CColorLike{});
  EXPECT_EQ(colour.Get<std::string>(), "");
  EXPECT_EQ(colour.Get<int>(), 0);
  EXPECT_EQ(colour.Get<CColorLike>().g, 0);
  EXPECT_EQ(colour.Get<CColorLike>().r, 255);

  const vemo::CAnyContainer word("abc");
  EXPECT_EQ(word.Get<int>(), 0);
  EXPECT_FALSE(word.Get<bool>());
}

TEST(AnyContainer, ReferenceIsReadOnlyAndUnnamed) {
  const vemo::CAnyContainer five(5);
  ASSERT_NE(five.GetVarRef(), nullptr);
  EXPECT_TRUE(five.GetVarRef()->IsReadOnly());
  EXPECT_EQ(five.GetVarRef()->GetName(), "");
  EXPECT_EQ(five.GetVarRef()->ToString(), "5");
  EXPECT_TRUE(five.GetType() == typeid(int));

  // An empty container writes nothing, which leaves the two bars side by side.
  std::ostringstream out;
  out << five << "|" << vemo::CAnyContainer() << "|" << vemo::CAnyContainer("a b");
  EXPECT_EQ(out.str(), "5||a b");
}

TEST(AnyContainer, CharPointerIsHeldAsACopiedText) {
  char* buffer = new char[4]{'a', 'b', 'c', '\0'};
  const vemo::CAnyContainer text(buffer);
  // Changing and freeing the buffer before the first read proves that the container holds its own
  // characters.
  buffer[0] = 'x';
  delete[] buffer;
  EXPECT_TRUE(text.GetType() == typeid(std::string));
  EXPECT_EQ(text.Get<std::string>(), "abc");
  EXPECT_EQ(vemo::CAnyContainer(static_cast<const char*>(nullptr)).Get<std::string>(), "");
  EXPECT_TRUE(vemo::CAnyContainer('c').GetType() == typeid(char));  // a char stays a char
}

TEST(AnyContainer, CopyOutlivesItsSource) {
  vemo::CAnyContainer* source = new vemo::CAnyContainer(std::string("hello"));
  vemo::CAnyContainer copy(*source);
  delete source;
  EXPECT_EQ(copy.Get<std::string>(), "hello");
}

TEST(AnyContainer, RepeatedCopiesAndAssignmentsFreeTheValueOnce) {
  {
    // The temporary dies at the end of this statement, so the count of 1 below is the held value
    // alone. The inner block destroys all containers before the final check.
    const vemo::CAnyContainer source{CTracked{}};
    EXPECT_EQ(g_liveTracked, 1);
    vemo::CAnyContainer first(source);
    vemo::CAnyContainer second(source);  // a second copy of the same source
    vemo::CAnyContainer assigned(42);
    assigned = first;
    vemo::CAnyContainer& same = assigned;
    // Self-assignment must not release the value before taking it again; the count would drop to
    // 0.
    assigned = same;
    EXPECT_EQ(g_liveTracked, 1);
    EXPECT_EQ(second.Get<CTracked>().id, 3);
    EXPECT_EQ(assigned.Get<CTracked>().id, 3);
  }
  EXPECT_EQ(g_liveTracked, 0);
}

TEST(AnyContainer, ContainersInGrowingArraysAndMapsAreFreedOnce) {
  {
    std::vector<vemo::CAnyContainer> attributes;
    for (int i = 0; i < 100; ++i) {
      if (i % 2 == 0)
        attributes.push_back(vemo::CAnyContainer(CTracked{}));
      else
        attributes.emplace_back(i);
    }
    // Only the 50 even indexes hold a tracked value, and the array's growth must neither duplicate
    // nor lose one.
    EXPECT_EQ(g_liveTracked, 50);
    std::vector<vemo::CAnyContainer> copied = attributes;
    std::map<std::string, vemo::CAnyContainer> byName;
    for (int i = 0; i < 100; ++i) byName[std::to_string(i)] = copied[i];
    attributes.clear();
    // The array copy and the map share the values with the cleared array, so all 50 stay alive.
    EXPECT_EQ(g_liveTracked, 50);
    EXPECT_EQ(byName["7"].Get<int>(), 7);
    EXPECT_EQ(byName["8"].Get<CTracked>().id, 3);
  }
  EXPECT_EQ(g_liveTracked, 0);
}

}  // namespace
