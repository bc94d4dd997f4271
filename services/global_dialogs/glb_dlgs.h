/*
 * Declares an automation class that serves the front end's dialog scripts. Callers reach it either
 * early bound, through the fixed vtable of _clsGlbDlgs, or late bound, through the dispatch ids
 * its member table assigns. Both routes end in the same overrides of clsGlbDlgs, so the interface
 * order and the member-table numbering must stay in step. Errors caught by the class's handlers go
 * through CaptureErr into a per-thread ErrState, which RunTimeError later shows. The NCD progress
 * keeps its own per-thread state, and the glbdlgs namespace gathers helpers shared by the member
 * files.
 */
#pragma once
// clsGlbDlgs, the global dialogs class: the back ends of the login and enquiry dialogs, the version
// check, small server readers, registry and recent-list readers for the front end's scripts, the
// export file dialog and the NCD-cancellation progress.
//
// Every parameter is passed by reference. Members that report errors to the script raise
// ComError; members with their own handler report through RunTimeError and return an empty result.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pages/toolkit/sql_text.h"
#include "platform/automation/com.h"
#include "platform/automation/variant.h"

namespace pelmar::services {

// Class id registered through Class(); changing it makes this a different class to every client
// that creates it by id.
inline const Guid CLSID_clsGlbDlgs = Guid::Of(u"{36A5340E-5292-47F4-BA41-8F4184D8B537}");
// The interface id Supports accepts besides the base's, and the only interface Class() lists.
inline const Guid IID__clsGlbDlgs = Guid::Of(u"{C834935D-1B4B-4324-8D97-0F0CD291EA8F}");
inline const Guid LIBID_PelmarUIGlobalDialogs = Guid::Of(u"{FA11DE97-C4FC-4088-9DF6-BE5DE0EEA116}");
// The two ProgIds registered with the class: a version-independent one and one ending in ".1".
inline constexpr std::u16string_view kGlbDlgsProgId = u"PelmarUIGlobalDialogs.clsGlbDlgs";
inline constexpr std::u16string_view kGlbDlgsVersionedProgId = u"PelmarUIGlobalDialogs.clsGlbDlgs.1";
// The project name: the default title of its message boxes and the source of errors without one.
inline constexpr std::u16string_view kGlbDlgsProject = u"PelmarUIGlobalDialogs";
// Dispatch id of member n (1 to 40) is kGlbDlgsFirstDispId + n - 1.
inline constexpr std::int32_t kGlbDlgsFirstDispId = 0x60030000;

// The default interface. The order of the members is fixed: early-bound callers (the fax cover
// page calls GetRegUrl, the 24th) rely on it.
class _clsGlbDlgs {
 public:
  // Virtual so an object can be destroyed through a pointer to the interface.
  virtual ~_clsGlbDlgs() = default;
  virtual BStr GetSystemInfo() = 0;                                                                     // 1
  virtual BStr GetVersion() = 0;                                                                        // 2
  // Answers the chosen file name, or empty when the dialog was cancelled or failed.
  virtual BStr ShowBrowseDlg(BStr& m_sSubmissionNo) = 0;                                                // 3
  // Shows what CurrentErr() holds for the calling thread, so it only reports something after
  // CaptureErr has run on that thread.
  virtual void RunTimeError() = 0;                                                                      // 4
  // Late-bound calls convert all four arguments to text and write back any the implementation
  // changes.
  virtual BStr ExportTransaction(BStr& m_sUserID, BStr& m_sSubmissionNo, BStr& m_sLoginID, BStr& sField) = 0;  // 5
  virtual void CacheFieldID(BStr& SelectedFieldID) = 0;                                                 // 6
  // Returns a Variant so that a failed read can answer Empty instead of text.
  virtual Variant GetRegCNExpFldID() = 0;                                                               // 7
  virtual Variant ReturnRenewalResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) = 0;  // 8
  virtual void MsgUnknownError() = 0;                                                                   // 9
  virtual Variant ReturnCoverNoteResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                         BStr& m_sUserID) = 0;                                          // 10
  virtual Variant ReturnPolicyResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) = 0;  // 11
  virtual Variant ReturnProposalResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                        BStr& m_sClassGrp, BStr& m_sUserID) = 0;                        // 12
  virtual Variant ReturnOpenCoverResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                         BStr& m_sUserID) = 0;                                          // 13
  virtual Variant ReturnUserIDResults(BStr& strSelSearchVal, BStr& strTxtSearchVal) = 0;                // 14
  virtual Variant ReturnClaimStatusResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) = 0;  // 15
  virtual Variant ReturnSubmissionListResult(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                             BStr& strDateFrmVal, BStr& strDateToVal, BStr& m_sUserID) = 0;  // 16
  virtual Variant ReturnQuotationResult(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sUserID,
                                        BStr& m_sLoginID, BStr& strDateFrmVal, BStr& strDateToVal) = 0;  // 17
  virtual Variant ReturnClientResult(BStr& strSelSearchVal, BStr& strTxtSearchVal) = 0;                 // 18
  // Answers the error number, the answer and a connected flag joined by the parameter separator,
  // or "101" when the id or the password is empty.
  virtual BStr VerifyUser(BStr& strUserID, BStr& strPassword, BStr& strShowMsg) = 0;                    // 19
  // Refuses any location outside the fixed four-part root, and some keys inside it; the
  // implementation lists the rules.
  virtual BStr GetRegistry(BStr& strLocation, BStr& strValue) = 0;                                      // 20
  virtual BStr GetCNoteNumber(BStr& strInput) = 0;                                                      // 21
  // The one numeric parameter: for late-bound calls, the first argument is converted with ToLong.
  virtual BStr DisplayNo(std::int32_t& Selection) = 0;                                                  // 22
  // The argument is ignored; the implementation takes the installation path from the registry.
  virtual BStr ReadTempFile(BStr& g_sInstallationPath) = 0;                                             // 23
  // Answers the proxy URL cut after its last slash, or empty when the value cannot be read.
  virtual BStr GetRegUrl() = 0;                                                                         // 24
  // Answers "1" when the DWORD reads -1, otherwise its decimal text.
  virtual BStr GetFullOnlineInd() = 0;                                                                  // 25
  virtual Variant ReturnRenewalResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                         BStr& strBookmarkVal) = 0;                                     // 26
  // The only Variant parameter: the dispatcher passes the fifth argument through as it is, so the
  // callee can store any type in it.
  virtual Variant ReturnCoverNoteResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                           BStr& m_sUserID, Variant& strBookmarkValue) = 0;             // 27
  virtual Variant ReturnPolicyResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                        BStr& strBookmarkValue) = 0;                                    // 28
  virtual Variant ReturnProposalResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                          BStr& m_sClassGrp, BStr& m_sUserID, BStr& strBookmarkVal) = 0;  // 29
  virtual Variant ReturnPaymentListResult(BStr& strSelSearchVal, BStr& strPayType, BStr& strTxtSearchVal,
                                          BStr& strDateFrmVal, BStr& strDateToVal, BStr& strAgentCode) = 0;  // 30
  virtual Variant ReturnSubmissionAuthorizationResult(BStr& strSelSearchVal, BStr& strTxtSearchVal,
                                                      BStr& m_sLoginID, BStr& strDateFrmVal, BStr& strDateToVal,
                                                      BStr& strAgentCode, BStr& strAuthorization,
                                                      BStr& m_sUserID) = 0;                             // 31
  virtual BStr CheckVersion() = 0;                                                                      // 32
  virtual BStr ReadSubmissionAuthorizationDetails(BStr& strSubmissionList) = 0;                         // 33
  virtual BStr ShowNCDProgress(BStr& sCoverNote) = 0;                                                   // 34
  virtual BStr GetSysDateTime() = 0;                                                                    // 35
  // The only member answering bool; late-bound callers receive it wrapped in a Variant.
  virtual bool CoverNoteUploaded(BStr& sCoverNote) = 0;                                                 // 36
  virtual BStr ReadCreditCardForAgent(BStr& strAgent) = 0;                                              // 37
  virtual BStr ReadTableBy1Key(BStr& strTableName, BStr& strFieldName, BStr& strFieldValue) = 0;        // 38
  virtual BStr ReadOnlinePaymentDetails(BStr& strOnlinePaymentId) = 0;                                  // 39
  virtual BStr ReadSysParam(BStr& strInput) = 0;                                                        // 40
};

// The state of one NCD-cancellation progress, kept per thread until the next progress.
struct NcdProgressState {
  BStr g_sNCDTimeOut;
  BStr g_sNCDField16;
  std::vector<BStr> g_aNCDRequest;
  BStr g_sNCDRefNo;
  std::vector<BStr> g_aNCDResponse;
  bool requestFailed = false;  // the request could not be written
};
NcdProgressState& CurrentNcdState();

// The error the class's handlers caught last on this thread (what RunTimeError reports).
struct ErrState {
  // Stays 0 until a handler captures an error; before that, RunTimeError shows 0 with empty texts.
  std::int32_t number = 0;
  BStr description;
  // CaptureErr never leaves this empty: an error that has no source gets the project name.
  BStr source;
};
// Returns the thread_local record defined in glb_dlgs.cpp; it is a reference, so writes persist
// for the rest of the thread.
ErrState& CurrentErr();
// Takes the exception being handled into CurrentErr().
void CaptureErr();

// AutomationObject supplies late binding through Members() and Supports(), and _clsGlbDlgs
// supplies the early-bound vtable; both paths reach the overrides below.
class clsGlbDlgs : public AutomationObject, public _clsGlbDlgs {
 public:
  // True for the default interface id, or for any id the base supports.
  bool Supports(const Guid& iid) const override;
  // Returns a table that is built on the first call and then shared by all instances.
  const MemberTable* Members() const override;
  // Static, so the deliverable can list the class without creating an instance.
  static ClassInfo Class();

  BStr GetSystemInfo() override;
  BStr GetVersion() override;
  BStr ShowBrowseDlg(BStr& m_sSubmissionNo) override;
  void RunTimeError() override;
  BStr ExportTransaction(BStr& m_sUserID, BStr& m_sSubmissionNo, BStr& m_sLoginID, BStr& sField) override;
  void CacheFieldID(BStr& SelectedFieldID) override;
  Variant GetRegCNExpFldID() override;
  Variant ReturnRenewalResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) override;
  void MsgUnknownError() override;
  Variant ReturnCoverNoteResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                 BStr& m_sUserID) override;
  Variant ReturnPolicyResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) override;
  Variant ReturnProposalResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID, BStr& m_sClassGrp,
                                BStr& m_sUserID) override;
  Variant ReturnOpenCoverResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                 BStr& m_sUserID) override;
  Variant ReturnUserIDResults(BStr& strSelSearchVal, BStr& strTxtSearchVal) override;
  Variant ReturnClaimStatusResults(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID) override;
  Variant ReturnSubmissionListResult(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                     BStr& strDateFrmVal, BStr& strDateToVal, BStr& m_sUserID) override;
  Variant ReturnQuotationResult(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sUserID, BStr& m_sLoginID,
                                BStr& strDateFrmVal, BStr& strDateToVal) override;
  Variant ReturnClientResult(BStr& strSelSearchVal, BStr& strTxtSearchVal) override;
  BStr VerifyUser(BStr& strUserID, BStr& strPassword, BStr& strShowMsg) override;
  BStr GetRegistry(BStr& strLocation, BStr& strValue) override;
  BStr GetCNoteNumber(BStr& strInput) override;
  BStr DisplayNo(std::int32_t& Selection) override;
  BStr ReadTempFile(BStr& g_sInstallationPath) override;
  BStr GetRegUrl() override;
  BStr GetFullOnlineInd() override;
  Variant ReturnRenewalResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                 BStr& strBookmarkVal) override;
  Variant ReturnCoverNoteResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID, BStr& m_sUserID,
                                   Variant& strBookmarkValue) override;
  Variant ReturnPolicyResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                BStr& strBookmarkValue) override;
  Variant ReturnProposalResultsEx(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID, BStr& m_sClassGrp,
                                  BStr& m_sUserID, BStr& strBookmarkVal) override;
  Variant ReturnPaymentListResult(BStr& strSelSearchVal, BStr& strPayType, BStr& strTxtSearchVal,
                                  BStr& strDateFrmVal, BStr& strDateToVal, BStr& strAgentCode) override;
  Variant ReturnSubmissionAuthorizationResult(BStr& strSelSearchVal, BStr& strTxtSearchVal, BStr& m_sLoginID,
                                              BStr& strDateFrmVal, BStr& strDateToVal, BStr& strAgentCode,
                                              BStr& strAuthorization, BStr& m_sUserID) override;
  BStr CheckVersion() override;
  BStr ReadSubmissionAuthorizationDetails(BStr& strSubmissionList) override;
  BStr ShowNCDProgress(BStr& sCoverNote) override;
  BStr GetSysDateTime() override;
  bool CoverNoteUploaded(BStr& sCoverNote) override;
  BStr ReadCreditCardForAgent(BStr& strAgent) override;
  BStr ReadTableBy1Key(BStr& strTableName, BStr& strFieldName, BStr& strFieldValue) override;
  BStr ReadOnlinePaymentDetails(BStr& strOnlinePaymentId) override;
  BStr ReadSysParam(BStr& strInput) override;

  // ---- private procedures of the NCD-cancellation progress
  // True when the cover note holds an ISM confirmation that can be cancelled.
  bool FindNCDConfirmation(const BStr& coverNoteNumber);
  // VerifyUser calls this with code "1120" to fill in the number of inactivity days in its
  // message.
  BStr ReadParameterByCode(const BStr& code);
  void LoadNCDCancelRequest(const BStr& coverNoteNumber);
};

// Helpers shared by the members.
namespace glbdlgs {
// The toolkit's one quoting helper and its checks: the way text goes into SQL text or a search input.
using toolkit::QuoteSql;
using toolkit::IsSqlIdentifier;
using toolkit::IsSqlValue;
// "n" U+FFFB "answer".
BStr StatusAndAnswer(std::int32_t error, const BStr& answer);
// True when a cover-note number has the form of one: a series code, "-" and digits (blanks around
// and commas ignored), checked here without a server call.
bool IsCoverNoteNumberForm(const BStr& number);
}  // namespace glbdlgs

}  // namespace pelmar::services
