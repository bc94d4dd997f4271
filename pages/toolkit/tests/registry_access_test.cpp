/*
 * Tests the registry helpers in modRegistryAccess, the registry component (read through
 * modStdUI::ReadRegistryValue and also reached by its ProgID), and the session readers, all
 * against the fixture's store. Each failure is caught through ErrorOf as a ComError. The tests
 * check its error number, its description and the name of the helper that raised it. The store is
 * also written directly to set up binary values and to delete values, and the helpers must read
 * those back.
 */
#include "pages/toolkit/registry_access.h"

#include "pages/toolkit/session_values.h"
#include "pages/toolkit/tests/toolkit_fixture.h"

namespace pelmar::toolkit::test {
namespace {

using registry::Root;
using registry::ValueType;
namespace ra = modRegistryAccess;

constexpr std::u16string_view kUI = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";

class RegistryAccessTest : public ToolkitRegistryTest {
 protected:
  // The root goes to the helpers as a 32-bit number, the same HKEY_LOCAL_MACHINE value later
  // handed to the component.
  std::int32_t hklm_ = HKEY_LOCAL_MACHINE;
  const BStr ui_{kUI};
};

TEST_F(RegistryAccessTest, DWordEdgeCases) {
  std::int32_t seven = 7;
  ra::SetRegDWord(hklm_, ui_, u"Full Online", seven);
  // Value names match without regard to case: a value written as "Full Online" is read back as
  // "full online".
  EXPECT_EQ(ra::GetRegDWord(hklm_, ui_, u"full online"), 7);
  // A missing value in an existing key gives -1, while a missing key (next line) gives 0, so the
  // result tells the two failures apart.
  EXPECT_EQ(ra::GetRegDWord(hklm_, ui_, u"Missing"), -1);
  EXPECT_EQ(ra::GetRegDWord(hklm_, u"Software\\Nowhere", u"Full Online"), 0);
  const std::uint8_t one[] = {1};
  // A one-byte binary value is still read as the number 1, so data shorter than four bytes is
  // accepted.
  store().SetBinary(Root::LocalMachine, kUI, u"One", one);
  EXPECT_EQ(ra::GetRegDWord(hklm_, ui_, u"One"), 1);
  // A text of four characters is five bytes with its zero: too long for a number.
  ra::SetRegString(hklm_, ui_, u"Text", u"abcd");
  ComError e = ErrorOf([&] { ra::GetRegDWord(hklm_, ui_, u"Text"); });
  EXPECT_EQ(e.Error(), kRegQueryFailed);
  EXPECT_EQ(e.Description(), u"RegQueryValueEx failed!");
  EXPECT_EQ(e.Source(), u"GetRegDWord");
}

TEST_F(RegistryAccessTest, StringEdgeCases) {
  // A character outside ASCII comes back unchanged.
  ra::SetRegString(hklm_, ui_, u"Name", u"Caf\u00E9");
  EXPECT_EQ(ra::GetRegString(hklm_, ui_, u"Name"), u"Caf\u00E9");
  ra::SetRegString(hklm_, ui_, u"Empty", u"");  // stored length 1: only the zero
  EXPECT_EQ(ra::GetRegString(hklm_, ui_, u"Empty"), u"");
  // A missing key gives "" with no error, whereas a missing value in an existing key raises one
  // whose source is GetRegString.
  EXPECT_EQ(ra::GetRegString(hklm_, u"Software\\Nowhere", u"Name"), u"");
  EXPECT_EQ(ErrorOf([&] { ra::GetRegString(hklm_, ui_, u"Missing"); }).Source(), u"GetRegString");
  // 254 characters and the zero fill the 255-character buffer; one more does not fit.
  ra::SetRegString(hklm_, ui_, u"Long", BStr(254, u'x'));
  EXPECT_EQ(ra::GetRegString(hklm_, ui_, u"Long").size(), 254u);
  ra::SetRegString(hklm_, ui_, u"Long", BStr(255, u'x'));
  EXPECT_EQ(ErrorOf([&] { ra::GetRegString(hklm_, ui_, u"Long"); }).Error(), kRegQueryFailed);
}

TEST_F(RegistryAccessTest, WritersCreateKeysAndReportTheirOwnErrors) {
  ra::SetRegString(hklm_, u"Software\\Torvane\\Ulvo\\Pelmar\\New\\Deeper", u"X", u"1");
  EXPECT_TRUE(store().KeyExists(Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\New\\Deeper"));
  // 12345 is no root, so creating the key fails; each writer reports kRegCreateFailed under its
  // own name.
  std::int32_t badRoot = 12345, n = 1;
  struct Case {
    std::function<void()> call;
    const char16_t* source;
  };
  const Case cases[] = {
      {[&] { ra::SetRegString(badRoot, ui_, u"X", u"1"); }, u"SetRegString"},
      {[&] { ra::SetRegDWord(badRoot, ui_, u"X", n); }, u"SetRegDWord"},
  };
  for (const auto& c : cases) {
    ComError e = ErrorOf(c.call);
    EXPECT_EQ(e.Error(), kRegCreateFailed);
    EXPECT_EQ(e.Description(), u"RegCreateKeyEx failed!");
    EXPECT_EQ(e.Source(), c.source);
  }
}

TEST_F(RegistryAccessTest, TheComponentReadsNumbersAsDecimalText) {
  std::int32_t n = 1, minus = -5;
  ra::SetRegDWord(hklm_, ui_, u"Use Local Table", n);
  ra::SetRegDWord(hklm_, ui_, u"Minus", minus);
  // Numbers come back as signed decimal text, so -5 stays "-5". Binary data comes back as two
  // uppercase hex digits per byte, keeping the leading zero of 0x02.
  EXPECT_EQ(modStdUI::ReadRegistryValue(ui_, u"Use Local Table"), u"1");
  EXPECT_EQ(modStdUI::ReadRegistryValue(ui_, u"Minus"), u"-5");
  const std::uint8_t key[] = {0x02, 0xAB};
  store().SetBinary(Root::LocalMachine, kUI, u"Key", key);
  EXPECT_EQ(modStdUI::ReadRegistryValue(ui_, u"Key"), u"02AB");
  // Texts written by the component come back unchanged through either road.
  CreateRegistryComponent()->SetKeyValue(HKEY_LOCAL_MACHINE, ui_, u"Https Url", u"http://127.0.0.1/r/");
  EXPECT_EQ(ra::GetRegString(hklm_, ui_, u"Https Url"), u"http://127.0.0.1/r/");
  EXPECT_EQ(modStdUI::ReadRegistryValue(ui_, u"Https Url"), u"http://127.0.0.1/r/");
  // A value that cannot be read.
  EXPECT_EQ(ErrorOf([&] { modStdUI::ReadRegistryValue(ui_, u"Missing"); }).Error(), kRegQueryFailed);
  // Unlike GetRegString, the component raises kRegQueryFailed for a missing key as well as for a
  // missing value.
  EXPECT_EQ(ErrorOf([&] { modStdUI::ReadRegistryValue(u"Software\\Nowhere", u"X"); }).Error(), kRegQueryFailed);
}

TEST_F(RegistryAccessTest, TheComponentIsLateBoundToo) {
  ObjectPtr component = CreateObject(u"REGTool5.Registry");
  // Reached through CreateObject and Invoke, the component gives GetKeyValue's result back in its
  // fourth argument.
  Invoke(component, u"SetKeyValue", {Variant(HKEY_LOCAL_MACHINE), Variant(ui_), Variant(u"A"), Variant(u"b")});
  Arguments args{Variant(HKEY_LOCAL_MACHINE), Variant(ui_), Variant(u"A"), Variant()};
  Invoke(component, u"GetKeyValue", args);
  EXPECT_EQ(args[3].ToBStr(), u"b");
}

TEST_F(RegistryAccessTest, SessionReadersSeeTheFrontEndsWrites) {
  store().SetString(Root::LocalMachine, kUserId, u"_CurrentUserID", u"AGT01");
  store().SetString(Root::LocalMachine, kUserId, u"_CurrentAgentType", u"R");
  UpdateAgtCodeReg(u"A1234");
  UpdateUserInd(u"u\uFFFDn\uFFFDt\uFFFDa\uFFFD1\uFFFD0\uFFFD1");
  EXPECT_EQ(modStdUI::GetCachedUserID(), u"AGT01");
  EXPECT_EQ(modStdUI::GetCachedAgentCode(), u"A1234");
  EXPECT_EQ(modStdUI::GetCachedAgentType(), u"R");
  // GetUserIndReg returns only part of what UpdateUserInd stored: of seven items split by U+FFFD,
  // it gives the last three with their separators.
  EXPECT_EQ(modStdUI::GetUserIndReg(), u"1\uFFFD0\uFFFD1");
  // Read afresh at every call.
  UpdateAgtCodeReg(u"B9");
  EXPECT_EQ(modStdUI::GetCachedAgentCode(), u"B9");
  // No handler: a missing session value reaches the caller.
  store().DeleteValue(Root::LocalMachine, kUserId, u"CNPaymentInfo");
  // The value deleted here is the one GetUserIndReg reads, so the query error reaches the caller.
  EXPECT_EQ(ErrorOf([] { modStdUI::GetUserIndReg(); }).Error(), kRegQueryFailed);
}

TEST_F(RegistryAccessTest, WithoutTheComponentReadersFailAsCreationFails) {
  // With the component's class unregistered, a session reader gets the class-not-registered error
  // rather than an empty value.
  ClassRegistry::Instance().Unregister(CLSID_RegistryComponent);
  EXPECT_EQ(ErrorOf([] { modStdUI::GetCachedUserID(); }).Error(), REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace pelmar::toolkit::test
