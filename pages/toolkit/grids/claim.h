#pragma once
// Claim: the claims experience the insured declares, one row per past claim: accident date,
// vehicle number, insurer, nature of loss or injury and amount claimed. A row's other fields are
// editable only while its accident date is filled; a typed date must pass the accident-date rule.
// The NCD tab hosts it with its links lnkAccAdd and lnkAccDelete.
#include <cstdint>
#include <vector>

#include "pages/toolkit/grids/editable_grid.h"

namespace pelmar::toolkit::grids {

class Claim : public EditableGrid {
 public:
  explicit Claim(GridHost& host);
  ~Claim() override;

  static constexpr char16_t kRowPrefix[] = u"ACCLOGROW";
  static constexpr char16_t kHeaderTableId[] = u"ClaimHeaderTbl";
  // The accident-date pattern (the component's resource text 3001).
  static constexpr char16_t kAccidentDatePattern[] = u"dd-MMM-yyyy";

  // Raises the error again when the header cannot be built.
  bool BuildHeader(const dom::ElementPtr& oEEC, const dom::ElementPtr& oClaimHeaderDiv);
  // False (no error) when the body cannot be built.
  bool BuildUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oClaimDiv);

  void Add(const BStr& sAccDate, const BStr& sVehNo, const BStr& sInsurer, const BStr& sNature, const BStr& sClaim);
  void AddDisplayClaim(const BStr& sAccDate, const BStr& sVehNo, const BStr& sInsurer, const BStr& sNature,
                       const BStr& sClaim);

  std::int32_t GetNoOfClaims();
  // The rows with an accident date, trimmed, at positions from 0 (arrays sized by the caller).
  void GetClaims(std::vector<BStr>& ClaimDate, std::vector<BStr>& VehicleNo, std::vector<BStr>& Insurer,
                 std::vector<BStr>& NatureOfLoss, std::vector<BStr>& Amount);

 protected:
  BStr RowPrefix() const override { return kRowPrefix; }
  BStr KeyField() const override { return u"txtACCDATE"; }  // also decides whether a row can be deleted
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;
  KeptRow KeepRow(const dom::ElementPtr& row, std::int32_t index) override;
  void AddKeptRow(const KeptRow& kept) override;

 private:
  dom::ElementPtr AddRow(bool display, const BStr& accDate, const BStr& vehNo, const BStr& insurer,
                         const BStr& nature, const BStr& claim);
  void ValidateAccidentDate(std::int16_t row);
  void ValidateClaimAmount(std::int16_t row);
  void EnableRowFields(const BStr& date, const dom::ElementPtr& row);
};

}  // namespace pelmar::toolkit::grids
