// The amendment's save.
#include "pages/amendment/save.h"

#include "client/message/message.h"
#include "client/uiutility/formatting.h"
#include "pages/amendment/admin_write.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/tab_ids.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment::save {

using covernote::kTabCover;
using covernote::kTabVehicle;
using premium::Outcome;

namespace {

constexpr char16_t kSaveTitle[] = u"Save Cover Note";

void Box(const BStr& text, const BStr& title, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}

// Catalogue message 2010010 with its three options.
void ShowNotAllowed(const BStr& what, const BStr& done, const BStr& action) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429, u"ActiveX component can't create object", u"CNAAMain");
  std::int32_t button = 0;
  message->MessageBox(2010010, kSaveTitle, what, done, action, u"", u"", button);
}

// The recalculation the save runs when a rating factor changed: none, or its outcome. On an
// outcome that applied nothing the factors stay marked changed. Beside the flags, the values about
// to be written are held to the rating input of the premium held: when they build another input,
// or no calculation was applied since the last reset, the save calculates as a raised flag makes it.
std::optional<Outcome> Recalculate(AmendmentComponent& cx, const premium::CalcPages& pages) {
  AmendmentEntryState& s = cx.State;
  bool rated = s.RatedPremiumInForce;
  bool flagged =
      rated ? s.PremiumFactorsChanged || s.RatedRecalculate : s.TariffFactorsChanged || s.TariffRecalculate;
  if (!flagged && !premium::RatingInputChanged(cx, rated)) return std::nullopt;
  Box(u"Some premium factors was changed. This premium will be recalculated automatically.", u"Print Cover Note",
      ui::MB_ICONINFORMATION);
  bool premiumFactors = s.PremiumFactorsChanged, tariffRecalculate = s.TariffRecalculate;
  Outcome outcome = rated ? premium::CalculateRatedPremium(cx, pages) : premium::CalculateTariffPremium(cx, pages);
  if (outcome != Outcome::Applied) {
    s.PremiumFactorsChanged = premiumFactors;
    s.TariffRecalculate = tariffRecalculate;
  }
  return outcome;
}

bool DeclinedLoading(const BStr& loadAmount) {
  return vb::IsNumeric(Variant(loadAmount)) && vb::CDbl(Variant(loadAmount)) == -9999;
}

// The types whose tariff reply the calculation tests for the decline itself (ComputeV10).
bool TariffDeclineShown(const BStr& type) {
  for (const char16_t* t : {u"N", u"B", u"R", u"P", u"I", u"M", u"S", u"F"})
    if (type == t) return true;
  return false;
}

// The number on the Cover tab, when it differs from the one read, must be one of the series'.
bool NumberAccepted(AmendmentComponent& cx) {
  AmendmentEntryState& s = cx.State;
  BStr number = vb::UCase(s.Record.CoverNoteNumber);
  if (number == vb::UCase(s.OriginalCoverNoteNumber)) return true;
  BStr message, title;
  std::int32_t status = 0;
  HRESULT hr = toolkit::modStdUI::SharedFormatting(cx.Toolkit()).CheckIsCoverNoteNumber(number, message, title, status);
  if (Failed(hr)) ThrowHr(hr);
  if (status == 0) return true;
  Box(message.empty() ? BStr(u"Format of Cover Note No. is incorrect.") : message,
      title.empty() ? BStr(u"Invalid Format") : title, ui::MB_ICONEXCLAMATION);
  return false;
}

// The note read again under the number as the write sent it (upper case), not as it was typed.
void ReadAgain(AmendmentComponent& cx, const premium::CalcPages& pages) {
  AmendmentEntryState& s = cx.State;
  const BStr written = vb::UCase(s.Record.CoverNoteNumber);
  s.OriginalCoverNoteNumber = written;
  if (s.CurrentPage == kTabCover && pages.tab) {
    covernote::page::SetValue(pages.tab, u"txtCoverNoteNumber", written);
    covernote::page::El(pages.tab, u"cmdReadCNoteNo")->Click();
    return;
  }
  s.PendingPageCommand = BStr(kTabCover) + u";ReadCoverNote;" + written;
  toolkit::modUIFSDK::TabFocus(pages.window, kTabCover);
}

void ShowStatus(std::int32_t status) {
  switch (status) {
    case 1: modCNAmendAdm::ShowMessage(1010001, u"", kSaveTitle); break;
    case 2: modCNAmendAdm::ShowMessage(1210003, u"", kSaveTitle); break;
    case 3: ShowNotAllowed(u"target cover note's transaction", u"done at backend", u"Update"); break;
    case 4: ShowNotAllowed(u"target cover note", u"submitted", u"Amendment"); break;
    case 5: modCNAmendAdm::ShowMessage(2010016, u"belongs to another agent", kSaveTitle); break;
    case 6: modCNAmendAdm::ShowMessage(2010016, u"have expired", kSaveTitle); break;
    case 7: modCNAmendAdm::ShowMessage(2010016, u"does not exist", kSaveTitle); break;
    case 8: modCNAmendAdm::ShowMessage(2010016, u"already exist", kSaveTitle); break;
    case 9:
      Box(u"Loading for the cover note has been modified by user with higher authority.\r\n"
          u"You are not allowed to modify the loading.",
          kSaveTitle, ui::MB_ICONEXCLAMATION);
      break;
    default: modCNAmendAdm::ShowMessage(1319999, u"", kSaveTitle); break;
  }
}

}  // namespace

Result SaveAmendment(AmendmentComponent& cx, const premium::CalcPages& pages) {
  AmendmentEntryState& s = cx.State;
  modCNAmendAdm::SavePageState(cx, s.CurrentPage, pages.tab);
  bool other = s.Record.TransactionType == u"O";
  if (!other && !premium::CheckSumsInsured(cx, pages)) return Result::Stopped;
  if (auto fault = toolkit::EntryAddressFault(s.Record.Address)) {
    Box(*fault, u"Invalid Data", ui::MB_ICONEXCLAMATION);
    toolkit::modUIFSDK::TabFocus(pages.window, kTabCover);
    return Result::Stopped;
  }
  if (!other && !s.OtherPremiumInForce) {
    std::optional<Outcome> outcome = Recalculate(cx, pages);
    covernote::modCoverNote::ShowCapacityDeclineMessage(cx, pages.window);
    if (s.DeclineCode > 2) {
      if (s.CurrentPage != kTabVehicle) {
        toolkit::modUIFSDK::TabFocus(pages.window, kTabVehicle);
      } else if (pages.tab) {
        auto capacity = covernote::page::El(pages.tab, u"txtCapacity");
        capacity->Select();
        capacity->Focus();
      }
      return Result::Stopped;
    }
    if (outcome && *outcome != Outcome::Applied) {
      // A status that nothing has reported yet: the save says it stopped.
      if (*outcome == Outcome::Dropped) modCNAmendAdm::ShowMessage(1319999, u"", kSaveTitle);
      return Result::Stopped;
    }
    // A tariff loading of -9999 is the decline of the note, not an amount: shown, never written.
    if (!s.RatedPremiumInForce && DeclinedLoading(s.Record.LoadAmount)) {
      if (!outcome || !TariffDeclineShown(s.Record.TransactionType))
        Box(u"Generation of cover note is declined!", u"Decline Generation", ui::MB_ICONSTOP);
      return Result::Stopped;
    }
  }
  if (!NumberAccepted(cx)) return Result::Stopped;

  // The record first: one that cannot be built (an amount that is no number) writes nothing, the
  // client neither.
  BStr record = adminwrite::BuildWriteAdminRecord(cx);
  if (adminwrite::ClientChanged(s)) {
    BStr reply;
    std::int32_t error =
        toolkit::modStdUI::CallClientProxy(u"UlvoGlobal.Client.Write", adminwrite::ClientWriteInput(s), reply);
    if (error != 0)
      toolkit::modStdUI::ShowErrorMessage(error, u"The insured's client record was not updated.",
                                          u"UlvoGlobal.Client.Write");
  }

  BStr reply;
  std::int32_t status =
      toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.WriteAdmin", adminwrite::WriteAdminInput(s, record), reply);
  if (status != 0) {
    ShowStatus(status);
    return Result::Refused;
  }
  modCNAmendAdm::ShowMessage(1010003, u"", kSaveTitle);
  ReadAgain(cx, pages);
  return Result::Written;
}

}  // namespace pelmar::amendment::save
