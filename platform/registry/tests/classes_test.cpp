/*
 * Tests class registration in the store and the object resolver built on it. RegisterClasses
 * writes each class's CLSID key under ClassesRoot with its description, library path, threading
 * and both programmatic identifiers. ClsidOfProgId and InprocServerOf read those keys back, and
 * UnregisterClasses removes them but keeps an identifier another class has taken since.
 * CreateObject must report COM error codes, and must try ClassRegistry's in-process registrations
 * before the store.
 */
#include "platform/registry/classes.h"

#include <gtest/gtest.h>

#include "platform/automation/error.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::registry {
namespace {

using test::ErrorOf;

// Every call builds the same description, so Widget().clsid can stand for the registered class
// anywhere below.
ClassInfo Widget() {
  ClassInfo c;
  c.clsid = Guid::Of(u"{6A1D2F10-3C4B-4E5F-8A9B-0C1D2E3F4A5B}");
  c.progId = u"Pelmar.Widget";
  c.versionedProgId = u"Pelmar.Widget.1";
  c.description = u"Widget Class";
  c.threading = ThreadingModel::Both;
  return c;
}

TEST(ClassRegistration, WritesTheClassesRootKeys) {
  auto store = Store::InMemory();
  ASSERT_EQ(RegisterClasses(*store, {Widget()}, "/opt/lib/widget.so"), Status::Ok);
  std::u16string text;
  const std::u16string key = u"CLSID\\{6A1D2F10-3C4B-4E5F-8A9B-0C1D2E3F4A5B}";
  store->GetString(Root::ClassesRoot, key, u"", &text);
  EXPECT_EQ(text, u"Widget Class");
  store->GetString(Root::ClassesRoot, key + u"\\InprocServer32", u"ThreadingModel", &text);
  EXPECT_EQ(text, u"Both");
  store->GetString(Root::ClassesRoot, key + u"\\ProgID", u"", &text);
  EXPECT_EQ(text, u"Pelmar.Widget.1");
  store->GetString(Root::ClassesRoot, key + u"\\VersionIndependentProgID", u"", &text);
  EXPECT_EQ(text, u"Pelmar.Widget");
  EXPECT_EQ(InprocServerOf(*store, Widget().clsid), "/opt/lib/widget.so");
  // The all-lower-case identifier still resolves, so the lookup compares names ignoring case, as
  // the store does.
  EXPECT_EQ(ClsidOfProgId(*store, u"pelmar.widget"), Widget().clsid);
  EXPECT_EQ(ClsidOfProgId(*store, u"Pelmar.Widget.1"), Widget().clsid);

  // Only CurVer left: still found.
  store->DeleteKey(Root::ClassesRoot, u"Pelmar.Widget\\CLSID");
  EXPECT_EQ(ClsidOfProgId(*store, u"Pelmar.Widget"), Widget().clsid);

  ASSERT_EQ(UnregisterClasses(*store, {Widget()}), Status::Ok);
  EXPECT_FALSE(store->KeyExists(Root::ClassesRoot, key));
  EXPECT_FALSE(store->KeyExists(Root::ClassesRoot, u"Pelmar.Widget.1"));
  EXPECT_EQ(InprocServerOf(*store, Widget().clsid), "");
  EXPECT_EQ(ClsidOfProgId(*store, u"Pelmar.Widget"), std::nullopt);
  EXPECT_EQ(UnregisterClasses(*store, {Widget()}), Status::Ok);  // twice is fine
}

TEST(ClassRegistration, UnregisterLeavesAProgIdThatNowNamesAnotherClass) {
  auto store = Store::InMemory();
  ClassInfo other = Widget();
  other.clsid = Guid::Of(u"{00000000-1111-2222-3333-444444444444}");
  RegisterClasses(*store, {Widget()}, "/a.so");
  RegisterClasses(*store, {other}, "/b.so");  // takes over the programmatic identifiers
  // Both registrations use the same identifiers, which after the second one name other.clsid;
  // unregistering Widget must leave them in place.
  UnregisterClasses(*store, {Widget()});
  EXPECT_EQ(ClsidOfProgId(*store, u"Pelmar.Widget"), other.clsid);
}

TEST(ClassResolver, FailuresComeBackAsComGivesThem) {
  InstallClassResolver();
  EXPECT_EQ(ErrorOf([] { CreateObject(Widget().clsid); }), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ErrorOf([] { CreateObject(u"Pelmar.Widget"); }), CO_E_CLASSSTRING);
  // This goes into the process's Current() store, the one CreateObject reads, and stays there
  // after the test.
  ASSERT_EQ(RegisterClasses(Current(), {Widget()}, "/nonexistent/widget.so"), Status::Ok);
  EXPECT_EQ(ErrorOf([] { CreateObject(u"Pelmar.Widget"); }), CO_E_DLLNOTFOUND);
  // An in-process registration still comes first.
  ClassInfo local = Widget();
  local.create = [] { return std::make_shared<AutomationObject>(); };
  // The in-process registration, with its create function, wins over the store entry whose library
  // is missing; unregistering afterwards restores the shared registry.
  ClassRegistry::Instance().Register(local);
  EXPECT_NE(CreateObject(u"Pelmar.Widget"), nullptr);
  ClassRegistry::Instance().Unregister(local.clsid);
}

}  // namespace
}  // namespace pelmar::registry
