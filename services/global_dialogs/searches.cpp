// The search back ends of the enquiry dialog, plain and paged: the dialog's criterion and text
// become the input of one server operation; the answer goes back with the error number in front.
#include <optional>
#include <span>

#include "client/proxy/client_proxy.h"
#include "client/text/delimited.h"
#include "platform/automation/vb.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::services {

namespace {

// One row of a criterion table: the dialog's selection text and the search code sent to the server
// for it.
struct Criterion {
  std::u16string_view criterion;
  std::int32_t code;
};

// What the renewal, cover-note and proposal searches search by (old IC, new IC, document number,
// vehicle, insured name, chassis, engine) and the server's code for it.
constexpr Criterion kDocumentSearch[] = {{u"0", 3}, {u"1", 2}, {u"2", 0}, {u"3", 1}, {u"4", 4}, {u"5", 5}, {u"6", 6}};
// The same rows as kDocumentSearch, plus one more criterion, "7".
constexpr Criterion kPolicySearch[] = {{u"0", 3}, {u"1", 2}, {u"2", 0}, {u"3", 1},
                                       {u"4", 4}, {u"5", 5}, {u"6", 6}, {u"7", 7}};
constexpr Criterion kOpenCoverSearch[] = {{u"0", 3}, {u"1", 2}, {u"2", 0}, {u"3", 1}, {u"4", 4}};
constexpr Criterion kUserSearch[] = {{u"0", 0}, {u"1", 1}};
// Here the codes do not follow the selection order: "2" sends 4, "3" sends 2 and "4" sends 3.
constexpr Criterion kClaimSearch[] = {{u"0", 0}, {u"1", 1}, {u"2", 4}, {u"3", 2}, {u"4", 3}};
constexpr Criterion kSubmissionSearch[] = {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}};
constexpr Criterion kAuthorisationSearch[] = {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}};
constexpr Criterion kQuotationSearch[] = {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}};
constexpr Criterion kClientSearch[] = {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}};

// The search code of a criterion (exact comparison, in ascending order); none when unknown.
std::optional<std::int32_t> CodeOf(std::span<const Criterion> table, const BStr& criterion) {
  // The first matching row wins. A selection not in the table, such as "9" or " 1", gives no code
  // and so no server call.
  for (const auto& c : table)
    if (criterion == c.criterion) return c.code;
  return std::nullopt;
}

// Joins the fields with ParamSeparator, with none at either end. Empty fields keep their place, so
// {"a", "", "c"} gives a, separator, separator, c.
BStr Join(std::initializer_list<BStr> fields) {
  BStr out;
  bool first = true;
  for (const BStr& f : fields) {
    if (!first) out += client::ParamSeparator;
    out += f;
    first = false;
  }
  return out;
}

// A date of a date pair as "dd-MMM-yyyy"; a text that is no date goes as typed, quoted.
BStr DateField(const BStr& text) {
  double date = 0;
  // A parsed date is written in one fixed form, whatever format the user typed it in.
  if (vb::TryParseDate(text, date)) return vb::Format(Variant::Date(date), u"dd-MMM-yyyy");
  return glbdlgs::QuoteSql(text);
}

// The two dates are joined by ";" so that the range travels as a single field of the input.
BStr DatePair(const BStr& from, const BStr& to) { return DateField(from) + u";" + DateField(to); }

// The class-group number of the proposal searches (exact comparison).
BStr ClassGroupNumber(const BStr& group) {
  if (group == u"0") return u"0";
  if (group == u"1") return u"1";
  if (group == u"2") return u"2";
  if (group == u"All") return u"3";
  // Any other text, empty included, is sent as group "0".
  return u"0";
}

// A paging bookmark as the dialog passes it: empty (first page), a number, a bare key, or a
// comparison ("> ", "< ", ...) with a key in apostrophes. The only change is the safe form of the
// comparison: the apostrophes inside its key are doubled by the quoting helper, and its closing
// apostrophe is always there.
BStr SafeBookmark(const BStr& bookmark) {
  std::size_t at = 0;
  while (at < bookmark.size() && (bookmark[at] == u'<' || bookmark[at] == u'>' || bookmark[at] == u'=')) ++at;
  if (at == 0) return bookmark;
  while (at < bookmark.size() && bookmark[at] == u' ') ++at;
  // Only a comparison followed by optional spaces and an apostrophe is rewritten; "> 12" goes as
  // it is.
  if (at == bookmark.size() || bookmark[at] != u'\'') return bookmark;
  // The key starts after the opening apostrophe. One closing apostrophe, if present, is dropped
  // and written back after quoting, so "> 'O'Hara'" becomes "> 'O''Hara'" and "> 'abc" becomes ">
  // 'abc'".
  BStrView key = BStrView(bookmark).substr(at + 1);
  if (!key.empty() && key.back() == u'\'') key.remove_suffix(1);
  return bookmark.substr(0, at + 1) + glbdlgs::QuoteSql(key) + u"'";
}

std::shared_ptr<client::IClientProxy> NewProxy() {
  // Error 13 when the created object is not a client proxy; Search's handler deals with it.
  auto proxy = std::dynamic_pointer_cast<client::IClientProxy>(CreateObject(client::CLSID_ClientProxy));
  if (!proxy) RaiseError(13);
  return proxy;
}

// The steps every search takes: a new proxy, the input of the criterion (none: no call and an empty
// answer), one call, the error number and the answer. An unexpected error is reported (unless
// quiet) and gives Empty.
template <class Build>
Variant Search(clsGlbDlgs& self, std::u16string_view appId, Build&& build, bool report = true) {
  try {
    auto proxy = NewProxy();
    std::int32_t error = 0;
    BStr answer;
    // build runs inside the handler, so an error while forming the input is handled like a call
    // error. Without an input, error stays 0 and the answer stays empty, so an unknown criterion
    // yields "0" followed by a separator.
    if (std::optional<BStr> input = build()) {
      error = proxy->Execute(BStr(appId), *input, answer);
    }
    // The proxy is released before the result text is built.
    proxy.reset();
    return Variant(glbdlgs::StatusAndAnswer(error, answer));
  } catch (...) {
    if (!report) return Variant();
    CaptureErr();
    self.RunTimeError();
    return Variant();
  }
}

}  // namespace

Variant clsGlbDlgs::ReturnRenewalResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) {
  // Input: quoted text, login, code.
  return Search(*this, u"Cavrel.Renewal.Find", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kDocumentSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnCoverNoteResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                           BStr& m_sUserID) {
  // Input: user, quoted text, login, a fixed "0", then the code.
  return Search(*this, u"UlvoGIUWR.CoverNote.Browse", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kDocumentSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({m_sUserID, glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, u"0", ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnPolicyResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) {
  return Search(*this, u"Cavrel.Policy.Find", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kPolicySearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnProposalResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                          BStr& m_sClassGrp, BStr& m_sUserID) {
  return Search(*this, u"Cavrel.Proposal.Find", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kDocumentSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    // Input: quoted text, user, login, code, then the class-group number.
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), m_sUserID, m_sLoginID, ToText(*code),
                 ClassGroupNumber(m_sClassGrp)});
  });
}

Variant clsGlbDlgs::ReturnOpenCoverResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                           BStr& m_sUserID) {
  return Search(
      *this, u"UlvoGIUWR.CoverNote.FindOpenCover",
      [&]() -> std::optional<BStr> {
        auto code = CodeOf(kOpenCoverSearch, strSelSearchVal);
        if (!code) return std::nullopt;
        return Join({m_sUserID, glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, ToText(*code)});
      },
      /*report=*/false);
}

Variant clsGlbDlgs::ReturnUserIDResults(BStr& strSelSearchVal, BStr& strTxtSearchVal) {
  return Search(*this, u"DazoRodazaded.Maintenance.BrowseUser", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kUserSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnClaimStatusResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) {
  return Search(*this, u"Cavrel.Claim.Browse", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kClaimSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnSubmissionListResult(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                               BStr& strDateFrmVal, BStr& strDateToVal, BStr& m_sUserID) {
  return Search(*this, u"UlvoGIUWR.CoverNote.BrowseSubmissionList", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kSubmissionSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    // Code 3 searches by date range, and the date pair takes the place of the search text. Input:
    // user, text or pair, login, code.
    BStr what = *code == 3 ? DatePair(strDateFrmVal, strDateToVal) : glbdlgs::QuoteSql(strTxtSearchVal);
    return Join({m_sUserID, what, m_sLoginID, ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnQuotationResult(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sUserID,
                                          BStr& m_sLoginID, BStr& strDateFrmVal, BStr& strDateToVal) {
  return Search(*this, u"Cavrel.Quotation.Browse", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kQuotationSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    // Here the text or date pair comes first, then user, login and code.
    BStr what = *code == 3 ? DatePair(strDateFrmVal, strDateToVal) : glbdlgs::QuoteSql(strTxtSearchVal);
    return Join({what, m_sUserID, m_sLoginID, ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnClientResult(BStr& strSelSearchVal, BStr& strTxtSearchVal) {
  return Search(*this, u"UlvoGlobal.Client.Browse", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kClientSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnPaymentListResult(BStr& strSelSearchVal, BStr& strPayType, BStr& strTxtSearchVal,
                                            BStr& strDateFrmVal, BStr& strDateToVal, BStr& strAgentCode) {
  return Search(*this, u"UlvoGIUWR.CoverNote.BrowsePayment", [&]() -> std::optional<BStr> {
    // "0" searches by text and clears the dates; "1" searches by dates and clears the text. The
    // caller's own variables are cleared too, since they are passed by reference. Any other
    // selection makes no call.
    if (strSelSearchVal == u"0") {
      strDateFrmVal.clear();
      strDateToVal.clear();
    } else if (strSelSearchVal == u"1") {
      strTxtSearchVal.clear();
    } else {
      return std::nullopt;
    }
    // The filters go as typed, with their apostrophes doubled like the search text.
    return Join({glbdlgs::QuoteSql(strPayType), glbdlgs::QuoteSql(strAgentCode), glbdlgs::QuoteSql(strDateFrmVal),
                 glbdlgs::QuoteSql(strDateToVal), glbdlgs::QuoteSql(strTxtSearchVal)});
  });
}

Variant clsGlbDlgs::ReturnSubmissionAuthorizationResult(BStr& strSelSearchVal, BStr& strTxtSearchVal,
                                                        BStr& m_sLoginID, BStr& strDateFrmVal, BStr& strDateToVal,
                                                        BStr& strAgentCode, BStr& strAuthorization, BStr& m_sUserID) {
  return Search(*this, u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth", [&]() -> std::optional<BStr> {
    auto code = CodeOf(kAuthorisationSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    BStr what = *code == 3 ? DatePair(strDateFrmVal, strDateToVal) : glbdlgs::QuoteSql(strTxtSearchVal);
    // Text or date pair, agent and authorization travel as one field, joined by ";".
    BStr filter = what + u";" + glbdlgs::QuoteSql(strAgentCode) + u";" + glbdlgs::QuoteSql(strAuthorization);
    return Join({m_sUserID, filter, m_sLoginID, ToText(*code)});
  });
}

// ---- paged searches: the plain input followed by the bookmark

namespace {

// The bookmark is appended as the last field even when empty, so a first-page input ends in a bare
// separator. It is added inside build, so an error while forming it also goes to Search's handler.
template <class Build>
Variant PagedSearch(clsGlbDlgs& self, std::u16string_view appId, const BStr& bookmark, Build&& build) {
  return Search(self, appId, [&]() -> std::optional<BStr> {
    std::optional<BStr> input = build();
    if (!input) return std::nullopt;
    return *input + BStr(client::ParamSeparator) + SafeBookmark(bookmark);
  });
}

}  // namespace

Variant clsGlbDlgs::ReturnRenewalResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                           BStr& strBookmarkVal) {
  // The same input as ReturnRenewalResults, followed by the bookmark.
  return PagedSearch(*this, u"Cavrel.Renewal.FindEx", strBookmarkVal, [&]() -> std::optional<BStr> {
    auto code = CodeOf(kDocumentSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnCoverNoteResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                             BStr& m_sUserID, Variant& strBookmarkValue) {
  // The bookmark is converted before searching. A conversion error is reported here and gives
  // Empty without any server call.
  BStr bookmark;
  try {
    bookmark = strBookmarkValue.ToDisplayText();  // as concatenated: Empty and Null give ""
  } catch (...) {
    CaptureErr();
    RunTimeError();
    return Variant();
  }
  return PagedSearch(*this, u"UlvoGIUWR.CoverNote.BrowseEx", bookmark, [&]() -> std::optional<BStr> {
    auto code = CodeOf(kDocumentSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({m_sUserID, glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, u"0", ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnPolicyResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                          BStr& strBookmarkValue) {
  return PagedSearch(*this, u"Cavrel.Policy.FindEx", strBookmarkValue, [&]() -> std::optional<BStr> {
    auto code = CodeOf(kPolicySearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), m_sLoginID, ToText(*code)});
  });
}

Variant clsGlbDlgs::ReturnProposalResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                            BStr& m_sClassGrp, BStr& m_sUserID, BStr& strBookmarkVal) {
  return PagedSearch(*this, u"Cavrel.Proposal.FindEx", strBookmarkVal, [&]() -> std::optional<BStr> {
    auto code = CodeOf(kDocumentSearch, strSelSearchVal);
    if (!code) return std::nullopt;
    return Join({glbdlgs::QuoteSql(strTxtSearchVal), m_sUserID, m_sLoginID, ToText(*code),
                 ClassGroupNumber(m_sClassGrp)});
  });
}

}  // namespace pelmar::services
