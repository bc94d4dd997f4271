#pragma once
// Driver: the named persons of a motor policy, one row each with name, IC number, date of birth,
// licence date, gender, occupation and relationship to the insured. The vehicle page builds it
// into divNPersonHeader and divNPerson with its links lnkAddNPerson and lnkDeleteNPerson. While the
// user edits a row the grid applies the first-row rule, normalises IC numbers (a new-format number
// gives the date of birth), and checks the driver's age and the licence date against the minimum
// driving age.
//
// System parameters: 1030 the name an empty first row receives, 1009 the occupation that read-only
// rows show blank, 1097 and 1098 the minimum driving age for motorcycles and for other classes,
// 1060 the characters an IC number must not hold.
#include <cstdint>
#include <vector>

#include "pages/toolkit/grids/editable_grid.h"

namespace pelmar::toolkit::grids {

class Driver : public EditableGrid {
 public:
  explicit Driver(GridHost& host);
  ~Driver() override;

  static constexpr char16_t kRowPrefix[] = u"rowDrv";
  static constexpr char16_t kHeaderTableId[] = u"NpTbl";

  // Raises the error again when the header cannot be built.
  bool BuildHeader(const dom::ElementPtr& oEEC, const dom::ElementPtr& oDriverHeaderDiv);
  // False (no message) when the body cannot be built.
  bool BuildUI(const dom::ElementPtr& oEEC, const dom::ElementPtr& oDriverDiv);

  void Add(const BStr& sNamedPerson, const BStr& sICNumber, const BStr& sDOB, const BStr& sLicenceDate,
           const BStr& sGender, const BStr& sOccupation, const BStr& sRelationship);
  // A read-only row; no check runs. Errors are shown, not raised.
  void AddDisplayDriver(const BStr& sNamedPerson, const BStr& sICNumber, const BStr& sDOB, const BStr& sLicenceDate,
                        const BStr& sGender, const BStr& sOccupation, const BStr& sRelationship);
  // The row of a company insured: name, number and gender on a grey background; it can never be
  // highlighted. Errors are shown, not raised.
  void AddDisplayCompany(const BStr& sNamedPerson, const BStr& sICNumber, const BStr& sDOB,
                         const BStr& sLicenceDate, const BStr& sGender, const BStr& sOccupation,
                         const BStr& sRelationship);

  std::int32_t GetNoOfDrivers();
  std::int32_t GetNoOfDriversRow();
  // Checks the dates of every row (no message): a date before 1900 or a licence date that does
  // not leave the minimum driving age is emptied, focused and selected. False when any was.
  bool CheckDOBDrivingLicense();
  // The named rows, trimmed, at positions from 0 (arrays sized by the caller); "" as licence number.
  void GetNamedDrivers(std::vector<BStr>& NamedDriver, std::vector<BStr>& arrICNo, std::vector<BStr>& arrDOB,
                       std::vector<BStr>& arrLicenceDate, std::vector<BStr>& arrLicenceNo,
                       std::vector<BStr>& arrGender, std::vector<BStr>& arrOccupation,
                       std::vector<BStr>& arrRelationship);

  // The text tests of IC numbers.
  static bool IsNewNRIC(BStrView text);
  static bool IsOldNRIC(BStrView text);

 protected:
  BStr RowPrefix() const override { return kRowPrefix; }
  BStr KeyField() const override { return u"txtDrv"; }  // also decides whether a row can be deleted
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override;
  KeptRow KeepRow(const dom::ElementPtr& row, std::int32_t index) override;
  void AddKeptRow(const KeptRow& kept) override;

 private:
  enum class RowKind { Editable, Display, Company };
  dom::ElementPtr AppendDriverRow(RowKind kind);
  void FillList(const dom::ElementPtr& list, const std::vector<BStr>& records);
  void CheckFirstDriverName(std::int16_t row);
  void ValidateICNumber(std::int16_t row);
  void ValidateDOB(std::int16_t row);
  void ValidateLicenceDate(std::int16_t row);
  bool CheckDriverAge(const BStr& dateOfBirth);
  // The minimum driving age of the class type (system parameter 1097 or 1098).
  BStr ClassMinimumAge();
  // The minimum driving age in force: the one last stored, else the class type's.
  std::int32_t MinimumAgeInForce();
  void ShowLicenceMessage(std::int32_t drivingYears, std::int32_t minimum, std::int32_t age);

  dom::ElementPtr headerContainer_;
};

}  // namespace pelmar::toolkit::grids
