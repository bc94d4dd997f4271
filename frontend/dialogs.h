#pragma once
// The front end's dialog pages, as stand-ins: each takes its dialog argument, calls what the
// front end's own dialog called (the search back ends and the other members of the global
// dialogs class "PelmarUIGlobalDialogs.clsGlbDlgs", created by programmatic identifier and
// called late-bound), shows what it found in its page, and returns the row or answer the user's
// script chooses. Their page files are frontend/pages/dialogs/*.htm (FrontEnd::AddDialogPages).
//
//   dlgSrch.htm        "VerifyPassword" U+FFFD user id: EnterPassword checks the password through
//                      clsGlbDlgs.VerifyUser; "0" when it is right, "1" at the third wrong one (the
//                      user is logged off), else the dialog stays open.
//                      "SearchProposalNo", "SearchQuotationNo": Search(criterion, text) finds the
//                      documents through ReturnProposalResults / ReturnQuotationResult.
//                      Any other search name: the rows the page wrote to "\Temp\mySelect.txt",
//                      read through ReadTempFile. A chosen row answers "True;" code ";" text
//                      ("SearchRegisteredCreditCard": "True;" code ";" code "-" card number).
//   dlgEnq.htm         title U+FFFD agent code U+FFFD user id [U+FFFD further item]: rows given in
//                      the argument ("Client Enquiry" with a list, "Enquiry Options") or found by
//                      Search(criterion, text) through the back end of the title (EnquiryBackEnds()).
//                      A chosen row answers its field 0; "Enquiry Options" field 0 "?" field 1; a
//                      proposal or quotation chosen by an agent of type "H" or "M" the row's agent
//                      code (field AgentColumn()) "?" field 0. "Payment Enquiry" (title U+FFFD
//                      user id U+FFFD "" U+FFFD pay type U+FFFD agent code) searches through
//                      ReturnPaymentListResult and a chosen row answers its fields joined by U+FFFD.
//   dlgPrnCN.htm, dlgOnlinePay.htm, dlgCNMaint.htm: show their argument (items at ";" and U+FFFB)
//                      and answer what the script composes (Answer).
//   dlgOnlinePayDetails.htm: shows the payment's details read through ReadOnlinePaymentDetails.
//   dlgLogin.htm       LogIn(user, password) through clsGlbDlgs.VerifyUser; answers its result.
//
// Closing without a choice (Cancel, or a script that does nothing) answers nothing (Empty).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/frontend.h"
#include "platform/automation/com.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

using DialogRow = std::vector<std::u16string>;

inline constexpr char16_t kGlobalDialogsProgId[] = u"PelmarUIGlobalDialogs.clsGlbDlgs";

// What every stand-in dialog page shares: its argument, the rows it found and shows (table
// "tblRows", label "lblArgument"), the answer and closing.
class StandInDialog : public AutomationObject, public dom::PageClass {
 public:
  void DHTMLPage_Load() override;

  // The argument as text and split into its items (at U+FFFD, else at ";").
  const std::u16string& Argument() const { return argument_; }
  const std::vector<std::u16string>& Items() const { return items_; }
  std::u16string Item(std::size_t i) const { return i < items_.size() ? items_[i] : std::u16string(); }
  // The rows found; the index of the first row whose field 0 is code (-1 when none).
  const std::vector<DialogRow>& Rows() const { return rows_; }
  int FindRow(std::u16string_view code) const;
  // The table shows a screenful of the rows at a time, kRowsShown from FirstShownRow() on; the
  // others come into it as the user scrolls to them, so a list of thousands costs the dialog its
  // rows' fields and one screen of table rows. ScrollTo brings row index into the table (raises 9
  // for an index out of range): a row already shown moves nothing, else the table shows from that
  // row on, or the last screenful when fewer rows follow it.
  static constexpr int kRowsShown = 100;
  int FirstShownRow() const { return firstShown_; }
  void ScrollTo(int index);
  // The error number of the last back-end call ("0" when it succeeded or none was made).
  const std::u16string& LastError() const { return lastError_; }

  // The user's choices. ChooseRow scrolls to the row and answers what the dialog answers for it
  // (raises 9 for an index out of range); Answer closes with a text the script composed; Cancel
  // closes without one.
  void ChooseRow(int index);
  void Answer(const Variant& answer);
  void Cancel();

 protected:
  // The answer the dialog gives for a chosen row.
  virtual Variant AnswerFor(const DialogRow& row) const { return Variant(row.empty() ? u"" : row[0]); }
  // Shows rows: records at U+FFFF, fields at U+FFFE.
  void ShowRows(std::u16string_view records);
  void ShowRows(std::vector<DialogRow> rows);
  // Calls a member of the global dialogs class with text arguments.
  Variant CallGlobalDialogs(std::u16string_view member, std::vector<std::u16string> args);
  // A search back end's result "error U+FFFB reply": keeps the error, shows the reply's rows.
  void ShowSearchResult(const Variant& result);
  // A session value under the UserId key, read through clsGlbDlgs.GetRegistry.
  std::u16string SessionValue(std::u16string_view name);
  void SetLastError(std::u16string error) { lastError_ = std::move(error); }

 private:
  std::u16string argument_;
  std::vector<std::u16string> items_;
  // Puts the screenful from firstShown_ on into the table "tblRows".
  void ShowTableRows();

  std::vector<DialogRow> rows_;
  int firstShown_ = 0;
  std::u16string lastError_ = u"0";
};

class SearchDialog : public StandInDialog {
 public:
  void DHTMLPage_Load() override;
  // A search the dialog runs itself ("SearchProposalNo", "SearchQuotationNo").
  void Search(std::u16string_view criterion, std::u16string_view text);
  // The transaction password ("VerifyPassword"): true when it closed the dialog.
  bool EnterPassword(std::u16string_view password);
  int WrongPasswords() const { return wrongPasswords_; }

 protected:
  Variant AnswerFor(const DialogRow& row) const override;

 private:
  int wrongPasswords_ = 0;
};

// The back-end member of an enquiry title and the arguments it takes after criterion and text:
// "A" agent code, "U" user id, "I" the further item, "F"/"T" the dates from and to of the search
// (empty unless given), "-" empty.
struct EnquiryBackEnd {
  std::u16string_view title;
  std::u16string_view member;
  std::u16string_view arguments;
};
const std::vector<EnquiryBackEnd>& EnquiryBackEnds();

class EnquiryDialog : public StandInDialog {
 public:
  void DHTMLPage_Load() override;
  // Searches through the title's back end (see EnquiryBackEnds); raises 5 for a title without one.
  // The dates from and to go to the back ends that take them (a search by date).
  void Search(std::u16string_view criterion, std::u16string_view text, std::u16string_view from = {},
              std::u16string_view to = {});
  // The field of a row that holds its agent code (for agent types "H" and "M").
  int AgentColumn() const { return agentColumn_; }
  void SetAgentColumn(int column) { agentColumn_ = column; }

 protected:
  Variant AnswerFor(const DialogRow& row) const override;

 private:
  std::u16string agentType_;
  int agentColumn_ = 1;
};

class OnlinePaymentDetailsDialog : public StandInDialog {
 public:
  void DHTMLPage_Load() override;
};

class LoginDialog : public StandInDialog {
 public:
  // Verifies the user through clsGlbDlgs.VerifyUser and closes with its result text.
  void LogIn(std::u16string_view user, std::u16string_view password);
};

// The stand-in dialog page hosted in a dialog call's window (nullptr when it is another page).
template <class T = StandInDialog>
std::shared_ptr<T> DialogPage(const DialogCall& call) {
  return call.window ? std::dynamic_pointer_cast<T>(call.window->HostedPage()) : nullptr;
}

// Scripts for FrontEnd::AnswerDialogWith, as a user works the dialogs.
// Chooses the row whose field 0 is code (closes without a choice when there is none).
DialogScript ChooseRowScript(std::u16string code);
// Searches (dlgSrch or dlgEnq) by criterion and text, then chooses the row whose field 0 is code.
DialogScript SearchAndChooseScript(std::u16string criterion, std::u16string text, std::u16string code);

// The classes of the stand-in dialog pages (registered in-process by AddDialogPages).
std::vector<ClassInfo> DialogPageClasses();

}  // namespace pelmar::frontend
