// The quotation's premium calculation: the checks, the 63 input fields by position, the call and
// the answer copied back into the record and the Premium page.
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::quotation::modQtt {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;

namespace {

// The title of boxes that name none: the deliverable's project.
constexpr char16_t kDefaultTitle[] = u"PelmarQuotation";
// ShowDeclineMessage shows this text for any status outside 0 to 6.
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
// Positions 0 to 62. Those never set (11, 30, 45 to 48 and 61) go out as empty text between
// separators.
constexpr std::int32_t kInputFieldCount = 63;

// A text read as a currency amount (grouping accepted), written without grouping and without
// trailing zeros; a text that is no amount raises 13.
BStr Plain(const BStr& text) { return vb::CStr(Variant(vb::CCur(Variant(text)))); }

// An empty list gives "", and a single item is returned without a separator.
BStr Join(const TextList& items) {
  BStr out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ItemSeparator();
    out += items[i];
  }
  return out;
}

// The date comes from GetCurrentDateTime. It feeds field 43 and the year in the vehicle-age field.
double ServerDate() { return vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime())); }

// Empty or non-positive excess gives an empty type. The empty test comes first, so CDbl never sees
// "". A positive excess gives "MC" for a motorcycle class type and "DC" for any other.
BStr ExcessTypeOf(const QuotationRecord& r) {
  if (r.ExcessAmt.empty() || !(vb::CDbl(Variant(r.ExcessAmt)) > 0)) return BStr();
  return r.ClassType == u"MOTORCYCLE" ? u"MC" : u"DC";
}

// A failed sum-insured check: shown, the Premium tab, and the box zeroed there or when it loads.
bool SumInsuredRefused(QuotationComponent& cx, dom::Window& window, const dom::DocumentPtr& page, const BStr& amount,
                       const char16_t* box, bool QuotationState::* resetOnLoad) {
  // The amount is trimmed before CCur, so text that is no amount raises. An empty message means
  // the amount is accepted. The reset flag is set first and cleared only if the Premium page is
  // current and loaded, where the box is zeroed at once. Otherwise DHTMLPage_Load zeroes the box
  // later.
  BStr message;
  cx.SharedValidation().CheckSumInsured(vb::CCur(Variant(vb::Trim(amount))),
                                        static_cast<uiutility::MotorUIValidCoverConstants>(cx.Record.ScopeOfCoverKind),
                                        cx.Record.ClassCode, message);
  if (message.empty()) return false;
  ui::MessageBox(ui::GetActiveWindow(), message, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  toolkit::modUIFSDK::TabFocus(window, kTabPremium);
  cx.State.*resetOnLoad = true;
  if (cx.State.CurrentTab == kTabPremium && page) {
    auto field = covernote::page::El(page, box);
    field->SetValue(u"0");
    field->Focus();
    field->Select();
    cx.State.*resetOnLoad = false;
  }
  return true;
}

}  // namespace

// The record is changed as well as read: for insured type "C" the driving experience is cleared,
// so fields 12 and 49 go empty. The result is the 63 fields joined by FieldSeparator, then
// ParamSeparator and "0".
BStr BuildPremiumInput(QuotationComponent& cx) {
  QuotationRecord& r = cx.Record;
  QuotationState& s = cx.State;
  if (r.InsuredType == u"C") r.DrivingExperience.clear();
  const double today = ServerDate();

  std::vector<BStr> f(kInputFieldCount);
  f[0] = r.ClassCode;
  f[1] = r.ScopeOfCover;
  f[2] = cx.Session.AgentCode;
  f[3] = Plain(r.Capacity);
  f[4] = r.CapacityUOM;
  f[5] = Plain(r.VehicleSumInsured);
  f[6] = r.TrailerFlag;
  f[7] = Plain(r.TrailerSumInsured);
  f[8] = r.EffectiveDate;
  f[9] = r.ExpiryDate;
  f[10] = r.NoOfClaims;
  f[12] = r.DrivingExperience;
  f[13] = r.YearOfMake;
  // Untyped loading, tariff premium and excess are sent as "-1". A typed tariff premium is sent
  // through Plain, so "1,250.50" goes as "1250.5".
  f[14] = s.LoadingPctTyped ? r.LoadingPct : BStr(u"-1");
  f[15] = r.NCDText;
  f[16] = r.EffectiveDate;
  f[17] = f[18] = f[20] = u"0";
  f[19] = r.InsuredType;
  f[21] = s.TariffPremiumTyped ? Plain(r.TariffPremium) : BStr(u"-1");
  f[22] = r.NoOfDrivers;
  f[23] = r.SeatCapacity;
  TextList methods;
  // A cover whose premium the user typed sends method "-1". If the methods list is shorter than
  // the codes, the missing methods go as empty text.
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    const bool typed = i < s.ExtUserPremiumFlags.size() && s.ExtUserPremiumFlags[i];
    methods.push_back(typed ? BStr(u"-1") : (i < r.ExtMethods.size() ? r.ExtMethods[i] : BStr()));
  }
  f[24] = Join(methods);
  f[25] = Join(r.ExtCodes);
  f[26] = Join(r.ExtSumsInsured);
  f[27] = Join(r.ExtPercentages);
  f[28] = Join(r.ExtPremiums);
  f[29] = Join(r.ExtMinPremiums);
  f[31] = r.ServiceTaxPct;
  f[32] = r.StampDuty;
  f[33] = r.HazardInd;
  f[34] = u"0";
  f[35] = u"Q";
  f[36] = r.TariffRegion;
  f[37] = f[38] = f[39] = f[40] = u"0";
  f[41] = r.UseCode;
  // Untyped excess sends "-1", typed but empty sends "", and any other excess goes through Plain.
  f[42] = !s.ExcessTyped ? BStr(u"-1") : r.ExcessAmt.empty() ? BStr() : Plain(r.ExcessAmt);
  f[43] = vb::Format(Variant::Date(today), u"dd-MMM-yyyy");
  f[44] = covernote::modCoverNote::ReadAgentField6(cx.Session.AgentCode);
  f[49] = r.DrivingExperience;
  // The vehicle's age is the server year minus YearOfMake; a non-numeric YearOfMake raises.
  f[50] = vb::CStr(Variant(vb::CLng(Variant(vb::Format(Variant::Date(today), u"yyyy"))) -
                           vb::CLng(Variant(r.YearOfMake))));
  for (int i = 51; i <= 56; ++i) f[static_cast<std::size_t>(i)] = u"0";
  f[57] = r.GSTRegNo;
  f[58] = r.TownArea;
  f[59] = r.Nationality;
  f[60] = r.VehicleNo;
  f[62] = r.RiskLocation;

  BStr out;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i > 0) out += FieldSeparator();
    out += f[i];
  }
  return out + ParamSeparator() + u"0";
}

// While the check is suspended, nothing runs and PremiumDataComplete keeps its last value. The
// Cover-tab fields are tested first, so a quotation missing both kinds shows only the Cover
// message.
void CheckPremiumData(QuotationComponent& cx, dom::Window& window) {
  QuotationState& s = cx.State;
  if (s.PremiumCheckSuspended) return;
  s.PremiumDataComplete = true;
  const QuotationRecord& r = cx.Record;
  if (vb::Trim(r.Capacity).empty() || r.CapacityUOM.empty() || r.SeatCapacity.empty() || r.YearOfMake.empty()) {
    s.PremiumDataComplete = false;
    ShowIncompleteMessage(window, kTabCover);
  } else if (vb::Trim(r.TariffRegion).empty()) {
    s.PremiumDataComplete = false;
    ShowIncompleteMessage(window, kTabPremium);
  }
}

// The order is completeness, then the vehicle sum insured, then the trailer sum insured. The
// trailer is checked only when the scope is not system parameter 1001 and TrailerFlag is "1". The
// result is false only when one of these stops the call. It is true once the call is made,
// whatever status comes back.
bool CalculatePremium(QuotationComponent& cx, dom::Window& window, const dom::DocumentPtr& page) {
  QuotationState& s = cx.State;
  QuotationRecord& r = cx.Record;
  CheckPremiumData(cx, window);
  if (!s.PremiumDataComplete) return false;
  if (SumInsuredRefused(cx, window, page, r.VehicleSumInsured, u"txtVehSI", &QuotationState::ResetVehicleSIOnLoad))
    return false;
  if (r.ScopeOfCover != toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1001) && r.TrailerFlag == u"1" &&
      SumInsuredRefused(cx, window, page, r.TrailerSumInsured, u"txtTrlSI", &QuotationState::ResetTrailerSIOnLoad))
    return false;

  // Whatever the outcome, the factors and the grid's edits count as rated.
  struct Rated {
    // The guard is declared after the checks, so a refused check leaves the change flags and the
    // grid untouched. Its destructor runs both on return and when an exception leaves the method.
    QuotationComponent& cx;
    ~Rated() {
      cx.State.PremiumFactorsChanged = false;
      cx.State.ExtCoverChanged = false;
      if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
    }
  } rated{cx};

  const BStr input = BuildPremiumInput(cx);
  // If CallClientProxy throws, 99 stays, and ShowDeclineMessage takes its default branch.
  s.LastComputeStatus = 99;
  BStr answer;
  s.LastComputeStatus = toolkit::modStdUI::CallClientProxy(u"Cavrel.Premium.ComputeV10", input, answer);
  // Only statuses 0 to 2 change the record and keep the rating input. Statuses 3 to 6 are
  // explained by ShowDeclineMessage.
  if (s.LastComputeStatus >= 0 && s.LastComputeStatus <= 2) {
    ApplyPremiumResult(cx, answer, window, page);
    KeepRatingInput(cx);
  }
  return true;
}

// The text is the operation name and U+FFFB, then the built input. Numeric held figures are
// written through Plain, and others as they stand. Building it runs BuildPremiumInput, with the
// same change to driving experience for type "C".
BStr RatingInputOf(QuotationComponent& cx) {
  // After the input sent, the figures held that it sends only when typed (the tariff premium, the
  // loading percentage and the excess; each untyped one is sent as "-1"): a figure put into its box
  // by no user's key would otherwise be written beside a premium rated without it.
  const auto held = [](const BStr& figure) { return vb::IsNumeric(Variant(figure)) ? Plain(figure) : figure; };
  const QuotationRecord& r = cx.Record;
  return covernote::premium_calc::WithFiguresHeld(BStr(u"Cavrel.Premium.ComputeV10\uFFFB") + BuildPremiumInput(cx),
                                                  {held(r.TariffPremium), held(r.LoadingPct), held(r.ExcessAmt)});
}

void KeepRatingInput(QuotationComponent& cx) {
  // What changes without the user: today's date and the vehicle's age counted to the server's year.
  // Positions: parameter (0 the operation's name), field.
  static const covernote::premium_calc::KeptRatingInput::LeftOut leftOut = {
      {u"Cavrel.Premium.ComputeV10", {{1, 43}, {1, 50}}},
  };
  // A new KeptRatingInput replaces the old one, then KeepBuilt stores the input as it is now.
  // RatingInputChanged compares later input against this stored input.
  QuotationState& s = cx.State;
  s.RatingInput = covernote::premium_calc::KeptRatingInput(leftOut);
  s.RatingInput.KeepBuilt([&cx] { return RatingInputOf(cx); });
}

bool RatingInputChanged(QuotationComponent& cx) {
  return cx.State.RatingInput.WantsCalculation([&cx] { return RatingInputOf(cx); });
}

// The answer is split by FieldSeparator, and an item past its end raises 9. Members written before
// that point keep their new values. Amounts are formatted with 2 decimals and grouping, so
// "1250.5" becomes "1,250.50".
void ApplyPremiumResult(QuotationComponent& cx, const BStr& answer, dom::Window& window, const dom::DocumentPtr& page) {
  QuotationRecord& r = cx.Record;
  const std::vector<BStr> items = Split(answer, FieldSeparator());
  auto item = [&](std::size_t i) -> const BStr& {
    if (i >= items.size()) RaiseError(9);
    return items[i];
  };
  auto amount = [&](std::size_t i) { return vb::FormatNumber(Variant(item(i)), 2); };

  r.TariffPremium = amount(2);
  r.AllRiderPremium = amount(21);
  r.LoadingPct = amount(3);
  r.LoadingAmt = amount(4);
  r.NCDAmt = amount(5);
  r.PremiumResult8 = amount(8);
  r.ExtraLoadingAmt = amount(25);
  // A typed excess keeps the user's figure, and only an untyped one takes item 9.
  if (!cx.State.ExcessTyped) r.ExcessAmt = amount(9);
  r.ExcessType = ExcessTypeOf(r);
  r.TotalPremium = amount(12);
  r.PremiumResult40 = item(40);
  r.GSTPct = amount(41);
  r.GSTAmt = amount(42);
  BStr* results[] = {&r.PremiumResult43, &r.PremiumResult44, &r.PremiumResult45,
                     &r.PremiumResult46, &r.PremiumResult47, &r.PremiumResult48};
  for (std::size_t i = 0; i < 6; ++i) *results[i] = amount(43 + i);
  // A non-empty item 49 shows a warning whose text is item 50.
  if (!item(49).empty())
    ui::MessageBox(ui::GetActiveWindow(), u"Warning! " + item(50), kDefaultTitle, ui::MB_OK);
  r.ServiceTaxPct = amount(14);
  r.ServiceTaxAmt = amount(15);
  r.StampDuty = amount(16);
  r.PayableAmount = amount(17);
  r.OTCAmount = amount(26);
  r.TotalExtPremium = amount(23);
  // Item 22 holds the per-cover premiums. An empty item keeps the record's earlier premium for
  // that cover, and the list grows when the answer has more items than the record.
  const BStr coverPremiums = item(22);
  if (!coverPremiums.empty()) {
    const std::vector<BStr> premiums = Split(coverPremiums, ItemSeparator());
    for (std::size_t i = 0; i < premiums.size(); ++i) {
      if (premiums[i].empty()) continue;
      if (r.ExtPremiums.size() <= i) r.ExtPremiums.resize(i + 1);
      r.ExtPremiums[i] = vb::FormatNumber(Variant(premiums[i]), 2);
    }
  }

  // The total is "0" when the answer has no per-cover premiums. Otherwise it is the record's sums
  // insured added up and shown with no decimals.
  r.TotalExtSumInsured =
      coverPremiums.empty() ? BStr(u"0") : vb::FormatNumber(Variant(SumAmountList(r.ExtSumsInsured)), 0);
  if (cx.State.CurrentTab == kTabPremium && page) ShowPremiumPage(cx, page);
  // A loading amount that reads back as -9999 moves the user to the Premium tab and shows the
  // decline message.
  if (vb::CDbl(Variant(r.LoadingAmt)) == -9999) {
    toolkit::modUIFSDK::TabFocus(window, kTabPremium);
    ui::MessageBox(ui::GetActiveWindow(), u"Generation of cover note is declined!", u"Decline Generation",
                   ui::MB_OK | ui::MB_ICONSTOP);
  }
}

// Statuses 0 to 2 show nothing. Statuses 3 to 6 show a stop message and move to the Cover tab; for
// example, 5 gives the base text plus " for calculation of extended coverage". Any other status
// shows kUnknownError and leaves the tab as it is.
void ShowDeclineMessage(QuotationComponent& cx, dom::Window& window) {
  static constexpr char16_t kBase[] = u"Unable to get the base premium for the specified capacity";
  static constexpr char16_t kTrailer[] = u"Unable to get the trailer base premium for the specified capacity";
  static constexpr char16_t kExtended[] = u" for calculation of extended coverage";
  BStr message;
  switch (cx.State.LastComputeStatus) {
    case 0: case 1: case 2: return;
    case 3: message = kBase; break;
    case 4: message = kTrailer; break;
    case 5: message = BStr(kBase) + kExtended; break;
    case 6: message = BStr(kTrailer) + kExtended; break;
    default:
      ui::MessageBox(ui::GetActiveWindow(), kUnknownError, u"Decline Generation", ui::MB_OK | ui::MB_ICONINFORMATION);
      return;
  }
  ui::MessageBox(ui::GetActiveWindow(), message, u"Decline Generation", ui::MB_OK | ui::MB_ICONSTOP);
  toolkit::modUIFSDK::TabFocus(window, kTabCover);
}

// The amounts are added as currency, rounded to whole units by FormatNumber with 0 decimals, and
// read back. For example, "1,200.40" and "300.30" give 1500.70, then "1,501", then 1501. Any
// amount that fails shows an error message and gives zero.
Currency SumAmountList(const TextList& amounts) {
  try {
    Currency sum{};
    for (const BStr& a : amounts) sum = sum + vb::CCur(Variant(a));
    return vb::CCur(Variant(vb::FormatNumber(Variant(sum), 0)));
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return Currency{};
  }
}

}  // namespace pelmar::quotation::modQtt
