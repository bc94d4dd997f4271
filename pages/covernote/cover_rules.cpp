// The Cover tab's field rules by transaction type and agent type.
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::covernote::modCoverNote {

namespace {

using page::El;

// One row of the rules: the document-number label and class, the licence label and the box's
// length, and what else the type changes.
struct TypeRule {
  // Each letter is one transaction type. RuleOf returns the first row whose letters contain the
  // type.
  const char16_t* types;  // the transaction types of the row, one letter each
  // Null makes ApplyCoverTabRules choose "Policy No.:" or "Proposal/ Policy No.:" from
  // DocumentIsPolicy.
  const char16_t* documentLabel;
  // Picks clsMandatoryLabel over clsLabel for the document-number label.
  bool mandatory;
  bool licenceByDate;  // "License No./ Date:" and 42 characters, else years of driving and 2
  // Read by two switches in ApplyCoverTabRules, one before and one after the licence label is set.
  // A row's extra can act in both, as PrimeMover does.
  enum Extra { None, ClassLocked, EffectiveAndClassLocked, PrimeMover, RoadTax, FromCoverNote, MasterInclusion } extra;
};

// The "NB" row serves both N and B. A type found in no row skips the labels, licence box and
// locks, but the PDPA part still runs.
constexpr TypeRule kRules[] = {
    {u"NB", nullptr, false, true, TypeRule::None},
    {u"R", u"Veh/ Renew Policy No.:", true, false, TypeRule::ClassLocked},
    {u"E", u"Vehicle/ Policy No.", true, false, TypeRule::EffectiveAndClassLocked},
    {u"T", u"Vehicle / Policy No.", true, false, TypeRule::ClassLocked},
    {u"D", u"Vehicle/ Policy No.", true, false, TypeRule::ClassLocked},
    {u"P", u"Prime Mover Policy No.:", true, true, TypeRule::PrimeMover},
    {u"M", u"Master Policy No.:", true, false, TypeRule::None},
    {u"S", u"Proposal/ Policy No.:", false, true, TypeRule::RoadTax},
    {u"F", u"Cover Note No.:", true, true, TypeRule::FromCoverNote},
    {u"I", u"Master Policy No.:", true, true, TypeRule::MasterInclusion},
    {u"O", u"Reference Number:", false, false, TypeRule::None},
};

// Only one-character types can match. An empty or longer value returns null.
const TypeRule* RuleOf(const BStr& type) {
  if (type.size() != 1) return nullptr;
  for (const TypeRule& rule : kRules)
    if (BStrView(rule.types).find(type[0]) != BStrView::npos) return &rule;
  return nullptr;
}

// Used by the PrimeMover and MasterInclusion rows, which leave the document number with no read or
// search button.
void HideDocumentSearch(const dom::DocumentPtr& p) {
  page::SetVisibility(p, u"cmdReadDocNo", false);
  page::SetVisibility(p, u"cmdSearchDocNo", false);
}

}  // namespace

const std::vector<BStr>& TransactionTypeRows() {
  // Built once, on first call, as a function-local static. Each row is the code, U+FFFE and its
  // description, for example "N", the separator and "NEW".
  static const std::vector<BStr> rows = [] {
    static const char16_t* const kTypes[][2] = {{u"N", u"NEW"},
                                                {u"B", u"NEW INSURED (EXISTING VEHICLE)"},
                                                {u"R", u"RENEWAL"},
                                                {u"T", u"TRANSFER"},
                                                {u"E", u"EXTENSION"},
                                                {u"D", u"ENDORSEMENT"},
                                                {u"S", u"ROAD TAX PURPOSES"},
                                                {u"F", u"TRANSFER OF ROAD TAX PURPOSES"},
                                                {u"M", u"MASTER/FLEET (ROAD TAX)"},
                                                {u"I", u"MASTER/FLEET(INCLUSION)"}};
    std::vector<BStr> r;
    for (auto& t : kTypes) r.push_back(BStr(t[0]) + u'\uFFFE' + t[1]);
    return r;
  }();
  return rows;
}

void ApplyCoverTabRules(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  // The issue date is locked for every agent type except "R" and "D".
  s.IssueDateLocked = s.UserAgentType != u"R" && s.UserAgentType != u"D";

  BStr type = page::Value(p, u"cboTransactionType");
  // With a null rule, the document label, licence box and locks keep whatever earlier calls left.
  if (const TypeRule* rule = RuleOf(type)) {
    BStr label = rule->documentLabel ? BStr(rule->documentLabel)
                                     : BStr(s.DocumentIsPolicy ? u"Policy No.:" : u"Proposal/ Policy No.:");
    El(p, u"lblDocumentNumber")->SetInnerText(label);
    El(p, u"lblDocumentNumber")->SetClassName(rule->mandatory ? u"clsMandatoryLabel" : u"clsLabel");
    // Enables the fields before the extras below, so the disables and read-only settings that
    // follow win over this general enabling.
    EnableCoverTabFields(cx, p);
    switch (rule->extra) {
      case TypeRule::ClassLocked:
        El(p, u"cboClassCode")->SetDisabled(true);
        break;
      case TypeRule::EffectiveAndClassLocked:
        // For an extension, the effective date becomes read-only only once a document number has
        // been read. The class code is locked either way.
        if (s.DocumentNumberRead) page::SetFieldReadOnly(p, u"txtEffectiveDate");
        El(p, u"cboClassCode")->SetDisabled(true);
        break;
      case TypeRule::PrimeMover:
      case TypeRule::MasterInclusion:
        HideDocumentSearch(p);
        break;
      default:
        break;
    }
    El(p, u"lblLicense")->SetInnerText(rule->licenceByDate ? u"License No./ Date:" : u"License No./ Years of Driving:");
    // A date-style licence allows 42 characters; years of driving allow 2.
    El(p, u"txtLicenseDate")->SetMaxLength(rule->licenceByDate ? 42 : 2);
    switch (rule->extra) {
      case TypeRule::PrimeMover:
        El(p, u"cboClassCode")->SetDisabled(true);
        // A prime mover sends "-" as its vehicle number and the box cannot be changed.
        page::SetValue(p, u"txtVehicleNumber", u"-");
        page::SetFieldReadOnly(p, u"txtVehicleNumber");
        break;
      case TypeRule::RoadTax:
        page::SetFieldReadOnly(p, u"txtDocumentNumber");
        page::SetFieldReadOnly(p, u"txtOldPolicy");
        break;
      case TypeRule::FromCoverNote:
        page::SetFieldReadOnly(p, u"txtOldPolicy");
        break;
      default:
        break;
    }
  }

  // PDPA: the types of system parameter 1158, each followed by ";".
  std::vector<BStr> pieces = toolkit::modStdFunc::Split(toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1158), u";");
  bool asked = false;
  // Stops one short of the end. Since every type is followed by ";", the last piece is what
  // follows the final ";". For example, "R;N;" splits into "R", "N" and "", and only "R" and "N"
  // are compared.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
    if (pieces[i] == type) asked = true;
  s.PDPAApplicable = asked;
  // The label and both options are shown or hidden together on each call.
  for (auto id : {u"lblPDPA", u"optPDPAYes", u"optPDPANo", u"lblPDPAYes", u"lblPDPANo"}) page::SetVisibility(p, id, asked);
  // Both answers are unchecked on every call. They are re-enabled only when the type is asked, and
  // otherwise keep their previous disabled state.
  for (auto id : {u"optPDPAYes", u"optPDPANo"}) {
    page::SetChecked(p, id, false);
    if (asked) El(p, id)->SetDisabled(false);
  }
  // The consent given stays in the entry for the page to show again; unasked, there is none.
  if (!asked) s.Record.PDPAConsent.clear();
}

// The component parameter is not used. Field enabling depends only on the page's current values.
void EnableCoverTabFields(CoverNoteComponent&, const dom::DocumentPtr& p) {
  for (auto id : {u"txtClientCode", u"txtName", u"txtEffectiveDate", u"txtExpiryDate", u"txtVehicleNumber",
                  u"txtDocumentNumber", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4", u"txtPostal",
                  u"txtTown"})
    page::EnableField(p, id);
  El(p, u"cboState")->SetDisabled(false);
  for (auto id : {u"txtBizTel", u"txtHouseTel", u"txtMobileTel", u"txtEmail", u"txtOldPolicy"}) page::EnableField(p, id);
  El(p, u"optPersonalType")->SetDisabled(false);
  El(p, u"optCompanyType")->SetDisabled(false);
  const char16_t* groups[] = {u"optPrivateCover", u"optCommercialCover", u"optMotorcycleCover"};
  // Under an extension the three cover groups keep their disabled state.
  if (page::Value(p, u"cboTransactionType") != u"E")
    for (auto id : groups) El(p, id)->SetDisabled(false);
  // Runs after the enabling above, so a private cover always leaves the trailer number read-only.
  if (page::Checked(p, u"optPrivateCover")) page::SetFieldReadOnly(p, u"txtTrailerNumber");
  for (auto id : {u"cboClassCode", u"cboMotorCoverCode", u"cboClassUse"}) El(p, id)->SetDisabled(false);
  for (auto id : {u"cmdReadClientCode", u"cmdSearchClientCode", u"cmdSelectMortgagee"}) page::SetVisibility(p, id, true);
  // Only groups left enabled get EnableField, so under "E" a disabled group stays disabled.
  for (auto id : groups)
    if (!El(p, id)->Disabled()) page::EnableField(p, id);
}

}  // namespace pelmar::covernote::modCoverNote
