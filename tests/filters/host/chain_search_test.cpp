// Chains of conversions over interface tables made up for the test: the
// tables of the manager, without any library behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/host/manager.h"

namespace {

using db_filter::DataType;
using db_filter::RegisteredInterface;

DataType v(std::uint32_t version) {
  std::u16string name(u"v");
  name.push_back(static_cast<char16_t>(u'0' + version % 10));
  return DataType{version, name, {}};
}
DataType named(const char16_t* name) { return DataType{0, name, {}}; }

struct Step {
  const char16_t* library;
  DataType from;
  DataType to;
};

// A manager over the steps, each its own interface number within its
// library; chains are shown as "library:number" texts.
class Chains {
 public:
  explicit Chains(const std::vector<Step>& steps) : manager_(registered(steps)) {}

  std::vector<std::u16string> find(const DataType& from, const DataType& to) const {
    const auto chain = manager_.findChain(from, to);
    if (!chain) return {u"none"};
    std::vector<std::u16string> names;
    for (std::size_t position : *chain) {
      const auto& f = manager_.interfaceTable()[position];
      names.push_back(f.dllPath + u":" + std::u16string(1, static_cast<char16_t>(u'0' + f.number)));
    }
    return names;
  }

 private:
  static std::vector<RegisteredInterface> registered(const std::vector<Step>& steps) {
    std::vector<RegisteredInterface> out;
    std::u16string last;
    std::uint32_t number = 0;
    for (const Step& s : steps) {
      number = s.library == last ? number + 1 : 0;
      last = s.library;
      out.push_back(RegisteredInterface{s.library, number, s.from, s.to});
    }
    return out;
  }
  db_filter::Manager manager_;
};

using Names = std::vector<std::u16string>;

// The seven conversions of the filter library, as registration finds them.
Chains lintelLike() {
  const DataType v01 = v(0x100), v10{0x201, u"v10", {}};
  const DataType xml = named(u"XML"), kws = named(u"KWS"), damaged = named(u"damaged");
  return Chains({{u"L", v01, v10},
                 {u"L", v10, v01},
                 {u"L", v10, xml},
                 {u"L", damaged, v10},
                 {u"L", kws, v10},
                 {u"L", v10, kws},
                 {u"L", xml, v10}});
}

TEST(ChainSearchTest, ConversionsOfTheFilterLibrary) {
  const Chains chains = lintelLike();
  const DataType v01 = v(0x100), v10{0x201, u"v10", {}};
  EXPECT_EQ(Names{u"L:0"}, chains.find(v01, v10));
  EXPECT_EQ(Names{u"L:1"}, chains.find(v10, v01));
  EXPECT_EQ(Names{u"L:2"}, chains.find(v10, named(u"XML")));
  EXPECT_EQ(Names{u"L:6"}, chains.find(named(u"XML"), v10));
  EXPECT_EQ(Names{u"L:3"}, chains.find(named(u"damaged"), v10));
  EXPECT_EQ((Names{u"L:6", u"L:5"}), chains.find(named(u"XML"), named(u"KWS")));
  EXPECT_EQ((Names{u"L:0", u"L:2"}), chains.find(v01, named(u"XML")));
  EXPECT_EQ(Names{}, chains.find(v10, v10));
  // Upwards only: XML goes up to 1.0, and the way down to 0.1 is another
  // direction.
  EXPECT_EQ(Names{u"none"}, chains.find(named(u"XML"), v01));
  EXPECT_EQ(Names{u"none"}, chains.find(v10, named(u"nowhere")));
}

TEST(ChainSearchTest, UpwardsTheLargestStepThatDoesNotPassTheTargetComesFirst) {
  const Chains chains({{u"a", v(1), v(2)},
                       {u"a", v(2), v(3)},
                       {u"b", v(1), v(3)},
                       {u"b", v(3), v(4)},
                       {u"c", v(1), v(5)}});
  EXPECT_EQ((Names{u"b:0", u"b:1"}), chains.find(v(1), v(4)));
  EXPECT_EQ((Names{u"a:0"}), chains.find(v(1), v(2)));
  EXPECT_EQ((Names{u"c:0"}), chains.find(v(1), v(5)));
}

TEST(ChainSearchTest, DownwardsTheSmallestStepThatDoesNotPassBelowTheTarget) {
  const Chains chains({{u"a", v(5), v(4)},
                       {u"a", v(5), v(2)},
                       {u"a", v(4), v(3)},
                       {u"a", v(2), v(1)},
                       {u"a", v(3), v(1)}});
  EXPECT_EQ((Names{u"a:1", u"a:3"}), chains.find(v(5), v(1)));
  EXPECT_EQ((Names{u"a:0", u"a:2"}), chains.find(v(5), v(3)));
}

TEST(ChainSearchTest, CyclesEndInNoChain) {
  const Chains up({{u"a", v(1), v(2)}, {u"a", v(2), v(1)}, {u"a", v(2), v(3)}, {u"a", v(3), v(2)}});
  EXPECT_EQ(Names{u"none"}, up.find(v(1), v(4)));
  EXPECT_EQ(Names{u"none"}, up.find(v(3), v(0x9)));
  const Chains down({{u"a", v(3), v(2)}, {u"a", v(2), v(3)}});
  EXPECT_EQ(Names{u"none"}, down.find(v(3), v(1)));
  const Chains named3({{u"a", named(u"P"), named(u"Q")}, {u"a", named(u"Q"), named(u"P")}});
  EXPECT_EQ(Names{u"none"}, named3.find(named(u"P"), named(u"R")));
}

TEST(ChainSearchTest, ANamedTargetPrefersTheDirectStepThenShortChains) {
  const DataType t = named(u"T");
  const Chains direct({{u"a", v(1), v(2)}, {u"a", v(2), t}, {u"b", v(1), t}});
  EXPECT_EQ(Names{u"b:0"}, direct.find(v(1), t));

  // Into T from 2 and from 3: the chain through 2 is found first and limits
  // the next lead to one step more than its own; the later candidate that
  // still finds a lead within that limit is the one taken.
  const Chains through({{u"a", v(1), v(2)}, {u"a", v(2), v(3)}, {u"b", v(2), t}, {u"b", v(3), t}});
  EXPECT_EQ((Names{u"a:0", u"a:1", u"b:1"}), through.find(v(1), t));
  // A lead two steps longer is past the limit.
  const Chains limited({{u"a", v(1), v(2)},
                        {u"a", v(2), v(3)},
                        {u"a", v(3), v(4)},
                        {u"b", v(2), t},
                        {u"b", v(4), t}});
  EXPECT_EQ((Names{u"a:0", u"b:0"}), limited.find(v(1), t));
}

TEST(ChainSearchTest, NoChainBetweenUnrelatedFormats) {
  const Chains chains({{u"a", v(1), v(2)}, {u"a", named(u"P"), v(3)}});
  EXPECT_EQ(Names{u"none"}, chains.find(v(2), v(1)));
  EXPECT_EQ(Names{u"none"}, chains.find(v(1), v(3)));
  EXPECT_EQ(Names{u"none"}, chains.find(v(3), named(u"P")));
}

}  // namespace
