#pragma once
// COVMain, the frame page of the cover-note screen ("COVMain.htm"): it decides the entry mode from
// the hand-over cookies, loads the lists and settings every tab uses, inserts the tab and command
// buttons, empties the entry, hands a document over to the Cover tab and opens it. Every command
// of the screen (toolbar buttons and tabs) arrives through its hidden element "UIF_ID_Msg".
//
// Commands written into "UIF_ID_Msg" while another command runs: a tab id is dispatched at once
// (inside the running command); any other command waits in a queue and is dispatched when the
// running command has ended, in the order written. So the reset that the save workflow raises
// after an issue runs after the save and its proposal-form follow-up.
//
// Server operations used:
//   "Cavrel.Find.Browse"  "3", "1", "0", "2", "7"           scope of cover, body, make, unit, region
//   "DazoRodazaded.Find.Browse"  "3", "0", "7", "10", "11", "13", "14"
//                                                           state, occupation, security device,
//                                                           phone and mobile prefixes, town, risk location
//   "UlvoGlobal.Client.Find"  "1" to "4"                    nationality, occupation, business, country
//   "Cavrel.Premium.GetMotorTariffRegionByAgentCode" agent  the agent's tariff region
//   "Cavrel.Find.FindExtendedCoverDetails" class U+FFFB cover   the extended-cover catalogue
//   "UlvoGIUWR.CoverNote.CancelWithReason" number U+FFFB agent U+FFFB reason U+FFFB "C"
#include <deque>
#include <optional>

#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/premium_calc.h"

namespace pelmar::covernote {

class COVMain : public CoverNotePage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  // The command event: reads the command from "UIF_ID_Msg" and dispatches it (or queues it, see
  // above).
  void UIF_ID_Msg_onpropertychange();

  bool IsLoaded = false;
  // False while a save runs until a cover note has been written.
  bool IsCoverNoteSaved = false;

  // ---- the page's own steps ----
  void LoadStartupLists();
  void ReadHandOverDocument();
  void InsertTabs();
  void InsertCommandButtons();
  void ClearPageState();
  // True when the command needs no transaction password or the user gave it.
  bool CheckTransactionPassword(const BStr& command);
  void LoadExtendedCoverCatalogue();
  void ResetEntry();
  void CancelCoverNote();
  // A renewal whose identifying fields changed: new business, or the change undone and stop set.
  void ConfirmRenewalChanges(bool& stop);
  // 0 the Cover tab, 1 the NCD tab: tells the user its data are incomplete and opens it.
  void ShowIncompleteSection(std::int32_t section);

  // ---- commands of the issue workflow, the premium calculation and printing ----
  // Each is one method (tests replace them).
  // The save, issue and reissue workflow ("cmdPrint", "cmdReprint", "cmdSave").
  virtual void SaveCoverNote();
  // The premium calculations of "cmdCalculate": the rated one on "COVNPrem", else the tariff one.
  // Each tells the issue that starts it whether the premium held is now that of the values held.
  virtual premium_calc::Calculated CalculateTariffPremium();
  virtual premium_calc::Calculated CalculateRatedPremium();
  // The proposal form after the issue of a commercial cover note.
  virtual void PrintProposalForm();
  // The ISM NCD request items of the tab being left.
  virtual void CollectNCDRequestData(const BStr& tabId, const dom::DocumentPtr& page);
  // The direct print of the cover note under entry: the tab shown saved into the entry, the print
  // record filled from the entry state and printed as the office prints cover notes (printer text
  // in the office's issue mode, or the report of the insured type and consent). Errors are shown
  // as the page shows an unexpected error.
  virtual void PrintFromEntry();

  // ---- the save workflow's stretches (cov_main_issue.cpp: checks, numbering, confirmation;
  // cov_main_write.cpp: the write record, the ISM NCD confirmation, the write and what follows) ----
  // What one run of the save workflow hands from stretch to stretch.
  struct IssueRun {
    BStr Number;                 // the number to issue
    std::int32_t IssueMode = 0;  // how this office prints cover notes (0 manual ... 4 e-cover note)
    std::int32_t IssueType = 0;  // sent with the issue confirmation and the write
    BStr Record;                 // the cover-note write record
  };
  // How this office issues and prints cover notes: the five "Cover Note Issue ..." values of the
  // "UI" key, read in order; each that reads 1 sets both (the last one set wins), none leaves 0.
  static void ReadIssueMode(IssueRun& run);
  // The pre-issue prompts; true to go on.
  virtual bool CheckBeforeIssue();
  // A new insured: true to go on.
  virtual bool CheckNewInsured();
  // Empties the client code when the insured is not the client that was read.
  void KeepOrClearClientCode();
  // The issue confirmation; true when the user confirms.
  virtual bool ConfirmIssue(const BStr& replacedNumber, const BStr& number, const BStr& documentNumber,
                            const BStr& name, const BStr& totalPremium, const BStr& motorCoverCode,
                            std::int32_t issueType);
  // The cover note an issue replaces: the entry's number for an existing cover note, else empty.
  BStr GetReplacedCoverNoteNumber();

  // ---- the checks, numbering and confirmation of the save workflow (cov_main_issue.cpp,
  // cov_main_checks.cpp) ----
  // Each stretch answers true to go on; false means it has told the user and the run stops.
  bool CheckEntryFields();
  bool CheckDuplicatesAndPremium();
  // After the recalculation an issue started (none: nothing to calculate), true when the premium
  // held is calculated for the values about to be written; else the message no one has shown yet
  // (the unknown error of a rated call, the decline of a tariff's loading) and false.
  bool PremiumPricedForIssue(std::optional<premium_calc::Calculated> outcome, bool rated);
  bool SettleCoverNoteNumber(IssueRun& run);
  bool ConfirmAndBuildRecord(IssueRun& run);
  // The document of the entry (a policy or a renewal) exists for the transaction type.
  bool CheckDocumentPolicy(const BStr& documentNumber, const BStr& transactionType);
  // The road-tax-purposes cover note of a vehicle ("" when the server has none).
  BStr ReadRoadTaxPurposesCoverNote(const BStr& input);
  // The server requires the anti-money-laundering details for the transaction type and class.
  virtual bool IsAMLAContractType();
  // The vehicle and trailer sums insured (the premium calculation's check).
  virtual bool CheckSumsInsured();
  // The online payment of pay mode "W"; false when the user did not pay.
  bool TakeOnlinePayment();
  // Selects and focuses the element when its tab is shown, else only switches to the tab.
  void ShowFieldOnTab(const BStr& tabId, const BStr& elementId);
  // The premium tab of the entry: "COVOPrem" for "O", else the rated or the tariff tab.
  BStr EntryPremiumTab() const;

  // The six sections of the write record, in the order they are concatenated.
  BStr BuildCoverNoteRecord();
  BStr BuildISMFields();
  BStr BuildOccupationFields();
  BStr BuildLoadingFields();
  BStr BuildPDPAField();
  BStr BuildGSTFields();
  // The ISM NCD confirmation at issue and its cancellation after a refused write.
  virtual void ConfirmNCDWithISM();
  virtual void CancelISMConfirmation();
  void ResetNCDToZero();
  // The write loop with its statuses and decisions, then printing and the next entry.
  virtual void WriteCoverNote(IssueRun& run);

  // ---- the write and what follows it (cov_main_write.cpp) ----
  // The ISM request data are complete; else the Cover or NCD incomplete-data notice and false.
  bool CheckISMRequestData();
  // ISM's confirmation answer applied to the entry's NCD and previous-insurer fields (nothing
  // when no answer was received).
  void ApplyISMConfirmation();
  // The NCD progress form: sends the request the entry state holds and waits for ISM's answer.
  virtual void ShowNCDProgress();
  // The cover note the server filed, printed as the office's issue mode prints cover notes.
  virtual void PrintIssuedCoverNote(const BStr& number, std::int32_t issueMode);
  // The payment acknowledgement receipt of an online payment.
  virtual void PrintPaymentAcknowledgement(const BStr& number);
  // "cmdPrint" in "IssueCN", "cmdReprint" in "ReissueCN", else "".
  BStr ActionButtonOfMode() const;
  // After a refused write: the action button enabled for users who may issue, else disabled.
  void ApplyButtonRule(const BStr& button);

 protected:
  dom::Window& PageWindow() const;
  // The document of the tab page shown in "UIF_ID_UserEx" (null when none).
  dom::DocumentPtr TabPage() const;

 private:
  void Dispatch(const BStr& command);
  void RunCommand(const BStr& command);
  // The read-only user and the agent types that may not act: message 2010006, true = refused.
  bool RefuseCommand(const BStr& command);
  void CoverNoteEnquiry();
  void SwitchTab();
  void ClearISMState();
  // The write loop's steps.
  std::int32_t SendCoverNoteWrite(IssueRun& run, bool& outcomeUnknown);
  // True to write again (the decision is in the entry); false ends the run.
  bool DecideAfterRefusal(std::int32_t status);
  void CancelISMAfterRefusal();
  void ShowOperationCancelled();
  void FinishIssue(IssueRun& run);
  BStr Cookie(const BStr& name);

  int running_ = 0;
  std::deque<BStr> queued_;
};

}  // namespace pelmar::covernote
