// The Proposer page's searches: the proposal search and the quotation and client enquiries of the
// reads, and the occupation, business and mortgagee searches of the insured.
#include "pages/entry/page_access.h"
#include "pages/proposal/pages/proposer_page.h"
#include "pages/proposal/pages/tab_page_helpers.h"
#include "pages/toolkit/page_bridge.h"

namespace pelmar::proposal {

namespace {

using namespace tabpage;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// Feature strings passed to ShowModalDialog; each search dialog has its own size.
constexpr char16_t kProposalSearchFeatures[] =
    u"status=no; dialogwidth=460px; dialogheight=200px; help: no; resizable: no; center: yes';";
constexpr char16_t kQuotationEnquiryFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=300px; help: no; resizable: no; center: yes';";
constexpr char16_t kClientEnquiryFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=400px; help: no; resizable: no; center: yes';";
// The search dialog of the occupation and mortgagee lists.
constexpr char16_t kListSearchFeatures[] =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";

// A cancelled dialog's empty or null answer becomes "", which each handler takes as "nothing
// chosen".
BStr AnswerText(const Variant& answer) {
  return answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
}

// The same head-office rule as the reads: agent type "H" or "M".
bool HeadOfficeUser(const ProposalState& s) { return s.SessionAgentType == u"H" || s.SessionAgentType == u"M"; }

}  // namespace

void Proposer::AttachSearches(const dom::DocumentPtr& d) {
  // Both occupation links share one handler, which is told the box to fill: the personal or the
  // company occupation.
  d->Bind(u"lnkSearch", u"click", [this] { lnkSearch_onclick(); });
  d->Bind(u"lnkSearch1", u"click", [this] { lnkSearch1_onclick(); });
  d->Bind(u"lnkSearch2", u"click", [this] { lnkSearch2_onclick(); });
  d->Bind(u"lnkSearchOcc", u"click", [this] { lnkSearchOcc_onclick(u"txtOccupation"); });
  d->Bind(u"lnkSearchOcc1", u"click", [this] { lnkSearchOcc_onclick(u"txtOccupationB"); });
  d->Bind(u"lnkSearchMort", u"click", [this] { lnkSearchMort_onclick(); });
  for (const char16_t* link : {u"lnkSearch", u"lnkSearch1", u"lnkSearch2", u"lnkSearchOcc", u"lnkSearchOcc1",
                               u"lnkSearchMort"}) {
    // Copied to an owned string, so each keypress handler keeps its own link id after the loop.
    BStr target = link;
    d->Bind(link, u"keypress", [this, target](dom::Event& e) {
      // Enter (key 13) clicks the link itself, so the keyboard runs the same click handler.
      if (e.keyCode == 13) page::El(GetDocument(), target)->Click();
      return true;
    });
  }
}

// DialogOpen is true only while the modal dialog is up. A throw clears the flag before the error
// is rethrown, so it never stays set.
Variant Proposer::OpenDialog(const char16_t* url, const BStr& argument, const char16_t* features) {
  ProposalState& s = Component().State;
  s.DialogOpen = true;
  Variant answer;
  try {
    answer = Frame().ShowModalDialog(url, Variant(argument), features);
  } catch (...) {
    s.DialogOpen = false;
    throw;
  }
  s.DialogOpen = false;
  return answer;
}

void Proposer::lnkSearch_onclick() {
  Guarded([this] {
    std::vector<BStr> chosen =
        ChosenRow(OpenDialog(u"dlgSrch.htm", u"SearchProposalNo", kProposalSearchFeatures));
    if (chosen.empty()) return;
    // Item 1 of the chosen row is the proposal number; the go link then reads it like a typed
    // number.
    page::SetValue(GetDocument(), u"txtProposalNo", ItemOf(chosen, 1));
    lnkGo_onclick();
  });
}

void Proposer::lnkSearch1_onclick() {
  Guarded([this] {
    const ProposalState& s = Component().State;
    BStr argument = u"Quotation Enquiry" + toolkit::modStdFunc::ItemSeparator() + s.SessionAgentCode +
                    toolkit::modStdFunc::ItemSeparator() + s.SessionUserId;
    BStr answer = AnswerText(OpenDialog(u"dlgEnq.htm", argument, kQuotationEnquiryFeatures));
    if (answer.empty()) return;
    dom::DocumentPtr p = GetDocument();
    // A head-office answer is "AGENT?number". resize(2) covers an answer without "?": "A01" gives
    // agent "A01" and an empty quotation number.
    if (HeadOfficeUser(s)) {
      std::vector<BStr> parts = Split(answer, u"?");
      parts.resize(2);
      page::SetValue(p, u"txtAgentCode", parts[0]);
      page::SetValue(p, u"txtQuotationNo", parts[1]);
    } else {
      page::SetValue(p, u"txtQuotationNo", answer);
    }
    lnkGo1_onclick();
  });
}

void Proposer::lnkSearch2_onclick() {
  Guarded([this] {
    const ProposalState& s = Component().State;
    BStr argument = u"Client Enquiry" + toolkit::modStdFunc::ItemSeparator() + s.SessionAgentCode +
                    toolkit::modStdFunc::ItemSeparator() + s.SessionUserId;
    // Trimmed here as well, because the code goes straight into the read.
    BStr answer = vb::Trim(AnswerText(OpenDialog(u"dlgEnq.htm", argument, kClientEnquiryFeatures)));
    if (answer.empty()) return;
    page::SetValue(GetDocument(), u"txtClientCode", answer);
    ReadClientIntoPage(answer);
  });
}

void Proposer::lnkSearchOcc_onclick(const char16_t* box) {
  Guarded([this, box] {
    ProposalComponent& cx = Component();
    // The occupation list is cached, joined by the record separator, for the search dialog to
    // show.
    ui_::CacheDialogData(JoinText(cx.State.Lists.OccupationSearch, RecordSeparator()));
    BStr answer = AnswerText(OpenDialog(u"dlgSrch.htm", u"SearchOccupation", kListSearchFeatures));
    if (answer.empty()) return;
    std::vector<BStr> chosen = ChosenRow(Variant(answer));
    const BStr& defaultCode = cx.State.Parameters.DefaultOccupation;
    // A row the dialog did not mark as chosen, or the default occupation, sets the default code
    // and an empty box.
    if (!chosen.empty() && ItemOf(chosen, 1) != defaultCode) {
      cx.Record.OccupationCode = ItemOf(chosen, 1);
      page::SetValue(GetDocument(), box, ItemOf(chosen, 2));
    } else {
      cx.Record.OccupationCode = defaultCode;
      page::SetValue(GetDocument(), box, u"");
    }
  });
}

void Proposer::lnkSearchMort_onclick() {
  Guarded([this] {
    ProposalComponent& cx = Component();
    ui_::CacheDialogData(JoinText(cx.State.Lists.MortgageeSearch, RecordSeparator()));
    BStr answer = AnswerText(OpenDialog(u"dlgSrch.htm", u"SearchMortgagee", kListSearchFeatures));
    if (answer.empty()) return;
    std::vector<BStr> chosen = ChosenRow(Variant(answer));
    // Mortgagees have no default: a row not marked as chosen clears both the code and the box.
    cx.Record.MortgageeCode = chosen.empty() ? BStr() : ItemOf(chosen, 1);
    page::SetValue(GetDocument(), u"txtMortgagee", chosen.empty() ? BStr() : ItemOf(chosen, 2));
  });
}

}  // namespace pelmar::proposal
