// The two blocks that the checks of the plain and the sorted map helper share:
// pointer values added, stepped through and removed under two keys, and int
// values added, dropped by key and removed value by value.
#pragma once

#include <list>

#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

template <class Helper, class V>
std::list<V> Walk(Helper& helper, int key) {
  std::list<V> seen;
  for (helper.Begin(key); !helper.IsEnd(); helper.Next()) seen.push_back(helper.Current());
  return seen;
}

template <class Helper>
void RunPointerBlock(Helper& helper, int* a, int* b, int* c, tester::CCheck& check) {
  using List = std::list<int*>;
  helper.Add(1, a);
  helper.Add(2, b);
  helper.Add(1, c);
  check.Expect(Walk<Helper, int*>(helper, 1) == List{a, c} && Walk<Helper, int*>(helper, 2) == List{b});
  helper.Remove(1, a);
  check.Expect(Walk<Helper, int*>(helper, 1) == List{c});
  helper.Remove(1, b);
  check.Expect(Walk<Helper, int*>(helper, 1) == List{c} && Walk<Helper, int*>(helper, 2) == List{b});
  helper.Remove(1, c);
  check.Expect(!helper.HasKey(1) && Walk<Helper, int*>(helper, 1).empty());
  helper.Remove(2, b);
  check.Expect(helper.CountKeys() == 0 && Walk<Helper, int*>(helper, 2).empty());
  helper.Remove(2, b);
  helper.Remove(1, a);
  helper.Remove(2, c);
  check.Expect(helper.CountKeys() == 0);
}

// `ordered` is what key 1 holds after adding 1, 2, 3, 5 and 4.
template <class Helper>
void RunIntBlock(Helper& helper, const std::list<int>& ordered, tester::CCheck& check) {
  const int added[] = {1, 2, 3, 5, 4};
  for (int value : added) helper.Add(1, value);
  check.Expect(helper.GetValues(1) == ordered);
  helper.RemoveKey(1);
  check.Expect(!helper.HasKey(1));
  for (int value : added) helper.Add(1, value);
  std::list<int> expected = ordered;
  for (int value = 1; value <= 5; ++value) {
    helper.RemoveValue(value);
    expected.remove(value);
    check.Expect(helper.GetValues(1) == expected && helper.HasKey(1) == !expected.empty());
  }
}

}  // namespace test
}  // namespace vemo
