/*
 * COVCover runs the Cover tab of the cover-note screen: it builds the tab's lists and field rules,
 * shows the current entry, and reacts to changes of transaction type, class, cover, state and
 * occupation. All of its handlers share the entry state from Component().Entry(); the load
 * brackets the build with CoverPageLoading and CoverPageBuilding, and cboTransactionType_onchange
 * reads the second flag to choose between applying the tab's rules and resetting the whole entry.
 * Reads and searches go through the coverread functions, which get a CoverTabSite from ReadSite
 * holding this page's document, window and callbacks. The load also carries out a command that
 * another screen leaves in CoverTabCommand.
 */
#include "pages/covernote/pages/cov_cover.h"

#include "pages/entry/entry_handlers.h"
#include "pages/covernote/pages/cov_cover_util.h"

#include "client/message/message.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

using page::El;
using cover::Among;
using cover::kCoverTypeOptions;
using cover::ResetNamedDrivers;
using page::Value;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;

// Message number NoNumberMessage passes to the message component when no next cover-note number is
// at hand.
constexpr std::int32_t kNoNextNumberMessage = 2010022;

// One option of a list the page fills itself: the option's value and its shown text.
struct Row {
  const char16_t* value;
  const char16_t* text;
};
// The lists the page itself holds.
constexpr Row kMaritalStatuses[] = {{u"S", u"Single"}, {u"M", u"Married"}, {u"D", u"Divorced"}};
// The options appear in this order, not in the order of their codes.
constexpr Row kGarages[] = {{u"03", u"Within Residence"},
                            {u"02", u"Outside Residence"},
                            {u"11", u"Parking Lot (Open)"},
                            {u"12", u"Parking Lot (Covered)"},
                            {u"01", u"Public Parking"}};
constexpr Row kGenders[] = {{u"M", u"MALE"}, {u"F", u"FEMALE"}};

// Joins each row's value and text with FieldSeparator, so Fill takes field 0 as the value and
// field 1 as the text; {"S","Single"} becomes "S", the separator, then "Single".
template <std::size_t N>
TextList Records(const Row (&rows)[N]) {
  TextList records;
  for (const Row& r : rows) records.push_back(BStr(r.value) + FieldSeparator() + r.text);
  return records;
}

// Fills a list with value field 0 and text field 1, emptied first (no rows: left as it is).
void Fill(const dom::DocumentPtr& p, BStrView id, const TextList& records) {
  dom::ElementPtr list = El(p, id);
  ui_::FillSelectOptions(list, records, 0, 1, true, Variant(), false);
}

// The same after a blank option (value and text empty).
void FillWithBlank(const dom::DocumentPtr& p, BStrView id, const TextList& records) {
  // A record that is only the separator splits into an empty value and an empty text, which gives
  // the blank first option.
  TextList rows{FieldSeparator()};
  rows.insert(rows.end(), records.begin(), records.end());
  Fill(p, id, rows);
}

// Raises error 9 for an index past the end instead of reading beyond the vector, so a short
// handed-over command fails through the load's error handler.
BStr Item(const std::vector<BStr>& items, std::size_t index) {
  if (index >= items.size()) RaiseError(9);
  return items[index];
}

// Raises 429 when the message component cannot be created; the button the user presses is not
// looked at.
void NoNumberMessage() {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(kNoNextNumberMessage, u"Cover Note", u"", u"", u"", u"", u"", pressed);
}

}  // namespace

// Refreshes readSite_ at each call with the current document, window, EnquiryForceRead and
// callbacks into this page, so a read can redisplay the tab, load the client, choose a risk or
// read a base document.
CoverTabSite& COVCover::ReadSite() {
  readSite_.page = GetDocument();
  readSite_.window = &PageWindow();
  readSite_.EnquiryForceRead = EnquiryForceRead;
  readSite_.RefreshCoverTab = [this] { ShowEntry(); };
  readSite_.LoadEntryClient = [this] { ReadDocumentClient(); };
  readSite_.ChooseRiskOfPolicy = [this](const BStr& risks) { return ShowEnquiryOptions(risks); };
  readSite_.ReadBaseDocument = [this](const BStr& number) { ReadBaseDocument(number); };
  return readSite_;
}

void COVCover::cmdReadCNoteNo_onclick() {
  coverread::ReadCoverNoteByNumber(Component(), ReadSite());
  // The read may change the site's EnquiryForceRead, so the page takes the value back after it.
  EnquiryForceRead = readSite_.EnquiryForceRead;
}

void COVCover::cmdReadDocNo_onclick() {
  coverread::ReadDocument(Component(), ReadSite());
  EnquiryForceRead = readSite_.EnquiryForceRead;
}

// Raises 91 when the page has no base window; the callers need a window for buttons and status.
dom::Window& COVCover::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// Hiding by visibility keeps the element's space on the page; the empty value hands the visibility
// back to the stylesheet.
void COVCover::Show(BStrView id, bool shown) { El(GetDocument(), id)->SetStyle(u"visibility", shown ? u"" : u"hidden"); }

void COVCover::UpperCase(BStrView id) { El(GetDocument(), id)->SetStyle(u"textTransform", u"uppercase"); }

// The base class attaches first so that GetDocument has the document; each handler is bound by its
// event name and wrapped by ShowingErrors.
void COVCover::Attach(const dom::WindowPtr& window) {
  CoverNoteTabPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"cboTransactionType_onchange", ShowingErrors([this] { cboTransactionType_onchange(); }));
  doc->Bind(u"cboClassCode_onchange", ShowingErrors([this] { cboClassCode_onchange(); }));
  doc->Bind(u"cboMotorCoverCode_onchange", ShowingErrors([this] { cboMotorCoverCode_onchange(); }));
  doc->Bind(u"cboState_onchange", ShowingErrors([this] { cboState_onchange(); }));
  doc->Bind(u"cboInsOcc_onchange", ShowingErrors([this] { cboInsOcc_onchange(); }));
  doc->Bind(u"chkArmyIC_onclick", ShowingErrors([this] { return chkArmyIC_onclick(); }));
  doc->Bind(u"chkNewAdd_onclick", ShowingErrors([this] { return chkNewAdd_onclick(); }));
  doc->Bind(u"cmdReadCNoteNo_onclick", ShowingErrors([this] { cmdReadCNoteNo_onclick(); }));
  doc->Bind(u"cmdReadDocNo_onclick", ShowingErrors([this] { cmdReadDocNo_onclick(); }));
  doc->Bind(u"cmdSearchDocNo_onclick", ShowingErrors([this] { cmdSearchDocNo_onclick(); }));
  doc->Bind(u"cmdReadClientCode_onclick", ShowingErrors([this] { cmdReadClientCode_onclick(); }));
  doc->Bind(u"cmdSearchClientCode_onclick", ShowingErrors([this] { cmdSearchClientCode_onclick(); }));
  doc->Bind(u"cmdSelectMortgagee_onclick", ShowingErrors([this] { cmdSelectMortgagee_onclick(); }));
  AttachFieldHandlers();
}

void COVCover::cmdSearchDocNo_onclick() { coverread::SearchDocument(Component(), ReadSite()); }

void COVCover::cmdReadClientCode_onclick() {
  // The callback loads the client record for the code read; an empty record leaves the shown
  // client as it is.
  coverread::ReadClientCode(ReadSite(), [this](const BStr& code) {
    BStr record = GetClient(code);
    if (!record.empty()) ShowClient(record);
  });
}

void COVCover::cmdSearchClientCode_onclick() {
  coverread::SearchClientCode(Component(), ReadSite(), [this](const BStr& code) {
    BStr record = GetClient(code);
    if (!record.empty()) ShowClient(record);
  });
}

void COVCover::cmdSelectMortgagee_onclick() { coverread::SelectMortgagee(Component(), ReadSite()); }

// ---- load ----

void COVCover::DHTMLPage_Load() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  try {
    dom::Window& w = PageWindow();
    // The page registers itself as the loaded page and as the current tab before anything else
    // runs.
    cx.SetLoadedPage(p);
    s.CurrentPage = kTabCover;
    // CoverPageLoading stays set until the agent code is handled below; CoverPageBuilding stays
    // set until ShowEntry returns, so a type change fired during the build only applies the tab's
    // rules.
    s.CoverPageLoading = true;
    // Calculate is only available in read mode on entry to this tab.
    if (s.EntryMode != kModeRead) sdk::DisableCmdButton(w, u"cmdCalculate");
    s.CoverPageBuilding = true;
    s.IsRatedPremiumTab = false;
    if (auto body = p->Body()) s.PageBackgroundColour = body->GetStyle().BackgroundColor();

    // The button that finishes the entry: print in issue mode, reprint in reissue mode, none
    // otherwise.
    BStr actionButton = s.EntryMode == kModeIssue ? BStr(kCmdPrint) : s.EntryMode == kModeReissue ? BStr(kCmdReprint) : BStr();
    // A number is fetched in reissue mode when no next number is held, or in issue mode when the
    // record has none, and never for agent types H and M.
    bool needNumber = ((s.EntryMode == kModeReissue && s.NextCoverNoteNumber.empty()) ||
                       (s.EntryMode == kModeIssue && r.CoverNoteNumber.empty())) &&
                      s.UserAgentType != u"H" && s.UserAgentType != u"M";
    if (needNumber) {
      // After a fetch that succeeds but leaves NextCoverNoteNumber empty, the user is warned and
      // the finishing button disabled only once per entry (NoNumberWarned); a failed fetch blanks
      // the box and warns every time.
      if (modCoverNote::GetNextCoverNoteNumber(cx)) {
        BStr number = EntryCoverNoteNumber(s);
        page::SetValue(p, u"txtCoverNoteNumber", number);
        s.PendingCoverNoteNumber = number;
        if (s.NextCoverNoteNumber.empty() && !s.NoNumberWarned) {
          s.NoNumberWarned = true;
          sdk::DisableCmdButton(w, actionButton);
          NoNumberMessage();
        }
      } else {
        page::SetValue(p, u"txtCoverNoteNumber", u"");
        NoNumberMessage();
      }
    }

    // The lists are filled before ShowEntry sets the entry's values into them.
    BuildPage();
    ShowEntry();
    s.CoverPageBuilding = false;
    // Read-only screens never change the type; a reissue waits for the note it reissues.
    if (s.EntryMode == kModeRead || (s.EntryMode == kModeReissue && (s.ReissueReadValue1.empty() || !s.IsReissueNoteRead)))
      El(p, u"cboTransactionType")->SetDisabled(true);

    // A check that sent the user to the date of issue keeps the cursor there.
    bool issueDateFocused = false;
    // The command is ";"-separated: item 0 a tab id, item 1 the command, then its arguments; only
    // commands for this tab act. For example, the cover tab's id, "ReadCoverNote" and a number put
    // that number into the read box and read that note.
    if (!s.CoverTabCommand.empty()) {
      std::vector<BStr> items = Split(s.CoverTabCommand, u";");
      // The command is consumed whatever it holds.
      s.CoverTabCommand.clear();
      if (Item(items, 0) == kTabCover) {
        BStr command = Item(items, 1);
        // A number handed over goes into the box the read takes: in a reissue that is the number
        // of the note reissued, not the new number shown beside it.
        BStrView readBox = s.EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber";
        if (command == u"ReadCoverNote") {
          page::SetValue(p, readBox, Item(items, 2));
          cmdReadCNoteNo_onclick();
        } else if (command == u"FocusDateOfIssue") {
          El(p, u"txtDateOfIssue")->Select();
          El(p, u"txtDateOfIssue")->Focus();
          issueDateFocused = true;
        } else if (command == u"ReadDocumentFromEnquiryScreen") {
          BStr type = Item(items, 2);
          if (!type.empty()) page::SetValue(p, u"cboTransactionType", type);
          EnquiryForceRead = Item(items, 5) == u"True";
          // Type R is read by its document number; every other type by its cover-note number.
          if (type != u"R") {
            page::SetValue(p, readBox, Item(items, 3));
            cmdReadCNoteNo_onclick();
          } else {
            page::SetValue(p, u"txtDocumentNumber", Item(items, 3));
            cmdReadDocNo_onclick();
          }
        } else if (command == u"ReadDocumentFromProposalScreen") {
          BStr type = Item(items, 2);
          if (!type.empty()) page::SetValue(p, u"cboTransactionType", type);
          page::SetValue(p, u"txtDocumentNumber", Item(items, 3));
          cmdReadDocNo_onclick();
        }
      }
    }

    // Agent types M and H may type the agent code, which is shown in upper case.
    bool noIssueAgent = s.UserAgentType == u"M" || s.UserAgentType == u"H";
    if (noIssueAgent) {
      page::EnableFieldKeepTabIndex(p, u"txtAgentCode");
      UpperCase(u"txtAgentCode");
    }
    // ReadOnlyUser goes through CLng, so any value converting to 1 marks a read-only user.
    bool readOnlyUser = vb::CLng(Variant(s.ReadOnlyUser)) == 1;
    // For a type N entry, a read-only user or an M or H agent loses the finishing button;
    // otherwise an A agent gets a read-only agent code.
    if (Value(p, u"cboTransactionType") == u"N" && (readOnlyUser || noIssueAgent)) {
      if (!actionButton.empty()) sdk::DisableCmdButton(w, actionButton);
    } else if (s.UserAgentType == u"A") {
      page::SetFieldReadOnly(p, u"txtAgentCode");
    }
    // An A agent always sees the cached agent code in upper case, whatever the record holds.
    if (s.UserAgentType == u"A") page::SetValue(p, u"txtAgentCode", vb::UCase(ui_::GetCachedAgentCode()));
    s.CoverPageLoading = false;
    // A cover note that already exists cannot be printed from the issue screen.
    if (s.EntryMode == kModeIssue && s.IsExistingCoverNote) sdk::DisableCmdButton(w, kCmdPrint);

    if (ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
      page::SetValue(p, u"txtVehicleNumber", u"-");
      page::SetFieldReadOnly(p, u"txtVehicleNumber");
    } else {
      page::SetValue(p, u"txtVehicleNumber", r.VehicleNumber);
      if (r.TransactionType == u"I" || r.TransactionType == u"N" || !s.DocumentLoaded)
        page::EnableField(p, u"txtVehicleNumber");
      else
        page::SetFieldReadOnly(p, u"txtVehicleNumber");
    }
    page::SetFieldReadOnly(p, u"txtMortgagee");

    // A number that the extension (type E) or road-tax transfer (type F) screen hands over sets
    // the type, runs the type change, reads that document and is then cleared, so the next load
    // does not read it again.
    struct HandOver {
      BStr* number;
      const char16_t* type;
    };
    for (const HandOver& h : {HandOver{&s.ExtensionDocumentNumber, u"E"}, HandOver{&s.RoadTaxTransferDocumentNumber, u"F"}}) {
      if (h.number->empty()) continue;
      page::SetValue(p, u"cboTransactionType", h.type);
      cboTransactionType_onchange();
      page::SetValue(p, u"txtDocumentNumber", *h.number);
      cmdReadDocNo_onclick();
      h.number->clear();
    }

    // In a renewal, the motor cover can only be changed when the renewal's cover equals system
    // parameter 1001 and parameter 1153 is set and true under CBool.
    if (r.TransactionType == u"R") {
      Variant keepsCover(ui_::GetSysParameterValue(cx.Toolkit(), 1153));
      bool selectable = s.RenewalMotorCoverCode == ui_::GetSysParameterValue(cx.Toolkit(), 1001) &&
                        !keepsCover.ToBStr().empty() && vb::CBool(keepsCover);
      El(p, u"cboMotorCoverCode")->SetDisabled(!selectable);
    }
    // The cursor goes to the number box the read uses, unless the date of issue already holds it.
    if (!issueDateFocused) {
      // A number box locked by the read of its note takes no cursor.
      auto box = El(p, s.EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber");
      if (!box->Disabled() && box->Shown()) box->Focus();
    }

    // Marketing consent: the transaction types of system parameter 1158, each followed by ";".
    s.PDPAApplicable = false;
    // Each type ends with ";", so the split's last item is empty and the loop stops before it:
    // "N;R;" gives N, R and an empty item, and only N and R are compared.
    std::vector<BStr> types = Split(ui_::GetSysParameterValue(cx.Toolkit(), 1158), u";");
    BStr type = Value(p, u"cboTransactionType");
    for (std::size_t i = 0; i + 1 < types.size(); ++i)
      if (types[i] == type) {
        s.PDPAApplicable = true;
        break;
      }
    const char16_t* consent[] = {u"lblPDPA", u"optPDPAYes", u"optPDPANo", u"lblPDPAYes", u"lblPDPANo"};
    for (auto id : consent) El(p, id)->SetStyle(u"visibility", s.PDPAApplicable ? u"visible" : u"hidden");
    page::SetChecked(p, u"optPDPAYes", false);
    page::SetChecked(p, u"optPDPANo", false);
    // When consent applies, a corporate insured (type C) is always consenting with both options
    // locked; a stored Y or N is shown and may be changed; anything else leaves both unticked.
    // When it does not apply, the stored consent is dropped.
    if (s.PDPAApplicable) {
      El(p, u"optPDPAYes")->SetDisabled(false);
      El(p, u"optPDPANo")->SetDisabled(false);
      if (r.InsuredType == u"C") {
        page::SetChecked(p, u"optPDPAYes", true);
        page::DisableField(p, u"optPDPAYes");
        page::DisableField(p, u"optPDPANo");
        r.PDPAConsent = u"Y";
      } else if (r.PDPAConsent == u"Y" || r.PDPAConsent == u"N") {
        page::SetChecked(p, r.PDPAConsent == u"Y" ? u"optPDPAYes" : u"optPDPANo", true);
        page::EnableField(p, u"optPDPAYes");
        page::EnableField(p, u"optPDPANo");
      }
    } else {
      r.PDPAConsent.clear();
    }

    // Both "1"/"0" and "True"/"False" are read as GST registration; any other value leaves the
    // options as the page has them.
    if (r.GSTRegistered == u"1" || r.GSTRegistered == u"True") {
      page::SetChecked(p, u"optGSTRegisteredYes", true);
      page::SetChecked(p, u"optGSTRegisteredNo", false);
      page::SetValue(p, u"txtGSTRegNo", r.GSTRegNo);
    } else if (r.GSTRegistered == u"0" || r.GSTRegistered == u"False") {
      page::SetChecked(p, u"optGSTRegisteredYes", false);
      page::SetChecked(p, u"optGSTRegisteredNo", true);
      page::SetValue(p, u"txtGSTRegNo", u"");
    }
    // A known client with a stored GST answer keeps it locked; otherwise the answer is open and
    // the registration number is disabled only for No.
    if (!r.ClientCode.empty() && !r.GSTRegistered.empty()) {
      for (auto id : {u"optGSTRegisteredYes", u"optGSTRegisteredNo", u"txtGSTRegNo"}) page::DisableField(p, id);
    } else {
      page::EnableField(p, u"optGSTRegisteredYes");
      page::EnableField(p, u"optGSTRegisteredNo");
      if (r.GSTRegistered == u"False" || r.GSTRegistered == u"0")
        page::DisableField(p, u"txtGSTRegNo");
      else
        page::EnableField(p, u"txtGSTRegNo");
    }

    // A commercial class group is always for business use and cannot be changed; other groups show
    // the stored answer when it is one of the four accepted values.
    if (r.ClassGroup == u"COMMERCIAL") {
      page::SetChecked(p, u"optGSTVehBizUseYes", true);
      page::SetChecked(p, u"optGSTVehBizUseNo", false);
      page::DisableField(p, u"optGSTVehBizUseYes");
      page::DisableField(p, u"optGSTVehBizUseNo");
    } else if (r.GSTVehBizUse == u"1" || r.GSTVehBizUse == u"True" || r.GSTVehBizUse == u"0" ||
               r.GSTVehBizUse == u"False") {
      bool yes = r.GSTVehBizUse == u"1" || r.GSTVehBizUse == u"True";
      page::SetChecked(p, u"optGSTVehBizUseYes", yes);
      page::SetChecked(p, u"optGSTVehBizUseNo", !yes);
      page::EnableField(p, u"optGSTVehBizUseYes");
      page::EnableField(p, u"optGSTVehBizUseNo");
    }

    // Town and risk location are set after the build has filled their lists, and only when the
    // record holds a value.
    if (!r.CboTown.empty()) page::SetValue(p, u"cboTown", r.CboTown);
    if (!r.RiskLoc.empty()) page::SetValue(p, u"cboRiskLoc", r.RiskLoc);
    w.SetStatus(u"Done");
  } catch (const std::exception& e) {
    // Any failure of the load ends here and is shown as the error number followed by its
    // description; it does not reach the caller.
    ComError error = CaughtError(e);
    ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + error.Description(), u"", ui::MB_OK);
  }
}

// ---- page build ----

void COVCover::BuildPage() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();

  // These fields are shown in upper case by style.
  for (auto id : {u"txtClientCode", u"txtCoverNoteNumber", u"txtCoverNoteNumber1", u"txtDocumentNumber", u"txtName",
                  u"txtVehicleNumber", u"txtTrailerNumber", u"txtAgentCode", u"txtAddress", u"txtAddress2",
                  u"txtAddress3", u"txtAddress4", u"txtTown", u"txtOldNRIC", u"txtOldPolicy",
                  u"txtDrivingLicenseNumber", u"txtLicenceClass", u"txtBusinessRegistration", u"txtMortgagee"})
    UpperCase(id);
  struct Length {
    const char16_t* id;
    int length;
  };
  // Length limits the page sets on its text boxes.
  for (const Length& l : {Length{u"txtName", 50}, Length{u"txtAddress", 25}, Length{u"txtAddress2", 25},
                          Length{u"txtAddress3", 25}, Length{u"txtAddress4", 25}, Length{u"txtOldPolicy", 10},
                          Length{u"txtBusinessRegistration", 15}, Length{u"txtBizTel", 16}, Length{u"txtHouseTel", 16},
                          Length{u"txtMobileTel", 16}, Length{u"txtEmail", 45}, Length{u"txtVehicleNumber", 16},
                          Length{u"txtTrailerNumber", 16}, Length{u"txtGSTRegNo", 12}})
    El(p, l.id)->SetMaxLength(l.length);

  // The date behaviour on the licence date is kept in the entry state, so a type change can remove
  // it and attach another.
  for (auto id : {u"txtDOB", u"txtDateOfIssue", u"txtEffectiveDate", u"txtExpiryDate"})
    El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
  s.LicenseDateBehaviour = El(p, u"txtLicenseDate")->AddBehavior(u"Behaviors/EntryDate.htc");
  for (auto id : {u"txtPostal", u"txtBizTel", u"txtHouseTel", u"txtMobileTel"})
    El(p, id)->AddBehavior(u"Behaviors/EntryNumber.htc");
  for (auto id : {u"txtName", u"txtBizTel", u"txtDrivingLicenseNumber", u"txtEmail", u"txtHouseTel", u"txtLicenceClass",
                  u"txtMobileTel", u"txtTown", u"txtTrailerNumber", u"txtVehicleNumber"})
    El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
  for (auto id : {u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4"})
    El(p, id)->AddBehavior(u"Behaviors/EntryAddress.htc");
  for (auto id : {u"txtBusinessRegistration", u"txtNRIC", u"txtOldNRIC"}) El(p, id)->AddBehavior(u"Behaviors/NRIC.htc");

  // Town and state boxes are hidden; the town list below is the one shown.
  Show(u"txtTown", false);
  Show(u"cboState", false);
  // Issue mode has no read by cover-note number; read mode has no read or search buttons at all.
  if (s.EntryMode == kModeIssue)
    Show(u"cmdReadCNoteNo", false);
  else
    El(p, u"cmdReadCNoteNo")->SetStyle(u"cursor", u"hand");
  if (s.EntryMode != kModeRead) {
    El(p, u"lblCoverNoteNumber")->SetInnerText(u"Next Avail CN No:");
    Show(u"cmdReadCNoteNo1", false);
  } else {
    for (auto id : {u"cmdReadDocNo", u"cmdSearchDocNo", u"cmdReadCNoteNo", u"cmdReadClientCode", u"cmdSearchClientCode"})
      Show(id, false);
  }
  // The second number box, for the note being reissued, exists only in reissue mode.
  if (s.EntryMode != kModeReissue) {
    Show(u"lblCoverNoteNumber1", false);
    Show(u"txtCoverNoteNumber1", false);
  } else {
    Show(u"cmdReadDocNo", false);
    Show(u"cmdSearchDocNo", false);
  }
  for (auto id : {u"cmdReadDocNo", u"cmdSearchDocNo", u"cmdSelectMortgagee"}) El(p, id)->SetStyle(u"cursor", u"hand");

  auto types = El(p, u"cboTransactionType");
  // Until the note to reissue is read, the type list stays disabled and unfilled; after it, the
  // reissued note's number box is locked.
  if (s.EntryMode == kModeReissue && (s.ReissueReadValue1.empty() || !s.IsReissueNoteRead)) {
    types->SetDisabled(true);
  } else {
    if (s.EntryMode == kModeReissue) page::DisableFieldKeepTabIndex(p, u"txtCoverNoteNumber1");
    types->SetDisabled(false);
    Fill(p, u"cboTransactionType", modCoverNote::TransactionTypeRows());
  }
  Fill(p, u"cboMaritalStat", Records(kMaritalStatuses));
  Fill(p, u"cboVehGar", Records(kGarages));

  // The private class list is loaded once per entry state; a failed load gives an empty list.
  if (!s.PrivateClassListLoaded) {
    std::int16_t privateCars = 0;
    s.PrivateClassList = ui_::GetMotorClassList(cx.Toolkit(), privateCars).value_or(TextList());
    s.PrivateClassListLoaded = true;
  }
  Fill(p, u"cboGender", Records(kGenders));
  Fill(p, u"cboState", s.StateList);
  Fill(p, u"cboMotorCoverCode", s.MotorCoverList);
  // These lists start with a blank option, so no value is chosen until the user picks one.
  FillWithBlank(p, u"cboNationality", s.NationalityList);
  FillWithBlank(p, u"cboNatBiz", s.NatBizList);
  FillWithBlank(p, u"cboInsOcc", s.OccupationList);
  UpperCase(u"txtEmpName");
  El(p, u"txtEmpName")->SetMaxLength(50);
  FillWithBlank(p, u"cboTown", s.TownList);
  FillWithBlank(p, u"cboRiskLoc", s.RiskLocList);
  for (auto id : {u"lblGSTTaxInv", u"txtGSTTaxInv", u"lblGSTDbCr", u"txtGSTDbCr"}) Show(id, false);
  // The use list follows the class chosen, so it is built last.
  GetUse();
}

// ---- transaction type ----

void COVCover::cboTransactionType_onchange() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  dom::Window& w = PageWindow();
  auto type = [&p] { return Value(p, u"cboTransactionType"); };

  // Any type change forgets an existing cover note and a loaded document, and clears the licence
  // date.
  s.IsExistingCoverNote = false;
  s.DocumentLoaded = false;
  page::SetValue(p, u"txtLicenseDate", u"");
  // During the build only the tab's rules are applied; afterwards the entry is reset and shown
  // again with the type list re-enabled.
  if (s.CoverPageBuilding) {
    modCoverNote::ApplyCoverTabRules(cx, p);
  } else {
    modCoverNote::ResetEntryState(cx, w, p);
    El(p, u"cboTransactionType")->SetDisabled(false);
    ShowEntry();
  }

  // The old behaviour is removed first so two are never attached: the licence date takes a date
  // for type N and a number for every other type.
  auto licence = El(p, u"txtLicenseDate");
  licence->RemoveBehavior(s.LicenseDateBehaviour);
  if (type() == u"N") {
    s.LicenseDateBehaviour = licence->AddBehavior(u"Behaviors/EntryDate.htc");
    if (s.UserAgentType == u"M" || s.UserAgentType == u"H") page::EnableFieldKeepTabIndex(p, u"txtAgentCode");
  } else {
    page::SetFieldReadOnly(p, u"txtAgentCode");
    page::SetValue(p, u"txtAgentCode", ui_::GetCachedAgentCode());
    s.LicenseDateBehaviour = licence->AddBehavior(u"Behaviors/EntryNumber.htc");
  }

  // For the types Among finds in "IMDER" the client code is locked and cannot be searched.
  if (Among(type(), u"IMDER")) {
    page::SetFieldReadOnly(p, u"txtClientCode");
    Show(u"cmdSearchClientCode", false);
  } else {
    page::EnableField(p, u"txtClientCode");
    Show(u"cmdSearchClientCode", true);
  }

  // A commercial preset: commercial cover, the first class of parameter 1040, then the class and
  // trailer handlers run in that order, so the use and vehicle fields follow the new class.
  auto commercialPreset = [&] {
    optCommercialCover_onclick();
    page::SetValue(p, u"cboClassCode", modCoverNote::GetFirstParameter1040Class(cx));
    cboClassCode_onchange();
    txtTrailerNumber_onblur();
  };
  auto disableCoverTypes = [&] {
    for (auto id : kCoverTypeOptions) page::DisableField(p, id);
  };
  if (type() == u"R") {
    commercialPreset();
    disableCoverTypes();
  }
  // Type F locks the class, use, cover, vehicle and period fields; the other types Among finds in
  // "FTDEP" take the commercial preset. The cover-type options are disabled for all of them.
  if (Among(type(), u"FTDEP")) {
    if (type() == u"F") {
      for (auto id : {u"cboClassCode", u"cboClassUse", u"cboMotorCoverCode"}) El(p, id)->SetDisabled(true);
      for (auto id : {u"txtVehicleNumber", u"txtTrailerNumber", u"txtEffectiveDate", u"txtExpiryDate"})
        page::SetFieldReadOnly(p, id);
    } else {
      commercialPreset();
    }
    disableCoverTypes();
  }
  if (Among(type(), u"IM")) disableCoverTypes();
  if (Among(type(), u"IP")) El(p, u"cboTransactionType")->SetDisabled(true);
  // Only the cover-type options still enabled after the rules above go through EnableField.
  for (auto id : kCoverTypeOptions)
    if (!El(p, id)->Disabled()) page::EnableField(p, id);
  if (Among(type(), u"FS"))
    page::SetFieldReadOnly(p, u"txtOldPolicy");
  else
    page::EnableField(p, u"txtOldPolicy");

  // Type O has no document to read and is saved; the other types show the read buttons except for
  // P and in read mode, and issue mode prints.
  if (type() == u"O") {
    Show(u"cmdReadDocNo", false);
    Show(u"cmdSearchDocNo", false);
    modCoverNote::SelectActionButton(cx, kCmdSave, w);
  } else {
    if (type() != u"P" && s.EntryMode != kModeRead) {
      Show(u"cmdReadDocNo", true);
      Show(u"cmdSearchDocNo", true);
    }
    if (s.EntryMode == kModeIssue) modCoverNote::SelectActionButton(cx, kCmdPrint, w);
  }
  // Type O always uses the other-premium tab; when it is not already chosen, the switch is marked
  // pending.
  if (type() == u"O" && s.PremiumTab != kTabOtherPremium) {
    s.IsOtherPremiumPending = true;
    modCoverNote::SelectPremiumTab(cx, kTabOtherPremium, w);
    modCoverNote::SelectActionButton(cx, kCmdSave, w);
  } else {
    // The display of the new entry may have switched to "COVOPrem" already.
    if (type() != u"O") s.IsOtherPremiumPending = false;
    ChoosePremiumTabByDate();
  }
  // Agent types C, D and R enter the agent code themselves, starting from an empty box.
  if (s.UserAgentType == u"C" || s.UserAgentType == u"D" || s.UserAgentType == u"R") {
    page::EnableFieldKeepTabIndex(p, u"txtAgentCode");
    page::SetValue(p, u"txtAgentCode", u"");
  }
  // Type S starts at the client code; every other type starts at the document number.
  El(p, type() == u"S" ? u"txtClientCode" : u"txtDocumentNumber")->Focus();
}

// ---- class, cover, state, occupation and check boxes ----

void COVCover::cboClassCode_onchange() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  // Rating is invalidated before the new class is stored, and the use list is rebuilt for it.
  modCoverNote::InvalidateRating(cx);
  r.ClassCode = Value(p, u"cboClassCode");
  GetUse();
  if (ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
    page::SetValue(p, u"txtVehicleNumber", u"-");
    page::SetFieldReadOnly(p, u"txtVehicleNumber");
    page::EnableField(p, u"txtTrailerNumber");
    El(p, u"lblTrailerNumber")->SetClassName(u"clsMandatoryLabel");
  } else {
    page::SetValue(p, u"txtVehicleNumber", r.VehicleNumber);
    page::EnableField(p, u"txtVehicleNumber");
    El(p, u"lblTrailerNumber")->SetClassName(u"clsLabel");
    page::SetFieldReadOnly(p, u"txtTrailerNumber");
  }
  // A new class drops the hazard.
  r.Hazard.clear();
  BStr classCode = Value(p, u"cboClassCode");
  // With vehicle UOM D or P, any class other than MT and CT loses its named drivers.
  if ((r.VehicleUOMCode == u"D" || r.VehicleUOMCode == u"P") && classCode != u"MT" && classCode != u"CT")
    ResetNamedDrivers(r, BStr());
}

void COVCover::cboMotorCoverCode_onchange() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  // The NCD levels depend on the class alone.
  bool ncdStale = s.NCDTableStale;
  modCoverNote::InvalidateRating(cx);
  s.NCDTableStale = ncdStale;
  // A personal insured on a named-driver cover starts with the default named driver; otherwise the
  // named drivers are reset to none.
  bool insuredNamed = page::Checked(p, u"optPersonalType") &&
                      ui_::IsNamedDriverCover(cx.Toolkit(), Value(p, u"cboMotorCoverCode"));
  ResetNamedDrivers(s.Record, insuredNamed ? s.DefaultNamedDriver : BStr());
}

void COVCover::cboState_onchange() { modCoverNote::RatedFactorChanged(Component()); }

void COVCover::cboInsOcc_onchange() {
  CoverNoteComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr occupation = Value(p, u"cboInsOcc");
  // A blank occupation leaves the record and both dependent fields as they are.
  if (occupation.empty()) return;
  cx.Entry().Record.InsOcc = occupation;
  bool natureOfBusiness = false, employerName = false;
  // The occupation's factors decide whether nature of business and employer name apply; a field
  // that does not apply is emptied and disabled.
  modCoverNote::GetOccupationFactors(cx, natureOfBusiness, employerName);
  auto business = El(p, u"cboNatBiz");
  if (!natureOfBusiness) {
    business->SetValue(u"");
    business->SetDisabled(true);
  } else {
    business->SetDisabled(false);
  }
  if (employerName) {
    page::EnableFieldKeepTabIndex(p, u"txtEmpName");
  } else {
    page::SetValue(p, u"txtEmpName", u"");
    page::DisableFieldKeepTabIndex(p, u"txtEmpName");
  }
}

bool COVCover::chkArmyIC_onclick() {
  dom::DocumentPtr p = GetDocument();
  if (page::Checked(p, u"chkArmyIC")) {
    // An army IC has no old NRIC, so the box shows "-" and is locked; unticking empties it and
    // opens it again.
    page::SetValue(p, u"txtOldNRIC", u"-");
    page::SetFieldReadOnly(p, u"txtOldNRIC");
  } else {
    page::SetValue(p, u"txtOldNRIC", u"");
    page::EnableField(p, u"txtOldNRIC");
  }
  return true;
}

bool COVCover::chkNewAdd_onclick() {
  dom::DocumentPtr p = GetDocument();
  // The new-address box acts only for the types Among finds in "ROTN"; other types return without
  // change.
  if (!Among(Value(p, u"cboTransactionType"), u"ROTN")) return true;
  bool ticked = page::Checked(p, u"chkNewAdd");
  // The choice is kept in the entry state; ticking clears the client address and unticking puts it
  // back.
  Component().Entry().NewAddress = ticked;
  if (ticked)
    ClearClientAddress();
  else
    RestoreClientAddress();
  return true;
}

}  // namespace pelmar::covernote
