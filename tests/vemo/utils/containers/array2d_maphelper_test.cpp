// The two-dimensional array, the map helpers and the weighted vector: resize
// and crop of handle arrays, removal rules of the helpers, sorted insertion,
// and weights at positions no value covers.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "vemo/utils/containers/array2d.h"
#include "vemo/utils/containers/maphelper.h"
#include "vemo/utils/containers/weightedvector.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace {

struct SCounted {
  explicit SCounted(int v) : value(v) { ++live; }
  ~SCounted() { --live; }
  int value;
  static inline int live = 0;
};
using Handle = vemo::CSmartPtr<SCounted>;

TEST(Array2D, ResizeFromEmptyKeepsASpareElementAndCropKeepsExactlyTheWindow) {
  vemo::CArray2D<Handle> array;
  EXPECT_TRUE(array.GetElements().empty());
  array.Resize(10, 10);
  EXPECT_EQ(array.GetSize(), 100);
  EXPECT_EQ(array.GetElements().size(), 101u);
  EXPECT_EQ(Handle::Manager::GetSingletonPtr()->CountHolders(nullptr), 101u);

  array[0][0] = new SCounted(1);  // inside the window below
  array[3][3] = new SCounted(2);  // inside
  array[9][9] = new SCounted(3);  // outside
  array[0][7] = new SCounted(4);  // outside
  EXPECT_EQ(SCounted::live, 4);
  array.Crop(0, 0, 5, 5);
  EXPECT_EQ(array.GetElements().size(), 25u);
  EXPECT_EQ(SCounted::live, 2);  // the two outside the window were released
  EXPECT_EQ(array[3][3]->value, 2);
  array.Resize(0, 0);
  EXPECT_EQ(SCounted::live, 0);
}

TEST(Array2D, ResizeKeepsTheOverlapAndClampsCropToTheEdge) {
  vemo::CArray2D<int> array(3, 2);
  array[2][1] = 7;  // column 2, row 1
  EXPECT_EQ(array.At(2, 1), 7);
  EXPECT_EQ(array.GetElements()[2 + 1 * 3], 7);
  array.Resize(4, 4);
  EXPECT_EQ(array.At(2, 1), 7);
  EXPECT_EQ(array.At(3, 3), 0);
  array.Crop(2, 1, 3, 1);  // the window runs past the right edge
  EXPECT_EQ(array.GetWidth(), 3);
  EXPECT_EQ(array.At(0, 0), 7);
  EXPECT_EQ(array.At(2, 0), 0);  // column 4 clamped to column 3
}

TEST(MapHelper, RemovalOfMissingValuesChangesNothingAndTheLastValueTakesItsKey) {
  vemo::CMapHelper<int, int> helper;
  helper.Add(1, 5);
  helper.Add(2, 6);
  helper.Remove(1, 9);  // not held
  helper.Remove(3, 5);  // no such key
  EXPECT_EQ(helper.GetValues(1), std::list<int>{5});
  EXPECT_EQ(helper.CountKeys(), 2u);
  helper.Remove(1, 5);
  EXPECT_FALSE(helper.HasKey(1));
  helper.Begin(1);
  EXPECT_TRUE(helper.IsEnd());
}

TEST(MapHelper, RemoveValueGoesAcrossKeysAndThePlainRemoveLooksTenThousandDeep) {
  vemo::CMapHelper<int, int> helper;
  for (int key = 0; key < 3; ++key) {
    helper.Add(key, 4);
    helper.Add(key, key);
    helper.Add(key, 4);
  }
  helper.RemoveValue(4);
  EXPECT_EQ(helper.GetValues(1), std::list<int>{1});
  helper.RemoveValue(0);
  EXPECT_FALSE(helper.HasKey(0));

  vemo::CMapHelper<int, int> deep;
  for (int i = 0; i < 10000; ++i) deep.Add(0, 1);
  deep.Add(0, 2);
  deep.Remove(0, 2);  // the 10001st value is past the look-ahead
  EXPECT_EQ(deep.GetValues(0).back(), 2);
  vemo::CMapHelperSorted<int, int> sorted;
  for (int i = 0; i < 10000; ++i) sorted.Add(0, 1);
  sorted.Add(0, 2);
  sorted.Remove(0, 2);
  EXPECT_EQ(sorted.GetValues(0).back(), 1);
}

TEST(MapHelperSorted, AddGoesBeforeEqualValuesAndPointersOrderByWhatTheyPointTo) {
  int values[] = {10, 5, 10, 7};
  vemo::CMapHelperSorted<int, int*> helper;
  for (int* v : {&values[0], &values[1], &values[2], &values[3]}) helper.Add(0, v);
  // values[2] (10) lands before values[0] (10), which was added first.
  EXPECT_EQ(helper.GetValues(0), (std::list<int*>{&values[1], &values[3], &values[2], &values[0]}));
}

TEST(WeightedVector, SetWeightAtAPositionNoValueCoversChangesNothing) {
  vemo::CWeightedVector<std::string> vector;
  vector.PushBack("a", 2);
  vector.PushBack("b", 3);
  vector.SetWeight(vector.GetTotal(), 9);
  vector.SetWeight(-1, 9);
  EXPECT_EQ(vector.GetTotal(), 5);
  vector.SetWeight(2, 1);  // "b" starts at 2
  EXPECT_EQ(vector.GetTotal(), 3);
  ASSERT_NE(vector.Find(2), nullptr);
  EXPECT_EQ(*vector.Find(2), "b");
  EXPECT_EQ(vector.Find(3), nullptr);
}

}  // namespace
