#include "services/common_functions/tests/comfunc_fixture.h"

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"

namespace pelmar::services::testing {

HRESULT ScriptedFind::Browse(NullableBStr& Results, uiutility::MotorUIFindSourceConstants Source,
                             uiutility::MotorUIFindResultConstants& ReturnValue) {
  script_.calls.push_back(u"Browse " + ToText(Source));
  // Sources outside 0..9 fail before the lists are read. A source inside the range that was never
  // scripted gets an empty entry inserted by the map, so it answers empty text with success.
  if (Source < 0 || Source > 9) return E_UNEXPECTED;
  Results = script_.lists[Source];
  ReturnValue = uiutility::mufResultSuccess;
  return S_OK;
}

HRESULT ScriptedFind::FindMotorClass(NullableBStr& Results, uiutility::MotorUIFindClassConstants Source,
                                     uiutility::MotorUIFindResultConstants& ReturnValue) {
  script_.calls.push_back(u"FindMotorClass " + ToText(Source));
  // The same map lookup applies here: an unscripted kind inserts and returns empty text.
  Results = script_.motorClasses[Source];
  ReturnValue = uiutility::mufResultSuccess;
  return S_OK;
}

HRESULT ScriptedFind::GetClassGroup(BStr& ClassCode, std::int32_t& ReturnValue) {
  script_.calls.push_back(u"GetClassGroup " + ClassCode);
  // Every class code gets group 2, whatever is passed.
  ReturnValue = 2;
  return S_OK;
}

// BrowseUOM is not scripted and reports E_NOTIMPL for any input.
HRESULT ScriptedFind::BrowseUOM(NullableBStr&, BStr&, uiutility::MotorUIFindResultConstants&) { return E_NOTIMPL; }

void ComFuncTest::SetUp() {
  ServiceTest::SetUp();
  // Clears the thread's kept switch and formatter, so a value kept in an earlier test on this
  // thread does not leak into this one.
  comfunc::CurrentThreadValues() = {};
  auto& classes = ClassRegistry::Instance();
  classes.Register(uiutility::Formatting::Class());
  classes.Register(uiutility::Validation::Class());
  ClassInfo findClass;
  findClass.clsid = uiutility::CLSID_Find;
  // Each created object holds a reference to the fixture's single find script, so calls from every
  // instance add to the same find.calls.
  findClass.create = [this] { return std::make_shared<ScriptedFind>(find); };
  classes.Register(findClass);
  registered.insert(registered.end(), {uiutility::CLSID_Formatting, uiutility::CLSID_Validation, uiutility::CLSID_Find});
  server.On(u"DazoRodazaded.Find.FindSystemDateTime", {0, u"15-Jun-2024 10:30:00 AM"});
  server.On(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", {0, u"A"});
  // The lookup runs when the call is made, so later edits to browse take effect. An input with no
  // entry answers an empty list with error 0.
  server.handlers[u"DazoRodazaded.Find.Browse"] = [this](const BStr& input) { return ServerReply{0, browse[input]}; };
}

void ComFuncTest::TearDown() {
  // Clears the thread values again before the base teardown, for the same reason as in SetUp.
  comfunc::CurrentThreadValues() = {};
  ServiceTest::TearDown();
}

void ComFuncTest::SetUseLocalTable(std::u16string_view value) {
  SetString(comfunc::kUiKey, u"Use Local Table", value);
}

void ComFuncTest::SetSysParams(const std::vector<std::pair<BStr, BStr>>& rows) {
  BStr list;
  for (const auto& [code, value] : rows) {
    // A separator goes only between rows: one row carries none, and an empty row vector yields an
    // empty list.
    if (!list.empty()) list += R;
    list += code + F + value;
  }
  browse[u"2"] = list;
}

}  // namespace pelmar::services::testing
