#pragma once
// The insurer server's operations behind the front end's service classes (first page, security
// rights, claim status, referred risks, agent bar, common script functions), over fixture data:
//   "UlvoGIUWR.CoverNote.ReadStartUpInfo"     user U+FFFB agent -> agent code, agent name, the five
//                                             issue modes (U+FFFD), referred risks waiting;
//                                             kUnknownAgent for an agent it does not know
//   "DazoRodazaded.Maintenance.ReadAgent"     agent -> the agent record, the agent page's 17 fields
//                                             (AgentPageRead(): field 3 the telephone, field 6
//                                             the branch code)
//   "DazoRodazaded.Agent.GetName"             agent -> the agent's name
//   "DazoRodazaded.Find.Browse"               "1" mortgagees (the code table "Mortgagee"; a failure
//                                             on request: the code store's FailNext with
//                                             "DazoRodazaded.Find.Browse:1"), "2" system parameters, "4" cancellation reasons,
//                                             "10" house and business phone prefixes, "11" mobile
//                                             prefixes, and the cover-note screen's "0" driver
//                                             occupations (code, English, Malay), "3" states (the
//                                             code table "State"), "7" security devices, "13"
//                                             towns, "14" risk locations; other lists empty
//   "Cavrel.Find.Browse"                      "3" scopes of cover (code, English, Malay), "0" makes,
//                                             "1" bodies, "2" units (the code tables "VehicleMake",
//                                             "VehicleBody", "VehicleUOM"), "7" tariff regions, "6" U+FFFB
//                                             class the uses of every fixture class and of "PC"
//                                             (code, English, Malay); other lists empty
//   "UlvoGlobal.Client.Find"                  "1" nationalities, "2" occupations (code, text and
//                                             the nature-of-business and employer flags), "3"
//                                             natures of business, "4" countries; any other input
//                                             the country list
//   "DazoRodazaded.Maintenance.BrowseClass", "…BrowseClassType", "…BrowseState", "…BrowseBranch"
//                                             the code tables "Class", "ClassType", "State", "Branch"
//                                             as the store browses them (1 for an empty table; a
//                                             failure queued with the store's FailNext); an input
//                                             prefix U+FFFB mode lists the codes of the prefix
//                                             (the classes: code and description; both modes, "0"
//                                             the class page and "1" the class group page, list
//                                             the same rows), an input without U+FFFB all
//   "DazoRodazaded.Maintenance.BrowseClaimGroup",
//   "Cavrel.Maintenance.BrowseMotorTariffRegion", "Orvellan.Maintenance.BrowseCover",
//   "…BrowseCoverByClass", "…BrowsePlan"      fixed code lists
// The lists of code tables are views of one CodeTableStore: rows of the code and the fields after
// the stamp, in code order; a Find list of an empty table is empty (0 and "").
//   "UlvoGIUWR.CoverNote.GetECNoteStatus"     cover note U+FFFB vehicle -> the status; kNotFound
//   "UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus" cover note -> its road-tax status as the error number
//   "Cavrel.Claim.Read"                       claim key -> claim status details; kNotFound
//   "UlvoGIUWR.CoverNote.GetReferredRiskList" user U+FFFB agent U+FFFB type -> the agent's referred
//                                             risks (of the type, all for "")
//   "UlvoGIUWR.CoverNote.GetAgentBarDetails", "…GetAgentBarRemarks"   agent -> barring record
//   "PelmarSecurity.<Screen|Menu|Role|User>.<Read|Write|Delete|Search|Browse…|ReadPermission>",
//   "PelmarSecurity.Menu.ReadMenuList"        the security records. Write and Delete are refused
//                                             with kSecurityRefused unless the calling user holds
//                                             the administrator's role: the client checks nothing.
// Records are joined by U+FFFF, fields by U+FFFE.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/code_table_store.h"
#include "peers/insurer/stores/parameter_store.h"

namespace pelmar::peers {

inline constexpr std::int32_t kRecordNotFound = 1;
inline constexpr std::int32_t kSecurityRefused = 5;
inline constexpr std::int32_t kSecurityMalformed = 6;
inline constexpr std::u16string_view kAdministratorRole = u"ADMIN";


struct FrontEndMenu {
  std::u16string key;
  std::u16string parent;
  std::u16string caption;
  std::u16string page;
};

struct FrontEndData {
  std::vector<AgentRecord> agents;  // kept in the state's agent store
  // Kept in the state's agent store with the agents: the security users are those with a role
  // (their role, agent code, branch and status).
  std::vector<LoginUser> users;
  // The parameter values put in the state's parameter store when installed (code -> value);
  // the list ("Find.Browse" "2") is rows of ParameterListRow() of the store.
  std::map<std::u16string, std::u16string> systemParameters;
  // AppID or "Find.Browse:<n>" -> list. A list that is a view of a code table (FrontEndListViews())
  // set here becomes that table's rows when the handlers are installed.
  std::map<std::u16string, std::u16string> lists;
  std::map<std::u16string, std::u16string> ecnoteStatus;      // cover note -> status
  std::map<std::u16string, std::int32_t> roadTaxStatus;       // cover note -> status
  std::map<std::u16string, std::u16string> claims;            // claim key -> details
  // Referred risks: agent -> rows of type, cover note, vehicle, reason.
  std::map<std::u16string, std::vector<std::vector<std::u16string>>> referredRisks;
  // Security: the records of each kind ("Screen", "Menu", "Role", "User") by key, as Read gives
  // and Write stores them; the menu tree, the roles' menus and the users' roles behind them.
  std::map<std::u16string, std::map<std::u16string, std::u16string>> securityRecords;
  std::vector<FrontEndMenu> menus;
  std::map<std::u16string, std::set<std::u16string>> rolePermissions;  // role -> menu keys
};

// Agents A0001 and A0002 (FixtureAgents()), the parameters of FixtureSystemParameters() (the checks
// read 1060 and 1063), phone prefixes, a menu tree under "ROOT" with the roles AGENT and ADMIN, and
// the users of FixtureLoginUsers() (clerk01 holds the administrator's role).
FrontEndData FixtureFrontEndData();

// The handlers over one copy of the data (thread-safe); the copy is returned for tests. The agents
// and the security users are answered from the agent store: the one given (such as the login
// handlers'), with data.agents and data.users put in it, or one of its own holding them. Deleting
// a security user takes its security record away; its login stays. The parameter list
// from the parameter store: the one given (such as the global dialogs' Parameters(), so both answer
// one set), with data.systemParameters set in it, or one of its own holding data.systemParameters.
// Tests and the demo change a value while a screen runs with parameters->SetValue.
// The code tables: the store given (such as the code-master handlers', so both answer one set of
// tables; it needs the rules of the tables viewed, CodeTableRules()), or one of its own with
// CodeTableRules() and FixtureCodeTables(); a view list in data.lists replaces its table's rows
// (a row of another width than the table's throws std::invalid_argument) and leaves data.lists.
struct FrontEndState {
  std::mutex mutex;
  FrontEndData data;
  std::shared_ptr<AgentStore> agents;
  std::shared_ptr<SystemParameterStore> parameters;
  std::shared_ptr<CodeTableStore> codeTables;
};
std::shared_ptr<FrontEndState> InstallFrontEndHandlers(InsurerServer& server,
                                                       const FrontEndData& data = FixtureFrontEndData(),
                                                       std::shared_ptr<SystemParameterStore> parameters = nullptr,
                                                       std::shared_ptr<AgentStore> agents = nullptr,
                                                       std::shared_ptr<CodeTableStore> codeTables = nullptr);

// The lists that are views of a code table: the key of the list in FrontEndData::lists and the
// table. The keys that are AppIDs are the code-master browses of their tables.
struct FrontEndListView {
  std::u16string_view key;
  std::u16string_view table;
};
const std::vector<FrontEndListView>& FrontEndListViews();

}  // namespace pelmar::peers
