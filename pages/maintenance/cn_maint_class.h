#pragma once
// CNMaintClass (deliverable covernote_maint, type library "PelmarUICNMaint"): the script class of
// the cover-note maintenance page ("CNMaint") and of the reprint screen ("PrintSpecific"). The
// page calls lnkGo_onClick first: it checks the number in the page's text box, reads the cover
// note and returns its main data as one row of 25 texts joined by U+FFFF (or "-1" when the number
// is refused). The other methods work on what that read left in the module state of the thread:
// the agent's contract and the open-cover check, the cancellation, and the reprints of the cover
// note (read afresh), its proposal form, schedule and certificate and ISM NCD slip.
//
// Server operations:
//   "UlvoGIUWR.CoverNote.Read"                     user U+FFFB number U+FFFB agent U+FFFB "0"
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt"     the cover note's latest NCD request
//   "UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo"    reference U+FFFE "1"
//   "Cavrel.Find.FindMotorClass"                   "0", "1", "2"
//   "Cavrel.Find.Browse"                           "3" (scopes of cover)
//   "DazoRodazaded.Find.Browse"                    "2" (system parameters), "0" (designations)
//   "UlvoGIUWR.CoverNote.CheckAgentContract"       agent U+FFFB class
//   "UlvoGIUWR.CoverNote.CancelWithReason"         user U+FFFB number U+FFFB agent U+FFFB data
//   "UlvoGIUWR.CoverNote.UpdateProposalPrinted"    number
//   "UlvoGIUWR.CoverNote.UpdatePrintSCI"           number
//   "DazoRodazaded.Agent.GetName"                  agent code
#include <cstdint>
#include <vector>

#include "pages/maintenance/cn_maint_state.h"
#include "platform/automation/com.h"
#include "platform/automation/variant.h"

namespace pelmar::maintenance {

inline const Guid LIBID_PelmarUICNMaint = Guid::Of(u"{2B8E41C7-5D3A-4F0E-9C61-7A2F08D4E915}");
inline const Guid CLSID_CNMaintClass = Guid::Of(u"{071C9432-FB11-4C4B-B22E-101C4EE2CB52}");
inline const Guid IID__CNMaintClass = Guid::Of(u"{433F31B5-0FC5-4A74-90FD-0E8250D7DB50}");
inline constexpr std::u16string_view kCNMaintTypeLibrary = u"PelmarUICNMaint";
inline constexpr std::u16string_view kCNMaintProgId = u"PelmarUICNMaint.CNMaintClass";
inline constexpr std::int32_t kCNMaintFirstDispId = 0x60030000;

// The rounding of an amount due to a multiple of 0.05 (see RoundAmountDue).
struct RoundedAmount {
  bool set = false;  // false: the amount's last character is no digit
  BStr adjustment;   // "0.00", "0.01", "0.02"
  BStr amount;       // the new amount as plain decimal text
};

class _CNMaintClass {
 public:
  virtual ~_CNMaintClass() = default;
  virtual BStr lnkGo_onClick(Variant& TextBoxName, Variant& sScreen) = 0;       // 1
  virtual std::int32_t CheckAgentContract() = 0;                                 // 2
  virtual std::int32_t CheckOpenCover(BStr& sVehNo) = 0;                         // 3
  virtual std::int32_t CancelCoverNote(BStr& sCoverNoteNo, BStr& sCoverNoteData) = 0;  // 4
  virtual Variant PrintPForm(BStr& CNoteNo) = 0;                                 // 5
  virtual void InitArraySchedule() = 0;                                          // 6
  virtual Variant PrintCert(BStr& CNoteNo) = 0;                                  // 7
  virtual Variant PrintSchedulePC(BStr& CNoteNo, BStr& VehType) = 0;             // 8
  virtual Variant PrintCNote(BStr& CNoteNo) = 0;                                 // 9
  virtual BStr GetRegistry(BStr& strLocation, BStr& strValue) = 0;               // 10
  virtual Variant PrintISMSlip(BStr& CNoteNo) = 0;                               // 11
};

class CNMaintClass : public AutomationObject, public _CNMaintClass {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  BStr lnkGo_onClick(Variant& TextBoxName, Variant& sScreen) override;
  std::int32_t CheckAgentContract() override;
  std::int32_t CheckOpenCover(BStr& sVehNo) override;
  std::int32_t CancelCoverNote(BStr& sCoverNoteNo, BStr& sCoverNoteData) override;
  Variant PrintPForm(BStr& CNoteNo) override;
  void InitArraySchedule() override;
  Variant PrintCert(BStr& CNoteNo) override;
  Variant PrintSchedulePC(BStr& CNoteNo, BStr& VehType) override;
  Variant PrintCNote(BStr& CNoteNo) override;
  // Reads a value under HKLM "Software\Torvane\Ulvo\Pelmar" only; never below "Security" nor the
  // default value of the "UserId" key (E_ACCESSDENIED).
  BStr GetRegistry(BStr& strLocation, BStr& strValue) override;
  Variant PrintISMSlip(BStr& CNoteNo) override;

  // The amount's size rounded to a multiple of 0.05 by its last digit, the sign kept: "0"/"5"
  // unchanged "0.00"; "1"/"6" down 0.01; "2"/"7" down 0.02; "3"/"8" up 0.02; "4"/"9" up 0.01.
  static RoundedAmount RoundAmountDue(const BStr& amount);
  // The issue mode of the machine: the last of the five "Cover Note Issue …" values that is 1.
  std::int32_t WorkOutIssueMode();

 private:
  std::int32_t ReadCoverNote(const BStr& number);
  void ClearMaintRecord();
  void FillMaintRecord(const BStr& number, const std::vector<BStr>& fields);
  std::int32_t FindLastNCDRequest(const BStr& number);
  std::int32_t ReadNCDRequest(const BStr& reference);
  void FillNCDRecord(const std::vector<BStr>& fields);
  BStr BuildRow(std::int32_t status) const;
  bool ConfirmPrintCoverNote(const BStr& number);
  // False (after catalogue message 2010050) unless a read filled the record for this number.
  bool HoldsReadOf(const BStr& number);

  std::int32_t NCDLookupStatus = 0;
};

}  // namespace pelmar::maintenance
