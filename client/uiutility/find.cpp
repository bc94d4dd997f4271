/*
 * Implements Find, which answers list requests from the local code tables as delimited text. Each
 * list goes through ReadList, which runs a query on the object's own DBConnections holder and
 * returns the record's rows as one string. BrowseList turns that string into Results, a result
 * code and an HRESULT. Browse picks one of ten fixed queries by number, while BrowseUOM and
 * FindMotorClass pass caller or parameter values as bound parameters. Members maps dispatch calls
 * onto these methods and turns failed HRESULTs into thrown errors.
 */
#include "client/uiutility/find.h"

#include "client/text/delimited.h"
#include "client/uiutility/argument_text.h"
#include "client/uiutility/lookup.h"

namespace pelmar::uiutility {
namespace {

// Indexed by the browse source number 0 to 9; BrowseSql and Browse both check that range before
// indexing.
constexpr std::u16string_view kBrowseSql[] = {
    u"select DesignationCode, Description from Designation order by Description",
    u"select MortgageeCode, Name from Mortgagee order by Name",
    u"select VehicleMakeCode, Description from VehicleMake order by Description",
    u"select Description from VehicleBody order by Description",
    u"select VehicleUOMCode, Description from VehicleUOM order by Description",
    u"select MotorCoverCode, Description from MotorCover order by Description",
    u"select SystemParameterCode, Value from SystemParameter order by SystemParameterCode",
    u"select A.MotorClassCode, B.Description, A.PIAMMotorClassCode, A.PIAMMotorUseCode from MotorClass AS A, Class AS "
    u"B where A.MotorClassCode = B.ClassCode order by B.Description",
    u"select StateCode, Description FROM State order by Description",
    u"select MotorTariffRegionCode, Description FROM MotorTariffRegion order by Description",
};

// The class code is a bound parameter, never part of the text.
constexpr std::u16string_view kBrowseUomSql =
    u"SELECT a.VehicleUOMCode, a.Description From VehicleUOM a, MotorTariffRate b where b.MotorClassCode = ? AND "
    u"a.VehicleUOMCode = b.VehicleUOMCode GROUP BY a.VehicleUOMCode, a.Description";

// Head and tail of the class query; FindMotorClass puts one bound condition per class group
// between them.
constexpr std::u16string_view kMotorClassSqlHead =
    u"SELECT C.ClassCode, C.Description, M.PIAMMotorClassCode, M.PIAMMotorUseCode From Class C, MotorClass M WHERE "
    u"C.ClassCode = M.MotorClassCode AND (";
constexpr std::u16string_view kMotorClassSqlTail = u") ORDER BY C.Description";

// When the error's code is not a failure code, E_FAIL is returned instead, so the caller always
// sees a failure.
HRESULT FailureOf(const ComError& error) { return Failed(error.Error()) ? error.Error() : E_FAIL; }

}  // namespace

// holder_ starts with the EventLogAndContinue error route, and every list this object reads shares
// it.
Find::Find() : holder_(client::RecordErrorRoute::EventLogAndContinue) {}
Find::~Find() = default;

bool Find::Supports(const Guid& iid) const { return iid == IID_IFind || AutomationObject::Supports(iid); }

std::u16string_view Find::BrowseSql(std::int32_t source) {
  if (source < 0 || source > 9) return {};
  return kBrowseSql[source];
}

BStr Find::ReadList(std::u16string_view sql, const std::vector<Variant>& parameters) {
  // Each call makes a new record on the shared holder with optimistic locking; its delimited rows
  // come back as one string.
  client::CDBRecord record(&holder_, client::kEditionDataSource, sql, parameters, db::adLockOptimistic);
  return record.GetString();
}

HRESULT Find::Browse(NullableBStr& Results, MotorUIFindSourceConstants Source,
                     MotorUIFindResultConstants& ReturnValue) {
  // For a source out of range, Results is cleared to null and E_UNEXPECTED is returned, with
  // ReturnValue left alone.
  if (Source < 0 || Source > 9) {
    Results.reset();
    return E_UNEXPECTED;
  }
  return BrowseList(BrowseSql(Source), {}, Results, ReturnValue);
}

HRESULT Find::BrowseUOM(NullableBStr& Results, BStr& ClassCode, MotorUIFindResultConstants& ReturnValue) {
  // The class code is cut at its first NUL and passed as the query's single parameter.
  return BrowseList(kBrowseUomSql, {Variant(UpToNul(ClassCode))}, Results, ReturnValue);
}

HRESULT Find::BrowseList(std::u16string_view sql, const std::vector<Variant>& parameters, NullableBStr& Results,
                         MotorUIFindResultConstants& ReturnValue) {
  try {
    BStr rows = ReadList(sql, parameters);
    // An empty result still sets Results, to the empty string, and reports no record.
    ReturnValue = rows.empty() ? mufResultNoRecord : mufResultSuccess;
    Results = std::move(rows);
    return S_OK;
  } catch (const ComError& error) {
    // The record class has logged the failure.
    Results.reset();
    return FailureOf(error);
  }
}

HRESULT Find::FindMotorClass(NullableBStr& Results, MotorUIFindClassConstants Source,
                             MotorUIFindResultConstants& ReturnValue) {
  // Three known sources map to fixed system-parameter codes; any other source looks up the empty
  // code.
  std::u16string_view code;
  switch (Source) {
    case mufClassPrivateCar: code = u"1013"; break;
    case mufClassMotorcycle: code = u"1014"; break;
    case mufClassCommercialVehicle: code = u"1015"; break;
    default: code = u""; break;
  }
  BStr groups;
  {
    // The lookup lives only for the parameter read and is destroyed before the class query runs.
    CLookup lookup;
    groups = lookup.FindSystemParameter(code, true);
  }
  // With no parameter value, the call reports no record and leaves Results as the caller passed
  // it.
  if (groups.empty()) {
    ReturnValue = mufResultNoRecord;
    return S_OK;
  }
  // One condition per ";" item of the parameter, each a bound parameter.
  const std::int32_t items = client::CountFields(groups, client::ListSeparator);
  BStr sql(kMotorClassSqlHead);
  std::vector<Variant> parameters;
  // With groups A;B the query ends (C.ClassGroupCode = ? OR C.ClassGroupCode = ?) ORDER BY
  // C.Description, with A and B bound in that order.
  for (std::int32_t i = 0; i < items; ++i) {
    sql += i == 0 ? u"C.ClassGroupCode = ?" : u" OR C.ClassGroupCode = ?";
    parameters.push_back(Variant(client::GetField(groups, client::ListSeparator, i)));
  }
  sql += kMotorClassSqlTail;
  try {
    BStr rows = ReadList(sql, parameters);
    // Unlike BrowseList, an empty result here and a failure below both leave Results as it came
    // in.
    if (rows.empty()) {
      ReturnValue = mufResultNoRecord;
    } else {
      Results = std::move(rows);
      ReturnValue = mufResultSuccess;
    }
    return S_OK;
  } catch (const ComError& error) {
    return FailureOf(error);
  }
}

HRESULT Find::GetClassGroup(BStr& ClassCode, std::int32_t& ReturnValue) {
  CLookup lookup;
  // The lookup's answer is passed back unchanged, and this method always reports S_OK.
  ReturnValue = lookup.GetClassGroup(ClassCode, true);
  return S_OK;
}

const MemberTable* Find::Members() const {
  // Results goes back as a string, or as Null where the method leaves it null.
  auto resultsVariant = [](const NullableBStr& results) { return results ? Variant(*results) : Variant::Null(); };
  // Null becomes a null Results and is written back as Null; Empty or an omitted argument reads as
  // the empty string.
  auto initialResults = [](const Variant& v) -> NullableBStr {
    if (v.IsNull()) return std::nullopt;
    return ArgumentText(v);
  };
  static const MemberTable table{
      MemberTable::Method<Find>(u"Browse", kFirstDispId + 0,
                                [=](Find& self, Arguments& a) {
                                  RequireArguments(a, 2);
                                  NullableBStr results = initialResults(a[0]);
                                  MotorUIFindResultConstants value = mufResultSuccess;
                                  HRESULT hr = self.Browse(results, static_cast<MotorUIFindSourceConstants>(a[1].ToLong()),
                                                           value);
                                  // Results is written back before any failure is thrown, so the
                                  // caller's argument already shows the cleared value.
                                  a[0] = resultsVariant(results);
                                  if (Failed(hr)) ThrowHr(hr);
                                  return Variant(static_cast<std::int32_t>(value));
                                }),
      MemberTable::Method<Find>(u"FindMotorClass", kFirstDispId + 1,
                                [=](Find& self, Arguments& a) {
                                  RequireArguments(a, 2);
                                  NullableBStr results = initialResults(a[0]);
                                  MotorUIFindResultConstants value = mufResultSuccess;
                                  HRESULT hr = self.FindMotorClass(
                                      results, static_cast<MotorUIFindClassConstants>(a[1].ToLong()), value);
                                  // Here the failure is thrown first, so a[0] keeps what the
                                  // caller passed.
                                  if (Failed(hr)) ThrowHr(hr);
                                  a[0] = resultsVariant(results);
                                  return Variant(static_cast<std::int32_t>(value));
                                }),
      MemberTable::Method<Find>(u"GetClassGroup", kFirstDispId + 2,
                                [](Find& self, Arguments& a) {
                                  RequireArguments(a, 1);
                                  // The code argument is read but never written back to the
                                  // caller.
                                  BStr code = ArgumentText(a[0]);
                                  std::int32_t group = 0;
                                  self.GetClassGroup(code, group);
                                  return Variant(group);
                                }),
      MemberTable::Method<Find>(u"BrowseUOM", kFirstDispId + 3,
                                [=](Find& self, Arguments& a) {
                                  RequireArguments(a, 2);
                                  NullableBStr results = initialResults(a[0]);
                                  BStr code = ArgumentText(a[1]);
                                  MotorUIFindResultConstants value = mufResultSuccess;
                                  HRESULT hr = self.BrowseUOM(results, code, value);
                                  a[0] = resultsVariant(results);
                                  if (Failed(hr)) ThrowHr(hr);
                                  return Variant(static_cast<std::int32_t>(value));
                                }),
  };
  return &table;
}

}  // namespace pelmar::uiutility
