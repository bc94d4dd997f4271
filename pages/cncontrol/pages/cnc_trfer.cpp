// CNCTrfer: the cover-note transfer page.
#include "pages/cncontrol/pages/cnc_trfer.h"

#include "pages/cncontrol/mod_cn_control.h"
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

// The page title. SaveTransfer shows it again with the server answer as detail.
constexpr char16_t kTitle[] = u"Cover Note Transfer";

// Has no page to call through, so it shows the box on the active window directly, then empties and
// refocuses the field.
void RefuseNumber(BStrView message, const dom::ElementPtr& field) {
  ui::MessageBox(ui::GetActiveWindow(), message, u"Invalid entry", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  field->SetValue(u"");
  field->Focus();
}

}  // namespace

// Trims the field in place first. Length counts characters, so "1234567" is refused and "123456"
// is kept. The order test runs only when both ends are filled, and a refusal empties the To field:
// with From 200 and To 150, leaving either field clears To.
bool CheckRangeNumber(const dom::ElementPtr& left, const dom::ElementPtr& first, const dom::ElementPtr& last) {
  left->SetValue(vb::Trim(left->Value()));
  if (left->Value().empty()) return true;
  if (!IsNumericText(left->Value())) {
    RefuseNumber(u"Cover Note Number must be numeric!", left);
    return false;
  }
  if (left->Value().size() >= 7) {
    RefuseNumber(u"Cover Note Number must not exceed 6 digits!", left);
    return false;
  }
  BStr other = vb::Trim((left == first ? last : first)->Value());
  if (!other.empty() && !vb::Trim(last->Value()).empty() &&
      vb::CLng(Variant(vb::Trim(last->Value()))) < vb::CLng(Variant(vb::Trim(first->Value())))) {
    RefuseNumber(u"Cover Note Number To must not be before Cover Note Number From!", last);
    return false;
  }
  return true;
}

// Only the toolbar methods are exposed to script.
const MemberTable* CNCTrfer::Members() const {
  static const MemberTable table = {
      MemberTable::Method<CNCTrfer>(u"AddCmdButton", 0x60030000,
                                    [](CNCTrfer& self, Arguments&) {
                                      self.AddCmdButton();
                                      return Variant();
                                    }),
      MemberTable::Method<CNCTrfer>(u"CleanCmdButton", 0x60030001,
                                    [](CNCTrfer& self, Arguments&) {
                                      self.CleanCmdButton();
                                      return Variant();
                                    }),
  };
  return &table;
}

// The two agent fields share Agent_onblur and the two number fields share Number_onblur, each told
// which elements to use.
void CNCTrfer::Attach(const dom::WindowPtr& window) {
  CNControlPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"txtDate_onblur", [this] { txtDate_onblur(); });
  doc->Bind(u"txtAgtCodeFrom_onfocus", [this] { El(u"txtAgtCodeFrom")->SetStyle(u"textTransform", u"uppercase"); });
  doc->Bind(u"txtAgtCodeTo_onfocus", [this] { El(u"txtAgtCodeTo")->SetStyle(u"textTransform", u"uppercase"); });
  doc->Bind(u"txtAgtCodeFrom_onblur", [this] { Agent_onblur(u"txtAgtCodeFrom", u"lblAgtNameFrom"); });
  doc->Bind(u"txtAgtCodeTo_onblur", [this] { Agent_onblur(u"txtAgtCodeTo", u"lblAgtNameTo"); });
  doc->Bind(u"txtCNNumFrom_onblur", [this] { Number_onblur(u"txtCNNumFrom"); });
  doc->Bind(u"txtCNNumTo_onblur", [this] { Number_onblur(u"txtCNNumTo"); });
}

// The date starts at today and the agent names start blank. The series list is loaded before focus
// goes to the first agent.
void CNCTrfer::DHTMLPage_Load() {
  SetLoaded();
  Status(u"Loading page...");
  Title(kTitle, u"");
  AddCmdButton();
  El(u"txtDate")->AddBehavior(u"Behaviors/EntryDate.htc");
  El(u"txtCNNumFrom")->AddBehavior(u"Behaviors/EntryNumber.htc");
  El(u"txtCNNumTo")->AddBehavior(u"Behaviors/EntryNumber.htc");
  El(u"txtDate")->SetValue(TodayText());
  El(u"lblAgtNameFrom")->SetInnerText(u"");
  El(u"lblAgtNameTo")->SetInnerText(u"");
  LoadSeriesList();
  El(u"txtAgtCodeFrom")->Focus();
  Status(u"Done");
}

void CNCTrfer::AddCmdButton() {
  InsertButton(u"cmdReset", u"Reset");
  InsertButton(u"cmdSave", u"Save");
}

void CNCTrfer::UIF_ID_Msg_onpropertychange() {
  Trapping([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdSave") {
      SaveTransfer();
    } else if (command == u"cmdReset") {
      ResetPage();
    }
  });
}

// Asks for the series list with argument "2". The combo is then set to an empty value so no series
// is chosen by default. Code 1 disables Save because there is nothing to transfer.
void CNCTrfer::LoadSeriesList() {
  Trapping([this] {
    BStr list;
    std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2", list);
    if (error == 0) {
      auto series = El(u"cboSeries");
      toolkit::modStdUI::FillSelectOptions(series, Split(list, RecordSeparator()), 0, 1, true, 0, false);
      El(u"cboSeries")->SetValue(u"");
    } else if (error == 1) {
      Box(u"There is currently no record of cover notes for transfer.", u"No record found",
          ui::MB_OK | ui::MB_ICONINFORMATION);
      DisableButton(u"cmdSave");
    }
  });
}

// An empty date resets to today. A valid date is rewritten as dd-MMM-yyyy and kept if its day
// difference from today is zero or less. A future or unreadable date is refused, reset to today
// and selected.
void CNCTrfer::txtDate_onblur() {
  auto field = El(u"txtDate");
  field->SetValue(vb::Trim(field->Value()));
  if (field->Value().empty()) {
    field->SetValue(TodayText());
    return;
  }
  if (vb::IsDate(Variant(field->Value()))) {
    double date = vb::CDate(Variant(field->Value()));
    field->SetValue(FormatDateText(field->Value()));
    if (vb::DateDiff(u"d", vb::Today(), date) <= 0) return;
    Refuse(u"Transfer Date must not be in the future.");
  } else {
    Refuse(u"Please enter a valid Transfer Date.");
  }
  field->SetValue(TodayText());
  field->Select();
  field->Focus();
}

// Empty input is left alone. A code VerifyAgent rejects clears both the code and the name label,
// and focus stays on the field.
void CNCTrfer::Agent_onblur(std::u16string_view codeId, std::u16string_view nameId) {
  auto field = El(codeId);
  BStr code = vb::UCase(vb::Trim(field->Value()));
  if (code.empty()) return;
  // The field keeps the code as checked, so the transfer sends the agent the page names.
  field->SetValue(code);
  if (modCNControl::VerifyAgent(code)) {
    El(nameId)->SetInnerText(vb::UCase(modCNControl::GetAgentName(code)));
  } else {
    field->SetValue(u"");
    El(nameId)->SetInnerText(u"");
    field->Focus();
  }
}

void CNCTrfer::Number_onblur(std::u16string_view id) {
  CheckRangeNumber(El(id), El(u"txtCNNumFrom"), El(u"txtCNNumTo"));
}

// Checks the fields in this order and shows one box at the first empty one.
bool CNCTrfer::IsDataComplete() {
  for (const char16_t* id : {u"txtAgtCodeTo", u"txtCNNumTo", u"txtCNNumFrom", u"txtAgtCodeFrom", u"cboSeries", u"txtDate"}) {
    if (El(id)->Value().empty()) {
      Box(u"Data field not complete!", u"Incomplete data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

// The server input starts with a field separator, then date, agent from and to (trimmed,
// upper-cased), series, and numbers from and to.
void CNCTrfer::SaveTransfer() {
  Trapping([this] {
    if (!IsDataComplete()) return;
    auto body = GetDocument()->Body();
    if (body) body->SetStyle(u"cursor", u"wait");
    Status(u"Transfering in progress...");
    const BStr fs = FieldSeparator();
    BStr input = fs + El(u"txtDate")->Value() + fs + vb::UCase(vb::Trim(El(u"txtAgtCodeFrom")->Value())) + fs +
                 vb::UCase(vb::Trim(El(u"txtAgtCodeTo")->Value())) + fs + El(u"cboSeries")->Value() + fs +
                 El(u"txtCNNumFrom")->Value() + fs + El(u"txtCNNumTo")->Value();
    BStr answer;
    std::int32_t error = 0;
    // The wait cursor is restored before the error is rethrown, so a failed call does not leave it
    // set.
    try {
      error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.Transfer", input, answer);
    } catch (...) {
      if (body) body->SetStyle(u"cursor", u"");
      throw;
    }
    if (body) body->SetStyle(u"cursor", u"");
    Status(u"Done");
    switch (error) {
      case 0:
        Box(u"Cover notes transferred successfully.", u"Transfer status", ui::MB_OK | ui::MB_ICONINFORMATION);
        // On success the title detail shows the server answer upper-cased.
        Title(kTitle, vb::UCase(answer));
        break;
      case 1:
        Box(u"Cover note exceeded approved float limit. Error in transacting cover notes.", u"Transfer status",
            ui::MB_OK | ui::MB_ICONEXCLAMATION);
        break;
      case 2:
        Box(u"The current agent status is not active. Operation aborted.", u"Transfer status",
            ui::MB_OK | ui::MB_ICONEXCLAMATION);
        break;
      case 99:
        Box(u"An unknown error has occurred. Please consult your system administrator immediately.",
            u"Transfer status", ui::MB_OK | ui::MB_ICONSTOP);
        break;
      // Any other code ends without a message.
      default:
        break;
    }
  });
}

// After confirmation the title detail is cleared, the date goes back to today, and agents, names,
// numbers and series are emptied.
void CNCTrfer::ResetPage() {
  if (!ConfirmReset()) return;
  Title(kTitle, u"");
  El(u"txtDate")->SetValue(TodayText());
  for (const char16_t* id : {u"txtAgtCodeFrom", u"txtAgtCodeTo", u"txtCNNumFrom", u"txtCNNumTo"}) El(id)->SetValue(u"");
  El(u"lblAgtNameFrom")->SetInnerText(u"");
  El(u"lblAgtNameTo")->SetInnerText(u"");
  El(u"cboSeries")->SetValue(u"");
  El(u"txtAgtCodeFrom")->Focus();
}

}  // namespace pelmar::cncontrol
