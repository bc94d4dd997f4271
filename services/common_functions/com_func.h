#pragma once
// ComFuncClass, the common script functions: what the front end's scripts get of the page toolkit
// (server date and date rules, identity-card, phone, e-mail and postcode checks, code lists from
// the server or the local tables, session values in the registry, wrappers of the utility classes,
// catalogue and plain message boxes, a generic remote call and two text-file writers).
//
// Failures reach the script as automation errors (ComError); only the remote-call members hand
// error numbers back as values. The local-table switch and the shared Formatting object live per
// thread: each thread that uses the class reads "Use Local Table" once.
#include <cstdint>
#include <memory>

#include "platform/automation/com.h"
#include "platform/automation/variant.h"

namespace pelmar::uiutility {
class IFormatting;
}

namespace pelmar::services {

inline const Guid CLSID_ComFuncClass = Guid::Of(u"{92620E98-1111-4189-89B4-1650ADB3BEFD}");
inline const Guid IID__ComFuncClass = Guid::Of(u"{282FAC6E-9045-4E98-AC5D-56069FEF1BD7}");
// Earlier identifiers of the same interface that the class still answers for.
inline const Guid IID__ComFuncClass_2 = Guid::Of(u"{F57D3983-60C0-4CED-B2D4-28ABA731CA9F}");
inline const Guid IID__ComFuncClass_1 = Guid::Of(u"{A00E9E52-FEFA-11D6-BA31-0010A4F7DA70}");
inline const Guid LIBID_PelmarUIComClass = Guid::Of(u"{86606C0E-72A3-44E4-A6EB-43B935C72585}");
inline constexpr std::u16string_view kComFuncProgId = u"PelmarUIComClass.ComFuncClass";
inline constexpr std::u16string_view kComFuncVersionedProgId = u"PelmarUIComClass.ComFuncClass.1";
// Dispatch id of member n (1 to 62) is kComFuncFirstDispId + n - 1.
inline constexpr std::int32_t kComFuncFirstDispId = 0x60030000;
inline constexpr int kComFuncMemberCount = 62;

namespace comfunc {
inline constexpr std::u16string_view kPelmarKey = u"Software\\Torvane\\Ulvo\\Pelmar";
inline constexpr std::u16string_view kUiKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";
inline constexpr std::u16string_view kUserIdKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";
inline constexpr std::u16string_view kECNoteKey = u"Software\\Torvane\\Ulvo\\Pelmar\\eCNote";
inline constexpr std::u16string_view kInvalidDataTitle = u"Invalid Data";

// What one thread keeps for every ComFuncClass object on it (a ThreadState of the deliverable:
// from its first use until the thread ends; tests reset it).
struct ThreadValues {
  BStr useLocalTable;                                   // "" until read
  std::shared_ptr<uiutility::IFormatting> formatter;    // created at first use
};
ThreadValues& CurrentThreadValues();
}  // namespace comfunc

class ComFuncClass : public AutomationObject {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  // ---- dates and values
  BStr FormatDateToString(const BStr& strDate, const BStr& strFormat);                           // 1
  BStr CompareDate(const BStr& str1stDate, const BStr& str2ndDate);                              // 2
  BStr DateDifference(const BStr& strDate);                                                      // 3
  BStr DateDifference2(const BStr& strInterval, const BStr& strStartDate, const BStr& strEndDate);  // 4
  Variant GetCurrentDate();                                                                       // 30
  Variant GetCurrentTime();                                                                       // 31
  Variant GetCurrentDateTime();                                                                   // 32
  BStr GetExpiryDate(const BStr& dtEffectiveDate);                                               // 33
  BStr GetEffectiveTime(const BStr& EffectiveDate);                                              // 34
  Variant FormatNumberToString(const Variant& strNumber, std::int16_t lngDecimal);               // 37
  std::int32_t toLng(const BStr& strValue);                                                      // 43
  double toDbl(const BStr& strValue);                                                            // 44
  bool IsTypeOf(const Variant& strInput, std::int16_t intType);                                  // 46
  BStr toUniCode(const BStr& strInput);                                                          // 47
  Variant AddDate(const BStr& strInterval, double dblNumber, const Variant& strDate);            // 51
  bool IsGreaterDate(const BStr& str1stDate, const BStr& str2ndDate);                            // 52

  // ---- identity, phone, e-mail, postcode and cover-note number checks
  std::int32_t CheckIsCoverNoteNum(const BStr& ValueToCheck, BStr& RetMsg, BStr& RetMsgTitle);   // 5
  BStr DoPostCodeValidation(BStr& PostCode);                                                     // 39
  void GetCityAndState(const BStr& PostCode, BStr& City, BStr& State);                           // 40
  bool CheckOldIC(const BStr& sOldIC);                                                           // 53
  BStr CheckIC(const BStr& sIC);                                                                 // 54
  bool CheckNewIC(const BStr& sNRIC);                                                            // 55
  Variant CheckInvalidNRIC(const BStr& strNRIC);                                                 // 60
  bool CheckInvalidPhone(const BStr& PhoneNumber, bool bIsMobile);                               // 61
  Variant CheckInvalidEmail(const BStr& strEmail);                                               // 62

  // ---- code lists and server calls
  BStr GetMotorClass(const BStr& strInput);                                                      // 6
  BStr GetMotorClassCode(const BStr& CoverType);                                                 // 7
  BStr GetCoverType();                                                                           // 8
  BStr GetMedicCover();                                                                          // 9
  BStr GetMedicCoverByClass(const BStr& strInput);                                               // 10
  BStr GetMedicPlan(const BStr& strInput);                                                       // 11
  BStr GetState();                                                                               // 12
  BStr GetMotorTariffRegion();                                                                   // 13
  BStr GetBranch();                                                                              // 14
  BStr GetAgentName(const BStr& AgentCode);                                                      // 15
  BStr GetSysParameterValue(std::int32_t SysParaCode);                                           // 18
  BStr ExecuteClientProxy(const BStr& strAppID, const BStr& strInput);                           // 45
  BStr GetCNCancelReason();                                                                      // 48
  BStr GetClassType();                                                                           // 49
  BStr GetGlobalState();                                                                         // 50
  BStr GetECNoteStatus(const BStr& CoverNoteNo, const BStr& VehicleNumber);                      // 58
  std::int32_t CheckRoadTaxCNStatus(const BStr& strCoverNote);                                   // 59

  // ---- utility wrappers, message boxes and files
  std::int32_t DisplayMsgBox(std::int32_t MsgBoxCode, const BStr& strTitle, const BStr& strOptionalMsg1,
                             const BStr& strOptionalMsg2, const BStr& strOptionalMsg3);          // 16
  void ExportTextFile(const BStr& strPath, const BStr& strInput);                                // 17
  BStr Utility_Find(const BStr& strFunction, const Variant& strSource);                          // 29
  BStr Utility_Validation(const BStr& strFunction, const Variant& strInput, const Variant& strInput1,
                          const Variant& strInput2);                                             // 35
  BStr Utility_Formatting(const BStr& strFunction, const Variant& strInput, const Variant& strInput1,
                          const Variant& strInput2);                                             // 36
  std::int32_t DisplayCustomMsgBox(const BStr& strMsgBody, const BStr& strTitle, std::int32_t MsgBoxStyle);  // 38
  void CacheDialogData(const BStr& strFilePath, const BStr& Data);                               // 41

  // ---- registry and session values
  BStr GetKeyUseLocalTable();                                                                    // 19
  BStr GetCachedAgentCode();                                                                     // 20
  BStr GetCachedAgentType();                                                                     // 21
  BStr GetCachedUserID();                                                                        // 22
  void UpdateAgtCodeReg(const BStr& strRegKeyValue);                                             // 23
  void UpdateUserInd(const BStr& strValue);                                                      // 24
  BStr GetUserIndReg();                                                                          // 25
  void UpdateAgtTypeReg(const BStr& strRegKeyValue);                                             // 26
  BStr GetKeyHttpUrl();                                                                          // 27
  BStr GetKeyHttpsUrl();                                                                         // 28
  BStr GetInstallationPath();                                                                    // 42
  Variant SetUIReg(const BStr& strValueName, const BStr& strValue);                              // 56
  Variant SetECNoteReg(const BStr& strValueName, const BStr& strValue);                          // 57

  // ---- shared steps
  // The thread's local-table switch as a number: 0 server, anything else the local tables. An
  // empty or missing "Use Local Table" reads as 0 and is read again at the next call.
  std::int32_t LocalTableSwitch();
  // The thread's shared Formatting object.
  static uiutility::IFormatting& SharedFormatter();
  // The server's current date and time as a date (the local clock when the server gives none).
  static double ServerNow();
  // A message box of the checks: OK button, exclamation icon.
  static void ShowCheckMessage(const BStr& text, const BStr& title);
};

}  // namespace pelmar::services
