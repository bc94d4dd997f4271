// CNReplen: the submission confirmation page.
#include "pages/cncontrol/pages/cn_replen.h"

#include <limits>

#include "client/message/message.h"
#include "pages/cncontrol/mod_cn_control.h"
#include "pages/cncontrol/report/cn_sub_dlg.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

namespace {

using toolkit::modStdFunc::Split;

constexpr char16_t kTitle[] = u"Cover Note Submission Confirmation";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
// The separators: kFS splits the fields of an answer, kItems the items inside a list field, and
// kParams the parts of a server input.
constexpr char16_t kFS[] = u"\uFFFE";
constexpr char16_t kItems[] = u"\uFFFD";
constexpr char16_t kParams[] = u"\uFFFB";
constexpr std::uint32_t kExcl = ui::MB_OK | ui::MB_ICONEXCLAMATION;
constexpr std::int32_t kNoPermissionMessage = 2010006;

// The fields of a ReadSubmissionBE answer the page reads.
constexpr std::size_t kStampField = 0;
// The answer field behind each cover-note column; column 4 comes from field 31 and column 5 from
// field 28, not in field order.
constexpr std::size_t kCoverNoteFields[] = {3, 4, 5, 6, 31, 28, 7, 32, 8};  // AddCNDetails order
constexpr std::size_t kPaymentFields[] = {9, 10, 11, 12, 13, 14};           // AddPayDetails order
constexpr std::size_t kAuthNumField = 24, kAuthByField = 25, kAuthDateField = 26;
// The highest field read is 32, so an answer needs at least 33 fields.
constexpr std::size_t kFieldsTaken = 33;

void CatalogueBox(std::int32_t number, std::u16string_view title, std::u16string_view option) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  // An object without IMessage throws E_NOINTERFACE rather than showing nothing.
  if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"CNReplen");
  std::int32_t pressed = 0;
  // The pressed button is returned, but nothing reads it.
  message->MessageBox(number, title, option, u"", u"", u"", u"", pressed);
}

// Trimmed and upper-cased, the form in which every code is compared and sent.
BStr Code(const BStr& text) { return vb::UCase(vb::Trim(text)); }

// A list field: its items, an empty field giving one empty item.
std::vector<BStr> Items(const BStr& field) {
  auto items = Split(field, kItems);
  // An empty field then counts as one row, so it can pass Rows' length check against one-row
  // lists.
  if (items.empty()) items.emplace_back();
  return items;
}

// The first column of the first row of an ExecuteSQLStmt answer (rows joined by U+FFFB, columns
// by U+FFFE); "" for none.
BStr FirstColumn(const BStr& answer) {
  // When there is no separator, find gives npos and the whole text is kept; "W", U+FFFE, "x",
  // U+FFFB, "y" gives "W".
  BStr row = answer.substr(0, answer.find(u'\uFFFB'));
  return row.substr(0, row.find(u'\uFFFE'));
}

// The submission as the page shows it, taken apart and checked before anything is drawn.
struct SubmissionView {
  BStr stamp, authNum, authBy, authDate;
  std::vector<std::vector<BStr>> coverNotes;  // per row, the nine values
  std::vector<std::vector<BStr>> payments;    // per row, the six values
};

// which holds the count field indexes; the list at position leading fixes the row count, and a
// list of any other length raises 9. dates and amounts are column positions within a row, each
// non-empty cell is checked, and one that fails raises 13.
std::vector<std::vector<BStr>> Rows(const std::vector<BStr>& fields, const std::size_t* which, std::size_t count,
                                    std::size_t leading, const std::vector<std::size_t>& dates,
                                    const std::vector<std::size_t>& amounts) {
  std::vector<std::vector<BStr>> lists;
  for (std::size_t i = 0; i < count; ++i) lists.push_back(Items(fields[which[i]]));
  const std::size_t rows = lists[leading].size();
  for (const auto& list : lists)
    if (list.size() != rows) RaiseError(9);
  std::vector<std::vector<BStr>> table(rows);
  double unused = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    table[r].reserve(count);
    // The items are moved out because the lists are not read again.
    for (std::size_t i = 0; i < count; ++i) table[r].push_back(std::move(lists[i][r]));
    for (std::size_t d : dates)
      if (!table[r][d].empty() && !vb::TryParseDate(table[r][d], unused)) RaiseError(13);
    for (std::size_t a : amounts)
      if (!table[r][a].empty() && !vb::TryParseNumber(table[r][a], unused)) RaiseError(13);
  }
  return table;
}

SubmissionView ParseSubmission(const BStr& record) {
  auto fields = Split(record, kFS);
  if (fields.size() < kFieldsTaken) RaiseError(9);
  SubmissionView view;
  view.stamp = fields[kStampField];
  view.authNum = fields[kAuthNumField];
  view.authBy = fields[kAuthByField];
  if (!fields[kAuthDateField].empty()) {
    // The authorisation date is converted and reformatted here, so a bad date raises before
    // anything is drawn.
    view.authDate = vb::Format(Variant::Date(vb::CDate(Variant(fields[kAuthDateField]))), u"dd-mmm-yyyy hh:mm:ss AM/PM");
  }
  // In cover notes the row count comes from column 1 (field 4), column 0 must be a date and
  // columns 3 to 8 numbers; in payments column 0 (field 9) sets the count, column 3 is a date and
  // column 4 an amount.
  view.coverNotes = Rows(fields, kCoverNoteFields, 9, 1, {0}, {3, 4, 5, 6, 7, 8});
  view.payments = Rows(fields, kPaymentFields, 6, 0, {3}, {4});
  return view;
}

}  // namespace

const MemberTable* CNReplen::Members() const {
  static const MemberTable table = {
      MemberTable::Method<CNReplen>(u"AddCmdButton", 0x60030000,
                                    [](CNReplen& self, Arguments&) {
                                      self.AddCmdButton();
                                      return Variant();
                                    }),
      MemberTable::Method<CNReplen>(u"CleanCmdButton", 0x60030001,
                                    [](CNReplen& self, Arguments&) {
                                      self.CleanCmdButton();
                                      return Variant();
                                    }),
  };
  return &table;
}

void CNReplen::Attach(const dom::WindowPtr& window) {
  CNControlPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"lnkGo_onclick", [this] {
    lnkGo_onclick();
    // Returning false from the link handlers cancels the link's default action.
    return false;
  });
  doc->Bind(u"lnkGo_onkeypress", [this] {
    if (KeyCode() == 13) lnkGo_onclick();
    return false;
  });
  doc->Bind(u"lnkGo_onmouseover", [this] { El(u"lnkGo")->SetStyle(u"cursor", u"hand"); });
  doc->Bind(u"txtAgtCode_onblur", [this] { txtAgtCode_onblur(); });
  doc->Bind(u"txtAgtCode_onfocus", [this] { El(u"txtAgtCode")->SetStyle(u"textTransform", u"uppercase"); });
  // Both keyup handlers are wrapped in Trapping here because the methods do not trap errors
  // themselves.
  doc->Bind(u"txtAgtCode_onkeyup", [this] { Trapping([this] { txtAgtCode_onkeyup(); }); });
  doc->Bind(u"txtSubmitNum_onfocus", [this] { El(u"txtSubmitNum")->SetStyle(u"textTransform", u"uppercase"); });
  doc->Bind(u"txtSubmitNum_onkeyup", [this] { Trapping([this] { txtSubmitNum_onkeyup(); }); });
}

void CNReplen::DHTMLPage_Load() {
  try {
    SetLoaded();
    AddCmdButton();
    // The cached agent code and user id go into every server input this page sends.
    currentAgentCode_ = toolkit::modStdUI::GetCachedAgentCode();
    currentUserID_ = toolkit::modStdUI::GetCachedUserID();
    // The table builder works on Component(), and the submission totals are reset before any table
    // exists.
    tables_ = std::make_unique<grids::CNReplenish>(Component());
    Component().Totals = SubmissionTotals{};
    auto body = GetDocument()->Body();
    if (!body) RaiseError(424);
    const std::int32_t height = body->ClientHeight();
    // The height is stored as a 16-bit value, so a larger height raises 6 instead of being
    // truncated.
    if (height > std::numeric_limits<std::int16_t>::max()) RaiseError(6);
    Component().CNReplenClientHeight = static_cast<std::int16_t>(height);
    body->SetAttribute(u"scroll", u"yes");
    Title(kTitle, u"");
    El(u"txtSubmitNum")->SetAttribute(u"maxLength", u"11");
    El(u"lblDate")->SetInnerText(
        vb::Format(Variant::Date(vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()))), u"dd-MMM-yyyy"));
    auto gec = El(u"esExecuteCommand");
    tables_->BuildCNHead(gec, El(u"divCNHead"));
    tables_->BuildCNTable(gec, El(u"divCNTable"));
    tables_->BuildPayHead(gec, El(u"divPayHead"));
    tables_->BuildPayTable(gec, El(u"divPayTable"));
    // The table area stays hidden until ShowSubmission displays a record.
    El(u"divTable")->SetStyle(u"display", u"none");
    El(u"txtAgtCode")->Focus();
    BStr number = toolkit::modStdUI::GetCookie(Win(), u"SubmissionNumber").ToBStr();
    BStr agent = toolkit::modStdUI::GetCookie(Win(), u"SubmissionNumberAgentCode").ToBStr();
    // The submission loads at once only when both cookies are non-empty.
    if (!number.empty() && !agent.empty()) {
      El(u"txtSubmitNum")->SetValue(number);
      El(u"txtAgtCode")->SetValue(agent);
      lnkGo_onclick();
    }
    LetEventsRun();
  } catch (const std::exception& e) {
    ShowHandlerError(e);
  }
}

void CNReplen::DHTMLPage_Unload() {
  // tables_ is released even when marking the page fails, because Trapping catches that error.
  Trapping([this] { MarkPageUnloaded(); });
  tables_.reset();
}

void CNReplen::AddCmdButton() {
  InsertButton(u"cmdReset", u"Reset");
  InsertButton(u"cmdConfirm", u"Confirm");
  InsertButton(u"cmdEnquiry", u"Enquiry");
  InsertButton(u"cmdPrint", u"View Report");
  // Confirm and View Report start disabled; SetButtonsByFlags enables them after a read.
  DisableButton(u"cmdConfirm");
  DisableButton(u"cmdPrint");
}

void CNReplen::UIF_ID_Msg_onpropertychange() {
  Trapping([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdReset") {
      ResetPage();
    } else if (command == u"cmdConfirm") {
      SaveConfirmation();
    } else if (command == u"cmdEnquiry") {
      ShowEnquiry();
    } else if (command == u"cmdPrint") {
      ViewReport();
    }
  });
}

bool CNReplen::FieldsFilled() {
  // The agent code is checked before the number, and focus goes to the first empty field.
  if (vb::Trim(El(u"txtAgtCode")->Value()).empty()) {
    Refuse(u"Please enter Agent Code!");
    El(u"txtAgtCode")->Focus();
    return false;
  }
  if (vb::Trim(El(u"txtSubmitNum")->Value()).empty()) {
    Refuse(u"Please enter Submission Number!");
    El(u"txtSubmitNum")->Focus();
    return false;
  }
  return true;
}

void CNReplen::lnkGo_onclick() {
  Trapping([this] {
    if (!FieldsFilled()) return;
    BStr agent = Code(El(u"txtAgtCode")->Value());
    BStr number = Code(El(u"txtSubmitNum")->Value());
    // A submission with a pending online payment is never read.
    if (!OnlinePaymentCleared(number)) return;
    ShowSubmission(number, agent);
    // Recorded only when ShowSubmission returns without throwing, including after a "not found"
    // read; ViewReport checks the typed number against it.
    requestedSubmissionNo_ = number;
  });
}

bool CNReplen::OnlinePaymentCleared(const BStr& submissionNo) {
  auto firstColumnOf = [](const BStr& statement) {
    BStr answer;
    if (toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", statement, answer) != 0)
      RaiseError(9);  // no answer to take element 0 of
    return FirstColumn(answer);
  };
  // Both queries use the same literal built by SqlLiteral.
  const BStr literal = toolkit::SqlLiteral(submissionNo);
  // Only a first payment row with PayMode "W" needs ConfirmationStatus "1"; no row gives "", which
  // passes, while "W" with status "0" shows the box and returns false.
  if (firstColumnOf(u"SELECT PayMode FROM SubmissionPayment WHERE SubmissionCode = " + literal) != u"W") return true;
  if (firstColumnOf(u"SELECT ConfirmationStatus FROM Submission WHERE SubmissionCode = " + literal) == u"1")
    return true;
  Box(u"Pending online payment confirmation from agent. You are not allowed to authorize this submission.", u"",
      ui::MB_OK);
  return false;
}

std::int32_t CNReplen::ReadSubmissionRecord(const BStr& submissionNo, const BStr& agentCode, BStr& record) {
  record.clear();
  // The input is the user id, the number, the page's own agent code and the agent code entered, in
  // that order.
  const BStr input = currentUserID_ + kParams + submissionNo + kParams + currentAgentCode_ + kParams + agentCode;
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadSubmissionBE", input, record);
  auto flags = [this](bool confirm, bool view) {
    canConfirm_ = confirm;
    canViewReport_ = view;
  };
  switch (error) {
    // Errors 2 and 3 still allow the report; case 5 and any unlisted code leave both flags as the
    // last read set them.
    case 0: flags(true, true); break;
    case 1:
      Box(u"Record Not Found.", u"Read status", kExcl);
      flags(false, false);
      break;
    case 2:
      Box(u"Record has been updated. No amendment allowed.", u"Read status", kExcl);
      flags(false, true);
      break;
    case 3:
      Box(u"Record has been uploaded to host. No amendment allowed.", u"Read status", kExcl);
      flags(false, true);
      break;
    case 4:
      CatalogueBox(kNoPermissionMessage, u"Read status", u"read this record");
      flags(false, false);
      break;
    case 5: CatalogueBox(kNoPermissionMessage, u"Get Cover Note", u"read this record"); break;
    case 99:
      Box(kUnknownError, u"Read status", ui::MB_OK | ui::MB_ICONSTOP);
      flags(false, false);
      break;
    default: break;
  }
  return error;
}

void CNReplen::ShowSubmission(const BStr& submissionNo, const BStr& agentCode) {
  Status(u"Retrieving data...");
  BStr record;
  const std::int32_t error = ReadSubmissionRecord(submissionNo, agentCode, record);
  Status(u"Done");
  // Only Errors 1, 4 and 99 stop here; every other code goes on to draw the record.
  if (error == 1 || error == 4 || error == 99) {
    El(u"txtSubmitNum")->Select();
    El(u"txtSubmitNum")->Focus();
    SetButtonsByFlags();
    return;
  }
  try {
    // Taken apart and checked whole first: a short record, lists of different lengths or an
    // unreadable date or amount leave the page as it was.
    SubmissionView view = ParseSubmission(record);
    // These are the codes the keyup handlers compare with to decide whether the record on show
    // still matches the fields.
    shownAgentCode_ = Code(El(u"txtAgtCode")->Value());
    shownSubmissionNo_ = Code(El(u"txtSubmitNum")->Value());
    recordStamp_ = view.stamp;
    El(u"lblAuthNum")->SetInnerText(view.authNum);
    El(u"lblAuthBy")->SetInnerText(view.authBy);
    El(u"lblAuthDate")->SetInnerText(view.authDate);
    Status(u"Loading table...");
    El(u"divTable")->SetStyle(u"display", u"");
    // Old rows, totals and sort states go before the new rows are added.
    ClearTables();
    for (const auto& row : view.coverNotes) {
      // Events run between rows; if the page has been unloaded meanwhile, drawing stops and the
      // buttons are left untouched.
      LetEventsRun();
      if (!IsLoaded()) return;
      tables_->AddCNDetails(row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8]);
    }
    // The footer total is built only after every cover-note row is in.
    tables_->BuildCNTotal(El(u"esExecuteCommand"), El(u"divCNFoot"));
    for (const auto& row : view.payments) {
      LetEventsRun();
      if (!IsLoaded()) return;
      tables_->AddPayDetails(row[0], row[1], row[2], row[3], row[4], row[5]);
    }
    tables_->BuildPayTotal(El(u"esExecuteCommand"), El(u"divPayFoot"));
    El(u"divTable")->SetStyle(u"visibility", u"visible");
    Status(u"Done");
    Title(kTitle, Code(El(u"txtSubmitNum")->Value()));
  } catch (const std::exception& e) {
    // What cannot be shown cannot be confirmed or printed.
    canConfirm_ = false;
    canViewReport_ = false;
    ShowHandlerError(e);
  }
  // Buttons follow the flags, as set by the read or by the catch above.
  SetButtonsByFlags();
}

void CNReplen::LetEventsRun() {
  // A command comes in through the toolbar's property-change handler, where events cannot run.
  auto runtime = Win().GetRuntime();
  // With no runtime, nothing runs either.
  if (runtime && !runtime->InPropertyChange()) Win().DoEvents();
}

void CNReplen::SetButtonsByFlags() {
  if (canConfirm_) {
    EnableButton(u"cmdConfirm");
  } else {
    DisableButton(u"cmdConfirm");
  }
  if (canViewReport_) {
    EnableButton(u"cmdPrint");
  } else {
    DisableButton(u"cmdPrint");
  }
}

void CNReplen::ClearTables() {
  // Raises 91 when the tables were never built.
  if (!tables_) RaiseError(91);
  tables_->ClearCNTable();
  tables_->ClearCNTotal();
  tables_->ClearPayTable();
  tables_->ClearPayTotal();
  // The sort states are reset as well, so a newly shown submission starts unsorted.
  tables_->ResetCNSort();
  tables_->ResetPaySort();
}

void CNReplen::SaveConfirmation() {
  BStr agent = Code(El(u"txtAgtCode")->Value());
  BStr number = Code(El(u"txtSubmitNum")->Value());
  Status(u"Saving record...");
  // recordStamp_ comes from the last record shown and acts as the lock token of the confirmation.
  const BStr input = currentUserID_ + kParams + number + kParams + recordStamp_ + kParams + agent;
  BStr answer;
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ConfirmSubmission", input, answer);
  switch (error) {
    // Success reloads the submission, which sets the buttons by the new flags.
    case 0: ShowSubmission(number, agent); break;
    case 1:
      Box(u"Record was updated by another user since last read. Please reload record to continue.", u"Confirm status",
          kExcl);
      break;
    case 2: Box(u"Submission record was authorized. Cannot re-update.", u"Confirm status", kExcl); break;
    case 3: Box(u"Record was uploaded. Cannot re-update.", u"Confirm status", kExcl); break;
    case 4: CatalogueBox(kNoPermissionMessage, u"Confirm status", u"update this record"); break;
    case 99: Box(kUnknownError, u"Confirm status", ui::MB_OK | ui::MB_ICONSTOP); break;
    default: break;
  }
  Status(u"Done");
  // Except after Error 99, Confirm ends disabled, even after the reload of case 0 has set it.
  if (error != 99) DisableButton(u"cmdConfirm");
}

void CNReplen::ViewReport() {
  if (!FieldsFilled()) return;
  BStr number = Code(El(u"txtSubmitNum")->Value());
  // The report is only for the submission last loaded through Go; a retyped number must be
  // reloaded first.
  if (number != vb::UCase(requestedSubmissionNo_)) {
    Refuse(u"Submission Number has been modified.\r\nPlease reload the submission details before previewing the report.");
    El(u"txtSubmitNum")->Focus();
    return;
  }
  BStr agent = Code(El(u"txtAgtCode")->Value());
  Status(u"Loading report...");
  BStr data;
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(
      u"UlvoGIUWR.CoverNote.ReadSubmissionEx", currentUserID_ + kParams + number + kParams + agent, data);
  // Errors 2 and 3 still allow a preview, as in the read.
  if (error == 0 || error == 2 || error == 3) {
    std::int32_t submissionClass = 0;
    if (previewer_) {
      // previewer_ replaces the default dialog when it is set; the class passed is always 0.
      previewer_(number, agent, data, submissionClass);
    } else {
      CNSubDlg().PreviewSubmission(number, agent, data, submissionClass);
    }
  } else {
    El(u"txtSubmitNum")->Focus();
  }
  Status(u"Done");
}

void CNReplen::ShowEnquiry() {
  Variant answer = Win().ShowModalDialog(
      u"dlgEnq.htm",
      Variant(BStr(u"SubmissionAuth Enquiry") + kItems + currentAgentCode_ + kItems + currentUserID_ + kItems + u"M"),
      u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';");
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  if (text.empty()) return;
  auto items = Split(text, kItems);
  // Only an answer of exactly two items, the number then the agent code, is used.
  if (items.size() != 2) return;
  El(u"txtAgtCode")->SetValue(items[1]);
  El(u"txtSubmitNum")->SetValue(items[0]);
  // The blur runs first to verify the code and fill in the name, then Go loads the submission.
  txtAgtCode_onblur();
  lnkGo_onclick();
}

void CNReplen::ResetPage() {
  // Nothing changes unless the reset is confirmed.
  if (!ConfirmReset()) return;
  recordStamp_.clear();
  shownAgentCode_.clear();
  shownSubmissionNo_.clear();
  El(u"txtAgtCode")->SetValue(u"");
  El(u"lblAgtName")->SetInnerText(u"");
  El(u"txtSubmitNum")->SetValue(u"");
  El(u"lblAuthNum")->SetInnerText(u"");
  El(u"lblAuthBy")->SetInnerText(u"");
  El(u"lblAuthDate")->SetInnerText(u"");
  Title(kTitle, u"");
  // The tables are cleared before the area is hidden, so a later show starts empty.
  ClearTables();
  El(u"divTable")->SetStyle(u"display", u"none");
  DisableButton(u"cmdConfirm");
  DisableButton(u"cmdPrint");
  El(u"txtAgtCode")->Focus();
}

void CNReplen::txtAgtCode_onblur() {
  Trapping([this] {
    auto field = El(u"txtAgtCode");
    BStr code = Code(field->Value());
    if (code.empty()) return;
    BStr answer;
    const std::int32_t error = toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.Verify", code, answer);
    // Error 1 clears the field; Error 0 fetches the name and shows it upper-cased; any other Error
    // changes nothing.
    if (error == 1) {
      Refuse(u"Invalid Agent Code!");
      field->SetValue(u"");
      field->Focus();
    } else if (error == 0) {
      BStr name;
      toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.GetName", code, name);
      El(u"lblAgtName")->SetInnerText(vb::UCase(name));
    }
  });
}

void CNReplen::txtAgtCode_onkeyup() {
  // Before any submission has been shown, typing does not touch the buttons.
  if (shownAgentCode_.empty()) return;
  if (Code(El(u"txtAgtCode")->Value()) != shownAgentCode_) {
    DisableButton(u"cmdConfirm");
    DisableButton(u"cmdPrint");
  } else {
    // Back to the code on show: each command as the last read left it.
    SetButtonsByFlags();
  }
}

void CNReplen::txtSubmitNum_onkeyup() {
  // Enter with a non-empty number loads it and skips the button logic below.
  if (KeyCode() == 13 && !vb::Trim(El(u"txtSubmitNum")->Value()).empty()) {
    lnkGo_onclick();
    return;
  }
  // Buttons follow the typing only while a confirmable submission is shown; with "S1" shown,
  // typing "S12" disables both, and going back to "S1" enables both.
  if (!IsLoaded() || !canConfirm_ || shownAgentCode_.empty() || shownSubmissionNo_.empty()) return;
  if (Code(El(u"txtSubmitNum")->Value()) != shownSubmissionNo_) {
    DisableButton(u"cmdConfirm");
    DisableButton(u"cmdPrint");
  } else {
    EnableButton(u"cmdConfirm");
    EnableButton(u"cmdPrint");
  }
}

}  // namespace pelmar::cncontrol
