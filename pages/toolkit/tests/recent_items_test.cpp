#include "pages/toolkit/recent_items.h"

#include "pages/toolkit/tests/toolkit_fixture.h"

namespace pelmar::toolkit::test {
namespace {

using registry::Root;

constexpr std::u16string_view kQuotations = u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List";
constexpr std::int32_t kQuotation = 4;

class RecentItemsTest : public ToolkitRegistryTest {
 protected:
  void SetUp() override {
    ToolkitRegistryTest::SetUp();
    store().CreateKey(Root::LocalMachine, kQuotations);
    store().SetString(Root::LocalMachine, kQuotations, u"Head", u"Quotation");
    store().SetString(Root::LocalMachine, kQuotations, u"Max", u"5");
  }
  // Stores items at positions 1, 2, ...; "" stores an empty item.
  void Items(std::initializer_list<const char16_t*> items) {
    int pos = 1;
    for (auto item : items) store().SetString(Root::LocalMachine, kQuotations, u"Quotation " + ToText(pos++), item);
  }
  static std::vector<BStr> List() {
    std::vector<BStr> out;
    const Variant list = modMIDCache::GetRecentList(kQuotation);
    for (const auto& v : list.Items()) out.push_back(v.ToBStr());
    return out;
  }
  using L = std::vector<BStr>;
};

TEST_F(RecentItemsTest, AddingWorksAsMostRecentlyUsed) {
  struct Case {
    std::initializer_list<const char16_t*> before;
    const char16_t* added;
    L after;
  };
  const Case cases[] = {
      {{u"A", u"B", u"C"}, u"B", {u"B", u"A", u"C"}},
      {{u"A", u"B", u"C"}, u"D", {u"D", u"A", u"B", u"C"}},
      {{u"E1", u"E2", u"E3", u"E4", u"E5"}, u"X", {u"X", u"E1", u"E2", u"E3", u"E4"}},
      {{}, u"Q1", {u"Q1"}},
      // The first position empty: the items behind it stay, behind the new one.
      {{u"", u"B", u"C"}, u"X", {u"X", u"B", u"C"}},
      {{u"", u"B", u"C"}, u"C", {u"C", u"B"}},
      // An empty position further down moves down with the others.
      {{u"A", u"", u"C"}, u"X", {u"X", u"A", u"", u"C"}},
  };
  for (const auto& c : cases) {
    store().DeleteKey(Root::LocalMachine, kQuotations);
    SetUp();
    Items(c.before);
    modMIDCache::AddRecentItem(c.added, kQuotation);
    EXPECT_EQ(List(), c.after) << ToUtf8(c.added);
  }
}

TEST_F(RecentItemsTest, ReadingKeepsPositionsAndStopsAtMax) {
  store().SetString(Root::LocalMachine, kQuotations, u"Max", u"3");
  Items({u"A", u"", u"C", u"beyond max"});
  EXPECT_EQ(List(), (L{u"A", u"", u"C"}));
  // Items above Max are neither read nor touched by adding.
  modMIDCache::AddRecentItem(u"N", kQuotation);
  EXPECT_EQ(List(), (L{u"N", u"A"}));  // position 3 now holds the empty item that moved down
  std::u16string third, fourth;
  store().GetString(Root::LocalMachine, kQuotations, u"Quotation 3", &third);
  EXPECT_EQ(third, u"");
  store().GetString(Root::LocalMachine, kQuotations, u"Quotation 4", &fourth);
  EXPECT_EQ(fourth, u"beyond max");
}

TEST_F(RecentItemsTest, ListsThatCannotBeReadFully) {
  // No item at all, or a missing item value: one empty element.
  EXPECT_EQ(List(), (L{u""}));
  Items({u"A", u"B"});
  EXPECT_EQ(List(), (L{u"A", u"B"}));  // items 3 to 5 are missing: reading stops there
  // A kind without a key, or a key without "Head": one empty element.
  EXPECT_EQ(modMIDCache::GetRecentList(9).Items().size(), 1u);
  store().DeleteValue(Root::LocalMachine, kQuotations, u"Head");
  EXPECT_EQ(List(), (L{u""}));
  // "Max" that is not a number: an empty variant.
  store().SetString(Root::LocalMachine, kQuotations, u"Head", u"Quotation");
  store().SetString(Root::LocalMachine, kQuotations, u"Max", u"many");
  EXPECT_TRUE(modMIDCache::GetRecentList(kQuotation).IsEmpty());
}

TEST_F(RecentItemsTest, NumbersStoredAsItemsReadAsText) {
  std::int32_t root = HKEY_LOCAL_MACHINE, n = 42;
  modRegistryAccess::SetRegDWord(root, BStr(kQuotations), u"Quotation 1", n);
  EXPECT_EQ(List(), (L{u"42"}));
}

}  // namespace
}  // namespace pelmar::toolkit::test
