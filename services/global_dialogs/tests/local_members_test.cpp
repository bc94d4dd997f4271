/*
 * Tests the dialog members that work on the local machine. These are the member table and its
 * dispatch ids, and the registry reads behind GetRegUrl, GetFullOnlineInd, DisplayNo, GetRegistry
 * and GetVersion. They also cover reading and deleting the temp selection file, the save dialog,
 * the cached export field id and the fixed messages. Each test writes the in-memory registry
 * through SetText before calling a member, and message boxes are read back through Boxes.
 */
#include <filesystem>
#include <functional>
#include <fstream>

#include "pages/toolkit/registry_component.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "services/global_dialogs/tests/glb_fixture.h"

namespace pelmar::services::testing {
namespace {

// The product root key under LocalMachine; kUi is its UI subkey, which holds most of the values
// read here.
constexpr std::u16string_view kPelmar = u"Software\\Torvane\\Ulvo\\Pelmar";
constexpr std::u16string_view kUi = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";

// Adds the registry component class to the fixture's classes; the DisplayNo cases show that member
// failing with REGDB_E_CLASSNOTREG without it.
class LocalMembersTest : public GlbDlgsTest {
 protected:
  void SetUp() override {
    GlbDlgsTest::SetUp();
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  }
  void TearDown() override {
    ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent);
    GlbDlgsTest::TearDown();
  }
  // Creates the key first so that a value can be written under a key the test has not made yet.
  static void SetText(std::u16string_view key, std::u16string_view name, std::u16string_view text) {
    registry::Current().CreateKey(registry::Root::LocalMachine, key);
    registry::Current().SetString(registry::Root::LocalMachine, key, name, text);
  }
};

TEST_F(LocalMembersTest, MemberTableKeepsTheFixedOrder) {
  // All 40 names in the exact order of the member table. Name i must carry dispatch id
  // kGlbDlgsFirstDispId + i, so inserting or moving a member shifts every later id and fails here.
  const char16_t* names[] = {
      u"GetSystemInfo", u"GetVersion", u"ShowBrowseDlg", u"RunTimeError", u"ExportTransaction", u"CacheFieldID",
      u"GetRegCNExpFldID", u"ReturnRenewalResults", u"MsgUnknownError", u"ReturnCoverNoteResults",
      u"ReturnPolicyResults", u"ReturnProposalResults", u"ReturnOpenCoverResults", u"ReturnUserIDResults",
      u"ReturnClaimStatusResults", u"ReturnSubmissionListResult", u"ReturnQuotationResult", u"ReturnClientResult",
      u"VerifyUser", u"GetRegistry", u"GetCNoteNumber", u"DisplayNo", u"ReadTempFile", u"GetRegUrl",
      u"GetFullOnlineInd", u"ReturnRenewalResultsEx", u"ReturnCoverNoteResultsEx", u"ReturnPolicyResultsEx",
      u"ReturnProposalResultsEx", u"ReturnPaymentListResult", u"ReturnSubmissionAuthorizationResult",
      u"CheckVersion", u"ReadSubmissionAuthorizationDetails", u"ShowNCDProgress", u"GetSysDateTime",
      u"CoverNoteUploaded", u"ReadCreditCardForAgent", u"ReadTableBy1Key", u"ReadOnlinePaymentDetails",
      u"ReadSysParam"};
  const auto& members = dlg->Members()->Members();
  ASSERT_EQ(members.size(), std::size(names));
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i].name, names[i]);
    EXPECT_EQ(members[i].dispid, kGlbDlgsFirstDispId + static_cast<std::int32_t>(i));
  }
  EXPECT_TRUE(dlg->Supports(IID__clsGlbDlgs));
  // Early-bound member 24 through the interface.
  SetText(kUi, u"Proxy Http Url", u"http://srv/pelmar/servlet/proxy");
  std::shared_ptr<_clsGlbDlgs> early = dlg;
  EXPECT_EQ(early->GetRegUrl(), u"http://srv/pelmar/servlet/");
}

// Without the UI key, GetRegUrl gives empty text and GetFullOnlineInd gives "0". Once the key
// exists without a Full Online value, the indicator is "1", and a DWORD 0 gives "0" again. A proxy
// value without a slash comes back whole.
TEST_F(LocalMembersTest, RegUrlAndFullOnline) {
  EXPECT_EQ(dlg->GetRegUrl(), u"");
  EXPECT_EQ(dlg->GetFullOnlineInd(), u"0");  // no UI key
  SetText(kUi, u"Proxy Http Url", u"no-slash");
  EXPECT_EQ(dlg->GetRegUrl(), u"no-slash");
  EXPECT_EQ(dlg->GetFullOnlineInd(), u"1");  // value missing
  registry::Current().SetDWord(registry::Root::LocalMachine, kUi, u"Full Online", 0);
  EXPECT_EQ(dlg->GetFullOnlineInd(), u"0");
}

TEST_F(LocalMembersTest, DisplayNoJoinsTheRecentList) {
  const BStr key = BStr(kUi) + u"\\Recent Cover Note List";
  SetText(key, u"Head", u"CN");
  SetText(key, u"Max", u"3");
  SetText(key, u"CN 1", u"A-1");
  SetText(key, u"CN 2", u"");
  SetText(key, u"CN 3", u"A-3");
  // The list is chosen by number: 3 reads the Recent Cover Note List, 4 the Recent Quotation List
  // and, in the next test, 1 the Recent Policy List.
  std::int32_t coverNotes = 3, quotations = 4;
  // With Head "CN" and Max 3, the entries CN 1 to CN 3 are each followed by R, the empty CN 2
  // included, so there are three separators.
  EXPECT_EQ(dlg->DisplayNo(coverNotes), u"A-1" + R + R + u"A-3" + R);
  SetText(BStr(kUi) + u"\\Recent Quotation List", u"Head", u"Q");
  // A list with no Max value still answers a single R.
  EXPECT_EQ(dlg->DisplayNo(quotations), R);
}

// A list value that cannot be read ends the list; any other failure reaches the calling script as
// it was raised.
TEST_F(LocalMembersTest, DisplayNoEndsAtAnUnreadableValueAndRaisesEveryOtherFailure) {
  const BStr key = BStr(kUi) + u"\\Recent Policy List";
  SetText(key, u"Head", u"P");
  SetText(key, u"P 1", u"P-1");
  SetText(key, u"P 2", u"P-2");
  // The arrange steps build on each other in table order. First Max is missing, then Max is 3 with
  // no P 3, then Max is not a number. Last, the registry component is removed while Max is still
  // "many".
  struct Case {
    const char* name;
    std::function<void()> arrange;
    HRESULT error;
    BStr result;
  } cases[] = {
      {"Max missing", [] {}, S_OK, R},
      {"item 3 missing", [&] { SetText(key, u"Max", u"3"); }, S_OK, u"P-1" + R + u"P-2" + R},
      {"Max not a number", [&] { SetText(key, u"Max", u"many"); }, VbErrorHr(13), u""},
      {"no registry component",
       [] { ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent); }, REGDB_E_CLASSNOTREG, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    std::int32_t policies = 1;
    BStr result;
    // The direct call and the late-bound Invoke with the Int32 1 must fail the same way. When the
    // call raises, result stays empty.
    EXPECT_EQ(test::ErrorOf([&] { result = dlg->DisplayNo(policies); }), c.error);
    EXPECT_EQ(result, c.result);
    Arguments args{Variant(std::int32_t{1})};
    EXPECT_EQ(test::ErrorOf([&] { (void)Invoke(dlg, u"DisplayNo", args); }), c.error);
  }
}

TEST_F(LocalMembersTest, GetRegistryReadsOnlyTheProductsPublicValues) {
  SetText(kUi, u"Http Url", u"http://x/");
  // The UserId default value and the Security value exist so that their refusal below cannot come
  // from a missing value.
  SetText(BStr(kPelmar) + u"\\UserId", u"", u"PRIVATE KEY");
  SetText(BStr(kPelmar) + u"\\UserId", u"_CurrentUserID", u"u1");
  SetText(BStr(kPelmar) + u"\\Security", u"MAC Pad", u"pad");
  SetText(u"Software\\Other", u"X", u"y");
  BStr loc = BStr(kUi), name = u"Http Url";
  EXPECT_EQ(dlg->GetRegistry(loc, name), u"http://x/");
  loc = BStr(kPelmar) + u"\\UserId";
  name = u"_CurrentUserID";
  EXPECT_EQ(dlg->GetRegistry(loc, name), u"u1");
  // Each read is refused with E_ACCESSDENIED even though the values exist. The refused reads are
  // the UserId default value, the same key spelt in other letter case, the Security key, a path
  // stepping back through "..", a key outside the product and the product's parent key.
  const std::pair<BStr, BStr> refused[] = {{BStr(kPelmar) + u"\\UserId", u""},
                                           {u"SOFTWARE\\TORVANE\\ULVO\\PELMAR\\userid", u""},
                                           {BStr(kPelmar) + u"\\Security", u"MAC Pad"},
                                           {BStr(kPelmar) + u"\\UI\\..\\UserId", u""},
                                           {u"Software\\Other", u"X"},
                                           {u"Software\\Torvane\\Ulvo", u"X"}};
  // A read that returns instead of throwing fails the test and names the key.
  for (auto [l, n] : refused) {
    try {
      dlg->GetRegistry(l, n);
      ADD_FAILURE() << ToUtf8(l);
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), E_ACCESSDENIED);
    }
  }
}

TEST_F(LocalMembersTest, ReadTempFileReadsAndDeletesOnlyTheSelectionFile) {
  SetText(kPelmar, u"Installation Path", u"C:\\Program Files\\Torvane\\Pelmar\\");
  // The selection file lives in the Temp folder under the installation path set just above.
  auto file = files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\Temp\\mySelect.txt");
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary);
    // The expected text below keeps the file's leading mark as its first character.
    out.write("\xFF\xFE" "A\0\xE9\0", 6);
  }
  // A file outside Temp that must survive both reads.
  auto other = files::ToLocalPath(u"C:\\secret.txt");
  { std::ofstream(other) << "x"; }
  BStr somewhere = u"C:";  // a script naming another folder still gets the selection file
  EXPECT_EQ(dlg->ReadTempFile(somewhere), BStr(u"\uFEFFA\u00E9"));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(other));
  // The first read deleted the file, so the second one raises error number 53.
  try {
    dlg->ReadTempFile(somewhere);
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 53);
  }
}

// With nothing scripted, the save form accepts the proposed name. An answered path without an
// extension gets ".txt" added, and a cancel gives empty text. Each call records one file dialog.
TEST_F(LocalMembersTest, ShowBrowseDlgGivesNothingWhenCancelled) {
  BStr number = u"SUB001";
  EXPECT_EQ(dlg->ShowBrowseDlg(number), u"SUB001.txt");
  forms->AnswerSave(u"D:\\Out\\week");
  EXPECT_EQ(dlg->ShowBrowseDlg(number), u"D:\\Out\\week.txt");
  forms->CancelSave();
  EXPECT_EQ(dlg->ShowBrowseDlg(number), u"");
  auto dialogs = forms->FileDialogs();
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[0].title, u"Export To");
  EXPECT_EQ(dialogs[0].filter, u"Text Files(*.txt)|*.txt");
  EXPECT_EQ(dialogs[0].flags, 4102);
  EXPECT_EQ(dialogs[0].defaultExt, u".txt");
  EXPECT_EQ(dialogs[0].proposedName, u"SUB001.txt");
}

// With no cached id, and with the UI key present but no value, GetRegCNExpFldID answers Empty and
// reports the failed registry read in one box. After CacheFieldID it answers the cached id, though
// the registry still has no value.
TEST_F(LocalMembersTest, ExportFieldIsKeptAndAMissingOneIsReported) {
  registry::Current().CreateKey(registry::Root::LocalMachine, kUi);
  EXPECT_TRUE(dlg->GetRegCNExpFldID().IsEmpty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, ToText(static_cast<std::int32_t>(0x80041771)) + u": RegQueryValueEx failed! [GetRegString]");
  BStr field = u"F07";
  dlg->CacheFieldID(field);
  EXPECT_EQ(dlg->GetRegCNExpFldID().Str(), u"F07");
}

// Three registry states give three outcomes: no product key gives empty text, the key without
// Version raises ComError, and a Version value is returned.
TEST_F(LocalMembersTest, VersionAndMessages) {
  EXPECT_EQ(dlg->GetVersion(), u"");  // no edition key
  registry::Current().CreateKey(registry::Root::LocalMachine, kPelmar);
  EXPECT_THROW(dlg->GetVersion(), ComError);
  SetText(kPelmar, u"Version", u"5.2");
  EXPECT_EQ(dlg->GetVersion(), u"5.2");

  // MsgUnknownError and the missing system-information program each add one box, in call order.
  dlg->MsgUnknownError();
  EXPECT_EQ(dlg->GetSystemInfo(), u"");  // no system-information program on this machine
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"An unknown error has occurred. Please consult your system administrator immediately.");
  EXPECT_EQ(boxes[0].caption, u"Enquiry");
  EXPECT_EQ(boxes[0].style, ui::MB_OK | ui::MB_ICONSTOP);
  EXPECT_EQ(boxes[1].text, u"System Information Is Unavailable At This Time");
}

}  // namespace
}  // namespace pelmar::services::testing
