// CNCIssue: the cover-note issuance page.
#include "pages/cncontrol/pages/cnc_issue.h"

#include <limits>

#include "pages/cncontrol/mod_cn_control.h"
#include "pages/cncontrol/pages/cnc_trfer.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

constexpr char16_t kTitle[] = u"Cover Note Issuance to Agent";

}  // namespace

// Exposes AddCmdButton and CleanCmdButton to automation callers by name and id, using one static
// table shared by every CNCIssue.
const MemberTable* CNCIssue::Members() const {
  static const MemberTable table = {
      MemberTable::Method<CNCIssue>(u"AddCmdButton", 0x60030000,
                                    [](CNCIssue& self, Arguments&) {
                                      self.AddCmdButton();
                                      return Variant();
                                    }),
      MemberTable::Method<CNCIssue>(u"CleanCmdButton", 0x60030001,
                                    [](CNCIssue& self, Arguments&) {
                                      self.CleanCmdButton();
                                      return Variant();
                                    }),
  };
  return &table;
}

void CNCIssue::Attach(const dom::WindowPtr& window) {
  CNControlPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"txtIssueDate_onblur", [this] { txtIssueDate_onblur(); });
  doc->Bind(u"txtAgent_onfocus", [this] { El(u"txtAgent")->SetStyle(u"textTransform", u"uppercase"); });
  doc->Bind(u"txtAgent_onblur", [this] { Trapping([this] { txtAgent_onblur(); }); });
  // Both range fields pass the field that lost focus together with the From and To pair. The agent
  // and validity-date blurs run inside Trapping, while the issue-date blur does not.
  doc->Bind(u"txtNumFrom_onblur", [this] { CheckRangeNumber(El(u"txtNumFrom"), El(u"txtNumFrom"), El(u"txtNumTo")); });
  doc->Bind(u"txtNumTo_onblur", [this] { CheckRangeNumber(El(u"txtNumTo"), El(u"txtNumFrom"), El(u"txtNumTo")); });
  doc->Bind(u"txtValidDate_onblur", [this] { Trapping([this] { txtValidDate_onblur(); }); });
}

void CNCIssue::DHTMLPage_Load() {
  // Any failure while loading shows the error and drops the history table, leaving history_ null
  // for every later call.
  try {
    Status(u"Loading page...");
    SetLoaded();
    history_ = std::make_unique<grids::CNIssue>(Component());
    auto body = GetDocument()->Body();
    if (!body) RaiseError(424);
    const std::int32_t height = body->ClientHeight();
    // The height is stored as a 16-bit value, so anything above 32767 raises error 6 rather than
    // being truncated.
    if (height > std::numeric_limits<std::int16_t>::max()) RaiseError(6);
    Component().CNIssueClientHeight = static_cast<std::int16_t>(height);
    body->SetAttribute(u"scroll", u"no");
    Title(kTitle, u"");
    AddCmdButton();
    El(u"txtIssueDate")->AddBehavior(u"Behaviors/EntryDate.htc");
    El(u"txtNumFrom")->AddBehavior(u"Behaviors/EntryNumber.htc");
    El(u"txtNumTo")->AddBehavior(u"Behaviors/EntryNumber.htc");
    El(u"txtValidDate")->AddBehavior(u"Behaviors/EntryDate.htc");
    // The date and number behaviours are attached before the issue date is set to today.
    El(u"txtIssueDate")->SetValue(TodayText());
    El(u"lblAgtName")->SetInnerText(u"");
    // LoadSeriesList may disable Save when no series exist. The history table is still built, but
    // hidden.
    LoadSeriesList();
    El(u"divTable")->SetStyle(u"visibility", u"hidden");
    history_->BuildCNHistHead(El(u"esExecuteCommand"), El(u"divCNHistHead"));
    history_->BuildCNHistTable(El(u"esExecuteCommand"), El(u"divCNHistTable"));
    El(u"txtAgent")->Focus();
    Status(u"Done");
  } catch (const std::exception& e) {
    ShowHandlerError(e);
    history_.reset();
  }
}

void CNCIssue::DHTMLPage_Unload() {
  Trapping([this] {
    MarkPageUnloaded();
    history_.reset();
  });
}

void CNCIssue::AddCmdButton() {
  InsertButton(u"cmdReset", u"Reset");
  InsertButton(u"cmdSave", u"Save");
  InsertButton(u"cmdViewHist", u"View History");
  // View History starts disabled. txtAgent_onblur enables it once a name other than "[None]" is
  // found.
  DisableButton(u"cmdViewHist");
}

void CNCIssue::UIF_ID_Msg_onpropertychange() {
  Trapping([this] {
    // Toolbar commands arrive as the button id written into UIF_ID_Msg. Unknown ids do nothing.
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdReset") {
      ResetPage();
    } else if (command == u"cmdViewHist") {
      ViewHistory();
    } else if (command == u"cmdSave") {
      SaveIssuance();
    }
  });
}

void CNCIssue::LoadSeriesList() {
  Trapping([this] {
    BStr list;
    // Asks BrowseSeries with input "2". An empty answer disables Save and leaves the series select
    // unfilled, otherwise the filled select's value is set to empty.
    toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2", list);
    if (list.empty()) {
      Box(u"There is currently no record of cover notes for issuance.", u"No record found",
          ui::MB_OK | ui::MB_ICONINFORMATION);
      DisableButton(u"cmdSave");
      return;
    }
    auto series = El(u"sltCVSeries");
    toolkit::modStdUI::FillSelectOptions(series, Split(list, RecordSeparator()), 0, 1, true, 0, false);
    El(u"sltCVSeries")->SetValue(u"");
  });
}

void CNCIssue::txtAgent_onblur() {
  auto field = El(u"txtAgent");
  BStr code = vb::UCase(vb::Trim(field->Value()));
  // A blank code does nothing.
  if (code.empty()) return;
  // A code that fails VerifyAgent clears the field and the name, disables View History and
  // refocuses the field.
  if (!modCNControl::VerifyAgent(code)) {
    field->SetValue(u"");
    El(u"lblAgtName")->SetInnerText(u"");
    DisableButton(u"cmdViewHist");
    field->Focus();
    return;
  }
  BStr name = modCNControl::GetAgentName(code);
  // When the name is "[None]", the label and the button keep their previous state.
  if (name != u"[None]") {
    El(u"lblAgtName")->SetInnerText(vb::UCase(name));
    EnableButton(u"cmdViewHist");
  }
}

void CNCIssue::txtIssueDate_onblur() {
  auto field = El(u"txtIssueDate");
  field->SetValue(vb::Trim(field->Value()));
  // An empty field falls back to today. An invalid date is refused and replaced with today, and so
  // is a future one.
  if (field->Value().empty()) {
    field->SetValue(TodayText());
    return;
  }
  if (!vb::IsDate(Variant(field->Value()))) {
    Refuse(u"Please enter a valid Issue Date!");
  } else {
    double date = vb::CDate(Variant(field->Value()));
    field->SetValue(FormatDateText(field->Value()));
    // DateDiff from today to the entered date is positive only for a future date: tomorrow gives 1
    // and is refused, today gives 0 and is accepted.
    if (vb::DateDiff(u"d", vb::Today(), date) <= 0) return;
    Refuse(u"Issue date must not be in the future!");
  }
  field->SetValue(TodayText());
  field->Select();
  field->Focus();
}

void CNCIssue::txtValidDate_onblur() {
  auto field = El(u"txtValidDate");
  // The trimmed text is formatted before the empty check. A date refused by CheckValidityDate is
  // reset to today and selected.
  field->SetValue(FormatDateText(vb::Trim(field->Value())));
  if (field->Value().empty()) {
    field->SetValue(TodayText());
    return;
  }
  if (CheckValidityDate()) return;
  field->SetValue(TodayText());
  field->Select();
  field->Focus();
}

bool CNCIssue::CheckValidityDate() {
  BStr valid = El(u"txtValidDate")->Value();
  if (!vb::IsDate(Variant(valid))) {
    Refuse(u"Please enter a valid Validity Date!");
    return false;
  }
  double issued = vb::CDate(Variant(El(u"txtIssueDate")->Value()));
  // The validity date is measured against the issue date, not today. One day before the issue date
  // gives -1 and is refused, while the same day gives 0 and passes.
  if (vb::DateDiff(u"d", issued, vb::CDate(Variant(valid))) < 0) {
    Refuse(u"Validity Date cannot be in the past!");
    return false;
  }
  return true;
}

bool CNCIssue::IsDataComplete() {
  // The six fields are checked in this order, stopping at the first empty one with a single box.
  // Values are not trimmed, so a field holding only spaces counts as filled.
  for (const char16_t* id : {u"txtValidDate", u"txtAgent", u"txtNumFrom", u"txtNumTo", u"txtIssueDate", u"sltCVSeries"}) {
    if (El(id)->Value().empty()) {
      Box(u"Data field not complete!", u"Incomplete data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

void CNCIssue::SaveIssuance() {
  Trapping([this] {
    if (!IsDataComplete()) return;
    Status(u"Issuing in progress...");
    const BStr fs = FieldSeparator();
    // The input starts with a separator, so its first field is empty. It is followed by issue
    // date, upper-cased agent, series, from, to and validity date.
    BStr input = fs + vb::Trim(El(u"txtIssueDate")->Value()) + fs + vb::Trim(vb::UCase(El(u"txtAgent")->Value())) + fs +
                 El(u"sltCVSeries")->Value() + fs + vb::Trim(El(u"txtNumFrom")->Value()) + fs +
                 vb::Trim(El(u"txtNumTo")->Value()) + fs + vb::Trim(El(u"txtValidDate")->Value());
    BStr answer;
    std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.Generate", input, answer);
    Status(u"Done");
    // Only error 0 changes the page, putting the upper-cased answer into the title. Codes 1, 2 and
    // 99 each show their own box, and any other code shows nothing.
    switch (error) {
      case 0:
        Box(u"Cover notes have been generated successfully.", u"Generate status", ui::MB_OK | ui::MB_ICONINFORMATION);
        Title(kTitle, vb::UCase(answer));
        break;
      case 1:
        Box(u"Cover note exceeded approved float limit. Error in transacting cover notes.", u"Generate status",
            ui::MB_OK | ui::MB_ICONEXCLAMATION);
        break;
      case 2:
        Box(u"The current agent status is not active. Operation aborted.", u"Generate status",
            ui::MB_OK | ui::MB_ICONEXCLAMATION);
        break;
      case 99:
        Box(u"An unknown error has occurred. Please consult your system administrator immediately.",
            u"Generate status", ui::MB_OK | ui::MB_ICONSTOP);
        break;
      default:
        break;
    }
  });
}

void CNCIssue::ViewHistory() {
  // A blank agent does nothing. Otherwise the code captured here is the one browsed, after
  // txtAgent_onblur has re-checked the field.
  if (vb::Trim(El(u"txtAgent")->Value()).empty()) return;
  BStr code = vb::UCase(vb::Trim(El(u"txtAgent")->Value()));
  txtAgent_onblur();
  El(u"txtAgent")->Focus();
  ShowIssuanceHistory(code);
}

std::int32_t CNCIssue::BrowseIssuance(const BStr& agentCode, BStr& history) {
  // The output is cleared before the call. Error 1 shows Record Not Found, and other errors show
  // nothing here.
  history.clear();
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.BrowseIssuance", agentCode, history);
  if (error == 1) Box(u"Record Not Found.", u"Read status", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return error;
}

void CNCIssue::ShowIssuanceHistory(const BStr& agentCode) {
  Status(u"Retrieving data...");
  BStr history;
  std::int32_t error = BrowseIssuance(agentCode, history);
  Status(u"Done");
  // Only error 0 makes the table visible. When history_ is null, the table is shown but left
  // unfilled.
  if (error != 0) return;
  auto records = Split(history, RecordSeparator());
  El(u"divTable")->SetStyle(u"visibility", u"visible");
  Status(u"Loading table...");
  if (history_) {
    history_->ResetCNHistSort();
    history_->ClearCNTable();
    for (const auto& record : records) {
      auto fields = Split(record, FieldSeparator());
      // Each record needs at least five fields, otherwise error 9 is raised partway through the
      // load.
      if (fields.size() < 5) RaiseError(9);
      history_->AddCNHistDet(fields[0], fields[1], fields[2], fields[3], fields[4]);
    }
  }
  Status(u"Done");
}

void CNCIssue::ResetPage() {
  // After confirmation this clears the history rows and sort, the title and every field, sets the
  // issue date back to today, and hides the table and View History.
  if (!ConfirmReset()) return;
  if (history_) {
    history_->ResetCNHistSort();
    history_->ClearCNTable();
  }
  Title(kTitle, u"");
  El(u"txtIssueDate")->SetValue(TodayText());
  El(u"txtAgent")->SetValue(u"");
  El(u"lblAgtName")->SetInnerText(u"");
  El(u"txtNumFrom")->SetValue(u"");
  El(u"txtNumTo")->SetValue(u"");
  El(u"txtValidDate")->SetValue(u"");
  El(u"sltCVSeries")->SetValue(u"");
  El(u"txtAgent")->Focus();
  DisableButton(u"cmdViewHist");
  El(u"divTable")->SetStyle(u"visibility", u"hidden");
}

}  // namespace pelmar::cncontrol
