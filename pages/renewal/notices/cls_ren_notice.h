#pragma once
// clsRenNotice: the class the front end's renewal-notice page creates
// ("PelmarRenewalNotices.clsRenNotice") to read an agent's renewal list, read a system parameter,
// print the notices of the ticked rows and have the report web server e-mail a notice. It keeps
// no state; the forms it prints on belong to the component (RenNoticeModule).
#include <cstdint>

#include "platform/automation/com.h"

namespace pelmar::renewal {

inline const Guid CLSID_clsRenNotice = Guid::Of(u"{3B8E51C2-7D94-4A06-B1E3-5F2A9C7D0E41}");
inline const Guid IID__clsRenNotice = Guid::Of(u"{3B8E51C3-7D94-4A06-B1E3-5F2A9C7D0E41}");
inline constexpr std::u16string_view kRenNoticeProgId = u"PelmarRenewalNotices.clsRenNotice";
inline constexpr std::int32_t kRenNoticeFirstDispId = 0x60030000;
// The component's title: the caption of its message boxes.
inline constexpr char16_t kRenNoticeTitle[] = u"PelmarRenewalNotices";

inline constexpr std::u16string_view kRenewalListAppId = u"DazoRodazaded.Agent.ReadRenListPelmarReport";
inline constexpr std::u16string_view kNoticeQueryAppId = u"DazoRodazaded.Agent.ExecuteSQLPelmarReport";
inline constexpr std::u16string_view kSystemParameterAppId = u"DazoRodazaded.Find.FindSystemParameter";
inline constexpr std::u16string_view kUiKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";

inline constexpr char16_t kEmailSent[] = u"Email sent. Please check your email.";
inline constexpr char16_t kEmailFailed[] = u"Email failed to send. Please retry later.";

// The notice statement of one renewal-list row: the 144 columns of the record from RenewalList
// for the cover-note number and expiry date, each value one SQL literal.
BStr NoticeQuery(BStrView coverNoteNumber, BStrView expiryDate);

// The interface, its methods in their fixed order.
class _clsRenNotice {
 public:
  virtual ~_clsRenNotice() = default;
  virtual BStr ReadRenewalList(const BStr& SearchBy, const BStr& AgentCode, const BStr& VehNo, const BStr& Insured,
                               const BStr& PolNo) = 0;                   // 1
  virtual BStr ReadSysParam(BStr& strInput) = 0;                         // 2
  virtual Variant PrintRenewalNotice(BStr& strPrintRecords) = 0;         // 3
  virtual Variant EmailRenewalNotice(BStr& strData) = 0;                 // 4
};

class clsRenNotice : public AutomationObject, public _clsRenNotice {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  // The status, U+FFFB and the server's reply (status 1 for an empty reply with status 0). An
  // error shows one box and gives an empty text.
  BStr ReadRenewalList(const BStr& SearchBy, const BStr& AgentCode, const BStr& VehNo, const BStr& Insured,
                       const BStr& PolNo) override;
  // The parameter's value; empty for a non-zero status. Traps nothing.
  BStr ReadSysParam(BStr& strInput) override;
  // Prints the notice of each row (U+FFFF between rows, U+FFFE between fields: field 2 the
  // cover-note number, field 5 the expiry date), one preview after the other. The first error
  // shows one box and ends the run.
  Variant PrintRenewalNotice(BStr& strPrintRecords) override;
  // Opens the report web server's mail page with the five items (U+FFFD between them) and system
  // parameter 1111, encoded; tells whether the page could be opened. An error shows one box.
  Variant EmailRenewalNotice(BStr& strData) override;
};

}  // namespace pelmar::renewal
