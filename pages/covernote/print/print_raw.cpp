// The raw printer texts of a cover note: the pre-printed form and the electronic cover-note
// receipt, written to a print file and handed to the printer batch file.
#include <algorithm>
#include <random>

#include "pages/covernote/print/print_cn.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/registry_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/guid.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modPrintCN {

using namespace toolkit::modPrintFunc;
namespace ui_ = toolkit::modStdUI;

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";
const BStr kEsc(1, char16_t(27));

BStr Fit(BStr text, std::int32_t width) { return FitToWidth(text, width); }

// An amount field: fitted to its width, but never cut.
BStr FitWhole(const BStr& text, std::int32_t width) {
  return static_cast<std::int32_t>(text.size()) > width ? text : Fit(text, width);
}

BStr Stars(const BStr& amount) { return PadLeftWith(amount, u'*', 15); }

std::vector<BStr> SplitLines(const BStr& text) { return toolkit::modStdFunc::Split(text, u"\r\n"); }

BStr RegistryValue(std::u16string_view key, std::u16string_view name) {
  std::int32_t root = static_cast<std::int32_t>(0x80000002);
  return toolkit::modRegistryAccess::GetRegString(root, BStr(key), BStr(name));
}

std::int16_t ToInteger(const BStr& text) {
  const Variant v(text);
  if (!vb::IsNumeric(v)) RaiseError(13);
  return static_cast<std::int16_t>(vb::CInt(v));
}

}  // namespace

PrintOffsets ReadPrintOffsets() {
  PrintOffsets offsets;
  offsets.x = ToInteger(RegistryValue(ui_::kUiKey, u"CNoteXOffSet"));
  offsets.y = ToInteger(RegistryValue(ui_::kUiKey, u"CNoteYOffSet"));
  return offsets;
}

BStr BuildPrePrintedFormText(PrintModule& module, const CoverNotePrintRecord& r) {
  const PrintOffsets offsets = ReadPrintOffsets();
  // Column c: X + c blanks, never fewer than none.
  auto col = [&](std::int32_t c) { return Spaces(std::max<std::int32_t>(0, offsets.x + c)); };
  // The characters left from column c to the form's edge: the form prints 10 to the inch, and a
  // row that runs past the edge is wrapped by the printer, pushing every later row off its line.
  // A longer value goes on into the free row below where the form has one, else it is cut at a
  // word boundary (the record keeps it whole).
  auto room = [&](std::int32_t c) { return kPicaRowEnd - std::max<std::int32_t>(0, offsets.x + c); };
  const BStr crlf(kCrLf);
  BStr t;
  t += char16_t(18);
  t += LineBreaks(offsets.y);
  t += col(48) + vb::Replace(r.CoverNoteNo, u"-", u"");
  if (!r.HPOwner.empty()) {
    t += LineBreaks(20) + col(-2) + Fit(u"HP Owner", 10) + TakeWords(r.HPOwner, room(-2) - 10) + crlf;
  } else {
    t += LineBreaks(21) + PaperFeeds(15, 1);
  }
  // The name goes on into the empty row below it.
  BStr nameRest;
  t += col(10) + TakeWords(r.InsuredName, room(10), &nameRest) + crlf;
  t += (nameRest.empty() ? BStr() : col(10) + TakeWords(nameRest, room(10))) + crlf;
  // Two address lines a row from column 10, each row ending at the form's column 61 so that it
  // never runs into the next field; a fifth line (and the lines beyond it, joined) goes before
  // the postcode on the postcode's row.
  std::vector<BStr> address = toolkit::AddressInLines(r.Address, 5);
  const std::int32_t addressRoom = std::min<std::int32_t>(kAddressRowEnd - 10, room(10));
  auto addressRow = [&](const BStr& text) { return col(10) + TakeWords(text, addressRoom) + crlf; };
  t += addressRow(address[0] + u" " + address[1]);
  if (!address[2].empty() || !address[3].empty() || !address[4].empty()) {
    t += addressRow(address[2] + u" " + address[3]);
    if (address[4].empty()) {
      t += col(10) + r.Postal + crlf;
    } else {
      const std::int32_t postal = static_cast<std::int32_t>(r.Postal.size());
      t += col(10) + TakeWords(address[4], addressRoom - (postal ? postal + 1 : 0)) +
           (postal ? u" " + r.Postal : BStr()) + crlf;
    }
  } else {
    t += col(10) + r.Postal + LineBreaks(2);
  }
  // The make and model go on into the row below (the trailer number's row, whose items end left
  // of column 40).
  BStr modelRest;
  t += col(10) + Fit(r.VehicleNo, 20) + Spaces(10) + TakeWords(r.MakeModel, room(40), &modelRest);
  const BStr modelMore = modelRest.empty() ? BStr() : TakeWords(modelRest, room(40));
  BStr trailerRow = r.TrailerNo.empty() ? BStr() : col(-2) + Fit(u"Trailer No", 12) + Fit(r.TrailerNo, 20);
  if (!modelMore.empty()) {
    const std::int32_t at = std::max<std::int32_t>(0, offsets.x + 40);
    trailerRow += Spaces(std::max<std::int32_t>(0, at - static_cast<std::int32_t>(trailerRow.size()))) + modelMore;
  }
  t += crlf + trailerRow + crlf;
  t += col(13) + Fit(r.EffectiveTime, 13) + Fit(r.EffectiveDate, 12) + Spaces(7) + r.ExpiryDate + LineBreaks(2);
  t += col(10) + Fit(r.EngineNo, 20) + Spaces(10) + r.ChassisNo + LineBreaks(2);
  const BStr uom = DescriptionInList(BrowseUnitsOfMeasure(), r.UOMCode);
  t += col(10) + Fit(r.Capacity + u" " + uom, 20) + Spaces(10) + r.YearMade + LineBreaks(2);
  const BStr use = DescriptionInList(toolkit::modPrintCN::BrowseClassUses(Variant(r.ClassCode)), r.ClassUseCode);
  // The use goes on into the empty row below it.
  BStr useRest;
  t += col(10) + Fit(r.LogbookNo, 20) + Spaces(10) + TakeWords(use, room(40), &useRest) + crlf;
  t += (useRest.empty() ? BStr() : col(40) + TakeWords(useRest, room(40))) + crlf;
  t += col(10) + FitWhole(u"RM " + Stars(r.SumInsured), 18) + Spaces(12) + u"RM" + Stars(r.Excess) + crlf;
  t += r.TrailerNo.empty() ? crlf
                           : col(-2) + Fit(u"Trailer SI", 12) + FitWhole(u"RM " + Stars(r.TrailerSumInsured), 18) + crlf;
  BStr identity = !r.NewIC.empty() ? r.NewIC : r.OldIC;
  if (r.InsuredType == u"C") identity = r.BusinessRegNo;
  t += col(10) + Fit(identity, 20) + Spaces(10) + AgeText(r.DateOfBirth) + u"/" + GenderText(r.Gender) + crlf;
  t += PaperFeeds(18, 2);
  if (r.FeaturedCoverFound) {
    const BStr code = toolkit::modStdFunc::GetSysParameter(module.toolkit, 1003);
    const BStr desc = DescriptionInList(FindExtendedCoverDetails(r.ClassCode, r.ScopeCode), code);
    t += col(10) + Fit(desc + u"-RM" + vb::FormatNumber(Variant(vb::CDbl(Variant(r.FeaturedCoverAmount))), 2), 33) +
         Stars(r.Premium) + crlf;
  } else if (!r.ExtCoverCodes.empty() && !r.ExtCoverCodes[0].empty()) {
    const BStr desc = DescriptionInList(FindExtendedCoverDetails(r.ClassCode, r.ScopeCode), r.ExtCoverCodes[0]);
    const BStr amount = r.ExtCoverAmounts.empty() ? BStr() : r.ExtCoverAmounts[0];
    t += col(10) + Fit(desc + u"-RM" + vb::Format(Variant(vb::CDbl(Variant(amount))), u"0"), 35) + Stars(r.Premium) +
         crlf;
  } else {
    t += col(43) + Stars(r.Premium) + crlf;
  }
  t += col(43) + Stars(r.StampDuty) + crlf;
  t += col(29) + u"Service Tax RM" + Stars(r.ServiceTax) + PaperFeeds(18, 2);
  const std::vector<BStr> drivers = r.NamedDrivers.empty() ? std::vector<BStr>() : SplitLines(r.NamedDrivers);
  // The first driver's field is 18 wide; the second runs to the form's edge.
  t += col(14) + Fit(drivers.empty() ? BStr(u" ") : TakeWords(drivers[0], 18), 18) + crlf;
  t += col(14) + (drivers.size() >= 2 ? TakeWords(drivers[1], room(14)) : Fit(u" ", 18)) + crlf;
  // The e-mail's field is 20 wide. A longer address is never cut (a cut one reads as another valid
  // address): it goes whole on the free row below, from column 3, or further left where the row
  // would pass the form's edge.
  const std::int32_t emailLength = static_cast<std::int32_t>(r.Email.size());
  const bool emailInField = emailLength <= 20;
  t += col(3) + Fit(emailInField ? r.Email : BStr(), 20) + Spaces(5) + Fit(r.PhoneNo, 15) + Spaces(5) +
       Fit(r.HandPhone, 15) + crlf;
  if (!emailInField)
    t += Spaces(std::max<std::int32_t>(0, std::min(offsets.x + 3, kPicaRowEnd - emailLength))) + r.Email;
  t += crlf;
  const bool reprint = module.entry.EntryMode() == u"PrintSpecific" && ui_::GetCachedAgentType() == u"R";
  t += col(44) + u"Issued By : " + TakeWords(reprint ? r.ReprintIssuedBy : module.entry.UserId(), room(56)) +
       LineBreaks(4);
  t += col(10) + Fit(r.IssueDate, 20) + LineBreaks(2);
  t += col(10) + Fit(r.AgentCode, 20) + crlf;
  return t;
}

BStr GetDocumentTypeText(const BStr& code) {
  static const std::pair<const char16_t*, const char16_t*> table[] = {
      {u"0", u"New cover note"}, {u"1", u"Transfer"},      {u"2", u"Update existing records"},
      {u"3", u"Cancel"},         {u"4", u"Reinstatement"}, {u"5", u"Fraud"},
      {u"6", u"Transfer and Updating Existing Records"}};
  for (const auto& [c, text] : table)
    if (code == c) return text;
  return BStr();
}

BStr GetReasonText(const BStr& documentType, const BStr& reason) {
  static const std::tuple<const char16_t*, const char16_t*, const char16_t*> table[] = {
      {u"0", u"0", u"New car registration"},   {u"0", u"1", u"New business/renewal for registered car"},
      {u"2", u"0", u"Replace existing record"}, {u"2", u"1", u"Extension of policy"},
      {u"3", u"0", u"Vehicle sold"},            {u"3", u"1", u"Vehicle stolen"},
      {u"3", u"2", u"Total loss of vehicle"},   {u"3", u"3", u"Cancelled by owner"},
      {u"3", u"4", u"Cancelled by insurer"},    {u"5", u"0", u"Cover note not exist"},
      {u"5", u"1", u"Stolen cover note"},       {u"5", u"2", u"Period of insurance mismatch"},
      {u"5", u"3", u"Vehicle info mismatch"}};
  for (const auto& [type, code, text] : table)
    if (documentType == type && reason == code) return text;
  return BStr();
}

BStr BuildECoverNoteReceiptText(PrintModule& module, const CoverNotePrintRecord& r, const BStr& vehicleNoAsRead) {
  BStr type, reason;
  if (r.IsNew) {
    type = u"0";
    reason = vb::UCase(vehicleNoAsRead) == toolkit::modStdFunc::GetSysParameter(module.toolkit, 1031) ? u"0" : u"1";
  }
  if (r.IsRenewal) type = u"0", reason = u"1";
  if (r.IsExtension) type = u"2", reason = u"1";
  if (r.IsTransfer) type = u"1";
  const PrintOffsets offsets = ReadPrintOffsets();
  const BStr crlf(kCrLf);
  const BStr start = kEsc + u"M" + Spaces(std::max<std::int32_t>(0, offsets.x + 10));
  // The receipt prints 12 characters to the inch: a value is cut at a word boundary where its row
  // would pass the paper's edge (the record keeps it whole).
  const std::int32_t valueRoom = kEliteRowEnd - std::max<std::int32_t>(0, offsets.x + 10) - 20;
  auto row = [&](const char16_t* caption, const BStr& value) {
    return start + Fit(caption, 18) + u": " + TakeWords(value, valueRoom);
  };
  const BStr underlineOn = kEsc + u"-" + char16_t(1), underlineOff = kEsc + u"-" + char16_t(0);
  BStr t = LineBreaks(offsets.y);
  t += start + kEsc + u"E" + kEsc + u"W" + char16_t(1) + print_resources::InsurerText(u"ReceiptCompanyName") + kEsc +
       u"W" + char16_t(0) + kEsc + u"F" + kEsc + u"g" + u" " + print_resources::InsurerText(u"ReceiptCompanyRegNo") +
       crlf;
  t += start + char16_t(15) + kEsc + u"M" + print_resources::InsurerText(u"ReceiptAddressLine") + char16_t(18) + crlf;
  t += start + char16_t(15) + kEsc + u"M" + print_resources::InsurerText(u"ReceiptContactLine") + char16_t(18) + crlf;
  t += LineBreaks(3);
  t += start + kEsc + u"P" + kEsc + u"E" + u"e-Cover Note Receipt" + kEsc + u"F" + crlf;
  t += start + UnderlinedBlank(60) + LineBreaks(2);
  t += row(u"Cover Note No.", r.CoverNoteNo) + crlf;
  t += row(u"Issued Date", r.IssueDate) + LineBreaks(2);
  t += row(u"Insured", r.InsuredName) + crlf;
  if (r.InsuredType != u"C") {
    t += row(u"New IC", r.NewIC) + crlf;
    t += row(u"Old IC", r.OldIC) + LineBreaks(2);
  } else {
    t += row(u"Bus. Reg. No.", r.BusinessRegNo) + LineBreaks(2);
  }
  t += start + underlineOn + u"Motor Vehicle" + underlineOff + crlf;
  t += row(u"Class", r.ClassDescription) + crlf;
  t += row(u"Cover Type", r.ScopeDescription) + crlf;
  t += row(u"Cover Period", r.EffectiveDate + u" To " + r.ExpiryDate) + LineBreaks(2);
  t += row(u"Registration No.", r.VehicleNo) + crlf;
  t += row(u"Engine No.", r.EngineNo) + crlf;
  t += row(u"Chassis No.", r.ChassisNo) + LineBreaks(2);
  t += row(u"Sum Insured", u"RM" + r.SumInsured) + crlf;
  t += row(u"Total Premium", u"RM" + r.Premium) + LineBreaks(2);
  t += start + underlineOn + u"Document Type" + underlineOff + Spaces(5) + u": " + GetDocumentTypeText(type) + crlf;
  t += start + underlineOn + u"Reason" + underlineOff + Spaces(12) + u": " + GetReasonText(type, reason);
  return t;
}

std::filesystem::path CreatePrintFile(const std::filesystem::path& folder, const std::string& prefix) {
  static thread_local std::mt19937 random = [] {
    std::uint32_t seed = 0;
    SystemRandomBytes(&seed, sizeof seed);
    return std::mt19937(seed);
  }();
  std::uniform_int_distribution<int> draw(1, 1000);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto file = folder / (prefix + std::to_string(draw(random)) + ".txt");
    if (files::CreateNewFile(file)) return file;
  }
  // Most numbers are taken: the first free one, and when there is none a name of its own.
  for (int n = 1; n <= 1000; ++n) {
    const auto file = folder / (prefix + std::to_string(n) + ".txt");
    if (files::CreateNewFile(file)) return file;
  }
  return files::CreateUniqueFile(folder, prefix, ".txt");
}

void PrintCoverNoteRaw(PrintModule& module, std::int32_t issueMode) {
  CoverNotePrintRecord& r = module.record;
  const BStr vehicleNoAsRead = r.VehicleNo;
  if (r.VehicleNo == toolkit::modStdFunc::GetSysParameter(module.toolkit, 1031)) {
    r.EffectiveTime.clear();
    r.EffectiveDate.clear();
    r.ExpiryDate.clear();
    r.VehicleNo.clear();
    r.LogbookNo.clear();
  }
  BStr text;
  try {
    text = issueMode == kIssueECNote ? BuildECoverNoteReceiptText(module, r, vehicleNoAsRead)
                                     : BuildPrePrintedFormText(module, r);
  } catch (const ComError& e) {
    // A numbered pre-printed form is never printed half built.
    ui::MessageBox(ui::GetActiveWindow(), e.Description(), u"", ui::MB_OK);
    return;
  }
  HandToPrinter(text + kEsc + u"@");
}

void HandToPrinter(const BStr& text, const std::string& prefix) {
  const BStr folder = report::InstallationFolder();
  const auto file = CreatePrintFile(files::ToLocalPath(folder), prefix);
  const BStr fileName = folder + u"\\" + FromUtf8(file.filename().string());
  files::WriteAnsiBinary(file, text + BStr(kCrLf), false);
  // The print file stays in the installation folder whatever follows. A spool folder that is
  // missing or closed would lose the printout (or take a file of its own name): the user is told
  // instead, and so when the batch file's copy fails.
  report::CheckSpoolFolder();
  // Waited for at most the print limit: a printer that never answers leaves the screen free.
  shell::Process command = shell::OpenDocument(folder + u"\\Print.bat", {fileName}, shell::WindowStyle::Minimized);
  report::WaitForPrintCommand(command);
}

BStr BuildIsmSlipText(const IsmSlipPrintRecord& r) {
  const PrintOffsets offsets = ReadPrintOffsets();
  auto col = [&](std::int32_t c) { return Spaces(std::max<std::int32_t>(0, offsets.x + c)); };
  const BStr crlf(kCrLf);
  BStr t;
  t += char16_t(18);
  t += LineBreaks(offsets.y);
  // 10 characters to the inch: a value is cut at a word boundary at the form's edge.
  const std::int32_t room = kPicaRowEnd - std::max<std::int32_t>(0, offsets.x + 10);
  t += col(48) + vb::Replace(r.COVERNOTENO, u"-", u"") + LineBreaks(21);
  t += col(10) + TakeWords(r.CONFIRMATIONTYPE, room) + crlf;
  t += col(10) + TakeWords(r.POLICYEXPDATE, room) + LineBreaks(2);
  t += col(10) + TakeWords(r.CURNCDPCT, room) + crlf;
  t += col(10) + TakeWords(r.CURNCDEFFDATE, room) + crlf;
  t += col(10) + TakeWords(r.NXTNCDPCT, room) + crlf;
  t += col(10) + TakeWords(r.NXTNCDEFFDATE, room) + LineBreaks(2);
  t += col(10) + TakeWords(r.INSURER, room) + crlf;
  t += col(10) + TakeWords(r.POLICYNO, room) + crlf;
  t += col(10) + TakeWords(r.VEHICLECLASS, room) + crlf;
  t += col(10) + TakeWords(r.VEHICLEREGNO, room) + crlf;
  t += col(10) + TakeWords(r.NEWVEHICLEREGNO, room) + LineBreaks(2);
  t += col(10) + TakeWords(r.IDNO1, room) + crlf;
  t += col(10) + TakeWords(r.IDNO2, room) + crlf;
  t += col(10) + TakeWords(r.INSUREDNAME, room) + crlf;
  return t;
}

void PrintIsmSlipRaw(const IsmSlipPrintRecord& record, std::int32_t issueMode) {
  HandToPrinter(issueMode == kIssueAuto ? BuildIsmSlipText(record) + kEsc + u"@" : BStr());
}

}  // namespace pelmar::covernote::modPrintCN
