// POLHistEnq: the endorsement history of the policy on view, then the policy itself as the
// current row, in the endorsement table of Enquiry.
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry {

namespace stdui = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// Exposes g_RecCount as an automation property with get and put under one dispatch id; put
// converts its last argument with CLng and rejects a call that has no arguments.
const MemberTable* POLHistEnq::Members() const {
  static const MemberTable table = {
      MemberTable::Get<POLHistEnq>(u"g_RecCount", 0x68030000,
                                   [](POLHistEnq& self, Arguments&) { return Variant(self.g_RecCount); }),
      MemberTable::Put<POLHistEnq>(u"g_RecCount", 0x68030000,
                                   [](POLHistEnq& self, Arguments& args) {
                                     if (args.empty()) ThrowHr(DISP_E_BADPARAMCOUNT);
                                     self.g_RecCount = vb::CLng(args.back());
                                     return Variant();
                                   }),
  };
  return &table;
}

void POLHistEnq::DHTMLPage_Load() {
  auto& shared = Shared();
  PageLoaded = true;
  shared.CurrentPageName = kHistoryTab;
  // A new Enquiry object is made on each load and released on unload; the null checks after
  // DoEvents rely on that release.
  m_oEnquiry = std::make_unique<Enquiry>(Cx());
  NoScroll();
  dom::Window& w = PageWindow();
  // The "Enquiry" cookie is set to "6" and then read back as EnquiryMode.
  stdui::SetCookie(w, u"Enquiry", u"6");
  shared.EnquiryMode = vb::CLng(stdui::GetCookie(w, u"Enquiry"));
  toolkit::modUIFSDK::DisableCmdButton(w, u"cmdEnquiry");
  // The header and table are built before the search adds any rows.
  BuildHistoryTable();
  RunHistorySearch();
}

void POLHistEnq::DHTMLPage_Unload() {
  try {
    MarkPageUnloaded();
    m_oEnquiry.reset();
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLHistEnq::BuildHistoryTable() {
  m_oEnquiry->BuildUIHeaderForEH(El(u"esExecuteCommand"), El(u"divEnquiryHeader"));
  m_oEnquiry->BuildUI(El(u"esExecuteCommand"), El(u"divEnquiry"), BaseWindow());
}

bool POLHistEnq::RunHistorySearch() {
  try {
    auto& shared = Shared();
    // With no current policy, nothing is searched and the table stays empty.
    if (shared.EnquiryPolicyNo.empty()) return false;
    dom::Window& w = PageWindow();
    w.SetStatus(u"Downloading...");
    El(u"lblSearchResult")->SetStyle(u"display", u"none");
    El(u"lblSearchStatus")->SetStyle(u"display", u"");
    El(u"lblStatus")->SetInnerText(u"Searching for records...");
    // DoEvents lets the status texts paint, but it also lets the page unload, which resets
    // m_oEnquiry.
    w.DoEvents();
    if (!m_oEnquiry) return false;  // left while the events ran
    m_oEnquiry->ClearUI();
    g_RecCount = 0;
    // Set before the rows are added; events during the loop may clear it, which stops the rows and
    // withholds "Done".
    shared.ContinueSearch = true;
    El(u"lblStatus")->SetInnerText(u"Displaying found records...");
    FindEndorsementHistory();
    if (!shared.ContinueSearch) return false;
    w.SetStatus(u"Done");
    return true;
  } catch (const std::exception& e) {
    // Shown as "source: number from description", with an empty title and no icon.
    ComError error = CaughtError(e);
    ui::MessageBox(ui::GetActiveWindow(),
                   error.Source() + u": " + vb::CStr(Variant(static_cast<std::int32_t>(error.Number()))) + u" from " +
                       error.Description(),
                   u"", ui::MB_OK);
    return false;
  }
}

void POLHistEnq::FindEndorsementHistory() {
  try {
    auto& shared = Shared();
    const BStr input = shared.EnquiryPolicyNo + ParamSeparator() + shared.SessionAgentCode + ParamSeparator() + u"0";
    BStr result;
    const std::int32_t error = stdui::CallClientProxy(u"Cavrel.Policy.FindEH", input, result);
    // Error 2: nothing is added and the result area stays hidden.
    if (error == 2) {
      ui::MessageBox(ui::GetActiveWindow(), u"Result limit exceeded. Please refine your search constrains.",
                     u"Endorsement Enquiry", ui::MB_OK | ui::MB_ICONINFORMATION);
      return;
    }
    FillHistoryRows(result);
    if (shared.ContinueSearch) ShowHistoryResult();
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLHistEnq::FillHistoryRows(const BStr& result) {
  try {
    auto& shared = Shared();
    dom::Window& w = PageWindow();
    const std::vector<BStr> records = result.empty() ? std::vector<BStr>{} : Split(result, RecordSeparator());
    // DoEvents runs once per record, even after ContinueSearch is cleared, so an unload is still
    // noticed.
    for (const BStr& record : records) {
      w.DoEvents();
      // Left during the search: nothing more is added, the current policy's row neither.
      if (!PageLoaded || !m_oEnquiry) {
        w.SetStatus(u"Done");
        return;
      }
      if (!shared.ContinueSearch) continue;
      auto fields = Split(record, FieldSeparator());
      // Each record needs 7 fields. Fewer raises 9, which is caught and shown, and rows added
      // before it stay.
      if (fields.size() < 7) RaiseError(9);
      // Fields go to AddEH in the order 0, 4, 2, 3, 1, 5, 6, with 2, 3 and 6 passed through
      // EnquiryDateText and "0" for history rows; a row counts only when AddEH returns true.
      if (m_oEnquiry->AddEH(fields[0], fields[4], EnquiryDateText(fields[2]), EnquiryDateText(fields[3]), fields[1],
                            u"0", fields[5], EnquiryDateText(fields[6])))
        ++g_RecCount;
    }
    // The same unload check after the last DoEvents; ContinueSearch is not checked, so the current
    // row is still added.
    if (!PageLoaded || !m_oEnquiry) return;
    const auto& base = shared.PolicyHistoryBase;
    // The current policy's row, with "1" where history rows pass "0", and risk "1" when none is
    // selected.
    if (m_oEnquiry->AddEH(shared.EnquiryPolicyNo, base.VehicleNo, EnquiryDateText(base.EffDate),
                          EnquiryDateText(base.ExpDate), base.TotalPremium, u"1",
                          shared.SelectedRiskNo.empty() ? BStr(u"1") : shared.SelectedRiskNo,
                          EnquiryDateText(base.TransDate)))
      ++g_RecCount;
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

// The status area gives way to the result area, which shows the row count and the upper-cased
// policy number.
void POLHistEnq::ShowHistoryResult() {
  El(u"lblSearchStatus")->SetStyle(u"display", u"none");
  auto result = El(u"lblSearchResult");
  result->SetStyle(u"display", u"");
  result->SetStyle(u"visibility", u"visible");
  El(u"lblTotal")->SetInnerText(vb::CStr(Variant(g_RecCount)));
  El(u"lblNumber")->SetInnerText(vb::UCase(Shared().EnquiryPolicyNo));
}

}  // namespace pelmar::enquiry
