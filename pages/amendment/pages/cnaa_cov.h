#pragma once
// CNAACov, the Cover tab of the amendment screen ("CNAACov.htm", tab id "COVCover"): the page built
// and locked at every load, the state shown, the read of a cover note for amendment and the
// client block of the insured.
//
// Server operations used:
//   "UlvoGIUWR.CoverNote.ReadAdmin"  number U+FFFB agent U+FFFB "0"   the administrator's record
//   "UlvoGIUWR.CoverNote.Read"       document U+FFFB agent U+FFFB "1" a transfer's or extension's
//   "Cavrel.Policy.Read"             document U+FFFB agent U+FFFB "1" cover note or policy
//   "UlvoGlobal.Client.Read"         client code                       one client record
//   "UlvoGlobal.Client.Validate"     name U+FFFB identity number       the clients that match
//   "Cavrel.Find.Browse"             "6" U+FFFB class code             the uses of a class
//
// A read answered 0 whose record the page cannot take (short, an amount or date it cannot read)
// changes nothing of the state and shows catalogue message 1319999 under "Get Cover Note"; Save is
// disabled at the start of every read.
#include <array>
#include <cstdint>
#include <vector>

#include "pages/amendment/pages/page_classes.h"

namespace pelmar::amendment {

inline constexpr char16_t kReadAdminAppId[] = u"UlvoGIUWR.CoverNote.ReadAdmin";
inline constexpr char16_t kGetCoverNoteTitle[] = u"Get Cover Note";
// What ReadCoverNote gives for a reply of status 0 whose record the page cannot take.
inline constexpr std::int32_t kUnreadableRecordStatus = -1;

class CNAACov : public AmendmentTabPage {
 public:
  CNAACov() : AmendmentTabPage(covernote::kTabCover) {}
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  // ---- the page ----
  // The uses of the state's class into cboClassUse; errors shown.
  void GetUse();
  void BuildPage();
  void ApplyEntryState();
  void LockPage();
  // The nine rating flags the load keeps across the state's application.
  using KeptFlags = std::array<bool, 10>;
  KeptFlags SaveFlags() const;
  void RestoreFlags(const KeptFlags& kept);

  // ---- transaction type, premium tab and class, as the load runs them ----
  void cboTransactionType_onchange();
  void SelectPremiumTabByDate();
  void RefreshPremiumTab();
  bool optPrivateCover_onclick();
  bool optCommercialCover_onclick();
  bool optMotorcycleCover_onclick();
  // 0 private, 1 motorcycle, 2 commercial.
  void SetClassGroup(std::int32_t group);
  void cboClassCode_onchange();

  // ---- reading a cover note ----
  bool cmdReadCNoteNo_onclick();
  void cmdreadcnoteno_onkeydown();
  void txtCoverNoteNumber_onkeypress();
  // The read's status: the server's error number (98 for a record the page cannot take).
  std::int32_t ReadCoverNote(const BStr& number);
  void LoadCoverNoteRecord(const BStr& number, const std::vector<BStr>& fields);
  void ReadOriginalDocument(const BStr& documentNumber);
  void LoadOriginalRecord(bool coverNote, const std::vector<BStr>& fields);
  void ReadCoverNoteClient();

  // ---- the client block ----
  void cmdReadClientCode_onclick();
  void cmdReadClientCode_onkeypress();
  void cmdSearchClientCode_onclick();
  void cmdSearchClientCode_onkeypress();
  void txtClientCode_onkeypress();
  void chkNewAdd_onclick();
  bool optCompanyType_onclick();
  bool optPersonalType_onclick();
  void txtBusinessRegistration_onblur();
  void txtNRIC_onblur();
  // The client record of a code, or "" after the read's message.
  BStr ReadClient(const BStr& code);
  void FillClientFields(const BStr& record);
  void StoreClientRecord(const BStr& record);
  void FillValidatedClient(const BStr& record);
  void ClearClientAddress();
  void RestoreClientAddress();
  void SetCompanyInsuredFields();
  void SetPersonalInsuredFields(bool clicked);
  void ApplyInsuredType();

  // ---- the field rules ----
  void cboState_onchange();
  bool optFTZYes_onclick();
  bool optFTZNo_onclick();
  void txtTrailerNumber_onblur();
  void txtEffectiveDate_onkeypress();
  void txtExpiryDate_onkeypress();
  void txtEffectiveDate_onblur();
  void txtExpiryDate_onblur();
  void txtDateOfIssue_onblur();
  void txtLicenseDate_onblur();
  void txtAddress_onblur();
  void txtPostal_onblur();
  void txtName_onblur();
  void txtHouseTel_onblur();
  void txtBizTel_onblur();
  void txtMobileTel_onblur();
  void txtEmail_onblur();
  bool txtOldNRIC_onclick();
  void txtOldNRIC_onblur();
  void txtEmail_onkeypress();
  void txtVehicleNumber_onkeypress();
  void txtVehicleNumber_onblur();
  void cboMotorCoverCode_onchange();
  void txtMortgagee_onkeypress();
  void cmdSelectMortgagee_onclick();
  bool cmdSelectMortgagee_onkeypress();
  void cmdSelectMortgagee_onmouseover();

  // The behaviour last attached to txtLicenseDate (0: none).
  std::int32_t LicenseDateBehaviour = 0;
  // The trailer number the last blur of txtTrailerNumber saw.
  BStr LastTrailerNumber;

 private:
  // Set while the state is applied: the class-type handlers then keep the named persons.
  bool applyingState_ = false;
  // One validation call and what its answer leads to.
  void ValidateClient(const BStr& name, const BStr& identity);
  void FillAddressBoxes(const BStr& address);
  // A box's trimmed value into a column of the client write, when it and the client code are filled.
  void KeepForClientWrite(BStrView box, std::size_t column, bool upper);
};

}  // namespace pelmar::amendment
