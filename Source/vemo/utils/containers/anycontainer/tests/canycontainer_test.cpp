// Self-check of the any-value holder: empty holders, values of several types
// read back as their own type and as others, a type without a text form, and
// holders copied into a vector.
#include <string>
#include <typeinfo>
#include <vector>

#include "vemo/tester/tester.h"
#include "vemo/utils/containers/anycontainer.h"

namespace vemo {
namespace test {

namespace {

// A value with no text form: read from another type's text it stays 0.
struct CAnyFucker {
  explicit CAnyFucker(int v = 0) : value(v) {}
  int value;
};

std::string TypeName(const CAnyContainer& holder) {
  return holder.GetVarRef() != nullptr ? holder.GetVarRef()->GetTypeName() : std::string();
}

bool IsEmptyHolder(const CAnyContainer& holder) {
  return TypeName(holder).empty() && holder.ToString().empty() && holder.GetType() == typeid(void);
}

// Reads the holder as nine types; every reading should give 1 (the fixture 0).
bool ReadsAsOne(const CAnyContainer& holder) {
  return holder.Get<int>() == 1 && holder.Get<unsigned int>() == 1u && holder.Get<float>() == 1.0f &&
         holder.Get<double>() == 1.0 && holder.Get<short>() == 1 && holder.Get<long>() == 1 &&
         holder.Get<bool>() && holder.Get<std::string>() == "1" &&
         holder.Get<CAnyFucker>().value == 0;
}

}  // namespace

int CAnyContainerTest() {
  tester::CCheck check;
  {
    CAnyContainer a;
    check.Expect(IsEmptyHolder(a));
    a = 1;
    check.Expect(a.Get<int>() == 1);
    a = 2u;
    check.Expect(a.Get<unsigned int>() == 2u);
    a = std::string("rascal");
    check.Expect(a.Get<std::string>() == "rascal");
    a = CAnyContainer();
    check.Expect(IsEmptyHolder(a));
    a = CAnyFucker(5);
    check.Expect(a.Get<CAnyFucker>().value == 5 && a.ToString().empty());
    check.Expect(TypeName(a) == typeid(CAnyFucker).name());
  }
  {
    CAnyContainer b(1);
    check.Expect(ReadsAsOne(b));
    b = std::string("1");
    check.Expect(ReadsAsOne(b));
  }
  {
    CAnyContainer c(1);
    CAnyContainer d(std::string("2"));
    check.Expect(c.Get<int>() == 1 && d.Get<int>() == 2);
  }
  {
    std::vector<CAnyContainer> holders;
    holders.push_back(CAnyContainer(0));
    holders.push_back(CAnyContainer(std::string("1")));
    holders.push_back(CAnyContainer(2));
    holders.push_back(CAnyContainer(CAnyFucker(3)));
    check.Expect(holders.size() == 4 && holders[1].Get<int>() == 1 && holders[2].Get<int>() == 2 &&
                 holders[3].Get<CAnyFucker>().value == 3);
  }
  return check.Result();
}

namespace {
const tester::CTester s_anyContainerTest(&CAnyContainerTest, "CAnyContainerTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
