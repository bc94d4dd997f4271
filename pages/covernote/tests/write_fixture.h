#pragma once
// The cover-note screen with the write of the issue workflow scripted: each
// "UlvoGIUWR.CoverNote.Write" takes the next queued reply (status and reply text) and is recorded
// with its seven parameters; the NCD progress form, the cover-note print and the payment receipt
// are recorded, and the progress form gives the confirmation answer or the cancellation outcome a
// test chose. Other server calls are the scripted server's.
#include <deque>
#include <stdexcept>

#include "pages/covernote/tests/screen_fixture.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::covernote::test {

struct WriteLog {
  std::vector<BStr> calls;
  bool cancelSucceeds = true;
  // What the progress form leaves for a confirmation (nothing: no answer).
  std::function<void(CoverNoteEntryState&)> confirmation;
  std::deque<std::pair<std::int32_t, BStr>> replies;  // the write's answers, in turn
  std::vector<std::vector<BStr>> writes;              // each write's parameters
  bool printFails = false;                            // the print throws a plain C++ error
};
inline WriteLog* writeLog = nullptr;

class WriteMain : public RecordingMain {
 public:
  void ShowNCDProgress() override {
    CoverNoteEntryState& s = Component().Entry();
    // As the form chooses: a cancellation once a confirmation reference is known.
    bool cancellation = !s.ISMConfirmRef.empty() || !s.ISMConfirmRef2.empty();
    if (cancellation) {
      writeLog->calls.push_back(u"cancel ISM " + JoinText(s.ISMCancelRequest, u"|"));
      s.IsISMCancelled = writeLog->cancelSucceeds;
      return;
    }
    writeLog->calls.push_back(u"confirm ISM " + JoinText(s.NCDRequestRecord, u"|"));
    if (writeLog->confirmation) writeLog->confirmation(s);
  }
  void PrintIssuedCoverNote(const BStr& number, std::int32_t issueMode) override {
    writeLog->calls.push_back(u"print " + number + u" in mode " + ToText(issueMode));
    if (writeLog->printFails) throw std::runtime_error("the printer is gone");
  }
  void PrintPaymentAcknowledgement(const BStr& number) override {
    writeLog->calls.push_back(u"receipt " + number + u" " + Component().Entry().Record.ReadItem132);
  }
};

class WriteProxy : public toolkit::test::ScriptedProxy {
 public:
  using ScriptedProxy::ScriptedProxy;
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId != u"UlvoGIUWR.CoverNote.Write") return ScriptedProxy::Execute(appId, input, result);
    writeLog->writes.push_back(toolkit::modStdFunc::Split(input, u"\uFFFB"));
    if (writeLog->replies.empty()) return 97;
    auto [status, reply] = writeLog->replies.front();
    writeLog->replies.pop_front();
    result = reply;
    return status;
  }
};

class CoverNoteWriteTest : public CoverNoteScreenTest {
 protected:
  void SetUp() override {
    CoverNoteScreenTest::SetUp();
    writeLog = &wlog;
    ClassRegistry::Instance().Register(Replacement<WriteMain>(kPageClasses[0]));
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.progId = BStr(client::kClientProxyProgId);
    proxy.create = [this] { return std::make_shared<WriteProxy>(server); };
    ClassRegistry::Instance().Register(proxy);
    OpenIn(u"IssueCN");
    main = std::dynamic_pointer_cast<WriteMain>(main_);
    ASSERT_TRUE(main);
    CoverNoteRecord& r = Record();
    r.Name = u"TAN AH KOW";
    r.VehicleNumber = u"WXY1234";
    r.TransactionType = u"N";
    // The reminders of the Cover tab were seen: tab switches go where the workflow sends them.
    State().PhoneReminded = State().EmailReminded = true;
    run.Number = u"A-000001";
    run.IssueMode = 2;
    run.IssueType = 2;
    run.Record = u"REC";
    Clear();
  }
  void TearDown() override {
    writeLog = nullptr;
    CoverNoteScreenTest::TearDown();
  }

  void Reply(std::int32_t status, const BStr& reply = u"A-000001") { wlog.replies.emplace_back(status, reply); }
  // The issue command, whose save runs the write of the run.
  void Issue() {
    log.onSave = [this](COVMain& m) { m.WriteCoverNote(run); };
    Command(u"cmdPrint");
  }
  // Both confirmation references known: a refused write cancels the confirmation.
  void Confirmed() {
    State().ISMConfirmRef = u"CFA0001";
    State().ISMConfirmRef2 = u"CFB0001";
  }
  // A field of the record sent by write i.
  BStr WrittenField(std::size_t write, std::size_t field) {
    auto fields = toolkit::modStdFunc::Split(wlog.writes.at(write).at(3), u"\uFFFE");
    return fields.at(field);
  }
  void ClearAll() {
    Clear();
    wlog.calls.clear();
    wlog.writes.clear();
    wlog.replies.clear();
  }

  WriteLog wlog;
  std::shared_ptr<WriteMain> main;
  COVMain::IssueRun run;
};

}  // namespace pelmar::covernote::test
