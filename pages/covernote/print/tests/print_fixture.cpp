#include "pages/covernote/print/tests/print_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/text/delimited.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/stores/motor_cover.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "platform/files/machine.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::testing {
namespace fs = std::filesystem;
using registry::Root;

void PrintFixture::SetUp() {
  // The base proxy setup runs first; everything below builds on the workstation it creates.
  ProxyFixture::SetUp();
  // The installation over the workstation the fixture made, then the workstation's own settings.
  pelmar::test::InstallFreshMachine();
  client::testing::WriteSecuritySettings();
  StartListener();
  Reg().SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server->Config().serverPublic);
  Reg().SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
  auto& classes = ClassRegistry::Instance();
  classes.Register(client::ClientProxy::Class());
  classes.Register(client::MessageClass());
  classes.Register(toolkit::RegistryComponentClass());

  peers::InstallToolkitHandlers(*server);
  peers::FrontEndData data = peers::FixtureFrontEndData();
  // List data is records joined by R, each record's fields joined by F, and a browse that takes a
  // parameter is keyed by its name, P and the parameter.
  const std::u16string F(client::FieldSeparator), R(client::RecordSeparator), P(client::ParamSeparator);
  data.systemParameters[u"1047"] = u"0";
  data.systemParameters[u"1031"] = u"NEWREG";
  data.systemParameters[u"1003"] = u"WS";
  // The printed private cars are comprehensive notes with named drivers: here the default cover of
  // the stand-in's set (peers/insurer/stores/motor_cover.h) carries named drivers too.
  data.systemParameters[u"1061"] = peers::DefaultCoverCode() + u";" + peers::NamedDriverCoverCodes();
  data.lists[u"Cavrel.Find.Browse:2"] = u"CC" + F + u"Cubic Centimetres" + R + u"KG" + F + u"Kilogrammes";
  // The uses with their Malay texts, which the schedule's Malay page prints.
  data.lists[u"Cavrel.Find.Browse:6" + P + u"P01"] = u"01" + F + u"Private use" + F + u"Kegunaan persendirian" + R +
                                                     u"02" + F + u"Business use" + F + u"Kegunaan perniagaan";
  // This use's description holds double quotes, so one stored list value carries quote characters
  // through to the print.
  data.lists[u"Cavrel.Find.Browse:6" + P + u"C01"] = u"02" + F + u"Goods \"own\" use" + F + u"Barangan sendiri";
  data.ecnoteStatus[u"A-000200"] = u"01";
  // frontEnd is kept so that SetSystemParameter can change the parameters after the handlers are
  // installed.
  frontEnd = peers::InstallFrontEndHandlers(*server, data);
  peers::InstallCoverNoteHandlers(*server);  // the extended covers printed
  printStore = peers::InstallCoverNotePrintHandlers(*server);

  LogIn(u"agent01", u"secret");
  Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", u"A0001");
  Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentType", u"A");
  // Each motor cover is its code and description joined by the field separator.
  entry.motorCovers = {u"CO" + F + u"Comprehensive", u"TP" + F + u"Third Party"};
  // The module is built last, over the fixture members toolkitState and entry, which outlive it.
  module = std::make_unique<PrintModule>(toolkitState, entry);
}

void PrintFixture::TearDown() {
  // Processes the prints started are waited for before anything they might still use is torn down.
  shell::WaitForStartedProcesses();
  // The module is released before the classes are unregistered and before the base teardown.
  module.reset();
  auto& classes = ClassRegistry::Instance();
  classes.Unregister(client::CLSID_ClientProxy);
  classes.Unregister(client::CLSID_Message);
  classes.Unregister(toolkit::RegistryComponentClass().clsid);
  ProxyFixture::TearDown();
}

void PrintFixture::SetSystemParameter(const std::u16string& code, const std::u16string& value) {
  frontEnd->parameters->SetValue(code, value);
}

void PrintFixture::SetOffsets(const std::u16string& x, const std::u16string& y) {
  Reg().SetString(Root::LocalMachine, client::kUiKey, u"CNoteXOffSet", x);
  Reg().SetString(Root::LocalMachine, client::kUiKey, u"CNoteYOffSet", y);
}

// The error_code overload makes a missing folder give an empty list instead of throwing.
std::vector<fs::path> PrintFixture::FilesIn(std::u16string_view windowsFolder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(files::ToLocalPath(windowsFolder), ec))
    if (e.is_regular_file()) out.push_back(e.path());
  // Sorting by path gives the tests a stable order of files.
  std::sort(out.begin(), out.end());
  return out;
}

std::string PrintFixture::Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PrintFixture::ExpectGolden(const std::string& bytes, const std::string& name) {
  const fs::path golden = fs::path(PELMAR_TEST_SOURCE_DIR) / "pages/covernote/print/tests/golden" / name;
  // Only the exact value "1" rewrites the golden file, and then nothing is compared.
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  // The golden file is read from the source tree, so a missing golden file compares as empty and
  // fails.
  EXPECT_EQ(bytes, Bytes(golden)) << "golden file " << golden;
}

}  // namespace pelmar::covernote::testing
