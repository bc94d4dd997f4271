// CNCSeri: the cover-note series page.
#include "pages/cncontrol/pages/cnc_seri.h"

#include "pages/cncontrol/mod_cn_control.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// The page title, shown by DHTMLPage_Load with an empty detail.
constexpr char16_t kTitle[] = u"Cover Note Series Maintenance";
// Shown by SaveRecord when the write call returns 1.
constexpr char16_t kStaleRecord[] =
    u"Record was updated by another user since last read. Please reload record to continue.";

BStr FirstField(const BStr& record) { return record.substr(0, record.find(u'\uFFFE')); }

}  // namespace

// Each entry maps a name and dispatch id to a lambda. ReadSeries and SaveRecord need two arguments
// (error 449 otherwise). They write their output string back into the second argument, so a script
// caller gets it as a by-reference result; the returned Variant is the server error code.
const MemberTable* CNCSeri::Members() const {
  static const MemberTable table = {
      MemberTable::Method<CNCSeri>(u"AddCmdButton", 0x60030000,
                                   [](CNCSeri& self, Arguments&) {
                                     self.AddCmdButton();
                                     return Variant();
                                   }),
      MemberTable::Method<CNCSeri>(u"CleanCmdButton", 0x60030001,
                                   [](CNCSeri& self, Arguments&) {
                                     self.CleanCmdButton();
                                     return Variant();
                                   }),
      MemberTable::Method<CNCSeri>(u"ReadSeries", 0x60030002,
                                   [](CNCSeri& self, Arguments& a) {
                                     if (a.size() < 2) RaiseError(449);
                                     BStr output = a[1].ToBStr();
                                     std::int32_t error = self.ReadSeries(a[0].ToBStr(), output);
                                     a[1] = Variant(output);
                                     return Variant(error);
                                   }),
      MemberTable::Method<CNCSeri>(u"SaveRecord", 0x60030003,
                                   [](CNCSeri& self, Arguments& a) {
                                     if (a.size() < 2) RaiseError(449);
                                     BStr stamp = a[1].ToBStr();
                                     std::int32_t error = self.SaveRecord(a[0].ToBStr(), stamp);
                                     a[1] = Variant(stamp);
                                     return Variant(error);
                                   }),
  };
  return &table;
}

// The keypress handlers on imgGo and imgSelect run the matching click only for key code 13
// (Enter).
void CNCSeri::Attach(const dom::WindowPtr& window) {
  CNControlPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"imgGo_onmouseover", [this] { El(u"imgGo")->SetStyle(u"cursor", u"hand"); });
  doc->Bind(u"imgSelect_onmouseover", [this] { El(u"imgSelect")->SetStyle(u"cursor", u"hand"); });
  doc->Bind(u"imgGo_onkeypress", [this] {
    if (KeyCode() == 13) imgGo_onclick();
  });
  doc->Bind(u"imgGo_onclick", [this] { imgGo_onclick(); });
  doc->Bind(u"imgSelect_onkeypress", [this] {
    if (KeyCode() == 13) imgSelect_onclick();
  });
  doc->Bind(u"imgSelect_onclick", [this] { imgSelect_onclick(); });
  doc->Bind(u"txtSeries_onfocus", [this] { El(u"txtSeries")->SetStyle(u"textTransform", u"uppercase"); });
  doc->Bind(u"txtSeries_onkeyup", [this] { txtSeries_onkeyup(); });
  doc->Bind(u"txtSeries_onblur", [this] { txtSeries_onblur(); });
  doc->Bind(u"txtDesc_onblur", [this] { El(u"txtDesc")->SetValue(vb::Trim(El(u"txtDesc")->Value())); });
  doc->Bind(u"chkComp_onpropertychange", [this] { chkComp_onpropertychange(); });
  doc->Bind(u"txtLastNum_onblur", [this] { txtLastNum_onblur(); });
}

// Starts with no record: the last-number row is hidden until the company box is checked, and
// Delete stays disabled until a series is read or saved.
void CNCSeri::DHTMLPage_Load() {
  SetLoaded();
  Title(kTitle, u"");
  AddCmdButton();
  El(u"txtLastNum")->AddBehavior(u"Behaviors/EntryNumber.htc");
  El(u"chkComp")->SetChecked(false);
  El(u"chkStockCheck")->SetChecked(false);
  El(u"lblLastNum")->SetStyle(u"visibility", u"Hidden");
  El(u"txtLastNum")->SetStyle(u"visibility", u"Hidden");
  El(u"txtSeries")->Focus();
  DisableButton(u"cmdDelete");
}

void CNCSeri::AddCmdButton() {
  InsertButton(u"cmdReset", u"Reset");
  InsertButton(u"cmdSave", u"Save");
  InsertButton(u"cmdDelete", u"Delete");
}

// The toolbar writes the clicked button id into UIF_ID_Msg, and this property change dispatches on
// that text. Unknown ids are ignored.
void CNCSeri::UIF_ID_Msg_onpropertychange() {
  Trapping([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdReset") {
      ResetPage();
    } else if (command == u"cmdDelete") {
      DeleteSeries();
    } else if (command == u"cmdSave") {
      SaveSeries();
    }
  });
}

// Shared by the keyup and blur checks. It clears the code and marks it not accepted, so
// imgGo_onclick reads nothing until a valid code is entered.
void CNCSeri::RefuseCode(BStrView message) {
  Refuse(message);
  auto field = El(u"txtSeries");
  field->SetValue(u"");
  field->Focus();
  codeAccepted_ = false;
}

// On Enter, an empty code opens the series search. Otherwise the raw text is checked; if it
// passes, focus moves to imgGo and an Enter stroke is sent. enterKey_ is true only inside this
// branch, so a blur fired within it skips the second check.
void CNCSeri::txtSeries_onkeyup() {
  auto field = El(u"txtSeries");
  if (KeyCode() == 13) {
    enterKey_ = true;
    if (vb::Trim(field->Value()).empty()) {
      imgSelect_onclick();
    } else {
      // The untrimmed text: a blank typed before Enter is refused.
      BStr typed = field->Value();
      if (modCNControl::HasSpace(typed)) {
        RefuseCode(u"Spacing is not allowed for Series code!");
      } else if (modCNControl::HasHyphen(typed)) {
        RefuseCode(u"Hyphens are not allowed for Series code!");
      } else {
        El(u"imgGo")->Focus();
        leavingOnEnter_ = true;
        Win().SendEnterKey();
        codeAccepted_ = true;
      }
    }
    enterKey_ = false;
  }
  // After a record is loaded, Save and Delete stay enabled only while the field matches the loaded
  // code. With "AB" loaded, typing "ab" keeps them on and "ABC" turns both off, so Save is not
  // offered under a code other than the one whose stamp is held.
  if (!loadedCode_.empty()) {
    if (loadedCode_ != vb::UCase(vb::Trim(field->Value()))) {
      DisableButton(u"cmdSave");
      DisableButton(u"cmdDelete");
    } else {
      EnableButton(u"cmdSave");
      EnableButton(u"cmdDelete");
    }
  }
}

// Trims, then validates unless this blur belongs to an Enter stroke already checked in
// txtSeries_onkeyup. leavingOnEnter_ is reset here, so only the first blur after it is skipped.
void CNCSeri::txtSeries_onblur() {
  auto field = El(u"txtSeries");
  field->SetValue(vb::Trim(field->Value()));
  const bool onEnter = enterKey_ || leavingOnEnter_;
  leavingOnEnter_ = false;
  if (!onEnter) ValidateSeriesCode();
}

// An empty field returns without touching codeAccepted_. Otherwise the code is upper-cased and
// refused if it has a space or a hyphen.
void CNCSeri::ValidateSeriesCode() {
  auto field = El(u"txtSeries");
  if (field->Value().empty()) return;
  field->SetValue(vb::UCase(field->Value()));
  if (modCNControl::HasSpace(field->Value())) {
    RefuseCode(u"Spacing is not allowed for Series code!");
  } else if (modCNControl::HasHyphen(field->Value())) {
    RefuseCode(u"Hyphens are not allowed for Series code!");
  } else {
    codeAccepted_ = true;
  }
}

// Reads the series in the field. A failed read leaves the page in new-record mode: the stamp is
// cleared so the next save counts as a creation, Save is on and Delete is off.
void CNCSeri::imgGo_onclick() {
  Trapping([this] {
    auto field = El(u"txtSeries");
    BStr code = vb::Trim(field->Value());
    if (code.empty()) {
      Refuse(u"Please enter a Series Code!");
      field->Focus();
      return;
    }
    // A code refused by the checks stops here with no further message, since RefuseCode already
    // showed one.
    if (!codeAccepted_) return;
    Status(u"Retrieving data...");
    BStr output;
    if (ReadSeries(code, output) != 0) {
      field->Select();
      field->Focus();
      timeStamp_.clear();
      EnableButton(u"cmdSave");
      DisableButton(u"cmdDelete");
    } else {
      // Output fields in order: stamp, description, class, company flag, last number and
      // stock-check flag. For class, "M" selects the first option, "O" the second, and any other
      // value leaves the combo unchanged. Fewer than six fields raises error 9.
      auto fields = Split(output, FieldSeparator());
      if (fields.size() < 6) RaiseError(9);
      timeStamp_ = fields[0];
      El(u"txtDesc")->SetValue(fields[1]);
      if (fields[2] == u"M") {
        El(u"cboClassInd")->SetSelectedIndex(0);
      } else if (fields[2] == u"O") {
        El(u"cboClassInd")->SetSelectedIndex(1);
      }
      // Any company flag other than "0" counts as set. The last number is shown and filled only
      // for a company series.
      if (fields[3] != u"0") {
        El(u"chkComp")->SetChecked(true);
        El(u"lblLastNum")->SetStyle(u"visibility", u"Visible");
        El(u"txtLastNum")->SetStyle(u"visibility", u"Visible");
        El(u"txtLastNum")->SetValue(fields[4]);
      } else {
        El(u"chkComp")->SetChecked(false);
        El(u"lblLastNum")->SetStyle(u"visibility", u"Hidden");
        El(u"txtLastNum")->SetStyle(u"visibility", u"Hidden");
      }
      El(u"chkStockCheck")->SetChecked(fields[5] != u"0");
      // Stored upper-cased so txtSeries_onkeyup can compare it with the trimmed, upper-cased
      // field.
      loadedCode_ = vb::UCase(vb::Trim(field->Value()));
      EnableButton(u"cmdSave");
      EnableButton(u"cmdDelete");
    }
    Status(u"Done");
  });
}

// The output is cleared first, so a failed call leaves it empty. Only code 1 gets a message here;
// other non-zero codes are returned silently.
std::int32_t CNCSeri::ReadSeries(const BStr& strInput, BStr& strOutput) {
  strOutput.clear();
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadSeries", strInput, strOutput);
  if (error == 1) Box(u"Record Not Found.", u"Read status", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return error;
}

// Browses with argument "0" and writes the list to the temp file the search dialog reads, whether
// or not the call succeeded.
void CNCSeri::imgSelect_onclick() {
  Trapping([this] {
    Status(u"Downloading...");
    BStr list;
    std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0", list);
    auto records = Split(list, RecordSeparator());
    Status(u"Done");
    BStr installation = toolkit::modStdUI::ReadRegistryValue(u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path");
    files::WriteUnicodeText(files::ToLocalPath(installation + u"\\Temp\\mySelect.txt"), list,
                            files::ByteOrderMark::Without);
    if (error == 0) {
      BStr chosen;
      // With exactly one record the dialog is skipped and that record's code is used directly.
      if (records.size() == 1) {
        chosen = FirstField(records[0]);
      } else {
        Variant answer = Win().ShowModalDialog(
            u"dlgSrch.htm", Variant(BStr(u"SearchCNSeries")),
            u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';");
        // The dialog answers "flag;code". An empty or missing answer, or a false flag, returns
        // with no change; for example, "True;AB" loads series AB.
        BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
        if (text.empty()) return;
        auto items = Split(text, u";");
        if (!vb::CBool(Variant(items.at(0)))) return;
        if (items.size() < 2) RaiseError(9);
        chosen = items[1];
      }
      El(u"txtSeries")->SetValue(chosen);
      // A code picked from the list is marked accepted without the space and hyphen checks, then
      // read at once.
      codeAccepted_ = true;
      imgGo_onclick();
    } else if (error == 1) {
      Box(u"No record found.", u"Browse status", ui::MB_OK | ui::MB_ICONINFORMATION);
    }
  });
}

// Unchecking hides the last-number row and empties its value, so checking it again starts blank.
void CNCSeri::chkComp_onpropertychange() {
  bool company = El(u"chkComp")->Checked();
  El(u"lblLastNum")->SetStyle(u"visibility", company ? u"Visible" : u"Hidden");
  El(u"txtLastNum")->SetStyle(u"visibility", company ? u"Visible" : u"Hidden");
  if (!company && !El(u"txtLastNum")->Value().empty()) El(u"txtLastNum")->SetValue(u"");
}

// Checked only for a company series. A non-numeric entry is refused and cleared.
void CNCSeri::txtLastNum_onblur() {
  if (!El(u"chkComp")->Checked()) return;
  auto field = El(u"txtLastNum");
  field->SetValue(vb::Trim(field->Value()));
  if (!field->Value().empty() && !IsNumericText(field->Value())) {
    Refuse(u"Last Number must be numeric only.");
    field->SetValue(u"");
    field->Focus();
  }
}

// A company series also needs a last number. The input is the code, ParamSeparator, and the held
// stamp (empty for a new series). Description, class, company flag, last number (a single space
// when not a company series) and stock flag follow, each after a FieldSeparator.
void CNCSeri::SaveSeries() {
  Trapping([this] {
    bool company = El(u"chkComp")->Checked();
    BStr code = vb::Trim(El(u"txtSeries")->Value());
    BStr description = vb::Trim(El(u"txtDesc")->Value());
    BStr lastNumber = vb::Trim(El(u"txtLastNum")->Value());
    if (description.empty() || code.empty() || (company && lastNumber.empty())) {
      Box(u"Data entry not complete!", u"Incomplete data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return;
    }
    BStr fs = FieldSeparator();
    BStr input = code + ParamSeparator() + timeStamp_ + fs + description + fs + El(u"cboClassInd")->Value() + fs +
                 (company ? u"1" : u"0") + fs + (company ? lastNumber : BStr(u" ")) + fs +
                 (El(u"chkStockCheck")->Checked() ? u"1" : u"0");
    Status(u"Saving...");
    BStr stamp;
    std::int32_t error = SaveRecord(input, stamp);
    Status(u"Done");
    // On success the new stamp replaces the old one for the next save. loadedCode_ follows the
    // saved code so the keyup check keeps Save and Delete on.
    if (error == 0) {
      EnableButton(u"cmdDelete");
      timeStamp_ = stamp;
      loadedCode_ = code;
    } else if (error == 1 || error == 99) {
      DisableButton(u"cmdDelete");
    }
  });
}

// timeStamp_ is read before SaveSeries stores the new stamp. It is still empty on a first save, so
// it picks "generated" or "saved". strTimeStamp is written only on code 0.
std::int32_t CNCSeri::SaveRecord(const BStr& strInput, BStr& strTimeStamp) {
  BStr answer;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.WriteSeries", strInput, answer);
  if (error == 0) strTimeStamp = FirstField(answer);
  const bool newSeries = timeStamp_.empty();
  if (error == 0) {
    Box(newSeries ? u"Record has been generated successfully." : u"Record has been saved successfully.", u"Save status",
        ui::MB_OK | ui::MB_ICONINFORMATION);
  } else if (error == 1) {
    Box(kStaleRecord, u"Save status", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
  return error;
}

// Returns the fields to the load-time layout: first class option, both boxes unchecked,
// last-number row hidden.
void CNCSeri::ClearFields() {
  El(u"txtSeries")->SetValue(u"");
  El(u"txtDesc")->SetValue(u"");
  El(u"txtLastNum")->SetValue(u"");
  El(u"cboClassInd")->SetSelectedIndex(0);
  El(u"chkComp")->SetChecked(false);
  El(u"chkStockCheck")->SetChecked(false);
  El(u"lblLastNum")->SetStyle(u"visibility", u"Hidden");
  El(u"txtLastNum")->SetStyle(u"visibility", u"Hidden");
}

// MB_DEFBUTTON2 makes Cancel the default, so pressing Enter on the box does not delete. On success
// the fields, stamp and loaded code are cleared and Delete is turned off.
void CNCSeri::DeleteSeries() {
  Trapping([this] {
    if (Box(u"Warning! This action will delete the record.\r\nAre you sure you want to proceed?", u"Delete record",
            ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2) != ui::IDOK)
      return;
    BStr answer;
    std::int32_t error =
        toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.DeleteSeries", El(u"txtSeries")->Value(), answer);
    if (error == 0) {
      Box(u"Record deleted.", u"Delete status", ui::MB_OK | ui::MB_ICONINFORMATION);
      ClearFields();
      timeStamp_.clear();
      loadedCode_.clear();
      DisableButton(u"cmdDelete");
    } else if (error == 1) {
      Box(u"An error occurred while trying to delete the current record.", u"Delete status",
          ui::MB_OK | ui::MB_ICONINFORMATION);
    }
  });
}

// After confirmation the page is back in new-record state, with Save on and Delete off.
void CNCSeri::ResetPage() {
  if (!ConfirmReset()) return;
  loadedCode_.clear();
  timeStamp_.clear();
  ClearFields();
  El(u"txtSeries")->Focus();
  EnableButton(u"cmdSave");
  DisableButton(u"cmdDelete");
  enterKey_ = false;
}

}  // namespace pelmar::cncontrol
