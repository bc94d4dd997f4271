#pragma once
// modCodeMaster: what every page class of the code-master deliverable shares. The values that
// pass from one code-master page to the next (kept per deliverable and thread: the menu and the
// table pages replace each other in the main window), the host command buttons of a table page,
// the four calls on a named code table with the standard message of each answer, the blank test
// of a code and the way back to the menu.
//
// Server operations: prefix, operation and table name run together, e.g.
//   "DazoRodazaded.Maintenance.ReadIndustry"  code                          -> time stamp U+FFFE fields
//   "DazoRodazaded.Maintenance.WriteSource"   code U+FFFB record            -> the stored record
//   "Cavrel.Maintenance.DeleteMotorCover"     code U+FFFB time stamp
//   "DazoRodazaded.Maintenance.BrowseSourceGroup" ""                        -> records (U+FFFF)
// Status 0 done, 1 the server's negative answer, 99 a server failure, other values a failed call.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::codemaster {

// The deliverable-wide values: made empty (False) at their first use on the thread, never
// cleared.
struct CodeMasterValues {
  // "CodeMaster" ";" table name: the table last chosen on the menu or last left through Back.
  BStr CodeMasterPageParameter;
  // "Installation Path" as the menu page read it at its last load.
  BStr CodeMasterInstallPath;
  // Whether the user may maintain the security parameters (menu page, last load).
  bool SecurityParameterAccess = false;
  // The grid pages' values: the page's link lnkDelete (shown while a row is highlighted), the
  // changed flag the grids set on every change, and the option lists of the grids' selects (one
  // record each: value U+FFFE text).
  dom::ElementPtr GridDeleteLink;
  bool GridDataChanged = false;
  std::vector<BStr> ClassCodeList;
  std::vector<BStr> MotorCoverList;
  std::vector<BStr> DurationUOMList;
};

namespace modCodeMaster {

inline constexpr std::u16string_view kPrefix = u"DazoRodazaded.Maintenance.";
inline constexpr std::u16string_view kMotorPrefix = u"Cavrel.Maintenance.";
inline constexpr std::u16string_view kMenuPage = u"CDMMain.htm";
inline constexpr std::u16string_view kPageParameterWord = u"CodeMaster";

CodeMasterValues& Values();

enum class Operation { Read, Write, Delete, Browse };

// Prefix ("Cavrel.Maintenance." with the motor-table flag), operation and table name.
BStr TableAppId(Operation operation, BStrView table, bool motorTable);

// The message a call's status selects, or none.
struct TableMessage {
  std::int32_t number = 0;
  BStr title;
  BStr option1;
  bool operator==(const TableMessage&) const = default;
};
std::optional<TableMessage> MessageFor(Operation operation, std::int32_t status, bool newRecord, bool successMessage,
                                       bool notFoundMessage);

// True when the code holds a blank (at its start, inside or at its end); "" gives False.
bool HasSpace(BStrView code);

// Back, Reset (Reload in reload mode), Save, then Delete unless in reload mode, then Print PIN
// when asked; one InsertCmdButton each.
void InsertToolbarButtons(dom::Window& window, bool reloadMode, bool pinLetter);
// Back and Reset (Reload) only.
void InsertBackResetButtons(dom::Window& window, bool reloadMode);

// The four calls; each gives the call's status after showing its message. The result is emptied
// before the call.
std::int32_t ReadTable(BStrView table, const BStr& input, BStr& result, bool motorTable);
std::int32_t WriteTable(BStrView table, const BStr& input, BStr& result, bool newRecord, bool motorTable,
                        bool successMessage);
std::int32_t DeleteTable(BStrView table, const BStr& input, bool motorTable);
std::int32_t BrowseTable(BStrView table, const BStr& input, BStr& result, bool notFoundMessage, bool motorTable);

// A catalogue message on a new Message object (released at once); the button pressed (0 when
// nothing was shown).
std::int32_t AskMessage(std::int32_t number, BStrView title, BStrView option1 = {});

// "CodeMaster;" table into CodeMasterPageParameter, then the menu page in the window.
void ReturnToMenu(dom::Window& window, BStrView table);

// The table name the page parameter carries (item 1); a parameter without item 1 raises 9.
BStr PageParameterTable(BStrView pageParameter);

}  // namespace modCodeMaster
}  // namespace pelmar::codemaster
