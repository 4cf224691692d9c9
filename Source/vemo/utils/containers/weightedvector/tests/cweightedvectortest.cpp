// Self-check of the weighted vector: three texts laid end to end, one of them
// given a new weight, then cleared.
#include <string>

#include "vemo/tester/tester.h"
#include "vemo/utils/containers/weightedvector.h"

namespace vemo {
namespace test {

namespace {

bool StartsAre(const CWeightedVector<std::string>& vector, int a, int b, int c) {
  const auto& elements = vector.GetElements();
  // The size is checked first: with fewer than three values the steps below would run past the
  // map's end.
  if (elements.size() != 3) return false;
  auto element = elements.begin();
  const int first = element->first;
  const int second = (++element)->first;
  const int third = (++element)->first;
  return first == a && second == b && third == c;
}

}  // namespace

int CWeightedVectorTest() {
  tester::CCheck check;
  CWeightedVector<std::string> vector;
  check.Expect(vector.GetTotal() == 0);
  vector.PushBack("Annika", 5);
  // The hex escape ends at the "s", which is no hex digit, so \xE4 is a single byte.
  vector.PushBack("h\xE4st", 1);
  vector.PushBack("Sandberg", 5);
  check.Expect(vector.GetTotal() == 11 && StartsAre(vector, 0, 5, 6));
  // Position 5 lies in the second value, whose weight goes from 1 to 5: the third start moves from
  // 6 to 10 and the total from 11 to 15.
  vector.SetWeight(5, 5);
  check.Expect(vector.GetTotal() == 15 && StartsAre(vector, 0, 5, 10));
  check.Expect(vector.Find(9) != nullptr && *vector.Find(9) == "h\xE4st");
  // The total, 15, is one past the last covered position, so no value matches and the weights
  // stay.
  vector.SetWeight(vector.GetTotal(), 1);
  check.Expect(vector.GetTotal() == 15 && StartsAre(vector, 0, 5, 10));
  vector.Clear();
  check.Expect(vector.GetTotal() == 0 && vector.GetCount() == 0);
  return check.Result();
}

namespace {
const tester::CTester s_weightedVectorTest(&CWeightedVectorTest, "CWeightedVectorTest",
                                           VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
