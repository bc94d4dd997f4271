/*
 * Answers the global dialogs' operations from one GlbDlgsData copy. Handle locks the mutex and
 * sends each AppID to a fixed lookup, to Ncd, to Sql, or to Search. Search reads its parameters by
 * a SearchLayout, filters the fixture rows by agent, date range or column text, sorts them by
 * column 0, then either pages them by a bookmark or cuts them at searchLimit. Sql gives a
 * statement to the first shape whose keywords start it, and refuses anything else with
 * kBadStatement. NCD writes are kept in the NcdRequestStore, and each response read counts a poll,
 * answering only after the scenario's number of polls. Search, Sql and Ncd take no lock
 * themselves; they are reached only through Handle, which holds it.
 */
#include "peers/insurer/common/glbdlgs_handlers.h"

#include <algorithm>
#include <optional>

#include "client/text/delimited.h"
#include "platform/automation/vb.h"
#include "platform/automation/whole_number.h"

namespace pelmar::peers {
namespace {

using client::FieldSeparator;
using client::ParamSeparator;
using client::RecordSeparator;

// Where a search operation's input holds the text, the agent and the search code (-1: nowhere).
struct SearchLayout {
  std::u16string_view appId;
  // Indexes into the parameters split from the input; Field turns -1, or an index past the end,
  // into an empty text.
  int text;
  int agent;
  int code;
  int dateCode;  // the code whose "text" is a date pair (-1: none)
};

// The plain searches Search answers; an AppID missing here, even after kPaged maps it, gets
// kNotFound. For example "Cavrel.Proposal.Find" takes its text from parameter 0, the agent from 2
// and the criterion from 3, and leaves parameter 1 unread. dateCode 3 on "BrowseSubmissionList"
// means that criterion 3 reads the text as a date pair instead of matching a column.
constexpr SearchLayout kLayouts[] = {
    {u"Cavrel.Renewal.Find", 0, 1, 2, -1},
    {u"UlvoGIUWR.CoverNote.Browse", 1, 2, 4, -1},
    {u"Cavrel.Policy.Find", 0, 1, 2, -1},
    {u"Cavrel.Proposal.Find", 0, 2, 3, -1},
    {u"UlvoGIUWR.CoverNote.FindOpenCover", 1, 2, 3, -1},
    {u"DazoRodazaded.Maintenance.BrowseUser", 0, -1, 1, -1},
    {u"Cavrel.Claim.Browse", 0, 1, 2, -1},
    {u"UlvoGIUWR.CoverNote.BrowseSubmissionList", 1, 2, 3, 3},
    {u"UlvoGIUWR.CoverNote.BrowsePayment", 4, 1, -1, -1},
    {u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth", 1, 2, 3, 3},
    {u"Cavrel.Quotation.Browse", 0, 2, 3, 3},
    {u"UlvoGlobal.Client.Browse", 0, -1, 1, -1},
    {u"Cavrel.Policy.FindEH", 0, 1, 2, -1},
    {u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList", 1, 2, 3, 2},
};

// Each paged AppID answers as its plain search, with one extra last parameter: the bookmark, which
// Search removes before the layout reads the rest.
constexpr std::pair<std::u16string_view, std::u16string_view> kPaged[] = {
    {u"Cavrel.Renewal.FindEx", u"Cavrel.Renewal.Find"},
    {u"UlvoGIUWR.CoverNote.BrowseEx", u"UlvoGIUWR.CoverNote.Browse"},
    {u"Cavrel.Policy.FindEx", u"Cavrel.Policy.Find"},
    {u"Cavrel.Proposal.FindEx", u"Cavrel.Proposal.Find"},
};

// The AppIDs that Handle routes to Ncd and that AppIds registers.
constexpr std::u16string_view kNcdAppIds[] = {u"UlvoGIUWR.CoverNote.ReadNCDCancel", u"UlvoGIUWR.CoverNote.WriteNCDRequest",
                                              u"UlvoGIUWR.CoverNote.ReadNCDResponse",
                                              u"UlvoGIUWR.CoverNote.CheckNCDStatus"};

// Turns doubled apostrophes back into one, as in an SQL literal: "O''B" becomes "O'B".
std::u16string Unquote(std::u16string_view text) { return vb::Replace(text, u"''", u"'"); }

std::u16string Field(const std::vector<std::u16string>& fields, int index) {
  // The bounds check lets layouts use -1 for "no such parameter" and makes short inputs read as
  // empty texts rather than fail.
  return index >= 0 && static_cast<std::size_t>(index) < fields.size() ? fields[index] : std::u16string();
}

bool Contains(std::u16string_view hay, std::u16string_view needle) {
  // Compares the upper-cased copies, so "tan" finds "TAN AH KOW". An empty needle is found at
  // position 0 and so matches every value.
  return ToUpper(hay).find(ToUpper(needle)) != std::u16string::npos;
}

// Reads one literal in apostrophes (inner apostrophes doubled) at the start of text; the rest
// after it goes to rest. False when text does not start with a whole literal.
bool ReadLiteral(std::u16string_view text, std::u16string& value, std::u16string_view& rest) {
  // Example: "'O''B' AND x" gives value "O'B" and rest " AND x". An unterminated "'abc" returns
  // false and leaves rest as it was.
  if (text.empty() || text[0] != u'\'') return false;
  value.clear();
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != u'\'') {
      value.push_back(text[i]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == u'\'') {
      value.push_back(u'\'');
      ++i;
      continue;
    }
    rest = text.substr(i + 1);
    return true;
  }
  return false;
}

bool IsIdentifier(std::u16string_view text) {
  // Accepts a letter or underscore first and digits only after it: "uCCType" passes, while "1A"
  // and "[USER]" fail, so OneKeySelect refuses bracketed names.
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

std::u16string Fields(std::initializer_list<std::u16string> items) {
  // Joins the items with U+FFFE, the field separator of every record these handlers answer.
  return JoinText(std::vector<std::u16string>(items), FieldSeparator);
}

}  // namespace

// Builds the data the handlers answer by default. Only parameters with a description get a name.
GlbDlgsData FixtureGlbDlgsData() {
  GlbDlgsData d;
  for (const SystemParameter& parameter : FixtureSystemParameters()) {
    d.systemParameters[parameter.code] = parameter.value;
    if (!parameter.description.empty()) d.parameterNames[parameter.code] = parameter.description;
  }
  // Cover note -> "1" or "0", answered by the SQL shape that reads Uploaded; a note missing here
  // gives no rows.
  d.uploaded = {{u"A-000100", u"1"}, {u"A-000101", u"0"}};
  // Submission -> record, looked up by ExportTransaction from its parameter 1.
  d.exports = {{u"SUB0001", u"A-000100" + std::u16string(FieldSeparator) + u"WXY1234"}};
  d.creditCards = {{u"AG001", Fields({u"4111********1111", u"12/2026"})}};
  d.onlinePayments = {{u"OP0001", Fields({u"OP0001", u"AG001", u"350.00", u"PAID"})}};
  d.authorisations = {{u"SUB0001", Fields({u"SUB0001", u"Y", u"supervisor"})}};
  // The insurers by their two codes and the motor covers (the cover-note pages' lookups).
  d.tables[u"Insurer"] = {{{u"PIAMCode", u"P14"}, {u"JPJCode", u"14"}}, {{u"PIAMCode", u"O'B"}, {u"JPJCode", u"21"}}};
  // Driving-experience loadings: private cars under covers "CO" and "O'B" from 2020; motorcycles
  // only from 2030.
  d.tables[u"MotorExcLoad"] = {
      {{u"RiskTypeCd", u"RVP"}, {u"MotorCoverCode", u"CO"}, {u"EffDt", u"01-Jan-2020"}, {u"DrvExpInd", u"1"}},
      {{u"RiskTypeCd", u"RVP"}, {u"MotorCoverCode", u"O'B"}, {u"EffDt", u"01-Jan-2020"}, {u"DrvExpInd", u"1"}},
      {{u"RiskTypeCd", u"RVC"}, {u"MotorCoverCode", u"CO"}, {u"EffDt", u"01-Jan-2030"}, {u"DrvExpInd", u"1"}}};
  // Windscreen sums insured: SAGA 1.3 under cover "CO" in two periods, MYVI 1.5 under "CO" and "TF".
  d.tables[u"MotorWindscreenSI"] = {
      {{u"VehicleModelCode", u"P01SAGA"}, {u"MotorCoverCode", u"CO"}, {u"EffDate", u"01-Jan-2020"},
       {u"ExpDate", u"31-Dec-2023"}, {u"SI", u"500"}},
      {{u"VehicleModelCode", u"P01SAGA"}, {u"MotorCoverCode", u"CO"}, {u"EffDate", u"01-Jan-2024"},
       {u"ExpDate", u"31-Dec-2030"}, {u"SI", u"800"}},
      {{u"VehicleModelCode", u"P02MYVI"}, {u"MotorCoverCode", u"CO"}, {u"EffDate", u"01-Jan-2020"},
       {u"ExpDate", u"31-Dec-2030"}, {u"SI", u"1000"}},
      {{u"VehicleModelCode", u"P02MYVI"}, {u"MotorCoverCode", u"TF"}, {u"EffDate", u"01-Jan-2020"},
       {u"ExpDate", u"31-Dec-2030"}, {u"SI", u"900"}}};
  // The generic one-key select answers this table; rows come back in the map's column order.
  d.tables[u"MotorCover"] = {{{u"MotorCoverCode", u"CO"}, {u"PIAMMotorCover", u"COMP"}},
                             {{u"MotorCoverCode", u"TP"}, {u"PIAMMotorCover", u"TP"}}};
  // The report pages' tables: reports by role, the roles, the card types and the issuing banks.
  d.tables[u"uRpt"] = {
      {{u"ID", u"1"}, {u"Name", u"Daily issue"}, {u"DivID", u"D1"}, {u"OptID", u"1"}, {u"RoleKey", u"AGENT;ADMIN"}, {u"Active", u"1"}},
      {{u"ID", u"2"}, {u"Name", u"Stock"}, {u"DivID", u"D2"}, {u"OptID", u"2"}, {u"RoleKey", u"ADMIN"}, {u"Active", u"1"}},
      {{u"ID", u"3"}, {u"Name", u"Old"}, {u"DivID", u"D1"}, {u"OptID", u"3"}, {u"RoleKey", u"AGENT"}, {u"Active", u"0"}}};
  // The role list Roles answers in full, in the table's order.
  d.tables[u"Role"] = {
      {{u"RoleKey", u"AGENT"}, {u"Description", u"Agent"}, {u"RolePermissionKey", u"P1"}, {u"Rank", u"2"}},
      {{u"RoleKey", u"ADMIN"}, {u"Description", u"Administrator"}, {u"RolePermissionKey", u"P9"}, {u"Rank", u"1"}}};
  // Card types, read by the uCCType shape; "D" has DelInd 1.
  d.tables[u"uCCType"] = {{{u"Code", u"V"}, {u"Description", u"VISA"}, {u"DelInd", u"0"}},
                          {{u"Code", u"M"}, {u"Description", u"MASTERCARD"}, {u"DelInd", u"0"}},
                          {{u"Code", u"D"}, {u"Description", u"DINERS"}, {u"DelInd", u"1"}}};
  d.tables[u"uCCBank"] = {{{u"Code", u"MBB"}, {u"Description", u"MAYBANK"}, {u"DelInd", u"0"}},
                          {{u"Code", u"CIMB"}, {u"Description", u"CIMB BANK"}, {u"DelInd", u"0"}}};
  // With "*", OneKeySelect lists these columns in this order instead of the row map's sorted
  // order. Without it, "SELECT * FROM uCCType WHERE Code = 'V'" would give V, 0, VISA (Code,
  // DelInd, Description); with it the answer is V, VISA, 0.
  d.columnOrder[u"uCCType"] = d.columnOrder[u"uCCBank"] = {u"Code", u"Description", u"DelInd"};
  // The submission screen of a user: ADMIN is mapped to menu key M1310 (system parameter 1143),
  // whose screen is "CNReplen.htm"; no role is mapped to M1302 (parameter 1142).
  d.tables[u"User"] = {{{u"UserId", u"agent01"}, {u"RoleKey", u"AGENT"}},
                       {{u"UserId", u"admin01"}, {u"RoleKey", u"ADMIN"}},
                       {{u"UserId", u"o'neil01"}, {u"RoleKey", u"ADMIN"}}};
  // MenuOfRole finds a row here only when both role and menu key match: ADMIN with M1310 answers
  // M1310, and ADMIN with M1302 answers no rows.
  d.tables[u"RoleMapping"] = {{{u"RoleKey", u"ADMIN"}, {u"MenuKey", u"M1310"}}};
  // Menu -> screen, and in the next table screen -> link; the generic one-key select answers both.
  d.tables[u"Menu"] = {{{u"MenuKey", u"M1310"}, {u"ScreenKey", u"S1310"}},
                       {{u"MenuKey", u"M1302"}, {u"ScreenKey", u"S1302"}}};
  d.tables[u"Screen"] = {{{u"ScreenKey", u"S1310"}, {u"Link", u"CNReplen.htm"}},
                         {{u"ScreenKey", u"S1302"}, {u"Link", u"CNSubmUp.htm"}}};
  // Agent status "A" or "I", read through the generic one-key select; "O'Brien" needs its
  // apostrophe doubled in the literal.
  d.tables[u"Agent"] = {{{u"AgentCode", u"AG001"}, {u"AgentName", u"Ahmad Motor Agency"}, {u"Status", u"A"}},
                        {{u"AgentCode", u"AG002"}, {u"AgentName", u"O'Brien Insurance"}, {u"Status", u"I"}}};
  // The clause texts the schedule print reads by the cover note's authorised-driver and
  // certificate codes: XML with the English ("ENG") and Malay ("BM") text, "^" between lines. AD02
  // is not XML, AD03 has no Malay text; "O'K" needs its apostrophe doubled to be found.
  d.tables[u"MotorAuthorisedDriver"] = {
      {{u"MotorAuthorisedDriverCode", u"AD01"},
       {u"Content", u"<Clause><ENG>(a) The Policyholder.^(b) Any other person driving on the Policyholder's order or "
                    u"with his permission.</ENG><BM>(a) Pemegang Polisi.^(b) Mana-mana orang lain yang memandu atas "
                    u"arahan atau dengan kebenaran Pemegang Polisi.</BM></Clause>"}},
      {{u"MotorAuthorisedDriverCode", u"AD02"}, {u"Content", u"Any authorised driver"}},
      {{u"MotorAuthorisedDriverCode", u"AD03"}, {u"Content", u"<Clause><ENG>The Policyholder only.</ENG></Clause>"}},
      {{u"MotorAuthorisedDriverCode", u"O'K"},
       {u"Content", u"<Clause><ENG>Named persons only.</ENG><BM>Orang yang dinamakan sahaja.</BM></Clause>"}},
      // The codes the entry screens write for a note (its class group and driver cover), answered
      // in the read of a note written (field 174).
      {{u"MotorAuthorisedDriverCode", u"1"},
       {u"Content", u"<Clause><ENG>(a) The Policyholder.^(b) Any other person who is driving on the Policyholder's "
                    u"order or with his permission.^Provided that the person driving holds a licence to drive the "
                    u"Motor Vehicle or has held and is not disqualified from holding or obtaining such a licence."
                    u"</ENG><BM>(a) Pemegang Polisi.^(b) Mana-mana orang lain yang memandu atas arahan atau dengan "
                    u"kebenaran Pemegang Polisi.^Dengan syarat orang yang memandu memegang lesen untuk memandu "
                    u"Kenderaan Motor itu atau pernah memegangnya dan tidak hilang kelayakan untuk memegang atau "
                    u"mendapatkan lesen itu.</BM></Clause>"}},
      {{u"MotorAuthorisedDriverCode", u"2"},
       {u"Content", u"<Clause><ENG>(a) The Policyholder.^(b) The named drivers shown in the Schedule, driving on "
                    u"the Policyholder's order or with his permission.^Provided that the person driving holds a "
                    u"licence to drive the Motor Vehicle.</ENG><BM>(a) Pemegang Polisi.^(b) Pemandu yang dinamakan "
                    u"dalam Jadual, yang memandu atas arahan atau dengan kebenaran Pemegang Polisi.^Dengan syarat "
                    u"orang yang memandu memegang lesen untuk memandu Kenderaan Motor itu.</BM></Clause>"}},
      {{u"MotorAuthorisedDriverCode", u"3"},
       {u"Content", u"<Clause><ENG>Any person who is driving on the Policyholder's order or with his permission."
                    u"^Provided that the person driving holds a licence to drive the Motor Vehicle.</ENG><BM>"
                    u"Mana-mana orang yang memandu atas arahan atau dengan kebenaran Pemegang Polisi.^Dengan syarat "
                    u"orang yang memandu memegang lesen untuk memandu Kenderaan Motor itu.</BM></Clause>"}},
      {{u"MotorAuthorisedDriverCode", u"4"},
       {u"Content", u"<Clause><ENG>(a) The Policyholder.^(b) Any other person who is riding on the Policyholder's "
                    u"order or with his permission.</ENG><BM>(a) Pemegang Polisi.^(b) Mana-mana orang lain yang "
                    u"menunggang atas arahan atau dengan kebenaran Pemegang Polisi.</BM></Clause>"}},
      {{u"MotorAuthorisedDriverCode", u"5"},
       {u"Content", u"<Clause><ENG>Any person who is riding on the Policyholder's order or with his permission."
                    u"</ENG><BM>Mana-mana orang yang menunggang atas arahan atau dengan kebenaran Pemegang Polisi."
                    u"</BM></Clause>"}},
      {{u"MotorAuthorisedDriverCode", u"9"},
       {u"Content", u"<Clause><ENG>(a) The Policyholder.^(b) Any person in the Policyholder's employ who is "
                    u"driving on his order or with his permission.</ENG><BM>(a) Pemegang Polisi.^(b) Mana-mana "
                    u"pekerja Pemegang Polisi yang memandu atas arahan atau dengan kebenarannya.</BM></Clause>"}}};
  // Certificate clauses the generic one-key select finds by MotorCertificateCode, as "XML with ^
  // between lines", like the driver clauses above.
  d.tables[u"MotorCertificate"] = {
      {{u"MotorCertificateCode", u"CI01"},
       {u"Content", u"<Clause><ENG>Use only for social, domestic and pleasure purposes^and for the Policyholder's "
                    u"business.</ENG><BM>Kegunaan sosial, domestik dan keseronokan sahaja^dan untuk perniagaan "
                    u"Pemegang Polisi.</BM></Clause>"}},
      {{u"MotorCertificateCode", u"CI02"},
       {u"Content", u"<Clause><ENG>Use for the carriage of goods.</ENG><BM>Kegunaan membawa barang.</BM></Clause>"}},
      {{u"MotorCertificateCode", u"CI03"},
       {u"Content", u"<Clause><ENG>Use only for social, domestic and pleasure purposes^and for the Policyholder's "
                    u"business.^The Policy does not cover use for hire or reward, racing, pacemaking or speed "
                    u"testing.</ENG><BM>Kegunaan sosial, domestik dan keseronokan sahaja^dan untuk perniagaan "
                    u"Pemegang Polisi.^Polisi tidak melindungi kegunaan untuk sewa atau upah, perlumbaan, "
                    u"penentuan kadar laju atau ujian kelajuan.</BM></Clause>"}}};

  // A search row for agent AG001. Its columns are the criteria numbers: 0 the number, 1 the
  // vehicle, 2 the new IC, 3 empty, 4 the name, 5 and 6 derived from the number. record is what a
  // match answers. For example criterion 4 with text "tan" matches A-000100 and A-000103.
  auto doc = [](std::u16string number, std::u16string vehicle, std::u16string name, std::u16string newIc) {
    SearchRow row;
    row.agentCode = u"AG001";
    row.columns = {{0, number}, {1, vehicle}, {2, newIc}, {3, u""}, {4, name}, {5, u"CH" + number}, {6, u"EN" + number}};
    row.record = Fields({number, vehicle, name, newIc});
    return row;
  };
  std::vector<SearchRow> documents = {doc(u"A-000100", u"WXY1234", u"TAN AH KOW", u"800101-14-5555"),
                                      doc(u"A-000101", u"WXY1235", u"SITI O'HARA", u"810202-10-6666"),
                                      doc(u"A-000102", u"BKA77", u"LIM BOON", u"820303-08-7777"),
                                      doc(u"A-000103", u"JHB9", u"TAN MEI", u"830404-01-8888")};
  // These searches answer the plain document rows unchanged.
  for (auto appId : {u"Cavrel.Policy.Find", u"UlvoGIUWR.CoverNote.FindOpenCover", u"Cavrel.Claim.Browse",
                     u"UlvoGIUWR.CoverNote.BrowsePayment", u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth",
                     u"Cavrel.Quotation.Browse", u"UlvoGlobal.Client.Browse"})
    d.searches[appId] = documents;
  // The enquiry searches answer their own layouts; field 0 stays the document's number.
  auto laidOut = [&](const std::vector<SearchRow>& rows, auto layout) {
    // Works on a copy, so each search gets its own record layout while the shared document rows
    // stay intact.
    std::vector<SearchRow> out = rows;
    for (std::size_t i = 0; i < out.size(); ++i) layout(out[i], i);
    return out;
  };
  // Reads a column that doc always sets.
  auto column = [](const SearchRow& row, std::int32_t code) { return row.columns.at(code); };
  // Renewal records: number, name, a fixed period and the vehicle.
  d.searches[u"Cavrel.Renewal.Find"] = laidOut(documents, [&](SearchRow& r, std::size_t) {
    r.record = Fields({column(r, 0), column(r, 4), u"2024-01-01", u"2024-12-31", column(r, 1)});
  });
  // The cover-note browse has two notes more than the other searches (vehicles "TBA" and
  // "NEWREG").
  std::vector<SearchRow> coverNotes = documents;
  coverNotes.push_back(doc(u"A-000180", u"TBA", u"NEW VEHICLE SDN BHD", u"840404-01-1111"));
  coverNotes.push_back(doc(u"A-000181", u"NEWREG", u"OPEN COVER SDN BHD", u"850505-01-2222"));
  // Index 3 is A-000103, the only note with status "C"; every other note has "I".
  d.searches[u"UlvoGIUWR.CoverNote.Browse"] = laidOut(coverNotes, [&](SearchRow& r, std::size_t i) {
    r.record = Fields({column(r, 0), column(r, 4), u"2024-01-01", u"2024-12-31", column(r, 1), i == 3 ? u"C" : u"I"});
  });
  // Two proposals share vehicle PRP1001 and one name, so a search by either finds both.
  std::vector<SearchRow> proposals = documents;
  proposals.push_back(doc(u"AG001/P/2024/0001", u"PRP1001", u"WONG KAR WAI", u"860606-01-3333"));
  proposals.push_back(doc(u"AG001/P/2024/0002", u"PRP1001", u"WONG KAR WAI", u"860606-01-3333"));
  d.searches[u"Cavrel.Proposal.Find"] = laidOut(proposals, [&](SearchRow& r, std::size_t) {
    r.record = Fields({column(r, 0), column(r, 4), u"2024-02-01", u"2025-01-31", column(r, 1), u"A"});
  });
  // Row i gets sequence i+1 and a date ending in i+1: A-000100 gets 1 and "2024-01-01".
  d.searches[u"Cavrel.Policy.FindEH"] = laidOut(documents, [&](SearchRow& r, std::size_t i) {
    r.record = Fields({column(r, 0), u"1234.50", u"2024-01-01", u"2024-12-31", column(r, 1), ToText(i + 1),
                       u"2024-01-0" + ToText(i + 1)});
  });
  // Setting date lets a date-pair search filter these rows, dated 2024-06-01 to 2024-06-04. The
  // type alternates "M" at even indexes and "N" at odd ones.
  d.searches[u"UlvoGIUWR.CoverNote.BrowseSubmissionList"] = laidOut(documents, [&](SearchRow& r, std::size_t i) {
    r.date = u"2024-06-0" + ToText(i + 1);
    r.record = Fields({column(r, 0), i % 2 ? u"N" : u"M", r.date, u"150.00"});
  });
  // Columns 0 and 1 become the agent and the online submission number ("OS001"…), so criterion 0
  // matches the agent code and criterion 1 the submission.
  d.searches[u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList"] = laidOut(documents, [&](SearchRow& r, std::size_t i) {
    r.date = u"2024-06-0" + ToText(i + 1);
    r.columns[0] = u"AG001";
    r.columns[1] = u"OS00" + ToText(i + 1);
    r.record = Fields({u"OS00" + ToText(i + 1), i % 2 ? u"N" : u"M", r.date, u"OP000" + ToText(i + 1), u"350.00",
                       u"", u"", u"SUBMITTED", u"PAID", u"AG001"});
  });
  // The users of a handler's own agent store when none is given.
  d.users = FixtureLoginUsers();

  // The one cover-note cancellation. ReadNCDCancel answers its 18 request fields, and a
  // WriteNCDRequest of this note is kept as "CCL". Its response read answers empty until Poll
  // gives more than 2.
  NcdCancellation ncd;
  ncd.coverNote = u"A-000100";
  ncd.request.assign(18, u"");
  ncd.request[0] = u"A-000100";
  ncd.request[1] = u"CCL";
  ncd.request[2] = u"WXY1234";
  ncd.request[10] = u"05";
  ncd.status = u"NCDCAN";
  ncd.pollsBeforeAnswer = 2;
  d.ncd.push_back(ncd);
  // Cancellation status code -> text; CheckNCDStatus tries these after the ISM codes.
  d.ncdStatusTexts = {{u"CAN", u"NCD confirmation cancelled"}, {u"REJ", u"Cancellation rejected by ISM"}};

  // The insurers ISM names in its answers.
  d.tables[u"Insurer"].push_back({{u"PIAMCode", u"101"}, {u"JPJCode", u"INS01"}});
  // The PIAM codes 101 and 102 used in the scenario responses below.
  d.tables[u"Insurer"].push_back({{u"PIAMCode", u"102"}, {u"JPJCode", u"INS02"}});
  // Matched by WriteIsmRequest on agent, vehicle and ID number (fields 1, 11 and 6 of the write).
  // Its response answers once the poll count passes 2. CFA0001 and CFB0001 sit at fields 4 and 7,
  // which WriteIsmCancellation compares with a cancellation's fields 15 and 14.
  IsmNcdScenario answered{u"AG001", u"WXY1234", u"800101145555",
                          IsmNcdResponse(u"101", u"NCD000", u"3", u"15072024", u"2", u"15072023", u"14072024",
                                         u"CFA0001", u"CFB0001", u"VPA/23/0041872"),
                          2};
  IsmNcdScenario exception{u"AG001", u"BKA77", u"820303087777",
                           IsmNcdResponse(u"102", u"NCD014", u"0", u"", u"1", u"01012023", u"31122023"), 1};
  // An empty response with kIsmNeverAnswers: every read of its request answers empty. Its response
  // is shorter than 8 fields, so no cancellation ever matches it.
  IsmNcdScenario silent{u"AG001", u"JHB9", u"830404018888", {}, kIsmNeverAnswers};
  // pollsBeforeAnswer 0: the first read whose poll count is above 0 gets the blacklisted status.
  IsmNcdScenario blocked{u"AG001", u"TRK5", u"850505055555",
                         IsmNcdResponse(u"101", u"NCD094", u"0", u"", u"0", u"01022023", u"31012024"), 0};
  d.ism = {answered, exception, silent, blocked};
  // ISM status code -> (type, text); CheckNCDStatus looks here first.
  d.ismStatuses = {{u"000", {u"S", u"NCD enquiry successful"}},
                   {u"081", {u"S", u"No NCD entitlement"}},
                   {u"014", {u"F", u"Exception: NCD under enquiry"}},
                   {u"079", {u"F", u"Exception: vehicle under investigation"}},
                   {u"030", {u"S", u"NCD confirmation cancelled"}},
                   {u"094", {u"F", u"Vehicle blacklisted"}},
                   {u"099", {u"U", u"ISM unavailable"}}};
  return d;
}

// Lays the named values out at their fields of the 15-field response. Fields 0, 1 and 12 to 14
// stay empty; ReadNCDResponse puts the reference in field 0.
std::vector<std::u16string> IsmNcdResponse(const std::u16string& piamCode, const std::u16string& status,
                                           const std::u16string& nextLevel, const std::u16string& nextEffective,
                                           const std::u16string& currentLevel, const std::u16string& previousFrom,
                                           const std::u16string& previousTo, const std::u16string& referenceA,
                                           const std::u16string& referenceB, const std::u16string& previousPolicy) {
  std::vector<std::u16string> fields(15);
  fields[2] = piamCode;
  fields[3] = status;
  fields[4] = referenceA;
  fields[5] = nextLevel;
  fields[6] = nextEffective;
  fields[7] = referenceB;
  fields[8] = currentLevel;
  fields[9] = previousFrom;
  fields[10] = previousTo;
  fields[11] = previousPolicy;
  return fields;
}

// The parameter store is built from data_ after the move, so data_ must stay declared before
// parameters_ and agents_. Without a given agent store, the handlers get one with no agents and
// data_.users.
GlbDlgsHandlers::GlbDlgsHandlers(GlbDlgsData data, std::shared_ptr<AgentStore> agents)
    : data_(std::move(data)),
      parameters_(std::make_shared<SystemParameterStore>(data_.systemParameters, data_.parameterNames)),
      requests_(std::make_shared<NcdRequestStore>()),
      agents_(agents ? std::move(agents) : std::make_shared<AgentStore>(std::vector<AgentRecord>{}, data_.users)) {}

// Nine fixed AppIDs plus 14 layouts, 4 paged searches and 4 NCD operations: the 31 IDs
// InstallGlbDlgsHandlers registers.
std::vector<std::u16string> GlbDlgsHandlers::AppIds() const {
  std::vector<std::u16string> ids = {u"CavrelLoginServer.ServerLogin.CheckVersion",
                                     u"UlvoGIUWR.CoverNote.ExportTransaction",
                                     u"DazoRodazaded.Find.FindSystemDateTime",
                                     u"DazoRodazaded.Maintenance.ReadSystemParameterByCode",
                                     u"DazoRodazaded.Find.FindSystemParameter",
                                     u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                                     u"DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode",
                                     u"UlvoGIUWR.CoverNote.ReadOnlinePaymentByPaymentId",
                                     u"UlvoGIUWR.CoverNote.ReadSubmissionAuthorizationDetails"};
  for (const auto& l : kLayouts) ids.emplace_back(l.appId);
  for (const auto& p : kPaged) ids.emplace_back(p.first);
  for (auto id : kNcdAppIds) ids.emplace_back(id);
  return ids;
}

HandlerResult GlbDlgsHandlers::Handle(const std::u16string& appId, const std::u16string& input) {
  // The lock covers the whole call, including Search, Sql and Ncd, which share data_, the queued
  // errors, the views and the request store.
  std::lock_guard lock(mutex_);
  // Only ExportTransaction reads these split parameters; the other operations read the input whole
  // or split it their own way.
  std::vector<std::u16string> in = SplitText(input, ParamSeparator);
  if (appId == u"CavrelLoginServer.ServerLogin.CheckVersion") {
    // The version must match exactly. Any other text gets kVersionOutdated with the current
    // version, so the client can show it.
    if (input == data_.currentVersion) return {0, u""};
    return {kVersionOutdated, data_.currentVersion};
  }
  if (appId == u"UlvoGIUWR.CoverNote.ExportTransaction") {
    auto it = data_.exports.find(Field(in, 1));
    if (it == data_.exports.end()) return {kNotFound, u""};
    return {0, it->second};
  }
  if (appId == u"DazoRodazaded.Find.FindSystemDateTime")
    return {0, vb::Format(Variant::Date(vb::Now()), u"yyyy-mm-dd hh:nn:ss")};
  // Both reads ask the one parameter store with a code, differing only in the row format; an
  // unknown code gives kNotFound.
  if (appId == u"DazoRodazaded.Maintenance.ReadSystemParameterByCode")
    return parameters_->Read(input, ParameterRecord(), kNotFound);
  if (appId == u"DazoRodazaded.Find.FindSystemParameter") return parameters_->Read(input, ParameterValue(), kNotFound);
  if (appId == u"DazoRodazaded.Maintenance.ExecuteSQLStmt") return Sql(input);
  if (appId == u"DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode") {
    auto it = data_.creditCards.find(input);
    return it == data_.creditCards.end() ? HandlerResult{kNotFound, u""} : HandlerResult{0, it->second};
  }
  if (appId == u"UlvoGIUWR.CoverNote.ReadOnlinePaymentByPaymentId") {
    auto it = data_.onlinePayments.find(input);
    return it == data_.onlinePayments.end() ? HandlerResult{kNotFound, u""} : HandlerResult{0, it->second};
  }
  // The input is submission ids joined by ";". Unknown ids are skipped, so no match still answers
  // 0 with an empty text.
  if (appId == u"UlvoGIUWR.CoverNote.ReadSubmissionAuthorizationDetails") {
    std::vector<std::u16string> rows;
    for (const auto& submission : SplitText(input, u";"))
      if (auto it = data_.authorisations.find(submission); it != data_.authorisations.end()) rows.push_back(it->second);
    return {0, JoinText(rows, RecordSeparator)};
  }
  for (auto id : kNcdAppIds)
    if (appId == id) return Ncd(appId, input);
  // Every AppID not handled above goes to Search, which answers kNotFound for one that no layout
  // or paged entry names.
  return Search(appId, input);
}

// The next Search of exactly this AppID answers the error once and then forgets it; queuing again
// before that replaces the error. A paged AppID and its plain form are queued separately.
void GlbDlgsHandlers::QueueSearchError(const std::u16string& appId, std::int32_t error) {
  std::lock_guard lock(mutex_);
  queuedSearchErrors_[appId] = error;
}

HandlerResult GlbDlgsHandlers::Search(const std::u16string& appId, const std::u16string& input) {
  // Checked before the input is parsed, so even a malformed request gets the queued error.
  if (auto queued = queuedSearchErrors_.find(appId); queued != queuedSearchErrors_.end()) {
    const std::int32_t error = queued->second;
    queuedSearchErrors_.erase(queued);
    return {error, u""};
  }
  // The online submission list joins its parameters by U+FFFE.
  std::vector<std::u16string> in = SplitText(
      input, appId == u"UlvoGIUWR.CoverNote.BrowseSubmissionOnlineList" ? FieldSeparator : ParamSeparator);
  // A paged AppID turns into its plain one. Its last parameter is always the bookmark, and an
  // empty input gives an empty bookmark, which still pages from the first row.
  std::u16string plainId = appId;
  std::optional<std::u16string> bookmark;
  for (const auto& [paged, plain] : kPaged) {
    if (appId == paged) {
      plainId = std::u16string(plain);
      bookmark = in.empty() ? std::u16string() : in.back();
      if (!in.empty()) in.pop_back();
    }
  }
  const SearchLayout* layout = nullptr;
  for (const auto& l : kLayouts)
    if (plainId == l.appId) layout = &l;
  if (!layout) return {kNotFound, u""};
  // The user search is a view of the agent store's users: column 0 the user id, 1 the name.
  const bool userSearch = plainId == u"DazoRodazaded.Maintenance.BrowseUser";
  // Built again on each call from the agent store, so changes to its users show at once. With no
  // agent code and no date, these rows are never filtered by agent or range.
  std::vector<SearchRow> users;
  if (userSearch)
    for (const LoginUser& user : agents_->Users())
      users.push_back({u"", {{0, user.userId}, {1, user.name}}, UserBrowseRow().Render(user, FieldSeparator), u""});
  auto table = data_.searches.find(plainId);
  // A search with a layout but no fixture rows answers 0 with an empty text.
  const std::vector<SearchRow>* rows = userSearch ? &users : table != data_.searches.end() ? &table->second : nullptr;
  std::u16string text = Unquote(Field(in, layout->text));
  // The authorisation browse can carry several submissions joined by ";"; only the first is
  // searched.
  if (plainId == u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth") text = SplitText(text, u";")[0];
  std::u16string agent = Field(in, layout->agent);
  std::int32_t code = 0;
  // When the layout has no criterion parameter, code stays 0 and the text matches column 0.
  if (layout->code >= 0) {
    // A criterion number no whole number holds is a bad request.
    const std::optional<std::int32_t> criterion = vb::WholeNumber(vb::Val(Field(in, layout->code)));
    if (!criterion) return {kBadRequest, u""};
    code = *criterion;
  }
  // A date pair is read only when the criterion is the layout's date code. BrowsePayment instead
  // reads one whenever its text is empty; with no pair there is no range, so that search keeps all
  // of the agent's rows.
  bool byDate = layout->dateCode >= 0 && code == layout->dateCode;
  if (plainId == u"UlvoGIUWR.CoverNote.BrowsePayment") byDate = text.empty();

  // A date range "dd-MMM-yyyy;dd-MMM-yyyy" keeps the rows dated inside it.
  std::optional<std::pair<double, double>> range;
  // A range needs exactly two valid dates. Otherwise byDate still skips the column match, so every
  // row passes, for example on a text of "01-Jun-2024" alone.
  if (byDate) {
    const std::vector<std::u16string> dates = SplitText(text, u";");
    if (dates.size() == 2 && vb::IsDate(Variant(dates[0])) && vb::IsDate(Variant(dates[1])))
      range = std::make_pair(vb::CDate(Variant(dates[0])), vb::CDate(Variant(dates[1])));
  }
  std::vector<const SearchRow*> found;
  if (rows) {
    for (const SearchRow& row : *rows) {
      // Rows with an empty agent code pass for any agent, and layouts without an agent parameter
      // filter by none.
      if (layout->agent >= 0 && !row.agentCode.empty() && row.agentCode != agent) continue;
      // Both ends are inclusive: "01-Jun-2024;02-Jun-2024" keeps the rows dated 2024-06-01 and
      // 2024-06-02. Rows without a date are never cut by a range.
      if (range && !row.date.empty()) {
        const double date = vb::CDate(Variant(row.date));
        if (date < range->first || date > range->second) continue;
      }
      // A row lacking the criterion's column is dropped. Empty text matches every row that has it.
      if (!byDate) {
        auto column = row.columns.find(code);
        if (column == row.columns.end() || !Contains(column->second, text)) continue;
      }
      found.push_back(&row);
    }
  }
  // Every page and limit below is taken from this order of column 0.
  std::sort(found.begin(), found.end(), [](const SearchRow* a, const SearchRow* b) {
    return a->columns.at(0) < b->columns.at(0);
  });
  std::int32_t error = 0;
  // Only paged AppIDs set a bookmark; a paged answer is never reported as over the limit.
  if (bookmark) {
    // A page: the rows after "> 'key'" or before "< 'key'"; a whole number skips that many rows.
    std::vector<const SearchRow*> page;
    const std::u16string& b = *bookmark;
    // The key's apostrophes come doubled, as in the SQL text it stands for.
    std::u16string key = b.size() >= 4 ? Unquote(b.substr(3, b.size() - 4)) : std::u16string();
    // "<" keeps the rows before the key, and erase keeps only the last pageSize of them, the page
    // just before. An empty key keeps no row.
    if (!b.empty() && b[0] == u'<') {
      for (const SearchRow* row : found)
        if (row->columns.at(0) < key) page.push_back(row);
      if (page.size() > data_.pageSize) page.erase(page.begin(), page.end() - data_.pageSize);
    } else {
      std::size_t skip = 0;
      // Only a bookmark of digits is a count: "2" skips two rows, then takes up to pageSize rows.
      // An empty bookmark, or one starting with ">", skips none.
      bool digits = !b.empty() && std::all_of(b.begin(), b.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
      // A count no whole number holds skips past every row: an empty page.
      std::optional<std::int32_t> whole;
      if (digits) whole = vb::WholeNumber(vb::Val(b));
      if (digits) skip = whole ? static_cast<std::size_t>(*whole) : found.size();
      for (const SearchRow* row : found) {
        // With ">", rows up to the key are passed over before any count is applied. Rows past
        // pageSize are read but not kept.
        if (!b.empty() && b[0] == u'>' && !(row->columns.at(0) > key)) continue;
        if (skip > 0) {
          --skip;
          continue;
        }
        if (page.size() < data_.pageSize) page.push_back(row);
      }
    }
    found = page;
  } else if (found.size() > data_.searchLimit) {
    found.resize(data_.searchLimit);
    if (plainId == u"Cavrel.Renewal.Find" || plainId == u"Cavrel.Policy.FindEH") error = kResultLimitExceeded;
  }
  std::vector<std::u16string> records;
  // Each kept row answers its prepared record; the records are joined by U+FFFF.
  for (const SearchRow* row : found) records.push_back(row->record);
  return {error, JoinText(records, RecordSeparator)};
}

// ---- the SQL operation: a table of the statement shapes it answers ----

namespace {

using Rows = std::vector<std::u16string>;

// Letters in capitals, one unit for one, so positions in the copy are positions in the text.
std::u16string AsciiUpper(std::u16string_view text) {
  // OneKeySelect finds keywords in this copy and slices the original at the same positions, which
  // works only because the length never changes.
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

bool StartsNoCase(std::u16string_view text, std::u16string_view start) {
  // An empty start matches any text, which lets LiteralThen read a literal followed by nothing
  // fixed.
  return text.size() >= start.size() && AsciiUpper(text.substr(0, start.size())) == AsciiUpper(start);
}

// A literal at the start of text followed by the fixed words next (ignoring case); rest is what
// follows them.
bool LiteralThen(std::u16string_view text, std::u16string& value, std::u16string_view next, std::u16string_view& rest) {
  // Example: "'RVP'AND MotorCoverCode = 'CO'…" read with next "AND MotorCoverCode = " gives value
  // RVP and rest "'CO'…".
  std::u16string_view after;
  if (!ReadLiteral(text, value, after) || !StartsNoCase(after, next)) return false;
  rest = after.substr(next.size());
  return true;
}

std::u16string Cell(const std::map<std::u16string, std::u16string>& row, std::u16string_view name) {
  // Finds the column ignoring case, in the map's order. A missing column reads as an empty text,
  // which matches no non-empty value.
  for (const auto& [column, value] : row)
    if (EqualsNoCase(column, name)) return value;
  return {};
}

using TableRows = std::vector<std::map<std::u16string, std::u16string>>;

// A fixture table by its name ignoring case; nullptr when there is none.
const TableRows* FindTable(const GlbDlgsData& data, std::u16string_view name) {
  // Returns the first table, in map order, whose name equals the given one ignoring case.
  for (const auto& [table, rows] : data.tables)
    if (EqualsNoCase(table, name)) return &rows;
  return nullptr;
}

const TableRows& Table(const GlbDlgsData& data, std::u16string_view name) {
  // A missing table reads as no rows, so the shaped readers answer 0 with no rows instead of
  // refusing.
  static const TableRows none;
  const TableRows* rows = FindTable(data, name);
  return rows ? *rows : none;
}

// Each reader gets the statement and what follows its shape's keywords, and gives the rows of the
// answer, or nothing for a statement that does not keep to the shape.
using SqlReader = std::optional<Rows> (*)(const GlbDlgsData&, std::u16string_view statement, std::u16string_view rest);

// Whether a cover note went up to the host: "1" or "0".
std::optional<Rows> Uploaded(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  // Only one literal may follow the keywords; anything after it refuses the statement.
  std::u16string number;
  std::u16string_view rest;
  if (!LiteralThen(s, number, u"", rest) || !rest.empty()) return std::nullopt;
  auto it = data.uploaded.find(number);
  if (it == data.uploaded.end()) return Rows{};
  return Rows{it->second};
}

// The NCD confirmation ISM accepted for a cover note.
std::optional<Rows> Confirmation(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  // Looks up the cover notes of the cancellation fixtures. A match answers one row of the note,
  // "CFN" and "APP01".
  std::u16string number;
  std::u16string_view rest;
  if (!LiteralThen(s, number, u" AND DocType IN ('CFN', 'CFO') AND AppCode IS NOT NULL", rest) || !rest.empty())
    return std::nullopt;
  for (const auto& n : data.ncd)
    if (n.coverNote == number) return Rows{Fields({n.coverNote, u"CFN", u"APP01"})};
  return Rows{};
}

// The driving-experience loading of the premium checks, as the client sends it (no blank before
// the first two "AND"s): "1" when "MotorExcLoad" has a row of the risk type and cover in force on
// the date with DrvExpInd 1, else nothing.
std::optional<Rows> DriverExperience(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  // Example rest: "'RVP'AND MotorCoverCode = 'CO'AND EffDt <= '15-Jul-2024' AND DrvExpInd = 1 ",
  // including the trailing blank, answers "1" from the 2020 row. RVC with cover CO on that date
  // answers no rows, since its row starts in 2030.
  std::u16string riskType, cover, date;
  std::u16string_view rest;
  if (!LiteralThen(s, riskType, u"AND MotorCoverCode = ", rest) || !LiteralThen(rest, cover, u"AND EffDt <= ", rest) ||
      !LiteralThen(rest, date, u" AND DrvExpInd = 1 ", rest) || !rest.empty())
    return std::nullopt;
  double day = 0;
  // A date literal that does not parse refuses the statement instead of answering no rows.
  if (!vb::TryParseDate(date, day)) return std::nullopt;
  for (const auto& row : Table(data, u"MotorExcLoad")) {
    double from = 0;
    // Risk type and cover are compared exactly here, unlike the windscreen reader, which ignores
    // case.
    if (Cell(row, u"RiskTypeCd") == riskType && Cell(row, u"MotorCoverCode") == cover && Cell(row, u"DrvExpInd") == u"1" &&
        vb::TryParseDate(Cell(row, u"EffDt"), from) && from <= day)
      return Rows{u"1"};
  }
  return Rows{};
}

// The windscreen sum insured as the tariff premium page asks it: "SI" of the row of the model and
// motor cover whose period holds the date, else nothing.
std::optional<Rows> WindscreenSumInsured(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  std::u16string model, date, cover;
  std::u16string_view rest;
  // Expects the model, then the date tested BETWEEN EffDate AND ExpDate, then the cover, each as a
  // literal.
  if (!LiteralThen(s, model, u") AND (", rest) ||
      !LiteralThen(rest, date, u" BETWEEN EffDate AND ExpDate) AND MotorCoverCode = ", rest) ||
      !LiteralThen(rest, cover, u"", rest) || !rest.empty())
    return std::nullopt;
  double day = 0;
  if (!vb::TryParseDate(date, day)) return std::nullopt;
  // Example: P01SAGA, cover CO, 01-Jun-2022 answers 500; 01-Jun-2025 answers 800. Both ends of a
  // period count.
  for (const auto& row : Table(data, u"MotorWindscreenSI")) {
    double from = 0, to = 0;
    if (EqualsNoCase(Cell(row, u"VehicleModelCode"), model) && EqualsNoCase(Cell(row, u"MotorCoverCode"), cover) &&
        vb::TryParseDate(Cell(row, u"EffDate"), from) && vb::TryParseDate(Cell(row, u"ExpDate"), to) && from <= day &&
        day <= to)
      return Rows{Cell(row, u"SI")};
  }
  return Rows{};
}

// The reports of a role: ID, Name, DivID, OptID and RoleKey of the active reports whose role key
// holds the text, in the table's order. The text is quoted as a literal is (an apostrophe doubled);
// a lone apostrophe ends the literal, so such a text is no statement of this shape.
std::optional<Rows> ReportsOfRole(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  constexpr std::u16string_view kEnd = u"%')";
  // The statement must end in "%')". Everything between the keywords' "%" and that end is the
  // quoted key.
  if (s.size() < kEnd.size() || !EqualsNoCase(s.substr(s.size() - kEnd.size()), kEnd)) return std::nullopt;
  const std::u16string_view quoted = s.substr(0, s.size() - kEnd.size());
  std::u16string key;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == u'\'') {
      if (i + 1 >= quoted.size() || quoted[i + 1] != u'\'') return std::nullopt;
      ++i;
    }
    key.push_back(quoted[i]);
  }
  Rows rows;
  // Example: key "ADMIN" answers reports 1 and 2. Key "AGENT" answers report 1 only, because
  // report 3 is inactive; the key is compared ignoring case.
  for (const auto& row : Table(data, u"uRpt"))
    if (Cell(row, u"Active") == u"1" && Contains(Cell(row, u"RoleKey"), key))
      rows.push_back(Fields({Cell(row, u"ID"), Cell(row, u"Name"), Cell(row, u"DivID"), Cell(row, u"OptID"),
                             Cell(row, u"RoleKey")}));
  return rows;
}

// Every role: RoleKey, Description, RolePermissionKey and Rank.
std::optional<Rows> Roles(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  // Nothing may follow the table name; a WHERE or ORDER BY clause refuses the statement.
  if (!s.empty()) return std::nullopt;
  Rows rows;
  for (const auto& row : Table(data, u"Role"))
    rows.push_back(Fields({Cell(row, u"RoleKey"), Cell(row, u"Description"), Cell(row, u"RolePermissionKey"),
                           Cell(row, u"Rank")}));
  return rows;
}

// The role of a user, as the enquiry asks it of the bracketed table "[USER]".
std::optional<Rows> RoleOfUser(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  std::u16string user;
  std::u16string_view rest;
  if (!LiteralThen(s, user, u"", rest) || !rest.empty()) return std::nullopt;
  Rows rows;
  for (const auto& row : Table(data, u"User"))
    if (EqualsNoCase(Cell(row, u"UserId"), user)) rows.push_back(Cell(row, u"RoleKey"));
  return rows;
}

// The menu key of a role when the role is mapped to that key (two conditions).
std::optional<Rows> MenuOfRole(const GlbDlgsData& data, std::u16string_view, std::u16string_view s) {
  std::u16string role, menu;
  std::u16string_view rest;
  // The role literal, " AND MenuKey = ", then the menu literal must make up the whole rest.
  if (!LiteralThen(s, role, u" AND MenuKey = ", rest) || !LiteralThen(rest, menu, u"", rest) || !rest.empty())
    return std::nullopt;
  Rows rows;
  for (const auto& row : Table(data, u"RoleMapping"))
    if (EqualsNoCase(Cell(row, u"RoleKey"), role) && EqualsNoCase(Cell(row, u"MenuKey"), menu))
      rows.push_back(Cell(row, u"MenuKey"));
  return rows;
}

// "SELECT [TOP 1] column FROM table WHERE field = value", the column "*" or one name, the
// value a literal or a number, over the fixture tables: the cells of the rows found.
std::optional<Rows> OneKeySelect(const GlbDlgsData& data, std::u16string_view statement, std::u16string_view) {
  // Every shape that uses this reader starts with "SELECT ", so dropping seven characters leaves
  // the column list.
  std::u16string_view s = statement.substr(7);
  const bool firstOnly = StartsNoCase(s, u"TOP 1 ");
  if (firstOnly) s.remove_prefix(6);
  std::u16string upper = AsciiUpper(s);
  std::size_t from = upper.find(u" FROM ");
  if (from == std::u16string::npos) return std::nullopt;
  // "TOP 1 " is already removed, so the column is what stands between here and " FROM ".
  std::u16string_view column = s.substr(0, from);
  if (column != u"*" && !IsIdentifier(column)) return std::nullopt;
  // Example: "SELECT * FROM uCCType WHERE Code = 'V'" gives column "*", table uCCType, field Code
  // and value V. It answers one row, V, VISA and 0, joined by U+FFFE.
  std::size_t where = upper.find(u" WHERE ", from + 6);
  if (where == std::u16string::npos) return std::nullopt;
  std::u16string_view tableName = s.substr(from + 6, where - from - 6);
  std::size_t eq = upper.find(u" = ", where + 7);
  if (eq == std::u16string::npos) return std::nullopt;
  std::u16string_view field = s.substr(where + 7, eq - where - 7);
  std::u16string_view literal = s.substr(eq + 3);
  if (!IsIdentifier(tableName) || !IsIdentifier(field)) return std::nullopt;
  std::u16string value;
  std::u16string_view rest;
  // A value that is no literal must parse as a number, and is then compared as the text it was
  // written as: "DelInd = 0" matches cells "0", but "00" would not.
  if (!literal.empty() && literal[0] == u'\'') {
    if (!ReadLiteral(literal, value, rest) || !rest.empty()) return std::nullopt;
  } else {
    double number = 0;
    if (!vb::TryParseNumber(literal, number)) return std::nullopt;
    value = std::u16string(literal);
  }
  const TableRows* table = FindTable(data, tableName);
  // Unlike the shaped readers, an unknown table refuses the statement.
  if (!table) return std::nullopt;
  Rows rows;
  for (const auto& row : *table) {
    auto cell = std::find_if(row.begin(), row.end(), [&](const auto& c) { return EqualsNoCase(c.first, field); });
    if (cell == row.end() || !EqualsNoCase(cell->second, value)) continue;
    std::vector<std::u16string> cells;
    const auto order = std::find_if(data.columnOrder.begin(), data.columnOrder.end(),
                                    [&](const auto& o) { return EqualsNoCase(o.first, tableName); });
    if (column == u"*" && order != data.columnOrder.end()) {
      for (const std::u16string& name : order->second) cells.push_back(Cell(row, name));
    } else {
      // Without a column order, "*" takes the cells in the map's sorted order. A named column a
      // row lacks still gives that row, as an empty text.
      for (const auto& [name, v] : row)
        if (column == u"*" || EqualsNoCase(name, column)) cells.push_back(v);
    }
    rows.push_back(JoinText(cells, FieldSeparator));
    // TOP 1 stops at the first match in the table's order.
    if (firstOnly) break;
  }
  return rows;
}

// One statement shape: the words it starts with (compared ignoring case), the reader of the rest,
// and the separator between the rows of its answer. The cover-note, enquiry and maintenance pages
// read their rows apart at U+FFFB; the report and credit-card pages at U+FFFF. The first shape
// whose words start the statement answers it; any other statement is refused.
struct SqlShape {
  // Compared with StartsNoCase against the whole statement; the reader gets the text after these
  // words as its rest.
  std::u16string_view keywords;
  SqlReader read;
  std::u16string_view rowSeparator;
};

constexpr std::u16string_view kRowsByParam = ParamSeparator;
constexpr std::u16string_view kRowsByRecord = RecordSeparator;

// Order matters. The "SELECT * FROM uCCType/uCCBank" shapes come before the final catch-all so
// that they answer with U+FFFF between rows. "SELECT Code FROM uCCType WHERE Code = 'V'" does not
// start with them, so it falls to the catch-all and gets U+FFFB.
constexpr SqlShape kSqlShapes[] = {
    {u"SELECT Uploaded FROM MotorCNote WHERE CoverNoteNumber = ", &Uploaded, kRowsByParam},
    {u"SELECT * FROM NCDRequestMast WHERE CoverNoteNumber = ", &Confirmation, kRowsByParam},
    {u"SELECT TOP 1 DrvExpInd FROM MotorExcLoad WHERE RiskTypeCd = ", &DriverExperience, kRowsByParam},
    {u"SELECT SI FROM MotorWindscreenSI WHERE (VehicleModelCode = ", &WindscreenSumInsured, kRowsByParam},
    {u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%", &ReportsOfRole,
     kRowsByRecord},
    {u"SELECT RoleKey, Description, RolePermissionKey, Rank FROM Role", &Roles, kRowsByRecord},
    {u"SELECT * FROM uCCType WHERE ", &OneKeySelect, kRowsByRecord},
    {u"SELECT * FROM uCCBank WHERE ", &OneKeySelect, kRowsByRecord},
    {u"SELECT RoleKey FROM [USER] WHERE UserId = ", &RoleOfUser, kRowsByParam},
    {u"SELECT MenuKey FROM RoleMapping WHERE RoleKey = ", &MenuOfRole, kRowsByParam},
    {u"SELECT ", &OneKeySelect, kRowsByParam},
};

}  // namespace

// The maintenance read's latest NCD request of a cover note: the reference of the last request
// written for it (field 17) that is neither an enquiry nor an ISM cancellation; "" when none.
constexpr std::u16string_view kLastNcdRequestStart =
    u"SELECT TOP 1 RefNo FROM NCDRequestMast WHERE CoverNoteNumber= ";
// The whole rest after the literal must equal this, ignoring case; any other ending refuses the
// statement.
constexpr std::u16string_view kLastNcdRequestEnd = u" AND DocType NOT IN ('ENQ','CCN') ORDER BY ReqSeq DESC";

// The view is called again before every SQL statement, so its rows replace that table's fixture
// rows on each one.
void GlbDlgsHandlers::SetTableView(const std::u16string& table, TableView rows) {
  std::lock_guard lock(mutex_);
  views_[table] = std::move(rows);
}

HandlerResult GlbDlgsHandlers::Sql(const std::u16string& statement) {
  // Refreshing first lets a statement see rows a view changed since the last call.
  for (const auto& [table, view] : views_) data_.tables[table] = view();
  // Checked before the shape table, since the catch-all's " = " search would refuse this statement
  // with its "CoverNoteNumber= ".
  if (StartsNoCase(statement, kLastNcdRequestStart)) {
    std::u16string number;
    std::u16string_view rest;
    if (!ReadLiteral(std::u16string_view(statement).substr(kLastNcdRequestStart.size()), number, rest) ||
        !EqualsNoCase(rest, kLastNcdRequestEnd))
      return {kBadStatement, u""};
    std::u16string reference;
    // The last matching request in Written()'s order wins. Requests without exactly 18 fields, and
    // enquiries or ISM cancellations, never count.
    for (const auto& fields : requests_->Written())
      if (fields.size() == 18 && EqualsNoCase(fields[17], number) && fields[4] != u"ENQ" && fields[4] != u"CCN")
        reference = fields[3];
    return {0, reference};
  }
  // The first shape whose keywords start the statement decides. A malformed rest refuses the
  // statement instead of falling to a later shape.
  for (const SqlShape& shape : kSqlShapes) {
    if (!StartsNoCase(statement, shape.keywords)) continue;
    std::optional<Rows> rows = shape.read(data_, statement, std::u16string_view(statement).substr(shape.keywords.size()));
    if (!rows) return {kBadStatement, u""};
    return {0, JoinText(*rows, shape.rowSeparator)};
  }
  return {kBadStatement, u""};
}


HandlerResult GlbDlgsHandlers::Ncd(const std::u16string& appId, const std::u16string& input) {
  // Answers the first cancellation fixture of the note; an unknown note gives 0 and an empty text.
  if (appId == u"UlvoGIUWR.CoverNote.ReadNCDCancel") {
    for (const auto& n : data_.ncd)
      if (n.coverNote == input) return {0, JoinText(n.request, FieldSeparator)};
    return {0, u""};
  }
  if (appId == u"UlvoGIUWR.CoverNote.WriteNCDRequest") {
    // Field 4, the document type, decides: ENQ, CFN and CFO go to ISM as requests, CCN as a
    // cancellation. Any other type is a cover-note cancellation, matched by field 0.
    std::vector<std::u16string> fields = SplitText(input, FieldSeparator);
    if (fields.size() == 18 && (fields[4] == u"ENQ" || fields[4] == u"CFN" || fields[4] == u"CFO"))
      return WriteIsmRequest(std::move(fields));
    if (fields.size() == 18 && fields[4] == u"CCN") return WriteIsmCancellation(std::move(fields));
    for (std::size_t i = 0; i < data_.ncd.size(); ++i) {
      if (data_.ncd[i].coverNote != fields[0]) continue;
      // A matching note still fails when its fixture says so, or when the request is not 18 fields
      // wide.
      if (data_.ncd[i].failWrite || fields.size() != 18) return {kNcdWriteFailed, u""};
      return KeepRequest(u"CCL", NcdRequestKind::Cancellation, i, std::move(fields));
    }
    return {kNcdWriteFailed, u""};
  }
  if (appId == u"UlvoGIUWR.CoverNote.ReadNCDResponse") {
    // Find comes before Poll, so an unknown reference answers kNotFound without counting a poll.
    std::optional<NcdRequest> request = requests_->Find(input);
    if (!request) return {kNotFound, u""};
    const int polls = requests_->Poll(input);
    if (request->kind == NcdRequestKind::IsmRequest) {
      const IsmNcdScenario& scenario = data_.ism[request->answeredBy];
      // An empty answer tells the client to poll again. kIsmNeverAnswers keeps it empty for every
      // read.
      if (scenario.pollsBeforeAnswer == kIsmNeverAnswers || polls <= scenario.pollsBeforeAnswer) return {0, u""};
      std::vector<std::u16string> answer = scenario.response;
      // The resize makes short or empty scenario responses 15 fields wide before field 0 takes the
      // reference.
      answer.resize(15);
      answer[0] = input;
      return {0, JoinText(answer, FieldSeparator)};
    }
    if (request->kind == NcdRequestKind::IsmCancellation) {
      const IsmNcdScenario& scenario = data_.ism[request->answeredBy];
      // A cancellation's answer carries only the reference and, at field 3, the scenario's
      // cancellation status.
      if (polls <= scenario.cancelPollsBeforeAnswer) return {0, u""};
      std::vector<std::u16string> answer(15);
      answer[0] = input;
      answer[3] = scenario.cancelStatus;
      return {0, JoinText(answer, FieldSeparator)};
    }
    // For a cover-note cancellation, answeredBy indexes data_.ncd, not data_.ism.
    const NcdCancellation& n = data_.ncd[request->answeredBy];
    if (polls <= n.pollsBeforeAnswer) return {0, u""};
    return {0, Fields({input, n.coverNote, u"RSP", n.status})};
  }
  // CheckNCDStatus: ISM's status codes give their type and text, the cancellation's their text.
  if (auto ism = data_.ismStatuses.find(input); ism != data_.ismStatuses.end())
    return {0, Fields({ism->second.first, ism->second.second})};
  // A code in both maps answers from ismStatuses, which is checked first. A code in neither gets
  // kNcdStatusUnknown.
  auto it = data_.ncdStatusTexts.find(input);
  if (it == data_.ncdStatusTexts.end()) return {kNcdStatusUnknown, u""};
  return {0, Fields({it->first, it->second})};
}

HandlerResult GlbDlgsHandlers::KeepRequest(std::u16string_view prefix, NcdRequestKind kind, std::size_t answeredBy,
                                           std::vector<std::u16string> fields) {
  // The store gives the new reference under the prefix. The answer is the stored fields, so the
  // client reads back the reference it was given.
  const std::u16string reference = requests_->Keep(prefix, kind, answeredBy, std::move(fields));
  return {0, JoinText(requests_->Find(reference)->fields, FieldSeparator)};
}

HandlerResult GlbDlgsHandlers::WriteIsmRequest(std::vector<std::u16string> fields) {
  for (std::size_t i = 0; i < data_.ism.size(); ++i) {
    const IsmNcdScenario& scenario = data_.ism[i];
    // Agent and ID number must match exactly, the vehicle ignoring case. Example: AG001, wxy1234,
    // 800101145555 picks the first scenario.
    if (scenario.agentCode != fields[1] || !EqualsNoCase(scenario.vehicleNumber, fields[11]) ||
        scenario.idNumber != fields[6])
      continue;
    if (scenario.failWrite) return {kNcdWriteFailed, u""};
    return KeepRequest(u"ISM", NcdRequestKind::IsmRequest, i, std::move(fields));
  }
  // A request no scenario expects gets kNotFound, while an unmatched cancellation gets
  // kNcdWriteFailed.
  return {kNotFound, u""};
}

HandlerResult GlbDlgsHandlers::WriteIsmCancellation(std::vector<std::u16string> fields) {
  for (std::size_t i = 0; i < data_.ism.size(); ++i) {
    const std::vector<std::u16string>& answer = data_.ism[i].response;
    // Ties the cancellation to the request ISM answered. Field 15 must equal the response's field
    // 4 and field 14 its field 7, as CFA0001 and CFB0001 do for the first scenario. Responses
    // shorter than 8 fields, or with an empty field 4, never match.
    if (answer.size() < 8 || answer[4].empty() || answer[4] != fields[15] || answer[7] != fields[14]) continue;
    return KeepRequest(u"ISM", NcdRequestKind::IsmCancellation, i, std::move(fields));
  }
  return {kNcdWriteFailed, u""};
}

// Both forward to the request store, for tests that check what was written and how often it was
// read.
std::vector<std::vector<std::u16string>> GlbDlgsHandlers::WrittenRequests() const { return requests_->Written(); }

int GlbDlgsHandlers::Polls(const std::u16string& reference) const { return requests_->Polls(reference); }

std::shared_ptr<GlbDlgsHandlers> InstallGlbDlgsHandlers(InsurerServer& server, GlbDlgsData data,
                                                        std::shared_ptr<AgentStore> agents) {
  auto handlers = std::make_shared<GlbDlgsHandlers>(std::move(data), std::move(agents));
  for (const auto& appId : handlers->AppIds())
    server.SetHandler(appId, [handlers, appId](const std::u16string&, const std::u16string& input) {
      return handlers->Handle(appId, input);
    });
  return handlers;
}

}  // namespace pelmar::peers
