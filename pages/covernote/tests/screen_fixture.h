/*
 * Replaces the screen's frame page class and Cover tab class with recording subclasses, so a test
 * can open COVMain.htm through the front end and read what was dispatched. SetUp points the global
 * screenLog at the fixture's log, answers every list and lookup the load reads from the server,
 * and registers the subclasses under the real classes' identifiers. Only then may Open show the
 * page, since every override writes through screenLog. Open sets the hand-over cookies, shows and
 * settles the page and keeps the frame class and its component; Command and Clear then drive and
 * reset a test, and TearDown nulls screenLog before the base tear-down.
 */
#pragma once
// The cover-note screen opened as the user opens it: the frame page's load reads the hand-over
// cookies and the start-up lists and opens the Cover tab. The commands that later workflows fill
// (save, calculations, proposal form, ISM request data) and the Cover tab's document reads are
// recorded instead of run, so a test sees what the frame page and the tab dispatched.
#include <functional>
#include <map>
#include <utility>

#include "pages/entry/page_access.h"
#include "pages/covernote/pages/cov_cover.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/tests/covernote_testkit.h"

namespace pelmar::covernote::test {

// The one record the recording overrides and the fixture share; the fixture owns it and the
// overrides reach it only through screenLog.
struct ScreenLog {
  std::vector<BStr> calls;
  std::vector<BStr> coverTabCommands;  // CoverTabCommand as each Cover tab load found it
  // Optional hook run after "save" is recorded, so a test can act on the frame page at the moment
  // a save would have run.
  std::function<void(COVMain&)> onSave;
  // The Cover page as each load's build left it, before the entry is shown on it.
  std::vector<std::map<BStr, BStr>> builtVisibility;
};
// Set in SetUp and nulled in TearDown; the recording classes are created by the front end with no
// arguments, so this pointer is how they find the running test's log.
inline ScreenLog* screenLog = nullptr;

// Each override records a short name in screenLog->calls instead of doing the work.
class RecordingMain : public COVMain {
 public:
  void SaveCoverNote() override {
    screenLog->calls.push_back(u"save");
    if (screenLog->onSave) screenLog->onSave(*this);
  }
  // Both calculations report Priced, so a workflow carries on as if a premium had been worked out.
  premium_calc::Calculated CalculateTariffPremium() override {
    screenLog->calls.push_back(u"tariff");
    return premium_calc::Calculated::Priced;
  }
  premium_calc::Calculated CalculateRatedPremium() override {
    screenLog->calls.push_back(u"rated");
    return premium_calc::Calculated::Priced;
  }
  void PrintProposalForm() override {
    // The number and name come from the component's entry record, so a test sees which entry the
    // proposal form would have printed.
    const CoverNoteRecord& r = Component().Entry().Record;
    screenLog->calls.push_back(u"proposal form " + r.CoverNoteNumber + u" for " + r.Name);
  }
  // The document passed in is ignored; only the tab id is recorded, as "collect " plus the id.
  void CollectNCDRequestData(const BStr& tabId, const dom::DocumentPtr&) override {
    screenLog->calls.push_back(u"collect " + tabId);
  }
};

class RecordingCover : public COVCover {
 public:
  void DHTMLPage_Load() override {
    // Read before the base load runs, so the log holds the command as the load found it, not as
    // the load may leave it.
    screenLog->coverTabCommands.push_back(Component().Entry().CoverTabCommand);
    // building_ marks the span of the base load, so GetUse can tell the call that ends a build
    // from later calls.
    building_ = true;
    COVCover::DHTMLPage_Load();
    building_ = false;
  }
  // The build ends with the class uses.
  void GetUse() override {
    COVCover::GetUse();
    // Only the first GetUse inside a load takes the snapshot; clearing building_ here keeps later
    // calls, in this load or outside one, from adding more.
    if (!building_) return;
    building_ = false;
    std::map<BStr, BStr> shown;
    // The map is keyed by element id and holds each listed element's style visibility as the build
    // left it.
    for (auto id : {u"cmdReadCNoteNo1", u"cmdReadCNoteNo", u"lblCoverNoteNumber1", u"txtCoverNoteNumber1",
                    u"cmdReadDocNo", u"cmdSearchDocNo", u"cmdReadClientCode", u"cmdSearchClientCode",
                    u"cmdSelectMortgagee", u"txtTown", u"cboState", u"lblGSTTaxInv"})
      shown[id] = page::El(GetDocument(), id)->GetStyle().Visibility();
    screenLog->builtVisibility.push_back(shown);
  }
  void cmdReadCNoteNo_onclick() override {
    // In reissue mode the number is read from the second box, txtCoverNoteNumber1; otherwise from
    // txtCoverNoteNumber.
    BStr box = Component().Entry().EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber";
    screenLog->calls.push_back(u"read cover note " + page::Value(GetDocument(), box));
  }
  bool building_ = false;
  // Records the document number and transaction type, with ", forced" appended when
  // EnquiryForceRead is set.
  void cmdReadDocNo_onclick() override {
    screenLog->calls.push_back(u"read document " + page::Value(GetDocument(), u"txtDocumentNumber") + u" as " +
                               page::Value(GetDocument(), u"cboTransactionType") +
                               (EnquiryForceRead ? u", forced" : u""));
    // As a read does, the number read is locked.
    page::DisableFieldKeepTabIndex(GetDocument(), u"txtDocumentNumber");
  }
};

// Tests that open the real cover-note screen with the recording classes in place of its frame page
// and Cover tab.
class CoverNoteScreenTest : public CoverNoteTest {
 protected:
  void SetUp() override {
    CoverNoteTest::SetUp();
    screenLog = &log;
    // The start-up lists must be answered before any Open, since the frame page's load reads them.
    AnswerStartupLists();
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2",
                  Records({{u"TR01", u"TRAILER", u"41", u"05"}, {u"TR02", u"SEMI TRAILER", u"42", u"05"},
                           {u"CV01", u"GOODS VEHICLE", u"31", u"05"}}));
    // Scope of cover 01 and 02 get an empty answer with 0; 03 gets one with 1.
    for (auto cover : {u"01", u"02"}) server.Answer(u"Cavrel.Find.GetScopeOfCover", cover, u"", 0);
    server.Answer(u"Cavrel.Find.GetScopeOfCover", u"03", u"", 1);
    // Registered under the same clsid and progId as kPageClasses[0] and [1], so the front end
    // creates the recording classes wherever it would create the real ones.
    ClassRegistry::Instance().Register(Replacement<RecordingMain>(kPageClasses[0]));
    ClassRegistry::Instance().Register(Replacement<RecordingCover>(kPageClasses[1]));
  }
  void TearDown() override {
    screenLog = nullptr;
    CoverNoteTest::TearDown();
  }

  template <class T>
  static ClassInfo Replacement(const PageClassName& name) {
    // Only the identity is copied from the real class name; create builds a fresh T each time the
    // front end asks.
    ClassInfo info;
    info.clsid = *name.clsid;
    info.progId = name.progId;
    info.create = [] { return std::make_shared<T>(); };
    return info;
  }

  void AnswerStartupLists() {
    server.Answer(u"Cavrel.Find.Browse", u"3",
                  Records({{u"01", u"COMPREHENSIVE"}, {u"02", u"THIRD PARTY, FIRE AND THEFT"}, {u"03", u"THIRD PARTY"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"3",
                  Records({{u"01", u"JOHOR"}, {u"10", u"SELANGOR"}, {u"14", u"WILAYAH PERSEKUTUAN"}}));
    server.Answer(u"Cavrel.Find.Browse", u"1", Records({{u"SAL", u"SALOON"}, {u"MPV", u"MULTI PURPOSE"}}));
    server.Answer(u"Cavrel.Find.Browse", u"0", Records({{u"PRO", u"PROTON"}, {u"PER", u"PERODUA"}}));
    server.Answer(u"Cavrel.Find.Browse", u"2", Records({{u"CC", u"CUBIC CAPACITY"}, {u"T", u"TONNAGE"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"0", Records({{u"D01", u"DRIVER"}, {u"D02", u"CLERK"}}));
    server.Answer(u"Cavrel.Find.Browse", u"7", Records({{u"W", u"WEST MALAYSIA"}, {u"E", u"EAST MALAYSIA"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"7", Records({{u"01", u"ALARM"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"10", Records({{u"003", u"KUALA LUMPUR"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"11", Records({{u"012", u"MAXIS"}}));
    server.Answer(u"UlvoGlobal.Client.Find", u"1", Records({{u"MAL", u"MALAYSIAN"}, {u"OTH", u"OTHERS"}}));
    server.Answer(u"UlvoGlobal.Client.Find", u"2",
                  Records({{u"01", u"CLERK", u"0", u"0"}, {u"02", u"TEACHER", u"1", u"1"}, {u"03", u"TRADER", u"1", u"0"}}));
    server.Answer(u"UlvoGlobal.Client.Find", u"3", Records({{u"01", u"TRADING"}, {u"02", u"MANUFACTURING"}}));
    server.Answer(u"UlvoGlobal.Client.Find", u"4", Records({{u"MY", u"MALAYSIA"}, {u"SG", u"SINGAPORE"}}));
    server.Answer(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", u"AG001", u"W");
    server.Answer(u"DazoRodazaded.Find.Browse", u"13", Records({{u"KL", u"KUALA LUMPUR"}, {u"PJ", u"PETALING JAYA"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"14", Records({{u"01", u"URBAN"}, {u"02", u"RURAL"}}));
  }

  // Opens the screen with the hand-over cookies given, as the front end shows "COVMain.htm".
  void Open(std::vector<std::pair<BStr, BStr>> cookies) {
    for (const auto& [name, value] : cookies) fe.Cookies().Set(name, value);
    fe.Show(u"COVMain.htm");
    fe.Settle();
    // The cast is empty if the registration did not take effect; the ASSERT then returns from
    // Open, and the caller should check for a fatal failure.
    main_ = std::dynamic_pointer_cast<RecordingMain>(fe.CurrentPageClass());
    ASSERT_TRUE(main_);
    component_ = std::dynamic_pointer_cast<CoverNoteComponent>(main_->Context());
    ASSERT_TRUE(component_);
  }
  void OpenIn(const BStr& mode) { Open({{u"Cover Note", mode}}); }
  // A command written into "UIF_ID_Msg", as the front end and the workflows write it.
  void Command(BStrView command) {
    // Settle after writing lets the frame page's handlers react to the command before the test
    // looks.
    fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(command);
    fe.Settle();
  }
  // onSave and builtVisibility are kept, so a hook set before the clear still runs and snapshots
  // accumulate across it.
  void Clear() {
    log.calls.clear();
    log.coverTabCommands.clear();
    ui->ClearTranscript();
    fe.ClearTranscript();
    server.calls.clear();
  }
  bool Called(const BStr& appId) const {
    // Server calls are recorded as "appId|argument"; the match takes the id plus the bar, so "A.B"
    // finds "A.B|x" but not "A.BC|x".
    for (const BStr& call : server.calls)
      if (call.substr(0, appId.size() + 1) == appId + u"|") return true;
    return false;
  }
  std::vector<BStr> ShownButtons() const {
    std::vector<BStr> ids;
    // Buttons are listed in the front end's order, visible ones only.
    for (const auto& b : fe.CommandButtons())
      if (b.visible) ids.push_back(b.id);
    return ids;
  }
  bool ButtonEnabled(BStrView id) const {
    // An id the front end does not know counts as not enabled.
    auto b = fe.CommandButton(id);
    return b && b->enabled;
  }

  ScreenLog log;
  std::shared_ptr<RecordingMain> main_;
};

}  // namespace pelmar::covernote::test
