// clsCNSubmit in its two deliverables, each registered as the installation registers it and called
// late-bound by dispatch id, against a scripted server.
#include "pages/cncontrol/report/cls_cn_submit.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/registry/classes.h"
#include "platform/report/report.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless_forms.h"

namespace pelmar::cncontrol::test {
namespace {

// Separator that the server methods put between the error number and the result text; the answer
// table below builds each expected answer with it.
constexpr char16_t P[] = u"\uFFFB";

class CNSubmitTest : public toolkit::test::PageServicesTest {
 protected:
  // Both deliverables are registered before the class resolver is installed, so Create can find
  // either class by its prog id. Each scripted answer pairs a remote method and an input with a
  // result; inputs the table sends without a scripted answer, such as "unknown" or "anything",
  // exercise the failed-call path.
  void SetUp() override {
    PageServicesTest::SetUp();
    pelmar::test::InstallFreshMachine();
    ASSERT_TRUE(pelmar::test::RegisterDeliverable(CNSTOCK_PAGES_LIBRARY));
    ASSERT_TRUE(pelmar::test::RegisterDeliverable(CN_SUBMISSION_LIBRARY));
    registry::InstallClassResolver();
    server.Answer(u"UlvoGIUWR.CoverNote.BrowseOSSubmission", u"A0001", u"A-000101");
    server.Answer(u"UlvoGIUWR.CoverNote.ExportTransaction", u"ok", u"the export");
    server.Answer(u"UlvoGIUWR.CoverNote.ExportTransaction", u"refused", u"partial", 3);
    server.Answer(u"DazoRodazaded.Find.FindSystemParameter", u"1001", u"07");
    server.Answer(u"DazoRodazaded.Find.FindSystemParameter", u"1002", u"abc");
    server.Answer(u"DazoRodazaded.Find.FindSystemParameter", u"1003", u"2.5");
    server.Answer(u"UlvoGIUWR.CoverNote.ReadSubmission", u"S1", u"", 1);
  }
  // Both objects: the stock pages' and cn_submission's.
  std::vector<ObjectPtr> Objects() {
    // Index 0 is the stock pages' object and index 1 is cn_submission's; the server-methods test
    // pairs them with CoverNoteControl and CoverNoteSubmission in that same order.
    return {ClassRegistry::Instance().Create(kCNSubmitProgId), ClassRegistry::Instance().Create(kCNSubmitSubProgId)};
  }
  // A method called by the dispatch id of its slot in the object's own order.
  static Variant Call(const ObjectPtr& object, CNSubmitRegistration registration, std::u16string_view name,
                      Arguments args) {
    // Dispatch ids run consecutively from kCNSubmitFirstDispId in slot order, so the name at
    // position i is called as first+i. For example, ReadSysParam is slot 6 in kCNSubmitProgId's
    // order but slot 10 in kCNSubmitSubProgId's, so the same name reaches different ids.
    const auto& order = CNSubmitSlotOrder(registration);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (name == order[i]) return InvokeById(object, kCNSubmitFirstDispId + static_cast<std::int32_t>(i), args);
    // An unknown name fails the test but still returns an empty Variant, so the caller's
    // comparison runs instead of crashing.
    ADD_FAILURE() << "no member " << ToUtf8(name);
    return Variant();
  }
};

// Each class is created by its class id and checked slot by slot: the name must match the expected
// order and the dispatch id must equal kCNSubmitFirstDispId plus the slot index. Inserting,
// removing or moving a member in either order fails here.
TEST_F(CNSubmitTest, BothDeliverablesPublishTheirOwnSlotOrder) {
  const struct {
    const char16_t* progId;
    Guid clsid, iid;
    std::vector<const char16_t*> order;
  } expected[] = {
      {kCNSubmitProgId, CLSID_clsCNSubmit, IID_clsCNSubmit,
       {u"BrowseFile", u"ExportCNSFile", u"CacheFieldID", u"GetCacheFieldID", u"BrowseOSCoverNotes", u"ReadSubmission",
        u"ReadSysParam", u"WriteSubmission", u"ReadSubmissionEx", u"BrowseClassType", u"PreviewSubmission",
        u"ReadAgent"}},
      {kCNSubmitSubProgId, CLSID_clsCNSubmitSub, IID_clsCNSubmitSub,
       {u"BrowseFile", u"ExportCNSFile", u"CacheFieldID", u"GetCacheFieldID", u"BrowseOSCoverNotes", u"ReadSubmission",
        u"WriteSubmission", u"ReadSubmissionEx", u"BrowseClassType", u"PreviewSubmission", u"ReadSysParam",
        u"ReadAgent"}},
  };
  for (const auto& e : expected) {
    auto object = ClassRegistry::Instance().Create(e.clsid);
    ASSERT_TRUE(object) << ToUtf8(e.progId);
    EXPECT_TRUE(object->Supports(e.iid));
    const auto& members = object->Members()->Members();
    ASSERT_EQ(members.size(), e.order.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(members[i].name, e.order[i]) << ToUtf8(e.progId) << " slot " << i;
      EXPECT_EQ(members[i].dispid, kCNSubmitFirstDispId + static_cast<std::int32_t>(i));
    }
  }
  // Each deliverable serves its own class only.
  EXPECT_FALSE(ClassRegistry::Instance().Create(kCNSubmitProgId)->Supports(IID_clsCNSubmitSub));
}

// Every row runs against both objects with one expected answer, so the two deliverables may differ
// in dispatch ids but not in behaviour.
TEST_F(CNSubmitTest, ServerMethodsAnswerTheErrorNumberAndTheResultTheSameInBoth) {
  const struct {
    const char16_t* method;
    const char16_t* input;
    BStr answer;
  } table[] = {
      {u"BrowseOSCoverNotes", u"A0001", BStr(u"0") + P + u"A-000101"},
      {u"ReadSubmission", u"S1", BStr(u"1") + P},
      {u"WriteSubmission", u"anything", BStr(u"97") + P},  // the remote call's own failure
      {u"ExportCNSFile", u"ok", BStr(u"0") + P + u"the export"},
      {u"ExportCNSFile", u"refused", BStr(u"-1") + P + u"partial"},
      {u"ExportCNSFile", u"unknown", BStr(u"-1") + P},
      {u"ReadSysParam", u"1001", BStr(u"0") + P + u"7"},
      {u"ReadSysParam", u"1002", BStr(u"0") + P + u"abc"},
      {u"ReadSysParam", u"1003", BStr(u"0") + P + u"2"},  // halves to the even number
      {u"ReadAgent", u"A0001", BStr(u"97") + P},
      {u"BrowseClassType", u"", BStr(u"97") + P},
      {u"ReadSubmissionEx", u"x", BStr(u"97") + P},
  };
  const CNSubmitRegistration registrations[] = {CNSubmitRegistration::CoverNoteControl,
                                                CNSubmitRegistration::CoverNoteSubmission};
  auto objects = Objects();
  for (std::size_t o = 0; o < 2; ++o) {
    for (const auto& row : table) {
      // Answers are compared as whole text: the error number, the separator, then the result,
      // which is empty after a failure. For example, ReadSysParam of "1001", scripted as "07",
      // comes back as "0", the separator, then "7".
      EXPECT_EQ(Call(objects[o], registrations[o], row.method, {Variant(BStr(row.input))}).ToBStr(), row.answer)
          << ToUtf8(row.method) << " " << ToUtf8(row.input) << " in " << o;
    }
  }
  // The export field chosen last, kept in the registry across objects and deliverables.
  EXPECT_TRUE(Call(objects[0], registrations[0], u"CacheFieldID", {Variant(BStr(u"F07"))}).IsEmpty());
  EXPECT_EQ(Call(objects[1], registrations[1], u"GetCacheFieldID", {}).ToBStr(), u"F07");
  // With no argument, ReadAgent raises ComError instead of reporting a failure inside the answer
  // text.
  EXPECT_THROW(Call(objects[0], registrations[0], u"ReadAgent", {}), ComError);
}

// The headless forms record every file dialog, so the test can check the proposed name, title,
// filter and flags as well as the returned path.
TEST_F(CNSubmitTest, BrowseFileProposesTheSubmissionNumberAndPreviewShowsTheReport) {
  auto forms = std::make_shared<ui::HeadlessForms>();
  ui::ScopedFormHost scopedForms(forms);
  // This scripted path is what BrowseFile returns when the user confirms the dialog.
  forms->AnswerSave(u"C:\\Exports\\SUB000001.txt");
  auto object = ClassRegistry::Instance().Create(kCNSubmitSubProgId);
  EXPECT_EQ(Call(object, CNSubmitRegistration::CoverNoteSubmission, u"BrowseFile", {Variant(BStr(u"SUB000001"))}).ToBStr(),
            u"C:\\Exports\\SUB000001.txt");
  const auto dialogs = forms->FileDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].proposedName, u"SUB000001.txt");
  EXPECT_EQ(dialogs[0].title, u"Export To");
  EXPECT_EQ(dialogs[0].filter, u"Text Files(*.txt)|*.txt");
  EXPECT_EQ(dialogs[0].flags, 4102);
  // Cancelled: the name as the dialog leaves it, the one proposed.
  forms->CancelSave();
  EXPECT_EQ(Call(object, CNSubmitRegistration::CoverNoteSubmission, u"BrowseFile", {Variant(BStr(u"S2"))}).ToBStr(),
            u"S2.txt");

  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  // PreviewSubmission takes a 38-field record joined by U+FFFE; only fields 3, 4 and 33 are filled
  // here and the rest stay empty.
  std::vector<BStr> fields(38);
  fields[3] = u"01-Jun-2024";
  fields[4] = u"A-000101";
  fields[33] = u"01";
  const Variant answer = Call(object, CNSubmitRegistration::CoverNoteSubmission, u"PreviewSubmission",
                              {Variant(BStr(u"S1")), Variant(BStr(u"A0001")), Variant(JoinText(fields, u"\uFFFE")),
                               Variant(std::int32_t{0})});
  // A successful preview returns empty text. The preview host records exactly one report, and that
  // report's cover-note number box shows field 4.
  EXPECT_EQ(answer.ToBStr(), u"");
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].document.Find(u"txtCOVERNOTENUMBER")->Text(), u"A-000101");
}

}  // namespace
}  // namespace pelmar::cncontrol::test
