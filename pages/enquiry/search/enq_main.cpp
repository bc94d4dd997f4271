// ENQMain: load and set-up per mode, the field handlers, the search run with Cancel and paging,
// the searches per mode and their displays.
#include "pages/enquiry/search/enq_main.h"

#include "client/message/message.h"
#include "pages/enquiry/ism/ism_pages.h"
#include "pages/enquiry/mod_enquiry.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// A field of a record; Subscript out of range (9) past its end.
const BStr& Field(const std::vector<BStr>& fields, std::size_t index) {
  // Every display reads its columns through this, so a record shorter than the index a display
  // needs raises error 9 instead of reading past the list. The display's try/catch, or the
  // search's when the display has none, shows that error.
  if (index >= fields.size()) RaiseError(9);
  return fields[index];
}

// The legacy Split of one record into `fields` ("" gives none), reusing the list's texts.
void SplitFieldsInto(BStrView record, const BStr& separator, std::vector<BStr>& fields) {
  // The number of pieces written so far. The list keeps its existing entries, and each piece
  // overwrites one in place, so the texts keep their storage from one record to the next.
  std::size_t count = 0;
  auto put = [&](BStrView piece) {
    if (count < fields.size()) {
      fields[count].assign(piece);
    } else {
      fields.emplace_back(piece);
    }
    ++count;
  };
  // An empty record yields zero fields, not one empty field. The final resize then empties the
  // list.
  if (!record.empty()) {
    // With an empty separator the whole record becomes the single field.
    if (separator.empty()) {
      put(record);
    } else {
      std::size_t start = 0;
      for (;;) {
        const std::size_t pos = record.find(separator, start);
        // The last piece runs to the end of the record, so a trailing separator gives a final
        // empty field. For example, "a;b;" with ";" gives "a", then "b" (start moves to 4), then
        // "".
        if (pos == BStrView::npos) {
          put(record.substr(start));
          break;
        }
        put(record.substr(start, pos - start));
        // Skips the whole separator, so separators longer than one character work.
        start = pos + separator.size();
      }
    }
  }
  // Drops entries left over from a longer earlier record. The size then matches this record, and
  // Field raises 9 on a short record instead of returning stale text.
  fields.resize(count);
}

BStr DateText(const BStr& text) { return EnquiryDateText(text); }

// Today's date of the server (the local one when it gives none) as "dd-MMM-yyyy".
BStr ServerToday() { return EnquiryDateText(vb::Trim(toolkit::modStdUI::GetCurrentDateTime()).substr(0, 11)); }

// The criterion codes the server takes for the selSearch value of a mode; "" outside the list.
BStr CriterionCode(std::int32_t mode, const BStr& value) {
  // Maps the selSearch index of the common seven-entry list to the server's code. For example,
  // value "0" gives "3" and value "3" gives "1".
  static const char16_t* const kDocument[] = {u"3", u"2", u"0", u"1", u"4", u"5", u"6"};
  static const char16_t* const kPlain[] = {u"0", u"1", u"2", u"3"};
  std::size_t count = 0;
  // The other modes send their index unchanged; only the count differs.
  const char16_t* const* table = kPlain;
  switch (mode) {
    case 0: case 1: case 2: case 3: table = kDocument; count = 7; break;
    case 4: count = 4; break;
    case 6: count = 2; break;
    case 7: count = 1; break;
    case 8: count = 3; break;
    // Mode 5 and any unlisted mode get "". Every search treats "" as no server call and no rows.
    default: return {};
  }
  // The value must equal the decimal text of an index below the mode's count. So mode 6 with value
  // "2", or an empty value, gives "".
  for (std::size_t i = 0; i < count; ++i)
    if (value == ToText(static_cast<long long>(i))) return table[i];
  return {};
}

void ShowCatalogue(std::int32_t number, const BStr& title, const BStr& option1, const BStr& option2) {
  // Shows catalogue message `number` through the message component with the two option texts. The
  // button the user presses is not used.
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"ENQMain");
  std::int32_t button = 0;
  message->MessageBox(number, title, option1, option2, u"", u"", u"", button);
}

std::int32_t ModeOfCookie(const Variant& value) {
  // A missing Enquiry cookie means mode 0.
  if (value.IsEmpty()) return 0;
  return vb::CLng(value);
}

struct ModeSetUp {
  const char16_t* title;     // nullptr: no title
  const char16_t* docType;   // nullptr: unchanged
  const char16_t* width;     // style width of lblDocType, nullptr: unchanged
  const char16_t* document;  // criterion 2 of the common list
};

// `document` is read only by the common criterion list, used for modes 0–3 and unlisted modes. The
// modes with their own lists leave it null, and the fallback gives "" because that list does reach
// it.
ModeSetUp SetUpOf(std::int32_t mode) {
  switch (mode) {
    case 0: return {u"Renewal List Enquiry", u"Policies For", u"70pt", u"Renewal Policy Number"};
    case 1: return {u"Cover Note Enquiry", u"Cover Notes For", u"90pt", u"Cover Note Number"};
    case 2: return {u"Cover Note Cancellation", u"Cover Notes For", u"90pt", u"Cover Note Number"};
    case 3: return {u"Proposal Enquiry", u"Proposals For", nullptr, u"Proposal Number"};
    case 4: return {u"Submission Enquiry", u"Submission For", nullptr, nullptr};
    case 6: return {u"Motor Endorsement Enquiry", u"Endorsement For", nullptr, nullptr};
    case 7: return {nullptr, u"Cover Notes For", nullptr, nullptr};
    case 8: return {u"Online Payment Submission", u"Submission For", nullptr, nullptr};
    default: return {nullptr, nullptr, nullptr, u""};
  }
}

// Removes every space from a paging key before it goes into the key condition.
BStr WithoutSpaces(const BStr& key) { return vb::Replace(key, u" ", u""); }

// Whether a load of the search page in the ISM frame is focusing its own tab (per browser window).
struct SearchPageLoading {
  bool focusingMain = false;
};
constexpr char16_t kSearchPageLoadingKey[] = u"enquiry_pages.ENQMain";

}  // namespace

// Builds the paged-search condition from the key KeepKeys kept. The key has its spaces removed and
// goes through QuoteSql inside the quotes.
BStr NextPageCondition(const BStr& lastKey) { return u"> '" + toolkit::QuoteSql(WithoutSpaces(lastKey)) + u"'"; }
BStr PrevPageCondition(const BStr& firstKey) { return u"< '" + toolkit::QuoteSql(WithoutSpaces(firstKey)) + u"'"; }

ENQMain::ENQMain() = default;
ENQMain::~ENQMain() = default;

const MemberTable* ENQMain::Members() const {
  // Exposes g_RecCount by name for reading and writing.
  static const MemberTable table = {
      MemberTable::Get<ENQMain>(u"g_RecCount", DISPID_ENQMain_g_RecCount,
                                [](ENQMain& p, Arguments&) { return Variant(p.g_RecCount); }),
      MemberTable::Put<ENQMain>(u"g_RecCount", DISPID_ENQMain_g_RecCount,
                                [](ENQMain& p, Arguments& a) {
                                  if (a.empty()) ThrowHr(DISP_E_BADPARAMCOUNT);
                                  // The assigned value is the last argument; a call with no
                                  // arguments raises DISP_E_BADPARAMCOUNT.
                                  p.g_RecCount = vb::CLng(a.back());
                                  return Variant();
                                }),
  };
  return &table;
}

dom::ElementPtr ENQMain::El(std::u16string_view id) const {
  // Looks the id up in the page's document. A missing document or element raises 424, so callers
  // never get null.
  auto element = GetDocument() ? GetDocument()->All(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

dom::Window& ENQMain::Win() const {
  auto window = BaseWindow();
  // Raises 91 when the page has no window, unlike Status, which then does nothing.
  if (!window) RaiseError(91);
  return *window;
}

void ENQMain::Status(const BStr& text) const {
  if (auto window = BaseWindow()) window->SetStatus(text);
}

// The base Attach runs first, so GetDocument is ready for the bindings. The component is made per
// window before any handler can need it.
void ENQMain::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  cx_ = std::make_shared<EnquiryComponent>(window);
  auto doc = GetDocument();
  doc->Bind(u"lnkSearch_onclick", [this] { return lnkSearch_onclick(); });
  doc->Bind(u"lnkNextPage_onclick", [this] { return lnkNextPage_onclick(); });
  doc->Bind(u"lnkPrevPage_onclick", [this] { return lnkPrevPage_onclick(); });
  doc->Bind(u"lnkCancel_onclick", [this] { return lnkCancel_onclick(); });
  // The links' keypress handlers act on Enter only, through LinkEnter, which reads the window's
  // current event.
  doc->Bind(u"lnkSearch_onkeypress", [this] { return LinkEnter(&ENQMain::lnkSearch_onclick); });
  doc->Bind(u"lnkNextPage_onkeypress", [this] { return LinkEnter(&ENQMain::lnkNextPage_onclick); });
  doc->Bind(u"lnkPrevPage_onkeypress", [this] { return LinkEnter(&ENQMain::lnkPrevPage_onclick); });
  doc->Bind(u"txtSearch_onkeypress", [this](dom::Event& e) { return txtSearch_onkeypress(e); });
  // Upper-cases whatever was typed once the field changes, on top of the upper-case style
  // SetUpPage sets.
  doc->Bind(u"txtSearch_onchange", [this] {
    auto box = El(u"txtSearch");
    box->SetValue(vb::UCase(box->Value()));
    return true;
  });
  // Both change and blur normalise a date field, so leaving it unchanged still fixes its text.
  doc->Bind(u"txtDateFr_onchange", [this] { DateField_onchange(u"txtDateFr"); });
  doc->Bind(u"txtDateTo_onchange", [this] { DateField_onchange(u"txtDateTo"); });
  doc->Bind(u"txtDateFr_onblur", [this] { DateField_onchange(u"txtDateFr"); });
  doc->Bind(u"txtDateTo_onblur", [this] { DateField_onchange(u"txtDateTo"); });
  doc->Bind(u"selSearch_onchange", [this] { selSearch_onchange(); });
  for (const char16_t* id : {u"lnkSearch", u"lnkCancel", u"lnkNextPage", u"lnkPrevPage"}) {
    // `id` points to a string literal, so capturing the pointer stays valid for the page's life.
    doc->Bind(BStr(id) + u"_onmouseover", [this, id] { El(id)->SetStyle(u"cursor", u"hand"); });
  }
}

// ---------------------------------------------------------------------------------------------
// Load and set-up

void ENQMain::DHTMLPage_Load() {
  EnquiryState& s = S();
  dom::Window& win = Win();
  // Inside the ISM frame the page first makes its own tab the focused one.
  if (s.InISMFrame) {
    s.CurrentPageName = u"ENQMain";
    // The front end loads the tab shown again when it is focused: that load, which does not focus
    // it once more, does the rest, and this one ends.
    SearchPageLoading& loading = win.WindowValues<SearchPageLoading>(kSearchPageLoadingKey);
    // The flag is set while TabFocus runs, so the load it causes skips focusing and finishes the
    // page. The catch clears the flag if TabFocus throws, so a later load can try again.
    if (!loading.focusingMain) {
      loading.focusingMain = true;
      try {
        toolkit::modUIFSDK::TabFocus(win, u"ENQMain");
      } catch (...) {
        loading.focusingMain = false;
        throw;
      }
      loading.focusingMain = false;
      // When the nested load has put another document into the window, this page object is no
      // longer shown and stops here.
      if (win.GetDocument() != GetDocument()) return;
    }
    toolkit::modUIFSDK::DisableTabButton(win, u"ISMDetails");
    // The ISM frame always writes mode 7 to the cookie and reads it back, so the mode read below
    // is 7.
    toolkit::modStdUI::SetCookie(win, u"Enquiry", u"7");
    s.EnquiryMode = ModeOfCookie(toolkit::modStdUI::GetCookie(win, u"Enquiry"));
    modEnquiry::HideSearchResult(GetDocument());
  } else {
    s.EnquiryMode = ModeOfCookie(toolkit::modStdUI::GetCookie(win, u"Enquiry"));
  }
  // Set before anything is drawn: DrawRecords stops once this turns false.
  pageLoaded_ = true;
  grid_ = std::make_shared<Enquiry>(*cx_);
  if (auto body = GetDocument()->Body()) body->SetAttribute(u"Scroll", u"no");
  s.AgentBarredValue = ReadAgentBarred();
  // Must run before SetUpPage, which fills selSearch from searchCriteria_.
  LoadSearchCriteria();
  SetUpPage();
  s.SubmissionScreenLink = modEnquiry::GetSubmissionScreenLink(cx_->Toolkit(), s.SessionUserID);
  // A cover note number carried over from the ISM tab starts the search at once.
  if (!s.ISMSearchText.empty() && s.EnquiryMode == 7) lnkSearch_onclick();
  // Cleared so the next load takes the plain branch unless the ISM frame sets it again.
  s.InISMFrame = false;
}

BStr ENQMain::ReadAgentBarred() {
  // Reads the cookie and writes the same text back, "" when it is missing, then returns it.
  Variant value = toolkit::modStdUI::GetCookie(Win(), u"AgentBarred");
  BStr text = value.IsEmpty() ? BStr() : value.ToBStr();
  toolkit::modStdUI::SetCookie(Win(), u"AgentBarred", text);
  return text;
}

void ENQMain::LoadSearchCriteria() {
  const std::int32_t mode = Mode();
  // The order of each list is its selSearch index, which CriterionCode turns into the server code.
  // For example, mode 4 index 3, Submission Date, gives "3", the date-range search.
  switch (mode) {
    case 4: searchCriteria_ = {u"Cover Note Number", u"Vehicle Number", u"Cheque Number", u"Submission Date"}; break;
    case 6: searchCriteria_ = {u"Policy Number", u"Vehicle Number"}; break;
    case 7: searchCriteria_ = {u"Cover Note Number"}; break;
    case 8: searchCriteria_ = {u"Agent Code", u"Submission Number", u"Submission Date"}; break;
    default:
      searchCriteria_ = {u"Old IC Number", u"New IC Number", SetUpOf(mode).document,
                         u"Vehicle Number", u"Insured Name",  u"Chassis Number",
                         u"Engine Number"};
      break;
  }
}

void ENQMain::SetUpPage() {
  EnquiryState& s = S();
  const std::int32_t mode = s.EnquiryMode;
  s.SessionAgentCode = toolkit::modStdUI::GetCachedAgentCode();
  s.SessionUserID = toolkit::modStdUI::GetCachedUserID();
  auto select = El(u"selSearch");
  modEnquiry::FillOptions(select, searchCriteria_, true);
  // Default criterion: index 0 for mode 7, 2 (Submission Date) for mode 8, otherwise 3. Modes 2
  // and 6 change it again below.
  select->SetValue(mode == 7 ? u"0" : mode == 8 ? u"2" : u"3");
  // Enables Enter-to-search; a started search turns it off until it finishes or asks for a value.
  keyReady_ = true;
  El(u"txtSearch")->SetStyle(u"textTransform", u"uppercase");
  El(u"lblSearchResult")->SetStyle(u"visibility", u"Hidden");
  El(u"lnkCancel")->SetStyle(u"visibility", u"Hidden");

  const ModeSetUp setUp = SetUpOf(mode);
  auto docType = El(u"lblDocType");
  switch (mode) {
    case 0: case 1: case 2: case 3:
      toolkit::modStdUI::ShowPageTitle(Win(), setUp.title, u"");
      docType->SetInnerText(setUp.docType);
      if (setUp.width) docType->SetStyle(u"width", setUp.width);
      // Cover note cancellation starts on the document number, index 2.
      if (mode == 2) select->SetValue(u"2");
      break;
    // Submission modes open on the date panel, with both dates set to the server's today.
    case 4: case 8: {
      El(u"divSubmitDateOpt")->SetStyle(u"display", u"");
      El(u"divSearchKeyOpt")->SetStyle(u"display", u"none");
      El(u"td_search")->SetStyle(u"width", u"25%");
      El(u"lblDateFr")->SetStyle(u"width", u"28%");
      El(u"txtDateFr")->AddBehavior(u"Behaviors/EntryDate.htc");
      El(u"txtDateTo")->AddBehavior(u"Behaviors/EntryDate.htc");
      const BStr today = ServerToday();
      El(u"txtDateFr")->SetValue(today);
      El(u"txtDateTo")->SetValue(today);
      toolkit::modStdUI::ShowPageTitle(Win(), setUp.title, u"");
      docType->SetInnerText(setUp.docType);
      break;
    }
    case 6:
      select->SetValue(u"1");
      toolkit::modStdUI::ShowPageTitle(Win(), setUp.title, u"");
      // Mode 6 sets a width attribute rather than the style width the document modes use.
      docType->SetAttribute(u"width", u"20%");
      docType->SetInnerText(setUp.docType);
      break;
    case 7: docType->SetInnerText(setUp.docType); break;
    default: break;
  }
  select->SetTabIndex(20);
  El(u"txtSearch")->SetTabIndex(21);
  El(u"lnkSearch")->SetTabIndex(22);
  // Focus goes to the first date in submission modes and to the key box otherwise.
  El(mode == 4 || mode == 8 ? u"txtDateFr" : u"txtSearch")->Focus();
  s.ContinueSearch = true;

  auto eec = El(u"esExecuteCommand");
  auto header = El(u"divEnquiryHeader");
  // The header builder depends on the mode; BuildUI then builds the table the same way for every
  // mode.
  switch (mode) {
    case 4: grid_->BuildUIHeaderForSL(eec, header); break;
    case 6: grid_->BuildUIHeaderForEH(eec, header); break;
    case 7: grid_->BuildUIHeaderISM(eec, header); break;
    case 8: grid_->BuildUIHeaderSOL(eec, header); break;
    default: grid_->BuildUIHeader(eec, header); break;
  }
  grid_->BuildUI(eec, El(u"divEnquiry"), BaseWindow());
}

void ENQMain::DHTMLPage_Unload() {
  try {
    // Only clears pageLoaded_. A drawing loop that is running notices this after its next DoEvents
    // and returns false.
    MarkPageUnloaded();
    // The table goes with the page object: the unload may come from the table's own row click
    // (the ISM row opens the Details tab), which still runs.
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::MarkPageUnloaded() {
  if (pageLoaded_) pageLoaded_ = false;
}

// ---------------------------------------------------------------------------------------------
// Field handlers

bool ENQMain::txtSearch_onkeypress(dom::Event& event) {
  try {
    const int key = event.keyCode;
    // Enter starts one search; keyReady_ stays off until FinishSearch or MustEnterValue turns it
    // on again, so a repeated Enter does not start a second search.
    if (key == 13 && keyReady_) {
      keyReady_ = false;
      lnkSearch_onclick();
    }
    // Returns false for every key while a cancelled search is still in progress.
    if (!S().ContinueSearch) return false;
    // Under criterion 3, a typed space (32) has its key code rewritten to 8.
    if (El(u"selSearch")->Value() == u"3" && key == 32) event.keyCode = 8;
    return true;
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

void ENQMain::DateField_onchange(std::u16string_view id) {
  auto field = El(id);
  const BStr value = field->Value();
  // Text that is not a date becomes the server's today; a date is rewritten in the enquiry date
  // form.
  if (!vb::IsDate(Variant(value))) {
    field->SetValue(ServerToday());
  } else {
    field->SetValue(DateText(value));
  }
}

void ENQMain::selSearch_onchange() {
  const int index = El(u"selSearch")->SelectedIndex();
  // Index 3 in mode 4 and index 2 in mode 8 are the Submission Date entries of their lists. Only
  // these show the date panel instead of the key box.
  const bool byDate = (Mode() == 4 && index == 3) || (Mode() == 8 && index == 2);
  El(u"divSubmitDateOpt")->SetStyle(u"display", byDate ? u"" : u"none");
  El(u"divSearchKeyOpt")->SetStyle(u"display", byDate ? u"none" : u"");
}

bool ENQMain::LinkEnter(bool (ENQMain::*click)()) {
  auto window = BaseWindow();
  auto* event = window ? window->CurrentEvent() : nullptr;
  // Runs the link's action only for Enter while a search may start. It always returns false.
  if (event && event->keyCode == 13 && keyReady_) {
    keyReady_ = false;
    (this->*click)();
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// The search run

bool ENQMain::lnkSearch_onclick() { return RunSearch(nullptr); }

// Paging compares against the last or first key of the rows shown, as kept by KeepKeys.
bool ENQMain::lnkNextPage_onclick() { return FetchPage(NextPageCondition(lastKey_)); }
bool ENQMain::lnkPrevPage_onclick() { return FetchPage(PrevPageCondition(firstKey_)); }

bool ENQMain::lnkCancel_onclick() {
  // Only clears the flag. The drawing loop sees this after its next DoEvents and passes the
  // remaining records over, and FinishSearch then returns false.
  S().ContinueSearch = false;
  return true;
}

void ENQMain::ShowSearchError(const ComError& error) {
  // Shows source, number and description in one line with an OK button.
  ui::MessageBox(ui::GetActiveWindow(),
                 error.Source() + u": " + ToText(error.Number()) + u" from " + error.Description(), u"", ui::MB_OK);
}

void ENQMain::MustEnterValue() {
  ui::MessageBox(ui::GetActiveWindow(), u"Must enter a value!", u"Enquiry", ui::MB_OK | ui::MB_ICONINFORMATION);
  El(u"txtSearch")->Focus();
  // Re-enables Enter so the user can retry after typing a value.
  keyReady_ = true;
}

void ENQMain::StartSearching() {
  keyReady_ = false;
  Status(u"Downloading...");
  El(u"lnkCancel")->SetStyle(u"visibility", u"Visible");
  El(u"lblSearchResult")->SetStyle(u"display", u"none");
  El(u"lblSearchStatus")->SetStyle(u"display", u"");
  El(u"lblStatus")->SetInnerText(u"Searching for records...");
  // Lets the status texts show before the table is cleared and the server is called.
  Win().DoEvents();
  if (!grid_) RaiseError(91);
  grid_->ClearUI();
  // The paging links are found while the table is empty: after the rows the walk to them costs
  // more than a good share of the rows' drawing.
  navigator_.reset();
  if (auto doc = GetDocument()) navigator_ = doc->All(u"divNavigator");
  // Every search counts from zero; rows are counted only when the table takes them.
  g_RecCount = 0;
  // Set after the events above ran, so a Cancel pressed before this point does not stop the new
  // search.
  S().ContinueSearch = true;
  El(u"lblStatus")->SetInnerText(u"Displaying found records...");
}

bool ENQMain::FinishSearch() {
  // A cancelled search returns false here. Only a completed search sets "Done", hides Cancel and
  // re-enables Enter.
  if (!S().ContinueSearch) return false;
  Status(u"Done");
  El(u"lnkCancel")->SetStyle(u"visibility", u"Hidden");
  keyReady_ = true;
  return true;
}

bool ENQMain::RunSearch(const BStr*) {
  auto keep = grid_;  // the table outlives an unload during the search
  try {
    EnquiryState& s = S();
    const std::int32_t mode = s.EnquiryMode;
    auto box = El(u"txtSearch");
    // Text carried over from ISM fills the box, but in mode 7 only when the box is empty.
    if (!s.ISMSearchText.empty()) {
      if (mode != 7 || box->Value().empty()) box->SetValue(s.ISMSearchText);
    }
    const int index = El(u"selSearch")->SelectedIndex();
    // A date-range criterion needs no text.
    const bool byDate = (mode == 8 && index == 2) || (mode == 4 && index == 3);
    if (box->Value().empty() && !byDate) {
      MustEnterValue();
      return false;
    }
    // Remembered for paging, which reuses them even if the fields change afterwards.
    searchText_ = box->Value();
    searchBy_ = El(u"selSearch")->Value();
    StartSearching();
    // Mode 5 and unlisted modes search nothing but still finish normally.
    switch (mode) {
      case 0: SearchRenewals(nullptr); break;
      case 1: case 2: SearchCoverNotes(); break;
      case 3: SearchProposals(nullptr); break;
      case 4: SearchSubmissions(); break;
      case 6: SearchEndorsements(); break;
      case 7: SearchNCDRequests(); break;
      case 8: SearchOnlineSubmissions(); break;
      default: break;
    }
    return FinishSearch();
  } catch (const std::exception& e) {
    ShowSearchError(CaughtError(e));
    return false;
  }
}

bool ENQMain::FetchPage(const BStr& keyCondition) {
  auto keep = grid_;
  try {
    const std::int32_t mode = Mode();
    // The current fields are used only when no search has been remembered yet.
    if (searchText_.empty()) searchText_ = El(u"txtSearch")->Value();
    if (searchBy_.empty()) searchBy_ = El(u"selSearch")->Value();
    // Only the mode 4 date criterion is exempt from needing a value here.
    if (searchText_.empty() && !(mode == 4 && El(u"selSearch")->SelectedIndex() == 3)) {
      MustEnterValue();
      return false;
    }
    StartSearching();
    // Only renewals and proposals take the key condition; the other listed modes run their full
    // search again.
    switch (mode) {
      case 0: SearchRenewals(&keyCondition); break;
      case 1: case 2: SearchCoverNotes(); break;
      case 3: SearchProposals(&keyCondition); break;
      case 4: SearchSubmissions(); break;
      case 6: SearchEndorsements(); break;
      default: break;  // no keyed ISM or online-submission search
    }
    return FinishSearch();
  } catch (const std::exception& e) {
    ShowSearchError(CaughtError(e));
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Searches per mode

bool ENQMain::ResultLimit(std::int32_t error, const BStr& title) {
  // Server answer 2 is the one treated as the result limit.
  if (error != 2) return false;
  ui::MessageBox(ui::GetActiveWindow(), u"Result limit exceeded. Please refine your search constrains.", title,
                 ui::MB_OK | ui::MB_ICONINFORMATION);
  return true;
}

void ENQMain::SearchRenewals(const BStr* keyCondition) {
  try {
    EnquiryState& s = S();
    // A paged search uses the remembered text and criterion; a first search reads the fields.
    const BStr text = keyCondition ? searchText_ : El(u"txtSearch")->Value();
    const BStr code = CriterionCode(0, keyCondition ? searchBy_ : El(u"selSearch")->Value());
    BStr answer;
    if (!code.empty()) {
      const BStr P = ParamSeparator();
      // The input is text, agent code and criterion code joined by ParamSeparator. A paged search
      // appends the key condition and calls FindEx.
      BStr input = toolkit::QuoteSql(text) + P + s.SessionAgentCode + P + code;
      if (keyCondition) input += P + *keyCondition;
      const std::int32_t error = toolkit::modStdUI::CallClientProxy(
          keyCondition ? u"Cavrel.Renewal.FindEx" : u"Cavrel.Renewal.Find", input, answer);
      // At the limit the table stays cleared from StartSearching, and no summary is shown.
      if (ResultLimit(error, u"Renewal List Enquiry")) return;
    }
    // An empty answer, from an empty code or the server, draws nothing and hides the paging links.
    ShowRenewals(answer);
    if (S().ContinueSearch) ShowResultSummary();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::SearchCoverNotes() {
  try {
    EnquiryState& s = S();
    // Uses the live mode, since modes 1 and 2 share this search and the document-criteria table.
    const BStr code = CriterionCode(Mode(), El(u"selSearch")->Value());
    BStr answer;
    if (!code.empty()) {
      const BStr P = ParamSeparator();
      // The input is user, quoted text, agent, "0" and code, joined by ParamSeparator.
      toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.Browse",
                                         s.SessionUserID + P + toolkit::QuoteSql(El(u"txtSearch")->Value()) + P +
                                             s.SessionAgentCode + P + u"0" + P + code,
                                         answer);
    }
    ShowCoverNotes(answer);
    if (S().ContinueSearch) ShowResultSummary();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::SearchProposals(const BStr* keyCondition) {
  try {
    EnquiryState& s = S();
    const BStr text = keyCondition ? searchText_ : El(u"txtSearch")->Value();
    const BStr code = CriterionCode(3, keyCondition ? searchBy_ : El(u"selSearch")->Value());
    BStr answer;
    if (!code.empty()) {
      const BStr P = ParamSeparator();
      // The input is quoted text, user, agent, code and "3", plus the key condition when paging.
      BStr input = toolkit::QuoteSql(text) + P + s.SessionUserID + P + s.SessionAgentCode + P + code + P + u"3";
      if (keyCondition) input += P + *keyCondition;
      toolkit::modStdUI::CallClientProxy(keyCondition ? u"Cavrel.Proposal.FindEx" : u"Cavrel.Proposal.Find", input,
                                         answer);
    }
    ShowProposals(answer);
    if (S().ContinueSearch) ShowResultSummary();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

bool ENQMain::DateRange(BStr& range, const BStr& title) {
  // Both dates are put in the enquiry date form before conversion, so either accepted input form
  // compares correctly.
  const double from = vb::CDate(Variant(DateText(El(u"txtDateFr")->Value())));
  const double to = vb::CDate(Variant(DateText(El(u"txtDateTo")->Value())));
  auto refuse = [this] {
    auto field = El(u"txtDateTo");
    field->Select();
    field->Focus();
    return false;
  };
  // A "to" date before "from" is refused with catalogue message 2010008.
  if (to < from) {
    ShowCatalogue(2010008, title, u"Date", u"Date");
    return refuse();
  }
  // The latest allowed "to" is one year after "from", minus one day. A "to" on the anniversary
  // itself is refused with 2010007.
  if (to > vb::DateAdd(u"yyyy", 1, from) - 1) {
    ShowCatalogue(2010007, title, u"one calendar year", u"");
    return refuse();
  }
  // On success the search text becomes "from;to", both in dd-MMM-yyyy form.
  range = vb::Format(Variant::Date(from), u"dd-MMM-yyyy") + u";" + vb::Format(Variant::Date(to), u"dd-MMM-yyyy");
  return true;
}

void ENQMain::SearchSubmissions() {
  try {
    EnquiryState& s = S();
    const BStr code = CriterionCode(4, El(u"selSearch")->Value());
    BStr answer;
    if (!code.empty()) {
      BStr text = toolkit::QuoteSql(El(u"txtSearch")->Value());
      // Code "3" replaces the key with the date range; a refused range stops the search before the
      // server call.
      if (code == u"3" && !DateRange(text, u"Submission Enquiry")) return;
      const BStr P = ParamSeparator();
      const std::int32_t error = toolkit::modStdUI::CallClientProxy(
          u"UlvoGIUWR.CoverNote.BrowseSubmissionList", s.SessionUserID + P + text + P + s.SessionAgentCode + P + code,
          answer);
      // Server answer 99 shows the unknown-error message and draws nothing.
      if (error == 99) {
        modEnquiry::ShowUnknownError();
        return;
      }
    }
    ShowSubmissions(answer);
    // The summary is shown even when the search was cancelled, unlike the renewal, cover note and
    // proposal searches.
    ShowResultSummary();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::SearchEndorsements() {
  try {
    EnquiryState& s = S();
    const BStr code = CriterionCode(6, El(u"selSearch")->Value());
    BStr answer;
    if (!code.empty()) {
      const BStr P = ParamSeparator();
      const std::int32_t error = toolkit::modStdUI::CallClientProxy(
          u"Cavrel.Policy.FindEH", toolkit::QuoteSql(El(u"txtSearch")->Value()) + P + s.SessionAgentCode + P + code,
          answer);
      if (ResultLimit(error, u"Endorsement Enquiry")) return;
    }
    ShowEndorsements(answer);
    if (S().ContinueSearch) ShowResultSummary();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::SearchNCDRequests() {
  try {
    const BStr code = CriterionCode(7, El(u"selSearch")->Value());
    BStr answer;
    if (!code.empty()) {
      // The input is only the quoted text.
      toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadAllNCDRequest",
                                         toolkit::QuoteSql(El(u"txtSearch")->Value()), answer);
    }
    ShowNCDRequests(answer);
    if (S().ContinueSearch) ShowResultSummary();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::SearchOnlineSubmissions() {
  try {
    EnquiryState& s = S();
    const BStr code = CriterionCode(8, El(u"selSearch")->Value());
    BStr answer;
    if (!code.empty()) {
      BStr text = toolkit::QuoteSql(El(u"txtSearch")->Value());
      // Code "2" is the date-range criterion of the mode 8 list.
      if (code == u"2" && !DateRange(text, u"Submission Online Enquiry")) return;
      const BStr F = FieldSeparator();
      const std::int32_t error = toolkit::modStdUI::CallClientProxy(
          u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList",
          s.SessionUserID + F + text + F + s.SessionAgentCode + F + code, answer);
      if (error == 99) {
        modEnquiry::ShowUnknownError();
        return;
      }
    }
    ShowOnlineSubmissions(answer);
    ShowResultSummary();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

// ---------------------------------------------------------------------------------------------
// Displays per mode

// The drawing loop: pending events before each record; stops (False) once the page is unloaded,
// passes records over once the search is cancelled. A record counts only when the table took its
// row (`draw` answers whether it did): a row the table refused is gone, so the next row takes its
// number. Records are walked in place (the legacy Split's pieces, "" giving none) and each one's
// fields are read into one list whose texts keep their room from row to row.
template <class Draw>
bool ENQMain::DrawRecords(const BStr& answer, bool doneWhenUnloaded, Draw draw) {
  // An empty answer draws nothing and still counts as finished.
  if (answer.empty()) return true;
  const BStr& text = answer;  // the search's own answer: nothing the events run can change it
  const BStr recordSep = RecordSeparator();
  const BStr fieldSep = FieldSeparator();
  std::vector<BStr> fields;
  std::size_t start = 0;
  for (bool more = true; more;) {
    // With an empty record separator the whole answer is one record.
    std::size_t end = recordSep.empty() ? BStr::npos : text.find(recordSep, start);
    more = end != BStr::npos;
    if (!more) end = text.size();
    const BStrView record(text.data() + start, end - start);
    // After the last record `start` passes the end, but the loop ends there.
    start = end + recordSep.size();
    // Runs pending events, so Cancel and unload take effect between rows.
    Win().DoEvents();
    if (!pageLoaded_) {
      // The Done status is shown only when the caller asks for it and the search was not
      // cancelled.
      if (doneWhenUnloaded && S().ContinueSearch) Status(u"Done");
      return false;
    }
    // After Cancel the rest of the records are skipped, but events still run for each one.
    if (!S().ContinueSearch) continue;
    SplitFieldsInto(record, fieldSep, fields);
    // A row counts only when the table takes it.
    if (draw(static_cast<const std::vector<BStr>&>(fields))) ++g_RecCount;
  }
  return true;
}

dom::ElementPtr ENQMain::Navigator() const {
  // The one found at the start of the search while it is still in the page under its id; else a
  // fresh look-up.
  if (auto found = navigator_.lock(); found && EqualsNoCase(found->Id(), u"divNavigator")) {
    auto doc = GetDocument();
    dom::ElementPtr top = found;
    while (auto parent = top->Parent()) top = std::move(parent);
    if (doc && top == doc->DocumentElement()) return found;
  }
  return El(u"divNavigator");
}

void ENQMain::KeepKeys(const BStr& answer) {
  auto navigator = Navigator();
  // An empty answer hides the paging links and forgets both keys, so paging then compares against
  // an empty key.
  if (answer.empty()) {
    navigator->SetStyle(u"display", u"none");
    firstKey_.clear();
    lastKey_.clear();
    return;
  }
  // No keyed search lists ISM requests: their paging links stay hidden.
  navigator->SetStyle(u"display", Mode() == 7 ? u"none" : u"");
  const BStr recordSep = RecordSeparator();
  const BStr fieldSep = FieldSeparator();
  const BStrView all(answer);
  // The first record ends at the first record separator, the last begins after the last one.
  const std::size_t firstEnd = recordSep.empty() ? BStrView::npos : all.find(recordSep);
  const BStrView first = all.substr(0, firstEnd);
  const std::size_t lastSep = recordSep.empty() ? BStrView::npos : all.rfind(recordSep);
  const BStrView last = lastSep == BStrView::npos ? all : all.substr(lastSep + recordSep.size());
  // A record's key is its text up to the first field separator. For example, records "K1…" and
  // "…K2…" with keys K1 and K2 give firstKey_ K1 and lastKey_ K2.
  auto keyOf = [&fieldSep](BStrView record) { return BStr(record.substr(0, record.find(fieldSep))); };
  firstKey_ = keyOf(first);
  lastKey_ = keyOf(last);
}

void ENQMain::ShowRenewals(const BStr& answer) {
  try {
    grid_->DeleteTriangle();
    // Columns are fields 0, 1 and 4, then the dates from fields 2 and 3. The keys are kept only
    // when drawing was not stopped by an unload.
    if (!DrawRecords(answer, true, [this](const std::vector<BStr>& f) {
          return grid_->Add(Field(f, 0), Field(f, 1), Field(f, 4), DateText(Field(f, 2)), DateText(Field(f, 3)),
                            u"");
        }))
      return;
    KeepKeys(answer);
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::ShowCoverNotes(const BStr& answer) {
  try {
    grid_->DeleteTriangle();
    // Cover note results never update the paging keys or the links' visibility.
    DrawRecords(answer, true, [this](const std::vector<BStr>& f) {
      const BStr& vehicle = Field(f, 4);
      const BStr& status = Field(f, 5);
      // A vehicle of "TBA" leaves both date columns empty.
      const bool tba = vehicle == u"TBA";
      // A vehicle equal to system parameter 1031 with status "I" shows "Issued (Open)". Any other
      // row uses the status text lookup. The parameter is fetched once per row.
      const BStr statusText =
          vehicle == toolkit::modStdUI::GetSysParameterValue(cx_->Toolkit(), 1031) && status == u"I"
              ? BStr(u"Issued (Open)")
              : modStdUI::GetCNStatusText(status);
      return grid_->Add(Field(f, 0), Field(f, 1), vehicle, tba ? BStr() : DateText(Field(f, 2)),
                        tba ? BStr() : DateText(Field(f, 3)), statusText);
    });
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::ShowProposals(const BStr& answer) {
  grid_->DeleteTriangle();
  if (!DrawRecords(answer, true, [this](const std::vector<BStr>& f) {
        // Field 0 must hold at least one "/", otherwise error 9 goes to SearchProposals's catch.
        const auto parts = Split(Field(f, 0), u"/");
        if (parts.size() < 2) RaiseError(9);
        BStr rest = parts[1];
        for (std::size_t i = 2; i < parts.size(); ++i) rest += u"/" + parts[i];
        // For agent type "H" the upper-cased prefix is joined to the rest by "?"; other agents see
        // only the rest. For example, "ab/12/3" gives "AB?12/3" or "12/3".
        const BStr number = toolkit::modStdUI::GetCachedAgentType() == u"H" ? vb::UCase(parts[0]) + u"?" + rest : rest;
        return grid_->Add(number, Field(f, 1), Field(f, 4), DateText(Field(f, 2)), DateText(Field(f, 3)),
                          Field(f, 5));
      }))
    return;
  KeepKeys(answer);
}

// The kind of the submission row about to be added, kept at that row's index (row n reads entry
// n - 1); dropped again when the table refuses the row.
template <class AddRow>
bool ENQMain::KeepSubmissionKind(const BStr& kind, AddRow add) {
  // g_RecCount equals the rows taken so far, so the new kind goes at that row's index. The resize
  // also drops entries left from an earlier, longer search.
  auto& kinds = S().SubmissionAgentCodes;
  const auto index = static_cast<std::size_t>(g_RecCount);
  kinds.resize(index + 1);
  kinds[index] = kind;
  if (add()) return true;
  // A refused row's kind is removed again, so the next row reuses its index.
  S().SubmissionAgentCodes.resize(index);
  return false;
}

void ENQMain::ShowSubmissions(const BStr& answer) {
  try {
    grid_->DeleteTriangleForSL();
    // false: an unload stops drawing without setting Done.
    DrawRecords(answer, false, [this](const std::vector<BStr>& f) {
      return KeepSubmissionKind(Field(f, 1), [&] { return grid_->AddForSL(Field(f, 0), Field(f, 2), Field(f, 3)); });
    });
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::ShowEndorsements(const BStr& answer) {
  try {
    grid_->DeleteTriangle();
    DrawRecords(answer, true, [this](const std::vector<BStr>& f) {
      // Passes a constant "0" in the sixth position and fields 5 and 6 last.
      return grid_->AddEH(Field(f, 0), Field(f, 4), DateText(Field(f, 2)), DateText(Field(f, 3)), Field(f, 1), u"0",
                   Field(f, 5), Field(f, 6));
    });
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::ShowNCDRequests(const BStr& answer) {
  grid_->DeleteTriangle();
  BStr lastCoverNote;
  const bool finished = DrawRecords(answer, true, [this, &lastCoverNote](const std::vector<BStr>& f) {
    // Shows the table as soon as a record is drawn.
    El(u"divEnquiry")->SetStyle(u"display", u"");
    // ReadNCDRequestDetail reads the reference number from this member, so it must be set first.
    ncdRequestRefNo_ = Field(f, 3);
    BStr ncd = Field(f, 28);
    // When field 28 is set, the NCD value comes from field 28 of the last record of the request's
    // detail.
    if (!ncd.empty()) {
      ReadNCDRequestDetail();
      for (const auto& record : Split(ncdRequestDetail_, RecordSeparator())) {
        ncd = Field(Split(record, FieldSeparator()), 28);
      }
    }
    const BStr date = ISMDateText(Field(f, 29));
    if (!grid_->AddISM(Field(f, 31), Field(f, 3), Field(f, 4), Field(f, 13), Field(f, 8), Field(f, 2), ncd, date))
      return false;
    // Only rows the table took update the remembered cover note.
    lastCoverNote = Field(f, 31);
    return true;
  });
  if (!finished) return;
  // Remembers the last taken row's cover note, "" when none was taken. RunSearch uses it as ISM
  // search text on a later run.
  S().ISMSearchText = lastCoverNote;
  KeepKeys(answer);
}

void ENQMain::ReadNCDRequestDetail() {
  // The detail is read only under criterion "0"; otherwise ncdRequestDetail_ keeps its earlier
  // content.
  if (El(u"selSearch")->Value() != u"0") return;
  ncdRequestDetail_.clear();
  toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo",
                                     toolkit::QuoteSql(ncdRequestRefNo_) + FieldSeparator() + u"0", ncdRequestDetail_);
}

void ENQMain::ShowOnlineSubmissions(const BStr& answer) {
  try {
    grid_->DeleteTriangleForSOL();
    DrawRecords(answer, false, [this](const std::vector<BStr>& f) {
      return KeepSubmissionKind(Field(f, 1), [&] {
        // Passes fields 0, 3, 2, 4, 7, 8 and 9, in that order; field 1 goes to the kept submission
        // kinds.
        return grid_->AddForSOL(Field(f, 0), Field(f, 3), Field(f, 2), Field(f, 4), Field(f, 7), Field(f, 8),
                                Field(f, 9));
      });
    });
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ENQMain::ShowResultSummary() {
  El(u"lblSearchStatus")->SetStyle(u"display", u"none");
  auto result = El(u"lblSearchResult");
  result->SetStyle(u"display", u"");
  result->SetStyle(u"visibility", u"visible");
  // The total is the number of rows the table took, not the number of records received.
  El(u"lblTotal")->SetInnerText(ToText(static_cast<long long>(g_RecCount)));
  // Shows the search text upper-cased, as the key box displays it.
  El(u"lblNumber")->SetInnerText(vb::UCase(El(u"txtSearch")->Value()));
}

}  // namespace pelmar::enquiry
