#include "frontend/dialogs.h"

#include <algorithm>

#include "frontend/script.h"
#include "frontend/test_print_page.h"
#include "frontend/cn_maint_page.h"
#include "frontend/cn_submit_page.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::frontend {

namespace {

// Separators in the back ends' text: U+FFFF ends a record, U+FFFE a field, U+FFFD an item of an
// argument or answer, and U+FFFB splits a reply's error number from its data.
constexpr char16_t kRecord = 0xFFFF;
constexpr char16_t kField = 0xFFFE;
constexpr char16_t kItem = 0xFFFD;
constexpr char16_t kParam = 0xFFFB;
// The product key holds the installation path; the session values of the logged-in user are read
// under the UserId key.
constexpr char16_t kProductKey[] = u"Software\\Torvane\\Ulvo\\Pelmar";
constexpr char16_t kUserIdKey[] = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";

// An empty text yields no items at all, so an empty argument leaves Items() empty and makes every
// Item(i) empty.
std::vector<std::u16string> SplitAt(std::u16string_view text, char16_t separator) {
  if (text.empty()) return {};
  return SplitText(text, std::u16string_view(&separator, 1));
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------------

void StandInDialog::DHTMLPage_Load() {
  // Without a host window the argument stays empty. The separator is chosen once for the whole
  // argument: "a;b" gives items a and b, but once any U+FFFD is present a ";" stays inside its
  // item.
  auto window = BaseWindow();
  argument_ = window ? ScriptText(window->DialogArguments()) : std::u16string();
  items_ = SplitAt(argument_, argument_.find(kItem) != std::u16string::npos ? kItem : u';');
  if (auto label = GetDocument()->GetElementById(u"lblArgument")) label->SetInnerText(argument_);
}

// Linear scan from the top: with duplicate codes the first row wins, and a row with no fields
// never matches.
int StandInDialog::FindRow(std::u16string_view code) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!rows_[i].empty() && rows_[i][0] == code) return static_cast<int>(i);
  return -1;
}

void StandInDialog::ShowRows(std::u16string_view records) {
  // The fields are copied once, straight from the text (a search file holds thousands of rows): an
  // empty text has no rows, an empty record no fields.
  constexpr auto npos = std::u16string_view::npos;
  std::vector<DialogRow> rows;
  // Fields are views into records until emplace_back copies them. For example, "1" U+FFFE "A"
  // U+FFFF "2" U+FFFE "B" gives the rows {1, A} and {2, B}.
  for (std::size_t start = 0; !records.empty();) {
    const std::size_t end = records.find(kRecord, start);
    const std::u16string_view record = records.substr(start, end == npos ? npos : end - start);
    DialogRow fields;
    for (std::size_t from = 0; !record.empty();) {
      const std::size_t to = record.find(kField, from);
      fields.emplace_back(record.substr(from, to == npos ? npos : to - from));
      if (to == npos) break;
      from = to + 1;
    }
    // An empty record (two U+FFFF in a row, or one at the very end) still adds a row, one with no
    // fields.
    rows.push_back(std::move(fields));
    if (end == npos) break;
    start = end + 1;
  }
  ShowRows(std::move(rows));
}

// Replacing the rows always brings the table back to the first screenful.
void StandInDialog::ShowRows(std::vector<DialogRow> rows) {
  rows_ = std::move(rows);
  firstShown_ = 0;
  ShowTableRows();
}

void StandInDialog::ShowTableRows() {
  auto table = GetDocument()->GetElementById(u"tblRows");
  if (!table) return;
  // Deletes from the end until the table is empty, so rows from an earlier screen never mix with
  // the new ones.
  for (std::size_t n = table->Rows().size(); n > 0; --n) table->DeleteRow(-1);
  // With 250 rows and firstShown_ 200, end is min(250, 300) = 250, so rows 200 to 249 are shown.
  const std::size_t end = std::min(rows_.size(), static_cast<std::size_t>(firstShown_ + kRowsShown));
  for (std::size_t i = static_cast<std::size_t>(firstShown_); i < end; ++i) {
    auto tr = table->InsertRow(-1);
    for (const auto& field : rows_[i]) tr->InsertCell(-1)->SetInnerText(field);
  }
}

void StandInDialog::ScrollTo(int index) {
  const int count = static_cast<int>(rows_.size());
  // Raises 9 for any index outside the rows, which is every index when there are none.
  if (index < 0 || index >= count) RaiseError(9, {}, u"Pelmar front end");
  // A row already on screen needs no redraw.
  if (index >= firstShown_ && index < firstShown_ + kRowsShown) return;
  // With 250 rows, index 230 gives min(230, 150) = 150 (rows 150 to 249), and index 120 gives 120.
  // With fewer than 100 rows, max(0, negative) keeps the start at 0.
  firstShown_ = std::min(index, std::max(0, count - kRowsShown));
  ShowTableRows();
}

void StandInDialog::ChooseRow(int index) {
  // The user clicks the row in the table.
  ScrollTo(index);
  // The virtual AnswerFor decides the answer's form; the base class answers field 0.
  Answer(AnswerFor(rows_[static_cast<std::size_t>(index)]));
}

void StandInDialog::Answer(const Variant& answer) {
  auto window = BaseWindow();
  // Without a host window nothing is set and nothing is closed.
  if (!window) return;
  window->SetReturnValue(answer);
  window->Close();
}

void StandInDialog::Cancel() {
  if (auto window = BaseWindow()) window->Close();
}

Variant StandInDialog::CallGlobalDialogs(std::u16string_view member, std::vector<std::u16string> args) {
  // A new global dialogs object is created for every call, and the texts become its arguments in
  // order.
  ObjectPtr dialogs = CreateObject(kGlobalDialogsProgId);
  Arguments arguments;
  for (auto& a : args) arguments.emplace_back(std::move(a));
  return Invoke(dialogs, member, arguments);
}

void StandInDialog::ShowSearchResult(const Variant& result) {
  // An empty reply counts as error "-1". The text before the first U+FFFB is kept as the error, or
  // the whole text when there is none. Rows are shown only for error "0" with a separator;
  // otherwise the table is emptied. For example, "0" U+FFFB "1" U+FFFE "A" shows one row {1, A},
  // while "3" shows none and leaves LastError() "3".
  std::u16string text = result.IsEmpty() ? std::u16string(u"-1") : result.ToBStr();
  auto sep = text.find(kParam);
  lastError_ = text.substr(0, sep);
  ShowRows(lastError_ == u"0" && sep != std::u16string::npos ? std::u16string_view(text).substr(sep + 1)
                                                              : std::u16string_view());
}

std::u16string StandInDialog::SessionValue(std::u16string_view name) {
  try {
    // A failing GetRegistry call gives an empty value instead of an error, so callers pass empty
    // agent or user codes on.
    return CallGlobalDialogs(u"GetRegistry", {kUserIdKey, std::u16string(name)}).ToBStr();
  } catch (const ComError&) {
    return {};
  }
}

// ---- dlgSrch.htm -------------------------------------------------------------------------------

void SearchDialog::DHTMLPage_Load() {
  StandInDialog::DHTMLPage_Load();
  const std::u16string mode = Item(0);
  // These modes take their rows from their own calls (Search, EnterPassword), not from the data
  // file.
  if (mode == u"VerifyPassword" || mode == u"SearchProposalNo" || mode == u"SearchQuotationNo") return;
  // The rows the page wrote to the dialog data file before opening the dialog. A file that cannot
  // be read leaves the list empty, as the dialog's script did.
  try {
    // The installation path read from the product key is the argument ReadTempFile gets.
    std::u16string installation = CallGlobalDialogs(u"GetRegistry", {kProductKey, u"Installation Path"}).ToBStr();
    std::u16string rows = CallGlobalDialogs(u"ReadTempFile", {installation}).ToBStr();
    // The file is written as Unicode text: its byte-order mark is no part of the first row.
    if (!rows.empty() && rows.front() == u'\uFEFF') rows.erase(0, 1);
    ShowRows(rows);
  } catch (const ComError& e) {
    // Only the error number is kept; the rows stay as they were.
    SetLastError(ToText(e.Number()));
  }
}

void SearchDialog::Search(std::u16string_view criterion, std::u16string_view text) {
  // Session values are read again for every search.
  std::u16string agent = SessionValue(u"_CurrentAgentCode");
  std::u16string user = SessionValue(u"_CurrentUserID");
  std::u16string c(criterion), t(text);
  if (Item(0) == u"SearchProposalNo") {
    // The two back ends take the agent and user codes in different orders, with empty texts in the
    // remaining places.
    ShowSearchResult(CallGlobalDialogs(u"ReturnProposalResults", {c, t, agent, u"", user}));
  } else if (Item(0) == u"SearchQuotationNo") {
    ShowSearchResult(CallGlobalDialogs(u"ReturnQuotationResult", {c, t, user, agent, u"", u""}));
  } else {
    RaiseError(5, u"The search dialog finds no documents itself for " + Item(0), u"Pelmar front end");
  }
}

bool SearchDialog::EnterPassword(std::u16string_view password) {
  // Only the text before the first U+FFFB is compared with "0".
  std::u16string result = CallGlobalDialogs(u"VerifyUser", {Item(1), std::u16string(password), u"true"}).ToBStr();
  if (result.substr(0, result.find(kParam)) == u"0") {
    Answer(Variant(u"0"));
    return true;
  }
  // The counter grows only on wrong passwords, so the third wrong one answers "1". Before that,
  // false leaves the dialog open for another try.
  if (++wrongPasswords_ >= 3) {
    Answer(Variant(u"1"));
    return true;
  }
  return false;
}

Variant SearchDialog::AnswerFor(const DialogRow& row) const {
  // Fields missing from a short row become empty texts.
  auto field = [&](std::size_t i) { return i < row.size() ? row[i] : std::u16string(); };
  // A registered credit card: its code, then the code and the card number.
  if (Item(0) == u"SearchRegisteredCreditCard") return Variant(u"True;" + field(0) + u";" + field(0) + u"-" + field(1));
  // A row {V01, 1234} answers "True;V01;1234", or "True;V01;V01-1234" for
  // "SearchRegisteredCreditCard".
  return Variant(u"True;" + field(0) + u";" + field(1));
}

// ---- dlgEnq.htm --------------------------------------------------------------------------------

const std::vector<EnquiryBackEnd>& EnquiryBackEnds() {
  // Built once on first use. Each letter of the third column adds one argument after criterion and
  // text; for example, "AU" adds the agent code and then the user id.
  static const std::vector<EnquiryBackEnd> backEnds = {
      {u"Client Enquiry", u"ReturnClientResult", u""},
      {u"Proposal Enquiry", u"ReturnProposalResults", u"AIU"},
      {u"Quotation Enquiry", u"ReturnQuotationResult", u"UAFT"},
      {u"CoverNote Enquiry", u"ReturnCoverNoteResults", u"AU"},
      {u"Renewal Enquiry", u"ReturnRenewalResults", u"A"},
      {u"Policy Enquiry", u"ReturnPolicyResults", u"A"},
      // Criterion, text, the clerk's agent code, the dates, every agent, the kind ("M"), user.
      {u"SubmissionAuth Enquiry", u"ReturnSubmissionAuthorizationResult", u"AFT-IU"},
  };
  return backEnds;
}

void EnquiryDialog::DHTMLPage_Load() {
  StandInDialog::DHTMLPage_Load();
  agentType_ = SessionValue(u"_CurrentAgentType");
  // Rows handed over by the page: a client list, or the policies to choose from.
  if ((Item(0) == u"Client Enquiry" || Item(0) == u"Enquiry Options") && Items().size() > 3) ShowRows(Item(3));
}

void EnquiryDialog::Search(std::u16string_view criterion, std::u16string_view text, std::u16string_view from,
                           std::u16string_view to) {
  // The payment enquiry of the knock-off: the pay type and the cover note's agent come with the
  // argument; criterion "0" searches the number typed, "1" the dates (none here: every payment).
  if (Item(0) == u"Payment Enquiry") {
    // Arguments in order: criterion, pay type (Item(3)), text, two empty texts, and the agent code
    // (Item(4)).
    ShowSearchResult(CallGlobalDialogs(u"ReturnPaymentListResult", {std::u16string(criterion), Item(3),
                                                                    std::u16string(text), u"", u"", Item(4)}));
    return;
  }
  const EnquiryBackEnd* backEnd = nullptr;
  // There is no break, so with a repeated title the last entry would win.
  for (const auto& b : EnquiryBackEnds())
    if (b.title == Item(0)) backEnd = &b;
  // A title missing from the table raises 5.
  if (!backEnd) RaiseError(5, u"No search behind the enquiry " + Item(0), u"Pelmar front end");
  std::vector<std::u16string> args{std::u16string(criterion), std::u16string(text)};
  // For "AFT-IU" the arguments become criterion, text, Item(1), from, to, "", Item(3), Item(2).
  // Any letter outside A, U, I, F and T adds an empty text.
  for (char16_t a : backEnd->arguments) {
    switch (a) {
      case u'A': args.push_back(Item(1)); break;
      case u'U': args.push_back(Item(2)); break;
      case u'I': args.push_back(Item(3)); break;
      case u'F': args.emplace_back(from); break;
      case u'T': args.emplace_back(to); break;
      default: args.emplace_back(); break;
    }
  }
  ShowSearchResult(CallGlobalDialogs(backEnd->member, std::move(args)));
}

Variant EnquiryDialog::AnswerFor(const DialogRow& row) const {
  auto field = [&](std::size_t i) { return i < row.size() ? row[i] : std::u16string(); };
  // The checks run in this order, and a title that matches none of them answers field 0.
  if (Item(0) == u"Enquiry Options") return Variant(field(0) + u"?" + field(1));
  // A submission: its number and its agent code.
  if (Item(0) == u"SubmissionAuth Enquiry") return Variant(field(0) + u"\uFFFD" + field(1));
  if (Item(0) == u"Payment Enquiry") {
    std::u16string items;
    // A row {P1, 12.00, AG7} answers "P1" U+FFFD "12.00" U+FFFD "AG7"; an empty row answers an
    // empty text.
    for (std::size_t i = 0; i < row.size(); ++i) items += (i ? std::u16string(1, kItem) : u"") + row[i];
    return Variant(items);
  }
  // With agentColumn_ at its default of 1, a row {P1, AG7} answers "AG7?P1".
  if ((Item(0) == u"Proposal Enquiry" || Item(0) == u"Quotation Enquiry") && (agentType_ == u"H" || agentType_ == u"M"))
    return Variant(field(static_cast<std::size_t>(agentColumn_)) + u"?" + field(0));
  return Variant(field(0));
}

// ---- the others ----------------------------------------------------------------------------------

void OnlinePaymentDetailsDialog::DHTMLPage_Load() {
  StandInDialog::DHTMLPage_Load();
  // The enquiry's result table hands over "Online Payment Details" and the payment id; other
  // pages the payment id alone.
  const std::u16string paymentId = Item(0) == u"Online Payment Details" ? Item(1) : Item(0);
  std::u16string details = CallGlobalDialogs(u"ReadOnlinePaymentDetails", {paymentId}).ToBStr();
  auto sep = details.find(kParam);
  // The error part is dropped without touching LastError(); a reply without U+FFFB is parsed whole
  // as rows.
  ShowRows(sep == std::u16string::npos ? std::u16string_view(details) : std::u16string_view(details).substr(sep + 1));
}

void LoginDialog::LogIn(std::u16string_view user, std::u16string_view password) {
  // VerifyUser's reply is the answer, unchanged.
  Answer(CallGlobalDialogs(u"VerifyUser", {std::u16string(user), std::u16string(password), u"true"}));
}

// ---- scripts and classes -------------------------------------------------------------------------

DialogScript ChooseRowScript(std::u16string code) {
  return [code = std::move(code)](const DialogCall& call) {
    if (auto dialog = DialogPage(call); dialog && dialog->FindRow(code) >= 0) dialog->ChooseRow(dialog->FindRow(code));
    return Variant();
  };
}

DialogScript SearchAndChooseScript(std::u16string criterion, std::u16string text, std::u16string code) {
  // SearchDialog and EnquiryDialog are separate classes, so at most one of the two searches runs,
  // and the enquiry search gets no dates. The row is then looked up in whatever rows the search
  // left.
  return [=](const DialogCall& call) {
    if (auto search = DialogPage<SearchDialog>(call)) search->Search(criterion, text);
    if (auto enquiry = DialogPage<EnquiryDialog>(call)) enquiry->Search(criterion, text);
    if (auto dialog = DialogPage(call); dialog && dialog->FindRow(code) >= 0) dialog->ChooseRow(dialog->FindRow(code));
    return Variant();
  };
}

std::vector<ClassInfo> DialogPageClasses() {
  return {
      dom::PageClassInfo<SearchDialog>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A01}", u"PelmarFrontEnd.dlgSrch"),
      dom::PageClassInfo<EnquiryDialog>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A02}", u"PelmarFrontEnd.dlgEnq"),
      dom::PageClassInfo<StandInDialog>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A03}", u"PelmarFrontEnd.dlgAnswer"),
      dom::PageClassInfo<OnlinePaymentDetailsDialog>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A04}",
                                              u"PelmarFrontEnd.dlgOnlinePayDetails"),
      dom::PageClassInfo<LoginDialog>(u"{6C1C07B0-55E1-4E38-9D0B-3B7B1E6A2A05}", u"PelmarFrontEnd.dlgLogin"),
      TestPrintPageClass(),
      CNMaintPageClass(),
      CNSubmitPageClass(),
  };
}

}  // namespace pelmar::frontend
