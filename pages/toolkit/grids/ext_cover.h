#pragma once
// ExtCover: the extended covers chosen for a motor policy, one row per cover: the cover type (a
// list filled from the extended-cover catalogue), its sum insured, percentage and premium. The
// cover's method code decides which amounts show editable. The premium pages host it with their
// links lnkExtAdd and lnkExtDelete; the entry state saves the rows and rebuilds the table.
//
// Catalogue record (SourceArray): code, description, percentage, default premium, minimum
// premium, method code, separated by U+FFFE.
//
// System parameters: 1008 the "Add Named Driver" cover, 1021 the "All Driver" cover, 1069 the
// NCD-relief cover.
#include <cstdint>
#include <vector>

#include "pages/toolkit/grids/editable_grid.h"

namespace pelmar::toolkit::grids {

class ExtCover : public EditableGrid {
 public:
  explicit ExtCover(GridHost& host);
  ~ExtCover() override;

  static constexpr char16_t kRowPrefix[] = u"ExtendedCover";
  static constexpr char16_t kTableId[] = u"ExCovTbl";

  bool BuildHeader(const dom::ElementPtr& oEEC, const dom::ElementPtr& oExtCoverHeaderCont);
  bool BuildUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oExtCoverCont, const std::vector<BStr>& SourceArray);

  void Add(const BStr& sExtCoverCode, const BStr& sSumInsured, const BStr& sPercentage, const BStr& sPremium,
           const BStr& sMethod, bool UserValuePremium);
  void AddDisplayExtCover(const BStr& sExtCoverCode, const BStr& sSumInsured, const BStr& sPercentage,
                          const BStr& sPremium, bool UserValuePremium);

  std::int32_t GetNoOfExtCover();
  // Copies the rows with a cover into the arrays (sized by the caller; 9 past their end);
  // UserInExtPrm is replaced by a copy of the user-premium flags, Recalculate by NeedRecalculate.
  void GetExtCover(std::vector<BStr>& ExtCode, std::vector<BStr>& ExtMethod, std::vector<BStr>& ExtPercentage,
                   std::vector<BStr>& ExtPremium, std::vector<BStr>& ExtMinPremium, std::vector<BStr>& ExtSumInsured,
                   std::vector<bool>& UserInExtPrm, bool& Recalculate);
  // The catalogue lookup: the first record whose code matches sets the four outputs; with no
  // match they keep what they held. A record of fewer than six fields raises 9.
  static void GetExtCoverDetails(const BStr& ExtCoverCode, const std::vector<BStr>& SourceArray, BStr& Method,
                                 BStr& MinPremium, BStr& DefaultPremium, BStr& Percentage);
  // True when any row holds the NCD-relief cover; the arguments do not change the answer.
  bool CheckNCDReliefExtendedCoverage(const BStr& ExtCoverCode, std::int32_t RowIndex);
  // Writes the sum insured, unchanged, into the first row holding the cover.
  void AutoDefaultWindscreenSI(const BStr& ExtCoverCode, const BStr& ExtCoverSI);
  void Reset() { needRecalculate_ = false; }
  // Removes the highlighted row (EditableGrid::RemoveRow): a cover removed is a premium factor
  // changed, so the premium wants recalculating; a removal that took no cover marks nothing.
  void RemoveRow();

  bool NeedRecalculate() const { return needRecalculate_; }
  const std::vector<bool>& UserPremiumFlags() const { return userPremiumFlags_; }

 protected:
  BStr RowPrefix() const override { return kRowPrefix; }
  BStr KeyField() const override { return u"cboExtendedCoverType"; }
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;
  KeptRow KeepRow(const dom::ElementPtr& row, std::int32_t index) override;
  void AddKeptRow(const KeptRow& kept) override;

 private:
  void AddRow(bool display, const BStr& code, const BStr& sumInsured, const BStr& percentage, const BStr& premium,
              const BStr& method, bool userValuePremium);
  void HighlightRow(std::int16_t row);
  void CoverTypeChanged(std::int16_t row);
  void ValidatePremium(std::int16_t row);
  void ValidateSumInsured(std::int16_t row);
  void ValidatePercentage(std::int16_t row);
  void ApplyMethod(const BStr& method, const dom::ElementPtr& row);
  void ClearRow(const dom::ElementPtr& row);
  bool IsCoverInOtherRow(const BStr& code, std::int32_t row);
  BStr GetConflictingDriverCover(const BStr& code, std::int32_t row);
  bool IsNCDReliefCover(const BStr& code);
  void SetUserPremiumFlag(std::int32_t row, bool value);

  std::vector<BStr> sourceArray_;
  std::vector<bool> userPremiumFlags_;
  bool needRecalculate_ = false;
  dom::ElementPtr headerContainer_;
  dom::ElementPtr bodyContainer_;
};

}  // namespace pelmar::toolkit::grids
