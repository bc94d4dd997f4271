#pragma once
// modPrintCN: printing one issued cover note. The entry reads the cover note from the server,
// answers the read statuses, fills the print record and prints it as printer text on the
// pre-printed form (or the electronic cover-note receipt) through the printer batch file, or as
// the banded report of its insured type and marketing consent.
//
// Server operations:
//   "UlvoGIUWR.CoverNote.Read"                       user, cover note, agent, "0" (U+FFFB)
//   "DazoRodazaded.Agent.GetName"                    agent code
//   "DazoRodazaded.Maintenance.ReadBranchFromAgent"  agent code
//   "DazoRodazaded.Maintenance.ReadAgent"            agent code
//   "Cavrel.Find.FindExtendedCoverDetails"           class code U+FFFB scope code
//   "Cavrel.Find.Browse"                             "2" (units of measure), "6" U+FFFB class (uses)
//   "UlvoGIUWR.CoverNote.GetECNoteStatus"            cover note U+FFFB vehicle number
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "pages/covernote/print/print_record.h"
#include "platform/automation/ustring.h"

namespace pelmar::covernote::modPrintCN {

// Issue modes (as the issue workflow reads them from the registry).
inline constexpr std::int32_t kIssueManual = 0, kIssueAuto = 1, kIssueComputerised = 2, kIssueDigiSign = 3,
                              kIssueECNote = 4;

// What a read status of "UlvoGIUWR.CoverNote.Read" leads to (title "Get Cover Note").
struct ReadStatusAnswer {
  bool print = false;
  std::int32_t catalogueMessage = 0;  // a catalogue message, or 0
  BStr catalogueInsert;               // its first insert
  BStr text;                          // a plain message box text, or ""
  std::uint32_t icon = 0;             // its icon style bits
};
ReadStatusAnswer AnswerForReadStatus(std::int32_t status, bool resultEmpty);

// Reads, answers and prints (see above). Every outcome is a print or a message box.
void PrintCoverNote(PrintModule& module, const BStr& userId, const BStr& coverNoteNo, const BStr& agentCode,
                    std::int32_t issueMode);
// Prints the module's filled record as the office prints cover notes: printer text in the issue
// mode when system parameter 1047 is "0", else the report of the record's layout
// (`LayoutForRecord`), which shows its own errors. Other errors are raised to the caller.
void PrintFilledRecord(PrintModule& module, std::int32_t issueMode);

// The values of one cover note that the print record is made from, as "UlvoGIUWR.CoverNote.Read"
// gives them (the read field of each in brackets): texts as read, amounts as number texts, lists
// as their items.
struct CoverNotePrintSource {
  BStr IssueDateTime;                              // (2) date and time of issue
  BStr InsuredName, Address, Postal;               // (3), (4) lines by CR LF, (5)
  BStr HouseTel, BizTel, MobileTel, Email;         // (8), (9), (11), (13)
  BStr InsuredType, NRIC, OldNRIC, BusinessRegNo;  // (15) "P" or "C", (16), (17), (19)
  BStr ScopeCode;                                  // (20) motor cover code
  BStr ServiceTax, StampDuty, TotalPremium;        // (22), (23), (24) amounts
  BStr VehicleNo, TrailerNo, ClassCode;            // (25), (26), (27)
  BStr EffectiveDateTime, ExpiryDate;              // (28), (29)
  BStr HPOwner;                                    // (31) mortgagee name
  BStr SumInsured, TrailerSumInsured;              // (32), (33) amounts
  BStr Model, YearMade, Body, LogbookNo;           // (37) to (40)
  BStr Capacity;                                   // (41) amount
  BStr UOMCode, EngineNo, ChassisNo;               // (42) to (44)
  BStr LoadPct, LoadAmount;                        // (50), (51) amounts
  BStr NCDPct, NCDAmount;                          // (53), (54) amounts
  BStr TotalExtraPremium;                          // (56) amount
  BStr Excess;                                     // (60) amount
  std::vector<BStr> NamedDrivers;                  // (61) none when empty or its first item is empty
  std::vector<BStr> ExtCoverCodes;                 // (62) none when empty
  std::vector<BStr> ExtCoverAmounts;               // (63) by index of the codes (sums insured)
  BStr TransactionType;                            // (67)
  BStr Gender;                                     // (85) "M", "F", "C" or ""
  BStr DateOfBirth;                                // (117)
  BStr ClassUseCode;                               // (122)
  BStr TrailerChassisNo;                           // (129)
  BStr ExtraLoading;                               // (159) amount
  BStr OTCAmount;                                  // (163) amount
  BStr PrintFlag;                                  // (195) marketing-consent answer
  BStr GSTRate, GSTAmount;                         // (196), (197) subtracted from the premium when not empty
};
// The source in the fields of a read; a missing field raises 9.
CoverNotePrintSource PrintSourceOfReadFields(const std::vector<BStr>& fields);
// Fills every field of the module's record from the read fields. Raises run-time errors (9 for a
// missing field, 13 for an amount that is no number) with their number.
void FillPrintRecord(PrintModule& module, const BStr& coverNoteNo, const std::vector<BStr>& fields);
// The same from a source: the class group and descriptions, named drivers, the agent, extended
// covers with the featured one, amounts and flags, as for a read. An amount that is no number
// (an empty one included) raises 13.
void FillPrintRecord(PrintModule& module, const BStr& coverNoteNo, const CoverNotePrintSource& source);
void ClearPrintRecord(CoverNotePrintRecord& record);

// Server lookups; each gives the result text whatever the error number (empty when none).
BStr FindExtendedCoverDetails(const BStr& classCode, const BStr& scopeCode);
BStr ReadBranchFromAgent(const BStr& agentCode);
BStr BrowseUnitsOfMeasure();
BStr GetAgentTelephone(const BStr& agentCode);
// "" when the error number is not 0, else the two-digit status.
BStr GetECNoteStatusQuiet(const BStr& coverNoteNo, const BStr& vehicleNo);
// The description (field 1) of a code in a U+FFFF list of U+FFFE records; "" when absent.
BStr DescriptionInList(const BStr& list, const BStr& code);

// The age and gender texts of a print: years since the date of birth (or "NIL"); "NIL" for "C" or
// "", "MALE", "FEMALE", else "".
BStr AgeText(const BStr& dateOfBirth);
BStr GenderText(const BStr& gender);

// ---- printer text

struct PrintOffsets {
  std::int16_t x = 0, y = 0;
};
// "CNoteXOffSet" and "CNoteYOffSet" of the "UI" key as 16-bit whole numbers; a missing or
// non-numeric value raises the conversion error (13).
PrintOffsets ReadPrintOffsets();

// Builds the text (receipt in issue mode 4, else the pre-printed form), appends ESC "@" and CR LF,
// writes it to a new print file "CN<n>.txt" of the installation folder and starts "Print.bat" of
// that folder on it through the file association, without waiting. Errors are raised to the
// caller; a form that cannot be built is not printed.
void PrintCoverNoteRaw(PrintModule& module, std::int32_t issueMode);
// The pre-printed form's text for the record, at 10 characters to the inch: no row passes the
// form's edge (toolkit::modPrintFunc::kPicaRowEnd, the X offset counted) and the rows keep their
// lines whatever the values. A longer name, make and model or use goes on into the free row below
// it; any other value is cut at a word boundary (the record keeps it whole). Its address prints
// two lines a row from column 10, a fifth line (and those beyond, joined) before the postcode on
// the postcode's row; an address row ends at column 61 at the latest.
inline constexpr std::size_t kAddressRowEnd = 61;
BStr BuildPrePrintedFormText(PrintModule& module, const CoverNotePrintRecord& record);
// The e-Cover Note Receipt's text for the record, at 12 characters to the inch (a value cut at a
// word boundary at the paper's edge); the reason of a new cover note looks at the vehicle number
// as read (the raw print has blanked an unregistered vehicle's number by then).
BStr BuildECoverNoteReceiptText(PrintModule& module, const CoverNotePrintRecord& record, const BStr& vehicleNoAsRead);
BStr GetDocumentTypeText(const BStr& code);
BStr GetReasonText(const BStr& documentType, const BStr& reason);

// Creates a new print file in the folder (a local path): prefix n ".txt" for a free n from 1 to
// 1000 drawn at random (at most 100 draws, then the first free n), else the prefix and a unique
// token; each atomically, so two prints never share a file. The cover note's prefix is "CN", the
// quotation's "Qt".
std::filesystem::path CreatePrintFile(const std::filesystem::path& folder, const std::string& prefix = "CN");

// Writes the text and a line end to a new print file (named with the prefix), checks the spool
// folder (report::CheckSpoolFolder) and starts "Print.bat" of the installation folder on it through
// the file association, minimised, waiting for its result. A spool folder missing or closed, or a
// batch file that fails, raises 482 report::kPrintoutLost (the print file stays on disk).
void HandToPrinter(const BStr& text, const std::string& prefix = "CN");

// ---- the ISM slip

// The ISM NCD confirmation of a cover note, filled by the reprint screen; dates as "dd/mm/yyyy".
struct IsmSlipPrintRecord {
  BStr COVERNOTENO, CONFIRMATIONTYPE, NCDCONFIRMATIONAPPCODE, POLICYEXPDATE, CURNCDPCT, CURNCDEFFDATE, NXTNCDPCT,
      NXTNCDEFFDATE, INSURER, POLICYNO, VEHICLECLASS, VEHICLEREGNO, NEWVEHICLEREGNO, IDNO1, IDNO2, INSUREDNAME;
};
// The slip's text (columns after the X offset; no field padded, a value cut at a word boundary at
// the form's edge for 10 characters to the inch). Raises the offsets' errors.
BStr BuildIsmSlipText(const IsmSlipPrintRecord& record);
// Prints the slip text followed by ESC "@" in issue mode 1; in any other mode the print file holds
// only a line end. Errors are raised to the caller.
void PrintIsmSlipRaw(const IsmSlipPrintRecord& record, std::int32_t issueMode);

}  // namespace pelmar::covernote::modPrintCN
