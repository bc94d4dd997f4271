#pragma once
// clsCNSubmit: the script class of the front end's submission page. Apart from the save dialog
// (BrowseFile) and the preview (PreviewSubmission, through CNSubDlg) it passes the script's input
// to one server operation and answers the error number, U+FFFB and the result. It ships twice, in
// cnstock_pages and in cn_submission: the same code under two class identifiers, interfaces and
// member orders (ReadSysParam after PreviewSubmission in cn_submission), dispatch ids following
// each order. It keeps no state between calls.
//
// Server operations: "UlvoGIUWR.CoverNote.ExportTransaction", "…BrowseOSSubmission",
// "…ReadSubmission", "…WriteSubmission", "…ReadSubmissionEx", "DazoRodazaded.Find.FindSystemParameter",
// "DazoRodazaded.Maintenance.BrowseClassType", "DazoRodazaded.Maintenance.ReadAgent".
#include <cstdint>
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"

namespace pelmar::cncontrol {

// Where the export field chosen last is kept (HKEY_LOCAL_MACHINE).
inline constexpr char16_t kExportFieldKey[] = u"Software\\Torvane\\Ulvo\\Pelmar\\UI";
inline constexpr char16_t kExportFieldValue[] = u"Non-Motor Cover Note Export Field ID";

// The two registrations.
enum class CNSubmitRegistration { CoverNoteControl, CoverNoteSubmission };
inline const Guid CLSID_clsCNSubmit = Guid::Of(u"{77968569-CAC9-4463-A0F1-D8EE1DE32C15}");
inline const Guid IID_clsCNSubmit = Guid::Of(u"{6956EAE7-11FA-4639-8222-06D5190D06F8}");
inline const Guid CLSID_clsCNSubmitSub = Guid::Of(u"{2B0DD229-E43F-4E4C-8D31-EA0707F87295}");
inline const Guid IID_clsCNSubmitSub = Guid::Of(u"{3A37DDCC-4EA0-4D1E-B1C4-C8ACDAEED417}");
inline constexpr char16_t kCNSubmitProgId[] = u"PelmarUICoverNoteControl.clsCNSubmit";
inline constexpr char16_t kCNSubmitSubProgId[] = u"UlvoUICoverNoteSubYelt.clsCNSubmit";
inline constexpr std::int32_t kCNSubmitFirstDispId = 0x60030000;

class clsCNSubmit : public AutomationObject {
 public:
  explicit clsCNSubmit(CNSubmitRegistration registration) : registration_(registration) {}
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;

  BStr BrowseFile(BStr& strSubmissionNo);
  BStr ExportCNSFile(BStr& strInput);
  Variant CacheFieldID(BStr& SelectedFieldID);
  BStr GetCacheFieldID();
  BStr BrowseOSCoverNotes(BStr& strInput);
  BStr ReadSubmission(BStr& strInput);
  BStr ReadSysParam(BStr& strInput);
  BStr WriteSubmission(BStr& strInput);
  BStr ReadSubmissionEx(BStr& strInput);
  BStr BrowseClassType(BStr& strInput);
  BStr PreviewSubmission(BStr& strSubNum, BStr& strAgentCode, BStr& strData, std::int32_t& enmClass);
  BStr ReadAgent(BStr& strInput);

 private:
  CNSubmitRegistration registration_;
};

// The member names in slot order of a registration.
const std::vector<const char16_t*>& CNSubmitSlotOrder(CNSubmitRegistration registration);
// The registration of the class in cnstock_pages or in cn_submission.
ClassInfo CNSubmitClassInfo(CNSubmitRegistration registration);

}  // namespace pelmar::cncontrol
