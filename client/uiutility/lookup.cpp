/*
 * Runs parameterised queries through client::CDBRecord objects that share the lookup's
 * DBConnections holder, which logs record errors to the event log and carries on. GetClassGroup
 * opens the class record and a record on parameter 1013, then hands both to GetClassGrp, which
 * reuses the parameter record for 1014 and 1015. Each public method catches ComError and
 * std::exception, writes one event-log entry naming the method, and returns kLookupFailed or an
 * empty string.
 */
#include "client/uiutility/lookup.h"

#include <exception>

#include "client/records/errorlog.h"
#include "client/text/delimited.h"

namespace pelmar::uiutility {
namespace {

constexpr std::u16string_view kClassGroupSql = u"SELECT ClassGroupCode FROM Class WHERE ClassCode = ?";
constexpr std::u16string_view kParameterSql = u"SELECT Value FROM SystemParameter WHERE SystemParameterCode = ?";
constexpr char16_t kUnexpected[] = u"Unexpected exception error occurred";

client::DBSourceKind KindOf(bool useDsn) { return useDsn ? client::kEditionDataSource : client::kEditionDatabase; }

// A ComError without a description is logged with an empty text.
void ReportLookupError(std::u16string_view method, const NullableBStr& description) {
  client::ReportEventLogError(0, BStr(u"CLookup"), BStr(u"CLookup"), BStr(method), description.value_or(BStr()));
}

// Letters A-Z compare without regard to case; every other character exactly.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  // Texts of different length never match, so a trailing blank matters: "CAR " differs from "CAR".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    // Only ASCII letters are folded, so "car" equals "CAR" while other characters must match
    // exactly.
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

// Throws instead of returning, so a closed or missing recordset reaches the caller's catch block
// and becomes a logged failure.
db::Recordset& OpenRecordsetOf(client::CDBRecord& record) {
  if (!record.m_pRecordset || record.m_pRecordset->State() != db::adStateOpen)
    throw ComError(E_FAIL, u"The local data source could not be read.");
  return *record.m_pRecordset;
}

}  // namespace

CLookup::CLookup() : holder_(client::RecordErrorRoute::EventLogAndContinue) {}
CLookup::~CLookup() = default;

std::int32_t CLookup::GetClassGroup(BStrView ClassCode, bool useDsn) {
  try {
    client::CDBRecord classRecord(&holder_, KindOf(useDsn), kClassGroupSql, {Variant(UpToNul(ClassCode))},
                                  db::adLockReadOnly);
    client::CDBRecord parameterRecord(&holder_, KindOf(useDsn), kParameterSql, {Variant(u"1013")},
                                      db::adLockReadOnly);
    // A class record the data source could not give is a failure of this lookup, not an empty one.
    OpenRecordsetOf(classRecord);
    return GetClassGrp(classRecord, parameterRecord);
  } catch (const ComError& error) {
    ReportLookupError(u"GetClassGroup", error.Description());
    return kLookupFailed;
  } catch (const std::exception&) {
    ReportLookupError(u"GetClassGroup", BStr(kUnexpected));
    return kLookupFailed;
  }
}

std::int32_t CLookup::GetClassGrp(client::CDBRecord& classRecord, client::CDBRecord& parameterRecord) {
  try {
    // The position in this array is the returned group. The lists are searched in this order, so a
    // code found in both 1013 and 1014 yields 0.
    static constexpr const char16_t* kGroupParameters[] = {u"1013", u"1014", u"1015"};
    for (std::int32_t group = 0; group < 3; ++group) {
      // Group 0 uses the record the caller already opened on 1013, so reopening starts only with
      // 1014.
      if (group > 0) parameterRecord.ReOpen(kParameterSql, {Variant(kGroupParameters[group])}, db::adLockReadOnly);
      const BStr list = parameterRecord.GetString();
      const std::int32_t items = client::CountFields(list, client::ListSeparator);
      // A list of three codes means three comparisons; an empty list means none.
      for (std::int32_t i = 0; i < items; ++i) {
        // The class record's field is read afresh for every comparison.
        if (EqualsIgnoringAsciiCase(client::GetField(list, client::ListSeparator, i),
                                    classRecord.Get("ClassGroupCode")))
          return group;
      }
    }
    // An unmatched code gives the same 0 as a match in the first list.
    return 0;
  } catch (const ComError& error) {
    ReportLookupError(u"GetClassGrp", error.Description());
    return kLookupFailed;
  } catch (const std::exception&) {
    ReportLookupError(u"GetClassGrp", BStr(kUnexpected));
    return kLookupFailed;
  }
}

BStr CLookup::FindSystemParameter(BStrView code, bool useDsn) {
  try {
    client::CDBRecord record(&holder_, KindOf(useDsn), kParameterSql, {Variant(UpToNul(code))}, db::adLockReadOnly);
    db::Recordset& rs = OpenRecordsetOf(record);
    // A missing parameter and a failed lookup both give an empty string.
    if (rs.Eof()) return BStr();
    return record.Get("Value");
  } catch (const ComError& error) {
    ReportLookupError(u"FindSystemParameter", error.Description());
    return BStr();
  } catch (const std::exception&) {
    ReportLookupError(u"FindSystemParameter", BStr(kUnexpected));
    return BStr();
  }
}

}  // namespace pelmar::uiutility
