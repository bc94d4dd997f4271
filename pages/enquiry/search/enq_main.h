#pragma once
// ENQMain ("ENQMain.htm"): the one search page of eight enquiries. The cookie "Enquiry" read at
// load fixes the mode (0 renewal list, 1 cover note, 2 cancellation, 3 proposal, 4 submission,
// 6 endorsement, 7 ISM NCD requests, 8 online payment submission; missing reads as 0); inside the
// ISM frame the page sets mode 7 itself. A search clears the table, asks the server for the mode's
// records and draws them row by row, letting pending events run before each row so Cancel and an
// unload are seen. Renewals and proposals page by key ("> 'LAST'" / "< 'FIRST'").
//
// Server operations used:
//   "Cavrel.Renewal.Find"       text U+FFFB agent U+FFFB code          (error 2: result limit)
//   "Cavrel.Renewal.FindEx"     the same U+FFFB key condition
//   "UlvoGIUWR.CoverNote.Browse" user, text, agent, "0", code
//   "Cavrel.Proposal.Find"      text, user, agent, code, "3"           ("…FindEx": + key condition)
//   "UlvoGIUWR.CoverNote.BrowseSubmissionList" user, text or date range, agent, code (error 99)
//   "Cavrel.Policy.FindEH"      text, agent, code                      (error 2: result limit)
//   "UlvoGIUWR.CoverNote.ReadAllNCDRequest" the cover-note number alone
//   "UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo" reference U+FFFE "0"    (the NCD percentage)
//   "UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList" user, text or range, agent, code by U+FFFE
#include <cstdint>
#include <memory>
#include <vector>

#include "pages/enquiry/component.h"
#include "pages/enquiry/result_table.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::enquiry {

inline const Guid CLSID_ENQMain = Guid::Of(u"{5B0E2C61-7A4D-4F1E-9C3B-2E8D6A1F4C01}");
inline const Guid IID_ENQMain = Guid::Of(u"{5B0E2C62-7A4D-4F1E-9C3B-2E8D6A1F4C01}");
inline constexpr std::int32_t DISPID_ENQMain_g_RecCount = 0x68030000;

// The keyed page conditions: "> '" / "< '" + the key without spaces (apostrophes doubled) + "'".
BStr NextPageCondition(const BStr& lastKey);
BStr PrevPageCondition(const BStr& firstKey);

class ENQMain : public AutomationObject, public dom::PageClass {
 public:
  ENQMain();
  ~ENQMain() override;
  bool Supports(const Guid& iid) const override { return iid == IID_ENQMain || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;

  // Records shown by the last search (public property).
  std::int32_t g_RecCount = 0;

  // Search link, paging and Cancel: True when the search finished.
  bool lnkSearch_onclick();
  bool lnkNextPage_onclick();
  bool lnkPrevPage_onclick();
  bool lnkCancel_onclick();

  // What the page holds (tests, the benchmark).
  bool KeyReady() const { return keyReady_; }
  bool PageLoaded() const { return pageLoaded_; }
  const BStr& FirstKey() const { return firstKey_; }
  const BStr& LastKey() const { return lastKey_; }
  const std::vector<BStr>& SearchCriteria() const { return searchCriteria_; }
  Enquiry* Grid() const { return grid_.get(); }
  EnquiryComponent& Component() const { return *cx_; }

 private:
  EnquiryState& S() const { return cx_->Shared(); }
  std::int32_t Mode() const { return S().EnquiryMode; }
  dom::ElementPtr El(std::u16string_view id) const;
  dom::Window& Win() const;
  void Status(const BStr& text) const;

  // Load and set-up.
  BStr ReadAgentBarred();
  void LoadSearchCriteria();
  void SetUpPage();
  void MarkPageUnloaded();

  // Field handlers.
  bool txtSearch_onkeypress(dom::Event& event);
  void DateField_onchange(std::u16string_view id);
  void selSearch_onchange();
  bool LinkEnter(bool (ENQMain::*click)());

  // The search run.
  bool RunSearch(const BStr* keyCondition);
  bool FetchPage(const BStr& keyCondition);
  void ShowSearchError(const ComError& error);
  void MustEnterValue();
  void StartSearching();
  bool FinishSearch();

  // Searches per mode.
  void SearchRenewals(const BStr* keyCondition);
  void SearchCoverNotes();
  void SearchProposals(const BStr* keyCondition);
  void SearchSubmissions();
  void SearchEndorsements();
  void SearchNCDRequests();
  void SearchOnlineSubmissions();
  // The date range "dd-MMM-yyyy;dd-MMM-yyyy" of txtDateFr/txtDateTo, or nothing after a refusal.
  bool DateRange(BStr& range, const BStr& title);
  bool ResultLimit(std::int32_t error, const BStr& title);

  // Displays per mode.
  template <class Draw>
  bool DrawRecords(const BStr& answer, bool doneWhenUnloaded, Draw draw);
  void KeepKeys(const BStr& answer);
  dom::ElementPtr Navigator() const;
  template <class AddRow>
  bool KeepSubmissionKind(const BStr& kind, AddRow add);
  void ShowRenewals(const BStr& answer);
  void ShowCoverNotes(const BStr& answer);
  void ShowProposals(const BStr& answer);
  void ShowSubmissions(const BStr& answer);
  void ShowEndorsements(const BStr& answer);
  void ShowNCDRequests(const BStr& answer);
  void ShowOnlineSubmissions(const BStr& answer);
  void ReadNCDRequestDetail();
  void ShowResultSummary();

  std::shared_ptr<EnquiryComponent> cx_;
  std::shared_ptr<Enquiry> grid_;
  std::weak_ptr<dom::Element> navigator_;  // divNavigator as found when the search started
  bool pageLoaded_ = false;
  bool keyReady_ = false;
  std::vector<BStr> searchCriteria_;
  BStr searchText_, searchBy_;
  BStr firstKey_, lastKey_;
  BStr ncdRequestRefNo_, ncdRequestDetail_;
};

}  // namespace pelmar::enquiry
