#pragma once
// CDMVhMdl ("CDMVhMdl.htm"): the vehicle-model table on the page cycle; code `txtVehModelCode`,
// fields description, make, body, capacity, unit, seats, estimated value, loading and excess
// flags, PIAM make and PIAM model. The make, body, unit and PIAM make lists are read at load; the
// PIAM model list follows the PIAM make ("DazoRodazaded.Maintenance.BrowsePIAMVehicleModel").
// A save checks capacity and seats to be above 0 (1210008, "Invalid entry"); Select searches by
// the description.
#include <vector>

#include "pages/codemaster/pages/code_table_page.h"

namespace pelmar::codemaster {

inline constexpr std::u16string_view kPiamModelBrowse = u"DazoRodazaded.Maintenance.BrowsePIAMVehicleModel";

class CDMVhMdl : public CodeTablePage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void Select() override;
  // The PIAM model list of the chosen PIAM make, nothing chosen.
  void cboPIAMMake_onchange();
  // Capacity and seats above 0; a text that is no number raises 13.
  bool NumberCheck();

 protected:
  std::u16string_view CodeBoxId() const override { return u"txtVehModelCode"; }
  BStr TakeTableName() override { return u"VehicleModel"; }
  BStr TitleDetail() const override { return u"Vehicle Model"; }
  BStr EmptyCodeMessage() const override { return u"Please enter a Vehicle Model Code!"; }
  BStr BackOption() const override { return u"'Vehicle Model'"; }
  BStr SearchArgument() const override { return u"SearchVehicleModel"; }
  void SetUpFields() override;
  void ShowFields(const std::vector<BStr>& fields) override;
  std::vector<BStr> ScreenFields() const override;
  bool FieldsComplete() const override;
  bool FieldsValid() override { return NumberCheck(); }
  void ClearFields() override;
};

}  // namespace pelmar::codemaster
