// ComFuncClass: wrappers of the utility classes, message boxes and the two text-file writers.
#include <limits>

#include "client/message/message.h"
#include "client/text/delimited.h"
#include "client/uiutility/find.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/ui/msgbox.h"
#include "services/common_functions/com_func.h"

namespace pelmar::services {

namespace {

using namespace uiutility;

template <class I>
std::shared_ptr<I> CreateUtility(const Guid& clsid) {
  auto object = std::dynamic_pointer_cast<I>(CreateObject(clsid));
  if (!object) ThrowHr(E_NOINTERFACE);
  return object;
}

// A failed HRESULT becomes an automation error. Success codes, including ones other than S_OK,
// pass.
void Check(HRESULT hr) {
  if (Failed(hr)) ThrowHr(hr);
}

// These helpers follow VB conversion rules. Input they cannot convert raises the matching VB
// error.
double AsDate(const Variant& v) { return vb::CDate(v); }
Currency AsCurrency(const Variant& v) { return vb::CCur(v); }
std::int32_t AsLong(const Variant& v) { return vb::CLng(v); }
// A magnitude beyond float's range, such as 1e39, raises error 6 before the narrowing cast instead
// of turning into infinity.
float AsSingle(const Variant& v) {
  double d = vb::CDbl(v);
  if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) RaiseError(6);
  return static_cast<float>(d);
}
BStr AsText(const Variant& v) { return vb::CStr(v); }

}  // namespace

// Only "Browse", "FindMotorClass" and "GetClassGroup" are served. Any other name returns an empty
// string without creating a Find object.
BStr ComFuncClass::Utility_Find(const BStr& strFunction, const Variant& strSource) {
  if (strFunction != u"Browse" && strFunction != u"FindMotorClass" && strFunction != u"GetClassGroup") return BStr();
  auto find = CreateUtility<IFind>(CLSID_Find);
  // GetClassGroup takes strSource as text and returns the group number as text.
  if (strFunction == u"GetClassGroup") {
    BStr code = AsText(strSource);
    std::int32_t group = 0;
    Check(find->GetClassGroup(code, group));
    return ToText(group);
  }
  NullableBStr results;
  MotorUIFindResultConstants status{};
  // strSource is read as a number and cast to the source or class enumeration. A null result comes
  // back as an empty string.
  if (strFunction == u"Browse")
    Check(find->Browse(results, static_cast<MotorUIFindSourceConstants>(AsLong(strSource)), status));
  else
    Check(find->FindMotorClass(results, static_cast<MotorUIFindClassConstants>(AsLong(strSource)), status));
  return results.value_or(BStr());
}

// Accepts only the sixteen names listed; any other name returns an empty string before a
// Validation object is created. The result is the check's message text, while GetScopeOfCover
// returns its scope number as text.
BStr ComFuncClass::Utility_Validation(const BStr& strFunction, const Variant& strInput, const Variant& strInput1,
                                      const Variant& strInput2) {
  static const std::u16string_view kNames[] = {
      u"CheckIssueDate", u"CheckAccidentDate", u"CheckCapacity", u"CheckCoverDate", u"CheckDOB",
      u"CheckEffectiveDate", u"CheckExtSumInsured", u"CheckInsuredPeriod", u"CheckLicenseDate",
      u"CheckOpenCoverEffectiveDate", u"CheckPercentage", u"CheckPremium", u"CheckSeatCapacity",
      u"CheckSumInsured", u"CheckYearMade", u"GetScopeOfCover"};
  // The name match is exact and case-sensitive.
  if (std::find(std::begin(kNames), std::end(kNames), strFunction) == std::end(kNames)) return BStr();

  auto v = CreateUtility<IValidation>(CLSID_Validation);
  const BStr& f = strFunction;
  BStr message;
  VariantBool ok = kVariantFalse;
  if (f == u"CheckIssueDate") {
    double issue = AsDate(strInput);
    auto cover = static_cast<CoverTypeEnum>(AsLong(strInput1));
    Check(v->CheckIssueDate(issue, cover, message, ok));
  } else if (f == u"CheckAccidentDate") {
    Check(v->CheckAccidentDate(AsDate(strInput), message));
  } else if (f == u"CheckCapacity") {
    Check(v->CheckCapacity(AsCurrency(strInput), message));
  } else if (f == u"CheckCoverDate") {
    // The first date is converted into a local first, so a bad strInput raises its error before
    // strInput1 is converted. As two function arguments, their order of evaluation would be
    // unspecified. The locals in later branches serve the same purpose.
    double issue = AsDate(strInput);
    Check(v->CheckCoverDate(issue, AsDate(strInput1), message, ok));
  } else if (f == u"CheckDOB") {
    Check(v->CheckDOB(AsDate(strInput), message));
  } else if (f == u"CheckEffectiveDate") {
    Check(v->CheckEffectiveDate(AsDate(strInput), message));
  } else if (f == u"CheckExtSumInsured") {
    Check(v->CheckExtSumInsured(AsCurrency(strInput), message));
  } else if (f == u"CheckInsuredPeriod") {
    double effective = AsDate(strInput);
    Check(v->CheckInsuredPeriod(effective, AsDate(strInput1), message));
  } else if (f == u"CheckLicenseDate") {
    Check(v->CheckLicenseDate(AsDate(strInput), message));
  } else if (f == u"CheckOpenCoverEffectiveDate") {
    Check(v->CheckOpenCoverEffectiveDate(AsDate(strInput), message));
  } else if (f == u"CheckPercentage") {
    Check(v->CheckPercentage(AsSingle(strInput), message));
  } else if (f == u"CheckPremium") {
    Currency premium = AsCurrency(strInput);
    Check(v->CheckPremium(premium, AsCurrency(strInput1), message));
  } else if (f == u"CheckSeatCapacity") {
    // CLng comes first, then the 16-bit range check. For example, 40000 raises error 6 instead of
    // wrapping.
    std::int32_t seats = AsLong(strInput);
    if (seats < std::numeric_limits<std::int16_t>::min() || seats > std::numeric_limits<std::int16_t>::max())
      RaiseError(6);
    Check(v->CheckSeatCapacity(static_cast<std::int16_t>(seats), message));
  } else if (f == u"CheckSumInsured") {
    Currency sum = AsCurrency(strInput);
    auto scope = static_cast<MotorUIValidCoverConstants>(AsLong(strInput1));
    Check(v->CheckSumInsured(sum, scope, AsText(strInput2), message));
  } else if (f == u"CheckYearMade") {
    std::int32_t year = AsLong(strInput);
    Check(v->CheckYearMade(year, message));
  } else {  // GetScopeOfCover
    MotorUIValidCoverConstants scope{};
    Check(v->GetScopeOfCover(AsText(strInput), scope));
    return ToText(scope);
  }
  return message;
}

// Each call creates its own Formatting object, not the thread's shared one. Only strInput is read.
BStr ComFuncClass::Utility_Formatting(const BStr& strFunction, const Variant& strInput, const Variant&,
                                      const Variant&) {
  using Check4 = HRESULT (IFormatting::*)(BStr&, BStr&, BStr&, VariantBool&);
  // These four checks share one signature, so they run through one loop instead of four branches.
  static const std::pair<std::u16string_view, Check4> kBoolChecks[] = {
      {u"CheckIsPercentage", &IFormatting::CheckIsPercentage},
      {u"CheckIsCurrency", &IFormatting::CheckIsCurrency},
      {u"CheckIsNumericCode", &IFormatting::CheckIsNumericCode},
      {u"CheckIsYear", &IFormatting::CheckIsYear},
  };
  const BStr sep(client::ParamSeparator);
  for (const auto& [name, check] : kBoolChecks) {
    if (strFunction != name) continue;
    auto formatting = CreateUtility<IFormatting>(CLSID_Formatting);
    // The checks take their text by reference, so they get a converted copy. Any change made to
    // the copy is not returned.
    BStr copy = AsText(strInput), msg, title;
    VariantBool status = kVariantFalse;
    Check(((*formatting).*check)(copy, msg, title, status));
    // The result is the message, the title and "True" or "False", joined by ParamSeparator.
    return msg + sep + title + sep + (status != kVariantFalse ? u"True" : u"False");
  }
  if (strFunction == u"CheckIsCoverNoteNumber" || strFunction == u"CheckIsCoverNoteBookNumber") {
    auto formatting = CreateUtility<IFormatting>(CLSID_Formatting);
    BStr copy = AsText(strInput), msg, title;
    std::int32_t status = 0;
    if (strFunction == u"CheckIsCoverNoteNumber")
      Check(formatting->CheckIsCoverNoteNumber(copy, msg, title, status));
    else
      Check(formatting->CheckIsCoverNoteBookNumber(copy, msg, title, status));
    // The same layout as above, but the last part is the numeric status as text.
    return msg + sep + title + sep + ToText(status);
  }
  if (strFunction == u"FormatYear") {
    auto formatting = CreateUtility<IFormatting>(CLSID_Formatting);
    std::int32_t year = 0;
    Check(formatting->FormatYear(AsText(strInput), year));
    return ToText(year);
  }
  if (strFunction == u"FormatDate") {
    auto formatting = CreateUtility<IFormatting>(CLSID_Formatting);
    BStr text;
    Check(formatting->FormatDate(AsDate(strInput), text));
    return text;
  }
  return BStr();
}

// pressed starts at 0 and is returned as the Message component leaves it. The two remaining
// message slots are passed empty.
std::int32_t ComFuncClass::DisplayMsgBox(std::int32_t MsgBoxCode, const BStr& strTitle, const BStr& strOptionalMsg1,
                                         const BStr& strOptionalMsg2, const BStr& strOptionalMsg3) {
  auto message = CreateUtility<client::IMessage>(client::CLSID_Message);
  std::int32_t pressed = 0;
  message->MessageBox(MsgBoxCode, strTitle, strOptionalMsg1, strOptionalMsg2, strOptionalMsg3, u"", u"", pressed);
  return pressed;
}

std::int32_t ComFuncClass::DisplayCustomMsgBox(const BStr& strMsgBody, const BStr& strTitle,
                                               std::int32_t MsgBoxStyle) {
  // The style bits go straight to the platform box, so the script chooses buttons and icon. The
  // result is the id of the pressed button.
  return ui::MessageBox(ui::GetActiveWindow(), strMsgBody, strTitle, static_cast<std::uint32_t>(MsgBoxStyle));
}

void ComFuncClass::ExportTextFile(const BStr& strPath, const BStr& strInput) {
  // The file holds the new text alone: a longer earlier export leaves nothing behind.
  files::WriteUnicodeText(files::ToLocalPath(strPath), strInput, files::ByteOrderMark::Without);
}

// The file path argument is not read. The text always goes to Temp\mySelect.txt under the
// installation path, written with a byte order mark, unlike ExportTextFile.
void ComFuncClass::CacheDialogData(const BStr& /*strFilePath*/, const BStr& Data) {
  BStr installation = GetInstallationPath();
  files::WriteUnicodeText(files::ToLocalPath(installation + u"\\Temp\\mySelect.txt"), Data,
                          files::ByteOrderMark::With);
}

}  // namespace pelmar::services
