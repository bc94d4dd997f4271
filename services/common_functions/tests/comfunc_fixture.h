#pragma once
// ComFuncClass on the scripted workstation: the real Formatting and Validation classes, a
// recording Find over fixed lists, a server date of 15-Jun-2024 10:30:00 AM and a system-parameter
// list; the thread's switch and formatter start empty in every test.
#include <map>

#include "client/uiutility/find.h"
#include "services/common_functions/com_func.h"
#include "services/common_functions/tests/service_fixture.h"

namespace pelmar::services::testing {

// A Find over fixed lists: Browse answers lists[source], FindMotorClass motorClasses[kind].
struct FindScript {
  std::map<std::int32_t, BStr> lists;
  std::map<std::int32_t, BStr> motorClasses;
  std::vector<BStr> calls;  // "Browse 6", "FindMotorClass 1", "GetClassGroup X"
};

class ScriptedFind : public AutomationObject, public uiutility::IFind {
 public:
  explicit ScriptedFind(FindScript& script) : script_(script) {}
  HRESULT Browse(NullableBStr& Results, uiutility::MotorUIFindSourceConstants Source,
                 uiutility::MotorUIFindResultConstants& ReturnValue) override;
  HRESULT FindMotorClass(NullableBStr& Results, uiutility::MotorUIFindClassConstants Source,
                         uiutility::MotorUIFindResultConstants& ReturnValue) override;
  HRESULT GetClassGroup(BStr& ClassCode, std::int32_t& ReturnValue) override;
  HRESULT BrowseUOM(NullableBStr& Results, BStr& ClassCode, uiutility::MotorUIFindResultConstants& ReturnValue) override;

 private:
  FindScript& script_;
};

class ComFuncTest : public ServiceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // "Use Local Table" under the UI key.
  void SetUseLocalTable(std::u16string_view value);
  // The system-parameter list the server answers "DazoRodazaded.Find.Browse" "2" with.
  void SetSysParams(const std::vector<std::pair<BStr, BStr>>& rows);

  FindScript find;
  // The server's lists of "DazoRodazaded.Find.Browse" by input ("2" parameters, "10"/"11" prefixes).
  std::map<BStr, BStr> browse;
  ComFuncClass com;
};

}  // namespace pelmar::services::testing
