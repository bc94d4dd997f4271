#pragma once
// frmProposalForm: the motor proposal form printed pre-filled after a commercial vehicle's cover
// note is issued, in English and in Malay, from "\Data\ProposalForm.txt" (a header line and one
// data row of 84 columns, every name and value followed by a tab, each line ended by CR LF).
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::covernote {

// The 84 columns of the data file, in file order.
#define PELMAR_PROPOSAL_FORM_COLUMNS(X) \
  X(PROPOSERNAME) X(AGENTNAME) X(COVERNOTENO) X(ADDRESS) X(POSTCODE) X(OLDIC) \
  X(NEWIC) X(NATIONALITY) X(GENDER) X(AGE) X(DOB) X(OCCUPATION) \
  X(HOMETELNO) X(OFFTELNO) X(HANDPHONE) X(EMAIL) X(DRVLICENSENO) X(DRVLICENSECLS) \
  X(MAKEMODEL) X(SUMINSURED) X(VEHNO) X(VEHCARDNO) X(CC) X(USEOFVEH) \
  X(YRMANUFACT) X(ENGNO) X(CHASSISNO) X(COVERTYPE) X(HPOWNER) X(EFFTIME) \
  X(EFFDATE) X(EXPIRYDATE) X(NAME1) X(OLDIC1) X(NEWIC1) X(AGE1) \
  X(NAME2) X(OLDIC2) X(NEWIC2) X(AGE2) X(RELATION1) X(RELATION2) \
  X(OCCUPATION1) X(OCCUPATION2) X(ADDBENEFIT) X(TYPEOFGOODS) X(Q7AYes) X(Q7BYes) \
  X(Q7CYes) X(Q8TownTaxi) X(Q8ExpBus) X(Q8SchoolBus) X(Q8HireCarCh) X(Q8OutTaxi) \
  X(Q8StageBus) X(Q8TourBus) X(Q8HireCarHr) X(Q8Limo) X(Q8FactoryBus) X(Q8MiniBus) \
  X(Q8OtherBus) X(Q7ANo) X(Q7BNo) X(Q7CNo) X(CompCover) X(TPCover) \
  X(CPermitUse) X(APermitUse) X(FleetUse) X(BusUse) X(TaxiUse) X(HireCarUse) \
  X(OwnGoodsUse) X(HireRwdUse) X(CraneUse) X(ForestryUse) X(ConstrUse) X(OthersUse) \
  X(NewTran) X(RenewTran) X(ExtTran) X(TransferTran) X(Male) X(Female) \

// The texts of one proposal-form print, one member per column; a tick box holds its mark ("X")
// when ticked and is empty otherwise.
struct ProposalFormPrintData {
#define PELMAR_PROPOSAL_FORM_MEMBER(name) BStr name;
  PELMAR_PROPOSAL_FORM_COLUMNS(PELMAR_PROPOSAL_FORM_MEMBER)
#undef PELMAR_PROPOSAL_FORM_MEMBER
};

const report::ReportLayout& ProposalFormLayout();

class ProposalFormReport {
 public:
  ProposalFormReport();
  // Clears the failure flag, writes the data file, opens the data environment on it, refreshes the
  // report and shows it. Any error sets the flag and shows its number, CR LF and description.
  void PrintPFormEx(const ProposalFormPrintData& data, bool& proposalPrintFailed, report::DataEnvironment& deProposalForm);
  // The data row: every value followed by a tab (line breaks of the address, additional benefits and
  // goods as blanks; double quotes of the use as apostrophes).
  static BStr GetPrintDetails(const ProposalFormPrintData& data);
  static BStr GetDataFileHeader();
  // Replaces the data file with the text and a CR LF.
  static void WriteDataFile(const BStr& text);
  report::Report& Report() { return report_; }

 private:
  report::Report report_;
};

}  // namespace pelmar::covernote
