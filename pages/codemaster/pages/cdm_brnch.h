#pragma once
// CDMBrnch ("CDMBrnch.htm"): the branch table on the page cycle; code `txtBranchCode`, fields
// description, address (the non-blank lines joined by CR LF), postal code, telephone, fax and
// general-ledger prefix. Beside the postal code `lblCity` shows its town and state, named from the
// state list read at load ("DazoRodazaded.Maintenance.BrowseState"), or "-" for a branch without a
// postal code and after a reset. The address shows every stored line (the fourth and further
// joined to the third) and is written back line by line, each trimmed, a blank one left out.
#include <vector>

#include "pages/codemaster/pages/code_table_page.h"
#include "pages/toolkit/address_boxes.h"

namespace pelmar::codemaster {

class CDMBrnch : public CodeTablePage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void txtPostalCode_onblur();
  // The town and state of a postal code into lblCity; a blank code changes nothing.
  void ShowTownAndState(const BStr& postalCode);
  const std::vector<BStr>& StateList() const { return states_; }

 protected:
  std::u16string_view CodeBoxId() const override { return u"txtBranchCode"; }
  BStr TakeTableName() override { return u"Branch"; }
  BStr TitleDetail() const override { return u"Branch"; }
  BStr EmptyCodeMessage() const override { return u"Please enter a Branch Code!"; }
  BStr BackOption() const override { return u"'Branch'"; }
  BStr SearchArgument() const override { return u"SearchBranch"; }
  void BeforeSetUp() override;
  void SetUpFields() override;
  void ShowFields(const std::vector<BStr>& fields) override;
  std::vector<BStr> ScreenFields() const override;
  bool FieldsComplete() const override;
  void ClearFields() override;

 private:
  // The state records as read at load; a list that could not be read is empty.
  std::vector<BStr> states_;
  // The address as read and its three boxes.
  toolkit::AddressBoxes address_{3};
};

}  // namespace pelmar::codemaster
