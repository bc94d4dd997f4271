/*
 * Tests the braced identifier form and the class registry. A Counter class is registered under one
 * class identifier and two names for the length of a Registration, created by any of them, and
 * driven by late-bound calls by name and by dispatch number. Other cases check the legacy error
 * numbers for a missing member, a null object and an unknown class name.
 */
#include <gtest/gtest.h>

#include "platform/automation/com.h"
#include "platform/testsupport/testsupport.h"

using namespace pelmar;

namespace {

const Guid kClsid = Guid::Of(u"{8A1D2B30-0C11-4E43-9E0B-3C1A7A5B0001}");
const Guid kIid = Guid::Of(u"{8A1D2B30-0C11-4E43-9E0B-3C1A7A5B0002}");

// Answers for kIid beside what the base accepts, and lists its members in one static table shared
// by every instance.
class Counter : public AutomationObject {
 public:
  std::int32_t total = 0;
  bool Supports(const Guid& iid) const override { return iid == kIid || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override {
    static const MemberTable table{
        MemberTable::Method<Counter>(u"Add", 1,
                                     [](Counter& self, Arguments& a) {
                                       self.total += a.at(0).ToLong();
                                       return Variant(self.total);
                                     }),
        // Writes its result back into the by-reference argument.
        MemberTable::Method<Counter>(u"Twice", 2,
                                     [](Counter&, Arguments& a) {
                                       a.at(0) = Variant(a.at(0).ToLong() * 2);
                                       return Variant();
                                     }),
        MemberTable::Get<Counter>(u"Total", 3, [](Counter& self, Arguments&) { return Variant(self.total); }),
        MemberTable::Put<Counter>(u"Total", 3,
                                  [](Counter& self, Arguments& a) {
                                    // The setter reads the new value from the last argument.
                                    self.total = a.back().ToLong();
                                    return Variant();
                                  }),
    };
    return &table;
  }
};

struct Registration {
  Registration() {
    // The factory makes a fresh Counter for each creation.
    ClassRegistry::Instance().Register(ClassInfo{kClsid, u"Test.Counter", u"Test.Counter.1", u"", ThreadingModel::Both,
                                                 {kIid}, [] { return std::make_shared<Counter>(); }});
  }
  // Removing the class on scope exit gives each test a clean registry;
  // UnregisteredClassCannotBeCreated relies on it.
  ~Registration() { ClassRegistry::Instance().Unregister(kClsid); }
};

}  // namespace

TEST(Guid, ParsesAndPrintsTheBraceForm) {
  auto g = Guid::Parse(u"{5ac7c179-e6c4-493c-b98e-8757cb42ce12}");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ToString(), u"{5AC7C179-E6C4-493C-B98E-8757CB42CE12}");
  EXPECT_FALSE(Guid::Parse(u"{5AC7C179-E6C4-493C-B98E-8757CB42CE1}"));
  EXPECT_FALSE(Guid::Parse(u"{5AC7C179+E6C4-493C-B98E-8757CB42CE12}"));
  // Two random identifiers should differ, and character 15 of the text is the version digit set by
  // New.
  Guid a = Guid::New(), b = Guid::New();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.ToString().size(), 38u);
  EXPECT_EQ(a.ToString()[15], u'4');  // version 4
}

TEST(ClassRegistry, CreatesByEitherIdentifierAndCallsLateBound) {
  Registration reg;
  // Names are matched without regard to case, as "test.counter.1" shows; member names too, as
  // "add" and "TOTAL" do.
  for (auto name : {u"Test.Counter", u"test.counter.1", u"{8A1D2B30-0C11-4E43-9E0B-3C1A7A5B0001}"}) {
    ObjectPtr obj = CreateObject(std::u16string_view(name));
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->Supports(kIid));
    EXPECT_EQ(Invoke(obj, u"add", {Variant(5)}).ToLong(), 5);
    Arguments args{Variant(21)};
    Invoke(obj, u"Twice", args);
    EXPECT_EQ(args[0].ToLong(), 42);
    PutProperty(obj, u"Total", Variant(7));
    EXPECT_EQ(GetProperty(obj, u"TOTAL").ToLong(), 7);
    Arguments byId{Variant(1)};
    // Total was set to 7, so Add by number 1 with 1 returns 8.
    EXPECT_EQ(InvokeById(obj, 1, byId).ToLong(), 8);
  }
}

TEST(ClassRegistry, MissingMembersAndClassesFailAsCallersExpect) {
  Registration reg;
  ObjectPtr obj = CreateObject(u"Test.Counter");
  try {
    Invoke(obj, u"Nope");
    FAIL();
  } catch (const ComError& e) {
    // Expected legacy numbers: 438 for a member the class lacks, 91 for a call on null, and 429
    // for an unknown class name carrying CO_E_CLASSSTRING.
    EXPECT_EQ(e.Number(), 438);
  }
  try {
    Invoke(nullptr, u"Add");
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 91);
  }
  try {
    CreateObject(u"No.Such.Class");
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), CO_E_CLASSSTRING);
    EXPECT_EQ(e.Number(), 429);
  }
}

TEST(ClassRegistry, UnregisteredClassCannotBeCreated) {
  {
    Registration reg;
    EXPECT_TRUE(CreateObject(kClsid));
  }
  try {
    CreateObject(kClsid);
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), REGDB_E_CLASSNOTREG);
  }
}

TEST(ClassRegistry, AskingForAnInterfaceTheClassLacksGivesNull) {
  Registration reg;
  struct Other : AutomationObject {};
  // Asking for a type the created object is not yields null rather than an error.
  EXPECT_EQ(CreateAs<Other>(kClsid), nullptr);
  EXPECT_NE(CreateAs<Counter>(kClsid), nullptr);
}
