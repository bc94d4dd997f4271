// The Proposer page's checks of the insured's fields when the user leaves them, and the look-up
// of an existing client by identity or business registration number.
#include "client/message/message.h"
#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/proposer_page.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/automation/whole_number.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal {

namespace modProposal {

// Only the calendar years are subtracted. For example, a date in December of one year, read in
// January two years later, gives 2, although barely 13 months have passed.
std::int32_t GetYearsSince(const BStr& dateText) {
  return vb::Year(vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()))) -
         vb::Year(vb::CDate(Variant(dateText)));
}

// Each row is split on the field separator. The first row whose second field equals the text,
// ignoring case, gives its first field as the code. Empty text, or no matching row, gives the
// default occupation from the parameters.
BStr FindOccupationCode(ProposalComponent& cx, const BStr& text) {
  if (!text.empty()) {
    for (const BStr& row : cx.State.Lists.OccupationSearch) {
      std::vector<BStr> f = toolkit::modStdFunc::Split(row, toolkit::modStdFunc::FieldSeparator());
      if (f.size() > 1 && vb::UCase(f[1]) == vb::UCase(text)) return f[0];
    }
  }
  return cx.State.Parameters.DefaultOccupation;
}

}  // namespace modProposal

namespace {

namespace page = covernote::page;
namespace ui_ = toolkit::modStdUI;

void Invalid(const BStr& text, std::uint32_t icon = ui::MB_ICONEXCLAMATION) {
  ui::MessageBox(ui::GetActiveWindow(), text, u"Invalid Data", ui::MB_OK | icon);
}

// A catalogue message with its two options and title.
void CatalogueMessage(std::int32_t number, BStrView title, BStrView option1, BStrView option2) {
  // The catalogue object is created on each call, and a missing IMessage interface throws
  // E_NOINTERFACE. The button pressed is not used.
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"Proposer");
  std::int32_t pressed = 0;
  message->MessageBox(number, title, option1, option2, u"", u"", u"", pressed);
}

void EmptyFocusSelect(const dom::DocumentPtr& p, const char16_t* id) {
  page::SetValue(p, id, u"");
  page::El(p, id)->Focus();
  page::El(p, id)->Select();
}

// The text is parsed as a date and shown in the dd-mmm-yyyy form used by both date boxes.
BStr LongDate(const BStr& text) { return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-mmm-yyyy"); }

}  // namespace

void Proposer::txtNRIC_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  // An identity number the check refuses ends the handler here, so no client look-up follows.
  if (ui_::CheckInvalidNRIC(cx.Toolkit(), page::Value(p, u"txtNRIC"))) return;
  page::SetValue(p, u"txtNRIC", ui_::RemoveExtraDashes(page::Value(p, u"txtNRIC")));
  // For an army identity number, the old number is set to "-" and locked, and the new number is
  // kept as typed.
  if (page::Checked(p, u"chkArmyIC")) {
    page::SetValue(p, u"txtOldIC", u"-");
    page::SetFieldReadOnly(p, u"txtOldIC");
  } else {
    // The check returns "0" for a number it refuses, and the box is then emptied.
    BStr n = ui_::CheckNewIC(page::Value(p, u"txtNRIC"), true);
    if (n == u"0") {
      page::SetValue(p, u"txtNRIC", u"");
    } else {
      // The birth date read from the number fills the birth-date box, and the birth-date checks
      // run at once.
      BStr birth = ui_::GetDOBFromNewIC(n, true);
      page::SetValue(p, u"txtDOB", birth);
      txtDOB_onblur();
      if (n.size() == 14 && birth.empty()) {
        // The date test also read the digits month first (month 13, day 12 or less): no birth date
        // comes of them, and the number is refused as any other (its message was shown).
        page::SetValue(p, u"txtNRIC", u"");
      } else if (n != u"-" || page::Value(p, u"txtOldIC") != u"-") {
        page::SetValue(p, u"txtNRIC", n);
        // The entered client is only updated when a client code is already shown.
        if (!page::Value(p, u"txtClientCode").empty())
          cx.State.EnteredClient.NRIC = vb::Trim(page::Value(p, u"txtNRIC"));
      } else {
        CatalogueMessage(toolkit::modStdUI::kInvalidIcMessage, toolkit::modStdUI::kInvalidIcTitle, u"New",
                         u"111111-01-1111");
        page::SetValue(p, u"txtNRIC", u"");
      }
    }
  }
  // The look-up runs even when the box was just emptied; ClientLookUp then falls back to the old
  // identity number as its key.
  ClientLookUp(true);
}

void Proposer::txtOldIC_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtOldIC", ui_::RemoveExtraDashes(page::Value(p, u"txtOldIC")));
  BStr o = ui_::CheckOldIC(page::Value(p, u"txtOldIC"));
  if (o == u"0") {
    page::SetValue(p, u"txtOldIC", u"");
  } else if (o != u"-" || page::Value(p, u"txtNRIC") != u"-") {
    page::SetValue(p, u"txtOldIC", o);
    if (!page::Value(p, u"txtClientCode").empty())
      cx.State.EnteredClient.OldIC = vb::UCase(vb::Trim(page::Value(p, u"txtOldIC")));
  } else {
    CatalogueMessage(toolkit::modStdUI::kInvalidIcMessage, toolkit::modStdUI::kInvalidIcTitle, u"Old", u"A1234567");
    page::SetValue(p, u"txtOldIC", u"");
  }
}

bool Proposer::chkArmyIC_onclick() {
  dom::DocumentPtr p = GetDocument();
  if (page::Checked(p, u"chkArmyIC")) {
    page::SetValue(p, u"txtOldIC", u"-");
    page::SetFieldReadOnly(p, u"txtOldIC");
  } else {
    page::SetValue(p, u"txtOldIC", u"");
    page::EnableField(p, u"txtOldIC");
  }
  return true;
}

void Proposer::txtDOB_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtDOB", vb::Trim(page::Value(p, u"txtDOB")));
  // A date before 1900 is emptied before the age test, so the test below then skips it.
  if (!ui_::IsYearNotBefore(page::Value(p, u"txtDOB"), u"1900")) {
    Invalid(u"Minimum year of the date must greater than 1900!");
    EmptyFocusSelect(p, u"txtDOB");
  }
  auto minimumAge = [&] {
    // System parameter 1097 gives the minimum age when the class name is MOTORCYCLE, and 1098
    // gives it otherwise.
    return ui_::GetSysParameterValue(cx.Toolkit(), cx.State.MotorcycleClassName == u"MOTORCYCLE" ? 1097 : 1098);
  };
  if (!page::Value(p, u"txtDOB").empty()) {
    page::SetValue(p, u"txtDOB", LongDate(page::Value(p, u"txtDOB")));
    // Age here is the difference of calendar years against the current time, not whole years of
    // life.
    std::int32_t age = vb::Year(vb::Now()) - vb::Year(vb::CDate(Variant(page::Value(p, u"txtDOB"))));
    BStr minimum = minimumAge();
    if (age < vb::Val(minimum)) {
      CatalogueMessage(1210040, u"Invalid Age", u"Age", minimum);
      EmptyFocusSelect(p, u"txtDOB");
    }
  }
  if (page::Value(p, u"txtDOB").empty() || page::Value(p, u"txtLicenseDate").empty()) return;
  std::int32_t driving = modProposal::GetYearsSince(page::Value(p, u"txtLicenseDate"));
  cx.State.MinDrivingAge = minimumAge();
  // The minimum comes from the server: one no whole number holds cannot be checked against, and
  // the licence date is refused with the check's own message.
  const std::optional<std::int32_t> minimum = vb::WholeNumber(vb::Val(cx.State.MinDrivingAge));
  // This age is counted up to the record's effective date, not up to today.
  std::int32_t ageAtCover = ui_::GetYearsBetween(Variant(page::Value(p, u"txtDOB")), Variant(cx.Record.EffectiveDate));
  // For example, 10 years of driving with a minimum of 18 gives 28. An age at cover of 25 is then
  // refused, and the message ends in "[28 > 25]".
  const long long least = minimum ? static_cast<long long>(driving) + *minimum : 0;
  if (!minimum || ageAtCover < least) {
    Invalid(u"Invalid driving license date. Years of Driving plus " + cx.State.MinDrivingAge +
            u" (minimum driving age) must not exceed Driver's age." +
            (minimum ? u" \r\n[" + ToText(least) + u" > " + ToText(ageAtCover) + u"]" : std::u16string()));
    EmptyFocusSelect(p, u"txtLicenseDate");
  }
}

void Proposer::txtLicenseDate_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr date = vb::Trim(page::Value(p, u"txtLicenseDate"));
  page::SetValue(p, u"txtLicenseDate", date);
  if (date.empty()) return;
  BStr message;
  // The shared check reports a refusal only through the message. A non-empty message empties the
  // box and returns focus to it.
  ui_::SharedValidation(cx.Toolkit()).CheckLicenseDate(vb::CDate(Variant(date)), message);
  if (!message.empty()) {
    page::El(p, u"txtLicenseDate")->Select();
    Invalid(message);
    EmptyFocusSelect(p, u"txtLicenseDate");
    return;
  }
  // Only a date that passed the check is rewritten in the long form.
  page::SetValue(p, u"txtLicenseDate", LongDate(date));
}

void Proposer::txtBusRegNo_onblur() {
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtBusRegNo", ui_::RemoveExtraDashes(page::Value(p, u"txtBusRegNo")));
  BStr value = page::Value(p, u"txtBusRegNo");
  // Unlike the other boxes, the registration number is stored for the entered client even when no
  // client code is shown.
  if (!value.empty()) Component().State.EnteredClient.BusRegNo = vb::UCase(vb::Trim(value));
  ClientLookUp(false);
}

void Proposer::txtInsuredName_onblur() {
  dom::DocumentPtr p = GetDocument();
  BStr name = page::Value(p, u"txtInsuredName");
  if (!name.empty() && !page::Value(p, u"txtClientCode").empty())
    Component().State.EnteredClient.Name = vb::UCase(vb::Trim(name));
}

void Proposer::txtAdd_onblur() {
  // Fewer than two characters is refused, including an empty address. The text is kept and only a
  // stop message is shown.
  if (page::Value(GetDocument(), u"txtAdd").size() < 2)
    Invalid(u"Invalid address!\r\nAddress must be at least 2 characters long.", ui::MB_ICONSTOP);
}

void Proposer::txtPostCode_onblur() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr postcode = page::Value(p, u"txtPostCode");
  BStr town, state;
  // On success, the post code's town and state fill their boxes. On failure, the post code, city,
  // state and town area are all reset and focus returns to the post code.
  if (ui_::DoPostCodeValidation(cx.Toolkit(), postcode, town, state)) {
    page::SetValue(p, u"txtCity", town);
    page::SetValue(p, u"cboState", state);
    return;
  }
  page::SetValue(p, u"txtPostCode", u"");
  page::SetValue(p, u"txtCity", u"");
  page::El(p, u"cboState")->SetSelectedIndex(0);
  page::El(p, u"cboTownArea")->SetSelectedIndex(0);
  page::El(p, u"txtPostCode")->Focus();
}

// The member pointer picks which telephone field of the entered client receives the value, so one
// method serves every phone box.
void Proposer::CheckTelephone(const char16_t* box, bool mobile, BStr ClientRecord::* member) {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr value = page::Value(p, box);
  const std::vector<BStr>& prefixes = mobile ? cx.State.Lists.MobilePrefixes : cx.State.Lists.FixedLinePrefixes;
  // The prefix list depends on whether the box holds a mobile or a fixed-line number. A refused
  // number is emptied and not stored.
  if (!value.empty() && ui_::CheckInvalidPhone(cx.Toolkit(), value, prefixes)) {
    page::SetValue(p, box, u"");
    return;
  }
  if (!page::Value(p, box).empty() && !page::Value(p, u"txtClientCode").empty())
    cx.State.EnteredClient.*member = vb::Trim(page::Value(p, box));
}

void Proposer::CheckEmail(const char16_t* box) {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  BStr value = page::Value(p, box);
  // A refused address is left in the box as typed, and only the storing is skipped.
  if (!value.empty() && ui_::CheckInvalidEmail(cx.Toolkit(), value)) return;
  if (!value.empty() && !page::Value(p, u"txtClientCode").empty()) cx.State.EnteredClient.Email = vb::Trim(value);
}

void Proposer::txtOccupation_onblur(const char16_t* box) {
  ProposalComponent& cx = Component();
  cx.Record.OccupationCode = modProposal::FindOccupationCode(cx, vb::Trim(page::Value(GetDocument(), box)));
}

// The name and the key go to the server as quoted text: their apostrophes are doubled (a valid
// identity or registration number holds none, so it goes unchanged).
void Proposer::ClientLookUp(bool afterIdentityNumber) {
  dom::DocumentPtr p = GetDocument();
  // The look-up is only for a new proposal with no client chosen yet, and it needs the insured's
  // name.
  if (!page::Value(p, u"txtClientCode").empty() || !page::Value(p, u"txtProposalNo").empty()) return;
  BStr name = vb::Trim(page::Value(p, u"txtInsuredName"));
  if (name.empty()) return;
  BStr key;
  if (afterIdentityNumber) {
    // The identity path needs the personal option. The new number is tried first, then the old
    // one.
    if (!page::Checked(p, u"optPersonal")) return;
    key = vb::Trim(page::Value(p, u"txtNRIC"));
    if (key.empty()) key = vb::Trim(page::Value(p, u"txtOldIC"));
  } else {
    if (!page::Checked(p, u"optCompany")) return;
    key = page::Value(p, u"txtBusRegNo");
  }
  if (key.empty()) return;
  BStr answer;
  std::int32_t error = ui_::CallClientProxy(u"UlvoGlobal.Client.Validate",
                                            toolkit::QuoteSql(name) + u"\uFFFB" + toolkit::QuoteSql(key), answer);
  // A server error, or an empty answer, ends the look-up silently.
  if (error != 0 || answer.empty()) return;
  std::vector<BStr> clients = toolkit::modStdFunc::Split(answer, toolkit::modStdFunc::RecordSeparator());
  // A single matching client is merged straight into the page. Several matches go to the enquiry
  // list, and only a chosen client is shown.
  if (clients.size() == 1) {
    MergeClient(answer);
    return;
  }
  BStr chosen = ui_::ShowClientEnquiry(p, answer);
  if (!chosen.empty()) ShowClient(chosen);
}

}  // namespace pelmar::proposal
