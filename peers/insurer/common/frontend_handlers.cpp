/*
 * Registers the front end's handlers on an InsurerServer, all sharing one FrontEndState. That
 * state holds the fixture data (lists, menus, role permissions, security records, statuses) and
 * stores for agents, system parameters and code tables. InstallFrontEndHandlers copies the data
 * and moves each list named by FrontEndListViews into its code table, dropping it from data.lists.
 * It then fills the given stores or builds new ones and installs lambdas that capture the state by
 * shared pointer. Handlers that read or change data lock state.mutex. FixtureFrontEndData builds
 * the default data, deriving its security records last from the finished menus and users.
 */
#include "peers/insurer/common/frontend_handlers.h"

#include <algorithm>
#include <tuple>
#include <optional>
#include <stdexcept>

#include "client/text/delimited.h"
#include "peers/insurer/stores/motor_cover.h"
#include "peers/insurer/stores/parameter_store.h"
#include "platform/automation/ustring.h"

namespace pelmar::peers {

namespace {

using client::FieldSeparator;
using client::ParamSeparator;
using client::RecordSeparator;
using State = std::shared_ptr<FrontEndState>;

// Puts FieldSeparator between fields but not before the first; empty fields are kept so positions
// hold. For example {"01", "Alarm", "0"} becomes 01, FS, Alarm, FS, 0, and an empty list gives "".
std::u16string Fields(std::initializer_list<std::u16string_view> fields) {
  std::u16string out;
  bool first = true;
  for (std::u16string_view f : fields) {
    if (!first) out += FieldSeparator;
    out += f;
    first = false;
  }
  return out;
}

// Joins rows with RecordSeparator; ListRows splits text of this shape back into rows.
std::u16string Rows(const std::vector<std::u16string>& rows) { return JoinText(rows, RecordSeparator); }

// Rows of a code, its English text and its Malay text.
std::u16string BilingualCodeList(
    std::initializer_list<std::tuple<std::u16string_view, std::u16string_view, std::u16string_view>> rows) {
  std::vector<std::u16string> out;
  for (const auto& [code, english, malay] : rows) out.push_back(Fields({code, english, malay}));
  return Rows(out);
}

// Each row is a code and its text, in the order given.
std::u16string CodeList(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> rows) {
  std::vector<std::u16string> out;
  for (const auto& [code, text] : rows) out.push_back(Fields({code, text}));
  return Rows(out);
}

// The motor covers (code, English, Malay) of motor_cover.h: the Cover tab's list.
std::u16string MotorCoverList() {
  // Rows follow the order of FixtureMotorCovers.
  std::vector<std::u16string> out;
  for (const MotorCover& cover : FixtureMotorCovers()) out.push_back(Fields({cover.code, cover.english, cover.malay}));
  return Rows(out);
}

// The menus below a root (all levels) that the role may open, in tree order.
void MenusBelow(const FrontEndData& data, const std::u16string& root, const std::set<std::u16string>& allowed,
                std::vector<std::u16string>& rows) {
  // Depth-first. Each allowed child of root is written, then its own subtree, before the next
  // sibling in data.menus order. A menu the role may not open hides its whole subtree, even
  // children the role is allowed. Rows hold key, parent, caption and page. The root itself is
  // never a row.
  for (const auto& menu : data.menus) {
    if (menu.parent != root || !allowed.count(menu.key)) continue;
    rows.push_back(Fields({menu.key, menu.parent, menu.caption, menu.page}));
    MenusBelow(data, menu.key, allowed, rows);
  }
}

// Both an unknown user and a user of any other role count as not an administrator.
bool IsAdministrator(const AgentStore& agents, const std::u16string& userId) {
  std::optional<LoginUser> user = agents.User(userId);
  return user && user->role == kAdministratorRole;
}

// Serves every PelmarSecurity kind and operation pair. The records of each kind map a key to the
// whole record text. The mutex is held for the whole call, including the agent-store calls made by
// Delete and the Browse operations on agents, branches and statuses.
HandlerResult Security(FrontEndState& state, const std::u16string& kind, const std::u16string& operation,
                       const std::u16string& userId, const std::u16string& input) {
  std::lock_guard lock(state.mutex);
  FrontEndData& data = state.data;
  // operator[] creates an empty record map for a kind never written, so Read then answers not
  // found and Browse answers empty.
  auto& records = data.securityRecords[kind];

  // The input must be the exact key; the answer is the stored record text unchanged.
  if (operation == u"Read") {
    auto it = records.find(input);
    if (it == records.end()) return {kRecordNotFound, u""};
    return {0, it->second};
  }
  if (operation == u"Write" || operation == u"Delete") {
    // userId is the caller the server passes in. Only Write and Delete check the role; Read,
    // Search, Browse and the permission and list operations answer any caller.
    if (!IsAdministrator(*state.agents, userId))
      return {kSecurityRefused, u"Only an administrator may change security records"};
    if (operation == u"Delete") {
      // erase returns the count removed, so a missing key answers not found with no side effects.
      if (!records.erase(input)) return {kRecordNotFound, u""};
      // Deleting a User record also clears that login user's role, branch and status in the agent
      // store. ReadUserRecord then answers not found for that user, and the agent, branch and
      // status browses skip them.
      if (std::optional<LoginUser> user = kind == u"User" ? state.agents->User(input) : std::nullopt) {
        user->role.clear();
        user->branch.clear();
        user->status.clear();
        state.agents->PutUser(*user);
      }
      // A deleted role loses its permission set, so ReadMenuList for it answers not found. A
      // deleted menu leaves data.menus, but its children keep its key as their parent, so
      // MenusBelow no longer reaches them from above.
      if (kind == u"Role") data.rolePermissions.erase(input);
      if (kind == u"Menu")
        std::erase_if(data.menus, [&](const FrontEndMenu& m) { return m.key == input; });
      return {0, u""};
    }
    // Write expects a key, ParamSeparator, then the record text. The key must be non-empty and
    // there must be exactly two parts, or the call is malformed. The text replaces any record
    // under that key. Writing a Role or User record changes neither rolePermissions nor the agent
    // store.
    const std::vector<std::u16string> p = SplitText(input, ParamSeparator);
    if (p.size() != 2 || p[0].empty()) return {kSecurityMalformed, u""};
    records[p[0]] = p[1];
    return {0, u""};
  }
  if (operation == u"Search") {
    std::vector<std::u16string> rows;
    // Case is ignored by applying ToUpper to both sides, and a match in either the key or the
    // record is enough. An empty input is found in every text, so it returns every record.
    const std::u16string wanted = ToUpper(input);
    for (const auto& [key, record] : records)
      if (ToUpper(key).find(wanted) != std::u16string::npos || ToUpper(record).find(wanted) != std::u16string::npos)
        rows.push_back(record);
    return {0, Rows(rows)};
  }
  if (operation == u"Browse") {
    std::vector<std::u16string> rows;
    for (const auto& [key, record] : records) rows.push_back(record);
    return {0, Rows(rows)};
  }
  // Both operations answer the same. Only the Role kind yields rows: the key and caption of each
  // menu in the role's set, in data.menus order. Other kinds answer 0 with empty text, whatever
  // the input.
  if (operation == u"BrowsePermission" || operation == u"ReadPermission") {
    std::vector<std::u16string> rows;
    if (kind == u"Role") {
      auto it = data.rolePermissions.find(input);
      if (it == data.rolePermissions.end()) return {kRecordNotFound, u""};
      for (const auto& menu : data.menus)
        if (it->second.count(menu.key)) rows.push_back(Fields({menu.key, menu.caption}));
    }
    return {0, Rows(rows)};
  }
  // The parent choices are the group menus, those with an empty page. Kind and input play no part.
  if (operation == u"BrowseParentList") {
    std::vector<std::u16string> rows;
    for (const auto& menu : data.menus)
      if (menu.page.empty()) rows.push_back(Fields({menu.key, menu.caption}));
    return {0, Rows(rows)};
  }
  // Reads the agent store, not the records of the kind, and only users with a role count. The
  // std::set drops empty values and duplicates and sorts what is left, so two users of branch KL
  // give one KL row.
  if (operation == u"BrowseAgent" || operation == u"BrowseBranch" || operation == u"BrowseStatus") {
    std::set<std::u16string> values;
    for (const LoginUser& user : state.agents->Users()) {
      if (user.role.empty()) continue;
      const std::u16string& v =
          operation == u"BrowseAgent" ? user.agentCode : operation == u"BrowseBranch" ? user.branch : user.status;
      if (!v.empty()) values.insert(v);
    }
    return {0, Rows(std::vector<std::u16string>(values.begin(), values.end()))};
  }
  return {0, u""};
}

// The input is a root key, ParamSeparator, then a role key. With "ROOT" and "AGENT" the rows begin
// COVER, COVISSUE, COVENQ, CNMAINT, and the Cover Note Control group is skipped because AGENT
// lacks CNCONTROL.
HandlerResult ReadMenuList(FrontEndState& state, const std::u16string& input) {
  std::lock_guard lock(state.mutex);
  const std::vector<std::u16string> p = SplitText(input, ParamSeparator);
  if (p.size() != 2) return {kSecurityMalformed, u""};
  auto role = state.data.rolePermissions.find(p[1]);
  if (role == state.data.rolePermissions.end()) return {kRecordNotFound, u""};
  std::vector<std::u16string> rows;
  MenusBelow(state.data, p[0], role->second, rows);
  return {0, Rows(rows)};
}

// A list's rows as code-table rows: the code, then the other fields.
std::vector<CodeTableRow> ListRows(const std::u16string& list) {
  // An empty list gives no rows rather than one empty row. "01", FS, "Alarm", FS, "0" becomes code
  // 01 with fields {Alarm, 0}. The guard gives an empty code where a split yields no fields.
  std::vector<CodeTableRow> rows;
  if (list.empty()) return rows;
  for (const std::u16string& row : SplitText(list, RecordSeparator)) {
    std::vector<std::u16string> fields = SplitText(row, FieldSeparator);
    if (fields.empty()) fields.emplace_back();
    rows.push_back({fields[0], std::vector<std::u16string>(fields.begin() + 1, fields.end())});
  }
  return rows;
}

// A view's answer: the store's browse of the table; a Find list of an empty table is empty.
HandlerResult ListView(CodeTableStore& store, std::u16string_view table, bool findList) {
  // Browses with an empty prefix, so the whole table is listed.
  HandlerResult result = store.Run(CodeTableOperation::Browse, std::u16string(table), u"");
  // A Find list answers an absent or empty table with 0 and no text, where a maintenance browse
  // would pass the not-found error on.
  if (findList && result.error == kCodeTableNotFound) return {0, u""};
  return result;
}

// An empty view means the key is not served from a code table, and the callers then fall back to
// data.lists.
std::u16string_view ViewTable(std::u16string_view key) {
  for (const FrontEndListView& view : FrontEndListViews())
    if (view.key == key) return view.table;
  return {};
}

}  // namespace

const std::vector<FrontEndListView>& FrontEndListViews() {
  // Keys served from code tables instead of data.lists. Two keys share the State table; if a data
  // set holds both lists, Find.Browse:3 is replaced last and wins. FixtureFrontEndData holds none
  // of these keys, so with it no table is replaced at install.
  static const std::vector<FrontEndListView> views = {
      {u"DazoRodazaded.Maintenance.BrowseClassType", u"ClassType"},
      {u"DazoRodazaded.Maintenance.BrowseBranch", u"Branch"},
      {u"DazoRodazaded.Maintenance.BrowseState", u"State"},
      {u"DazoRodazaded.Maintenance.BrowseClass", u"Class"},
      {u"Cavrel.Find.Browse:0", u"VehicleMake"},
      {u"Cavrel.Find.Browse:1", u"VehicleBody"},
      {u"Cavrel.Find.Browse:2", u"VehicleUOM"},
      {u"Find.Browse:3", u"State"},
      {u"Find.Browse:1", u"Mortgagee"},
  };
  return views;
}

// Menus and permissions are added group by group, each grant after its menus. Loops over
// d.rolePermissions reach only the two roles created below, AGENT and the administrator's.
FrontEndData FixtureFrontEndData() {
  FrontEndData d;
  d.agents = FixtureAgents();
  // A parameter code that repeats keeps its last value.
  for (const SystemParameter& parameter : FixtureSystemParameters()) d.systemParameters[parameter.code] = parameter.value;
  d.lists = {
      {u"Find.Browse:4", CodeList({{u"01", u"Wrongly issued"}, {u"02", u"Vehicle sold"}, {u"03", u"Duplicate"}})},
      {u"Find.Browse:10", CodeList({{u"03", u"Kuala Lumpur"}, {u"031", u"Kuala Lumpur"}, {u"04", u"Penang"},
                                    {u"041", u"Penang"}, {u"07", u"Johor"}, {u"071", u"Johor"}})},
      {u"Find.Browse:11", CodeList({{u"012", u"Maxis"}, {u"013", u"Celcom"}, {u"016", u"Digi"}, {u"019", u"Celcom"}})},
      {u"DazoRodazaded.Maintenance.BrowseClaimGroup", CodeList({{u"OD", u"Own damage"}, {u"TP", u"Third party"},
                                                                {u"WS", u"Windscreen"}})},
      {u"Cavrel.Find.Browse:3", MotorCoverList()},
      {u"UlvoGlobal.Client.Find", CodeList({{u"MY", u"Malaysia"}, {u"SG", u"Singapore"}})},
      // The cover-note screen's start-up lists ("3" states, and the makes, bodies and units of
      // "Cavrel.Find.Browse" 0 to 2, are views of the code tables).
      {u"Find.Browse:0", BilingualCodeList({{u"D01", u"Driver", u"Pemandu"}, {u"D02", u"Clerk", u"Kerani"},
                                            {u"D03", u"Self-employed", u"Bekerja sendiri"}})},
      // The security devices with the flag of a device that needs a maintenance period.
      {u"Find.Browse:7", Rows({Fields({u"01", u"Alarm", u"0"}), Fields({u"02", u"Immobiliser", u"0"}),
                               Fields({u"03", u"GPS tracker", u"1"})})},
      // The insurers of the previous-insurance searches.
      {u"Find.Browse:6", CodeList({{u"INS01", u"ALPHA INSURANCE"}, {u"INS02", u"BETA ASSURANCE"}})},
      // The knock-off reasons.
      {u"Find.Browse:12", CodeList({{u"01", u"FULL PAYMENT"}, {u"02", u"PARTIAL PAYMENT"}, {u"03", u"CONTRA"}})},
      {u"Find.Browse:13", CodeList({{u"KL", u"KUALA LUMPUR"}, {u"PJ", u"PETALING JAYA"}, {u"PG", u"GEORGETOWN"}})},
      {u"Find.Browse:14", CodeList({{u"01", u"URBAN"}, {u"02", u"RURAL"}})},
      {u"Cavrel.Find.Browse:7", CodeList({{u"W", u"WEST MALAYSIA"}, {u"E", u"EAST MALAYSIA"}})},
      {u"UlvoGlobal.Client.Find:1", CodeList({{u"MAL", u"MALAYSIAN"}, {u"OTH", u"OTHERS"}})},
      {u"UlvoGlobal.Client.Find:2", Rows({Fields({u"01", u"CLERK", u"0", u"0"}), Fields({u"02", u"TEACHER", u"1", u"1"}),
                                          Fields({u"03", u"TRADER", u"1", u"0"})})},
      {u"UlvoGlobal.Client.Find:3", CodeList({{u"01", u"TRADING"}, {u"02", u"MANUFACTURING"}})},
      {u"UlvoGlobal.Client.Find:4", CodeList({{u"MY", u"MALAYSIA"}, {u"SG", u"SINGAPORE"}})},
      {u"Cavrel.Maintenance.BrowseMotorTariffRegion", CodeList({{u"W", u"West Malaysia"}, {u"E", u"East Malaysia"}})},
      {u"Orvellan.Maintenance.BrowseCover", CodeList({{u"MED1", u"Personal accident"}})},
      {u"Orvellan.Maintenance.BrowseCoverByClass", CodeList({{u"MED1", u"Personal accident"}})},
      {u"Orvellan.Maintenance.BrowsePlan", CodeList({{u"PL1", u"Plan 1"}, {u"PL2", u"Plan 2"}})},
  };
  // The class uses of every fixture class (code, English, Malay); "PC" is the test print's class.
  const std::u16string classUses = u"Cavrel.Find.Browse:6" + std::u16string(ParamSeparator);
  const std::u16string privateUses = BilingualCodeList(
      {{u"01", u"Private use", u"Kegunaan persendirian"}, {u"02", u"Business use", u"Kegunaan perniagaan"}});
  d.lists[classUses + u"P01"] = privateUses;
  d.lists[classUses + u"P02"] = privateUses;
  d.lists[classUses + u"M01"] = BilingualCodeList({{u"01", u"Private use", u"Kegunaan persendirian"},
                                                    {u"03", u"Despatch rider", u"Penghantar barang"}});
  d.lists[classUses + u"C01"] = BilingualCodeList({{u"11", u"Own goods", u"Barangan sendiri"},
                                                    {u"GA", u"General cartage", u"Pengangkutan am"}});
  d.lists[classUses + u"C02"] = BilingualCodeList({{u"12", u"Haulage", u"Pengangkutan berat"}});
  // Also the uses the system-parameter page offers for private and business use.
  d.lists[classUses + u"PC"] = BilingualCodeList({{u"GA", u"General cartage", u"Pengangkutan am"}});
  d.ecnoteStatus = {{u"A-000100", u"ISSUED"}};
  // These numbers are the error codes CheckRoadTaxCNStatus answers: A-000100 gives 0 and A-000101
  // gives 2.
  d.roadTaxStatus = {{u"A-000100", 0}, {u"A-000101", 2}};
  // Keyed by claim number, with the whole claim record as the value that Cavrel.Claim.Read
  // answers.
  d.claims = {{u"CL-0001", Fields({u"CL-0001", u"WXY1234", u"OD", u"OPEN", u"2,500.00"})}};
  // Agent code to rows of four texts. GetReferredRiskList filters on the first text, and
  // ReadStartUpInfo counts the rows: A0001 has 2 waiting.
  d.referredRisks = {{u"A0001",
                      {{u"1", u"A-000107", u"WXY1234", u"Sum insured above the class limit"},
                       {u"2", u"A-000108", u"BCD5678", u"Driver under 21"}}}};
  // Key, parent, caption, page. An empty page marks a group, and top-level groups have the parent
  // ROOT.
  d.menus = {
      {u"COVER", u"ROOT", u"Cover Note", u""},
      {u"COVISSUE", u"COVER", u"Issue Cover Note", u"COVMain.htm"},
      {u"COVENQ", u"COVER", u"Cover Note Enquiry", u"ENQMain.htm"},
      {u"ADMIN", u"ROOT", u"Administration", u""},
      {u"SECUSER", u"ADMIN", u"Users", u"SECUser.htm"},
      {u"SYNCH", u"ADMIN", u"Synchronise", u"DBSynch.htm"},
      {u"TESTPRINT", u"ADMIN", u"Printer Alignment Test", u"TestPrint.htm"},
      {u"CODEMASTER", u"ADMIN", u"Code Master", u"CDMMain.htm"},
      {u"CNMAINT", u"COVER", u"Cover Note Maintenance", u"CNMaint.htm"},
      {u"CNREPRINT", u"COVER", u"Reprint Cover Note", u"CNReprint.htm"},
  };
  // Sets of menu keys a role may open; MenusBelow and the permission browses read them.
  d.rolePermissions = {{u"AGENT", {u"COVER", u"COVISSUE", u"COVENQ", u"ADMIN", u"SYNCH"}},
                       {std::u16string(kAdministratorRole), {u"COVER", u"COVISSUE", u"COVENQ", u"ADMIN", u"SECUSER",
                                                             u"SYNCH", u"TESTPRINT", u"CODEMASTER"}}};
  // The statement of account, a screen of its own group.
  d.menus.push_back({u"STMTGROUP", u"ROOT", u"Statements", u""});
  d.menus.push_back({u"STMTACC", u"STMTGROUP", u"Statement of Account", u"StmtAcc.htm"});
  // Grants to every role present, here both.
  for (auto& [role, menus] : d.rolePermissions) menus.insert({u"STMTGROUP", u"STMTACC"});
  // The renewal notices, in the same group.
  d.menus.push_back({u"RENNOTICE", u"STMTGROUP", u"Renewal Notice", u"RenNotice.htm"});
  for (auto& [role, menus] : d.rolePermissions) menus.insert(u"RENNOTICE");
  // Cover-note stock control, for the administrator's role.
  d.menus.push_back({u"CNCONTROL", u"ROOT", u"Cover Note Control", u""});
  d.menus.push_back({u"CNCSERI", u"CNCONTROL", u"Series", u"CNCSeri.htm"});
  d.menus.push_back({u"CNFLOAT", u"CNCONTROL", u"Float Control", u"CNFloat.htm"});
  d.menus.push_back({u"CNCTRFER", u"CNCONTROL", u"Transfer", u"CNCTrfer.htm"});
  d.menus.push_back({u"CNCISSUE", u"CNCONTROL", u"Issuance", u"CNCIssue.htm"});
  // Administrator only. Agents lack CNCONTROL, so MenusBelow hides the whole group from them even
  // if a child were granted.
  for (const char16_t* key : {u"CNCONTROL", u"CNCSERI", u"CNFLOAT", u"CNCTRFER", u"CNCISSUE"})
    d.rolePermissions[std::u16string(kAdministratorRole)].insert(key);
  // The submission confirmation, in the same group.
  d.menus.push_back({u"CNREPLEN", u"CNCONTROL", u"Submission Confirmation", u"CNReplen.htm"});
  d.rolePermissions[std::u16string(kAdministratorRole)].insert(u"CNREPLEN");
  // The submission upload, in the same group.
  d.menus.push_back({u"CNSUBMUP", u"CNCONTROL", u"Submission Upload", u"CNSubmUp.htm"});
  d.rolePermissions[std::u16string(kAdministratorRole)].insert(u"CNSUBMUP");
  // Cover-note maintenance and the reprint screen, for agents and the administrator.
  for (auto& [role, menus] : d.rolePermissions) menus.insert({u"CNMAINT", u"CNREPRINT"});
  // The fax cover page, in a group of its own for the agents.
  d.menus.push_back({u"PAYMENT", u"ROOT", u"Payment", u""});
  d.menus.push_back({u"COVERPAGE", u"PAYMENT", u"Cover Page Printing", u"CoverPageMain.htm"});
  // AGENT alone gets PAYMENT here. The next grant gives the administrator PAYMENT and KNOCKOFF,
  // but not COVERPAGE or CREDITCARD.
  d.rolePermissions[u"AGENT"].insert({u"PAYMENT", u"COVERPAGE"});
  // The payment knock-off, for agents and the administrator (who may also type a payment in).
  d.menus.push_back({u"KNOCKOFF", u"PAYMENT", u"Payment Knock-Off", u"KOMain.htm"});
  for (const std::u16string& role : {std::u16string(u"AGENT"), std::u16string(kAdministratorRole)})
    d.rolePermissions[role].insert({u"PAYMENT", u"KNOCKOFF"});
  // The agent's own credit cards, for agents.
  d.menus.push_back({u"CREDITCARD", u"PAYMENT", u"Credit Card Maintenance", u"CCMaintMain.htm"});
  d.rolePermissions[u"AGENT"].insert(u"CREDITCARD");
  // The risk-assessment criteria, for the administrator's role.
  d.menus.push_back({u"CRITERIA", u"ADMIN", u"Criteria Maintenance", u"CMMain.htm"});
  d.rolePermissions[std::u16string(kAdministratorRole)].insert(u"CRITERIA");
  // The renewal-data download, for agents and the administrator.
  d.menus.push_back({u"DOWNLOAD", u"ADMIN", u"Download Data", u"DLDMain.htm"});
  for (auto& [role, menus] : d.rolePermissions) menus.insert(u"DOWNLOAD");
  // Backup and restore of the local database, one page told apart by the cookie the front end sets.
  d.menus.push_back({u"DBBACKUP", u"ADMIN", u"Backup Database", u"DBSMain.htm"});
  // Both entries open the same page.
  d.menus.push_back({u"DBRESTORE", u"ADMIN", u"Restore Database", u"DBSMain.htm"});
  for (auto& [role, menus] : d.rolePermissions) menus.insert({u"DBBACKUP", u"DBRESTORE"});
  // The enquiries: the search page in its modes (the front end sets the cookie "Enquiry" of each),
  // the online NCD confirmation and the ISM enquiry, for agents and the administrator.
  d.menus.push_back({u"ENQUIRY", u"ROOT", u"Enquiry", u""});
  d.menus.push_back({u"ENQRENEW", u"ENQUIRY", u"Renewal List Enquiry", u"ENQMain.htm"});
  d.menus.push_back({u"ENQCANCEL", u"ENQUIRY", u"Cover Note Cancellation", u"ENQMain.htm"});
  d.menus.push_back({u"ENQPROP", u"ENQUIRY", u"Proposal Enquiry", u"ENQMain.htm"});
  d.menus.push_back({u"ENQSUBMIT", u"ENQUIRY", u"Submission Enquiry", u"ENQMain.htm"});
  d.menus.push_back({u"ENQENDT", u"ENQUIRY", u"Motor Endorsement Enquiry", u"ENQMain.htm"});
  d.menus.push_back({u"ENQONLINE", u"ENQUIRY", u"Online Payment Submission", u"ENQMain.htm"});
  d.menus.push_back({u"NCDCONF", u"ENQUIRY", u"Online NCD Confirmation", u"NCDMain.htm"});
  d.menus.push_back({u"ISMENQ", u"ENQUIRY", u"Motor ISM Enquiry", u"ISMMain.htm"});
  for (auto& [role, menus] : d.rolePermissions)
    menus.insert({u"ENQUIRY", u"ENQRENEW", u"ENQCANCEL", u"ENQPROP", u"ENQSUBMIT", u"ENQENDT", u"ENQONLINE",
                  u"NCDCONF", u"ISMENQ"});
  // The policy enquiry, under the cover-note group, for agents and the administrator.
  d.menus.push_back({u"POLENQ", u"COVER", u"Policy Enquiry", u"POLMain.htm"});
  for (auto& [role, menus] : d.rolePermissions) menus.insert(u"POLENQ");
  // The motor quotation, under the cover-note group, for agents and the administrator.
  d.menus.push_back({u"QUOTATION", u"COVER", u"Motor Quotation", u"QttMain.htm"});
  for (auto& [role, menus] : d.rolePermissions) menus.insert(u"QUOTATION");
  // The motor proposal in its three categories (the front end sets the cookie "Proposal" of each),
  // under the cover-note group, for agents and the administrator.
  d.menus.push_back({u"PROPPC", u"COVER", u"Private Car Proposal", u"mpromain.htm"});
  d.menus.push_back({u"PROPMC", u"COVER", u"Motorcycle Proposal", u"mpromain.htm"});
  d.menus.push_back({u"PROPCV", u"COVER", u"Commercial Vehicle Proposal", u"mpromain.htm"});
  for (auto& [role, menus] : d.rolePermissions) menus.insert({u"PROPPC", u"PROPMC", u"PROPCV"});
  // The administrator's amendment of an issued cover note, under the cover-note group.
  d.menus.push_back({u"CNAMEND", u"COVER", u"Cover Note Amendment", u"CNAAMain.htm"});
  // Administrator only; agents never see CNAMEND.
  d.rolePermissions[std::u16string(kAdministratorRole)].insert(u"CNAMEND");
  // The agency services: the report menu and the general-ledger posting, for agents and the
  // administrator.
  d.menus.push_back({u"AGENCYSVC", u"ROOT", u"Agency Services", u""});
  d.menus.push_back({u"REPORTS", u"AGENCYSVC", u"Reports", u"RPTMain.htm"});
  d.menus.push_back({u"GLPOSTING", u"AGENCYSVC", u"GL Posting", u"GLMain.htm"});
  for (auto& [role, menus] : d.rolePermissions) menus.insert({u"AGENCYSVC", u"REPORTS", u"GLPOSTING"});
  // Taken before the User records are built from the users below.
  d.users = FixtureLoginUsers();
  auto& r = d.securityRecords;
  r[u"Screen"] = {{u"COVMain", Fields({u"COVMain", u"Cover note entry"})},
                  {u"ENQMain", Fields({u"ENQMain", u"Enquiry"})}};
  // Runs after every menu above is added, so each menu has a Menu record of the same four fields
  // MenusBelow writes.
  for (const auto& m : d.menus) r[u"Menu"][m.key] = Fields({m.key, m.parent, m.caption, m.page});
  r[u"Role"] = {{u"AGENT", Fields({u"AGENT", u"Agent"})},
                {std::u16string(kAdministratorRole), Fields({kAdministratorRole, u"Administrator"})}};
  // Only users with a role get a User record: id, role, agent code, branch and status.
  for (const LoginUser& u : d.users)
    if (!u.role.empty()) r[u"User"][u.userId] = Fields({u.userId, u.role, u.agentCode, u.branch, u.status});
  return d;
}

// A null store is built from data; a given store is filled from data. The returned state is the
// one every handler captures.
std::shared_ptr<FrontEndState> InstallFrontEndHandlers(InsurerServer& server, const FrontEndData& data,
                                                       std::shared_ptr<SystemParameterStore> parameters,
                                                       std::shared_ptr<AgentStore> agents,
                                                       std::shared_ptr<CodeTableStore> codeTables) {
  auto state = std::make_shared<FrontEndState>();
  state->data = data;
  // Without a given store, a new one is built with CodeTableRules.
  if (!codeTables) codeTables = std::make_shared<CodeTableStore>(CodeTableRules());
  for (const FrontEndListView& view : FrontEndListViews()) {
    auto list = state->data.lists.find(std::u16string(view.key));
    if (list == state->data.lists.end()) continue;
    // A list that the table rejects throws and names the key, leaving any tables already replaced
    // as they are. The list is erased only after it is accepted, so a view key is then answered
    // only from its table.
    if (!codeTables->Replace(std::u16string(view.table), ListRows(list->second)))
      throw std::invalid_argument("the list " + ToUtf8(view.key) + " does not fit its code table");
    state->data.lists.erase(list);
  }
  state->codeTables = std::move(codeTables);
  // A given agent store receives every fixture agent and user through PutAgent and PutUser;
  // otherwise a new store is built from the same data.
  if (agents) {
    for (const AgentRecord& agent : data.agents) agents->PutAgent(agent);
    for (const LoginUser& user : data.users) agents->PutUser(user);
  } else {
    agents = std::make_shared<AgentStore>(data.agents, data.users);
  }
  state->agents = std::move(agents);
  // A given store only gets its values set. A new store takes its descriptions from
  // FixtureSystemParameters by code, so a code not in the fixtures gets no description.
  if (parameters) {
    for (const auto& [code, value] : data.systemParameters) parameters->SetValue(code, value);
  } else {
    std::map<std::u16string, std::u16string> descriptions;
    for (const SystemParameter& parameter : FixtureSystemParameters()) descriptions[parameter.code] = parameter.description;
    parameters = std::make_shared<SystemParameterStore>(data.systemParameters, descriptions);
  }
  state->parameters = std::move(parameters);
  auto set = [&server](std::u16string appId, std::function<HandlerResult(FrontEndState&, const std::u16string&,
                                                                          const std::u16string&)> fn,
                       State s) {
    // Adapts a function of state, user and input to the server's two-argument handler. The shared
    // pointer copy keeps the state alive as long as the handler.
    server.SetHandler(appId, [s, fn](const std::u16string& user, const std::u16string& in) { return fn(*s, user, in); });
  };
  // A list by its key in the data; 0 and "" for a list it does not hold.
  auto listOf = [](FrontEndState& s, const std::u16string& key) -> HandlerResult {
    // listOf takes the mutex itself, so no caller may hold it when calling listOf.
    std::lock_guard lock(s.mutex);
    auto it = s.data.lists.find(key);
    return {0, it == s.data.lists.end() ? std::u16string() : it->second};
  };
  // One text of the agent whose code is the input; the unknown-agent answer for any other code.
  auto agentText = [](std::u16string AgentRecord::*text) {
    return [text](FrontEndState& s, const std::u16string&, const std::u16string& in) {
      std::optional<AgentRecord> a = s.agents->Agent(in);
      return a ? HandlerResult{0, *a.*text} : HandlerResult{kUnknownAgent, u""};
    };
  };

  set(u"UlvoGIUWR.CoverNote.ReadStartUpInfo", [](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    // The input needs exactly two parameters; the second is the agent code and the first is not
    // read. The answer holds the code, name, issue modes and referred-risk count; for A0001 the
    // count is 2.
    const std::vector<std::u16string> p = SplitText(in, ParamSeparator);
    std::optional<AgentRecord> agent = p.size() == 2 ? s.agents->Agent(p[1]) : std::nullopt;
    if (!agent) return HandlerResult{kUnknownAgent, u""};
    std::lock_guard lock(s.mutex);
    auto risks = s.data.referredRisks.find(agent->code);
    std::size_t waiting = risks == s.data.referredRisks.end() ? 0 : risks->second.size();
    return HandlerResult{0, Fields({agent->code, agent->name, agent->issueModes, ToText(static_cast<long long>(waiting))})};
  }, state);
  server.SetHandler(u"DazoRodazaded.Maintenance.ReadAgent", AgentReadHandler(state->agents));
  set(u"DazoRodazaded.Agent.GetName", agentText(&AgentRecord::name), state);
  set(u"DazoRodazaded.Find.Browse", [listOf](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    // Input "2" answers the parameter store's list; every other input becomes a key "Find.Browse:"
    // plus the input.
    if (in == u"2") return HandlerResult{0, s.parameters->List(ParameterListRow())};
    const std::u16string key = u"Find.Browse:" + in;
    // A failure asked for one list: FailNext(u"DazoRodazaded.Find.Browse:1", status).
    if (auto failure = s.codeTables->TakeFailure(u"DazoRodazaded." + key)) return HandlerResult{*failure, u""};
    if (std::u16string_view table = ViewTable(key); !table.empty()) return ListView(*s.codeTables, table, true);
    return listOf(s, key);
  }, state);
  set(u"UlvoGlobal.Client.Find", [listOf](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    {
      std::lock_guard lock(s.mutex);
      // The inner scope ends the lock before listOf locks again. Input "1" gives the ":1" list,
      // and an input with no suffixed list gives the plain list.
      if (!s.data.lists.count(u"UlvoGlobal.Client.Find:" + in)) return listOf(s, u"UlvoGlobal.Client.Find");
    }
    return listOf(s, u"UlvoGlobal.Client.Find:" + in);
  }, state);
  set(u"Cavrel.Find.Browse", [listOf](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    // The failure key here has no DazoRodazaded prefix, unlike the Find.Browse handler's.
    const std::u16string key = u"Cavrel.Find.Browse:" + in;
    // A failure asked for one list: FailNext(u"Cavrel.Find.Browse:6" U+FFFB "PC", status).
    if (auto failure = s.codeTables->TakeFailure(key)) return HandlerResult{*failure, u""};
    if (std::u16string_view table = ViewTable(key); !table.empty()) return ListView(*s.codeTables, table, true);
    return listOf(s, key);
  }, state);
  // One handler per maintenance view. The table is a view into the static vector of
  // FrontEndListViews, so it stays valid inside the handler.
  for (const FrontEndListView& view : FrontEndListViews()) {
    if (!view.key.starts_with(u"DazoRodazaded.Maintenance.")) continue;
    const std::u16string appId(view.key);
    const std::u16string_view table = view.table;
    set(appId, [appId, table](FrontEndState& s, const std::u16string&, const std::u16string& in) {
      if (auto failure = s.codeTables->TakeFailure(appId)) return HandlerResult{*failure, u""};
      // Parameters: a code prefix, U+FFFB, the caller's mode ("0" the class page, "1" the class
      // group page: both list the classes of the prefix). An input without U+FFFB (the common
      // functions' class list) lists them all. The states take the input as the code prefix (the
      // state page's search; every list of states sends "").
      const std::size_t at = in.find(ParamSeparator);
      // With a separator, the part before it is the prefix, so "P", ParamSeparator, "0" browses
      // classes starting with "P". Without one, State uses the whole input as the prefix and every
      // other table uses "", which lists all rows.
      const std::u16string prefix =
          at != std::u16string::npos ? in.substr(0, at) : table == u"State" ? in : std::u16string();
      // Unlike ListView, a not-found result is passed on unchanged.
      HandlerResult result = s.codeTables->Run(CodeTableOperation::Browse, std::u16string(table), prefix);
      return result;
    }, state);
  }
  // These lists answer from data.lists whatever the input. BrowseClaimGroup is not in
  // FrontEndListViews, so the loop above does not register it.
  for (std::u16string appId :
       {u"DazoRodazaded.Maintenance.BrowseClaimGroup",
        u"Cavrel.Maintenance.BrowseMotorTariffRegion", u"Orvellan.Maintenance.BrowseCover",
        u"Orvellan.Maintenance.BrowseCoverByClass", u"Orvellan.Maintenance.BrowsePlan"}) {
    set(appId, [listOf, appId](FrontEndState& s, const std::u16string&, const std::u16string&) { return listOf(s, appId); },
        state);
  }
  set(u"UlvoGIUWR.CoverNote.GetECNoteStatus", [](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    std::lock_guard lock(s.mutex);
    // Only the first parameter, the cover-note number, is looked up; "A-000100" answers ISSUED.
    auto it = s.data.ecnoteStatus.find(SplitText(in, ParamSeparator)[0]);
    return it == s.data.ecnoteStatus.end() ? HandlerResult{kRecordNotFound, u""} : HandlerResult{0, it->second};
  }, state);
  set(u"UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus", [](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    std::lock_guard lock(s.mutex);
    auto it = s.data.roadTaxStatus.find(in);
    // The stored number is answered as the error code, with no text; an unknown number answers not
    // found.
    return HandlerResult{it == s.data.roadTaxStatus.end() ? kRecordNotFound : it->second, u""};
  }, state);
  set(u"Cavrel.Claim.Read", [](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    std::lock_guard lock(s.mutex);
    auto it = s.data.claims.find(in);
    return it == s.data.claims.end() ? HandlerResult{kRecordNotFound, u""} : HandlerResult{0, it->second};
  }, state);
  set(u"UlvoGIUWR.CoverNote.GetReferredRiskList", [](FrontEndState& s, const std::u16string&, const std::u16string& in) {
    std::lock_guard lock(s.mutex);
    const std::vector<std::u16string> p = SplitText(in, ParamSeparator);
    // Three parameters: the second is the agent code and the third filters on each row's first
    // text. An empty filter returns all rows and an unknown agent gives none. With A0001 and
    // filter "2", only the A-000108 row is returned.
    if (p.size() != 3) return HandlerResult{kSecurityMalformed, u""};
    std::vector<std::u16string> rows;
    auto it = s.data.referredRisks.find(p[1]);
    if (it != s.data.referredRisks.end())
      for (const auto& risk : it->second)
        if (p[2].empty() || risk[0] == p[2]) rows.push_back(Fields({risk[0], risk[1], risk[2], risk[3]}));
    return HandlerResult{0, Rows(rows)};
  }, state);
  set(u"UlvoGIUWR.CoverNote.GetAgentBarDetails", agentText(&AgentRecord::barDetails), state);
  set(u"UlvoGIUWR.CoverNote.GetAgentBarRemarks", agentText(&AgentRecord::barRemarks), state);

  // Registers 44 appIds, four kinds times eleven operations, named "PelmarSecurity.", then the
  // kind, ".", then the operation. Each captures its pair by value for Security.
  for (std::u16string kind : {u"Screen", u"Menu", u"Role", u"User"}) {
    for (std::u16string operation :
         {u"Read", u"Write", u"Delete", u"Search", u"Browse", u"BrowsePermission", u"BrowseParentList", u"BrowseAgent",
          u"BrowseBranch", u"BrowseStatus", u"ReadPermission"}) {
      set(u"PelmarSecurity." + kind + u"." + operation,
          [kind, operation](FrontEndState& s, const std::u16string& user, const std::u16string& in) {
            return Security(s, kind, operation, user, in);
          },
          state);
    }
  }
  set(u"PelmarSecurity.Menu.ReadMenuList",
      [](FrontEndState& s, const std::u16string&, const std::u16string& in) { return ReadMenuList(s, in); }, state);
  return state;
}

}  // namespace pelmar::peers
