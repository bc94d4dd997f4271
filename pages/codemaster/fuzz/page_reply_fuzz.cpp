// Fuzz target: whatever the server answers to the code-master pages (the user and parameter
// records of the menu's access check, a table record, the browse lists, the answer to a write)
// and whatever the search dialog returns are read by the pages without crashing: an error the
// page cannot go on with is shown by the handler's trap, and no error escapes a user's action.
// The input gives, in order: the page, the status of each operation, then the texts (see
// test::FuzzInput): user record, parameter record, read answer, browse list, write answer, dialog
// answer, code typed, description typed. Pages: the menu, CDMShare, CDMSourz, the four record
// pages, the card-issuing bank page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/proxy/client_proxy.h"
#include "pages/codemaster/fuzz/fuzz_kit.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/fuzz_input.h"

namespace {

using namespace pelmar;

using codemaster::fuzz::Answer;
using codemaster::fuzz::Replies;

// Answers by operation: "ReadUser", "ReadSystemParameterByCode", "Read", "Browse", "Write",
// "Delete" (the AppID after its prefix, without the table name of a code table); the PIN request,
// the postal code and the PIAM models as the read.
class AnsweringProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    std::u16string operation = appId.substr(appId.rfind(u'.') + 1);
    for (const char16_t* exact : {u"ReadUser", u"ReadSystemParameterByCode"}) {
      if (operation == exact) return Answer(exact, result);
    }
    for (const char16_t* asRead : {u"GeneratePIN", u"FindPostCodeDetails", u"BrowsePIAMVehicleModel"}) {
      if (operation == asRead) return Answer(u"Read", result);
    }
    for (const char16_t* op : {u"Read", u"Browse", u"Write", u"Delete"}) {
      if (operation.rfind(op, 0) == 0) return Answer(op, result);
    }
    return 97;
  }
};

// The record pages (3 class, 4 designation, 5 mortgagee, 6 postcode) and the bank page (7): the
// code read, every box given the description and left, save, search, delete, Back.
void RecordPage(frontend::FrontEnd& fe, ui::HeadlessUi& headless, std::size_t page, const std::u16string& code,
                const std::u16string& text) {
  struct Page {
    const char16_t* table;
    const char16_t* file;
    const char16_t* codeBox;
    std::vector<const char16_t*> boxes;
  };
  static const Page pages[] = {
      {u"Class", u"CDMClass.htm", u"txtClsCode",
       {u"txtClsDescription", u"txtMinPolPrem", u"txtMinEndtPrem", u"txtCommPercent"}},
      {u"Designation", u"CDMDesig.htm", u"txtDesCode", {u"txtDesDesc", u"txtDesType"}},
      {u"Mortgagee", u"CDMMortg.htm", u"txtMortCode",
       {u"txtMortName", u"txtMortAdd", u"txtMortAdd2", u"txtMortAdd3", u"txtMortPost", u"txtMortTown"}},
      {u"Postal", u"CDMPost.htm", u"txtPosCode", {u"txtPosDesc", u"txtPosCity"}},
      {u"CreditCardIssuingBank", u"CDMCCIssuingBank.htm", u"txtCode", {u"txtDesc"}},
  };
  const Page& p = pages[page - 3];
  codemaster::modCodeMaster::Values().CodeMasterPageParameter = std::u16string(u"CodeMaster;") + p.table;
  fe.Show(p.file);
  fe.Settle();
  auto doc = fe.MainDocument();
  auto element = [&doc](std::u16string_view id) { return doc->GetElementById(id); };
  if (auto box = element(p.codeBox)) dom::user::Enter(box, code);
  if (auto go = element(u"lnkGoBttn")) dom::user::Click(go);
  for (const char16_t* id : p.boxes)
    if (auto box = element(id)) dom::user::Enter(box, text);
  headless.Answer(ui::IDYES);
  fe.ChooseCommand(u"cmdSaveBttn");
  fe.Settle();
  if (auto search = element(u"lnkSearchBttn")) dom::user::Click(search);
  headless.Answer(ui::IDOK);
  fe.ChooseCommand(u"cmdDeleteBttn");
  fe.Settle();
  headless.Answer(ui::IDYES);
  fe.ChooseCommand(u"cmdBackBttn");
  fe.Settle();
}

// The grid pages (8 the extended covers on CDMCGrp, 9 the short periods): the record read into
// the grid, a row added and one removed, save, search, delete, Back.
void GridPage(frontend::FrontEnd& fe, ui::HeadlessUi& headless, bool extended, const std::u16string& code,
              const std::u16string& text) {
  auto& values = codemaster::modCodeMaster::Values();
  values.CodeMasterPageParameter = extended ? u"CodeMaster;MotorExtendedCover" : u"CodeMaster;ShortPeriod";
  fe.Show(extended ? u"CDMCGrp.htm" : u"CDMShrtP.htm");
  fe.Settle();
  auto doc = fe.MainDocument();
  auto element = [&doc](std::u16string_view id) { return doc->GetElementById(id); };
  if (auto box = element(u"txtVarCode")) dom::user::Enter(box, code);
  if (auto select = element(u"cboClsTypeCode")) select->SetValue(code);
  if (auto go = element(u"lnkGoBttn")) dom::user::Click(go);
  if (auto add = element(u"lnkAdd")) dom::user::Click(add);
  if (auto row = element(u"Row1")) {
    dom::user::Click(row);
    if (auto input = row->All(extended ? u"CMPercent" : u"lblRate")) dom::user::Enter(input, text);
    headless.Answer(ui::IDOK);
    if (auto remove = element(u"lnkDelete")) dom::user::Click(remove);
  }
  fe.ChooseCommand(u"cmdSaveBttn");
  fe.Settle();
  if (auto search = element(u"lnkSearchBttn")) dom::user::Click(search);
  headless.Answer(ui::IDOK);
  fe.ChooseCommand(u"cmdDeleteBttn");
  fe.Settle();
  headless.Answer(ui::IDNO);
  fe.ChooseCommand(u"cmdBackBttn");
  fe.Settle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  codemaster::fuzz::Register<AnsweringProxy>();
  ui::HeadlessUi* headless = &codemaster::fuzz::StartRun();

  test::FuzzInput in(data, size);
  const std::size_t page = in.Choose(13);
  const std::int32_t statuses[] = {0, 1, 99, 97};
  std::int32_t status[6];
  for (std::int32_t& s : status) s = statuses[in.Choose(4)];
  auto& replies = Replies();
  replies[u"ReadUser"] = {status[0], in.Text()};
  replies[u"ReadSystemParameterByCode"] = {status[1], in.Text()};
  replies[u"Read"] = {status[2], in.Text()};
  replies[u"Browse"] = {status[3], in.Text()};
  replies[u"Write"] = {status[4], in.Text()};
  replies[u"Delete"] = {status[5], u""};
  const std::u16string dialogAnswer = in.Text();
  const std::u16string code = in.Text();
  const std::u16string description = in.Text();

  frontend::FrontEnd fe;
  codemaster::fuzz::ShowPagesIn(fe, dialogAnswer);
  auto& values = codemaster::modCodeMaster::Values();
  if (page == 0) {
    values.CodeMasterPageParameter = u"CodeMaster;" + code;
    fe.Show(u"CDMMain.htm");
    fe.Settle();
    if (auto go = fe.MainDocument()->GetElementById(u"btnGo")) dom::user::Click(go);
    fe.Settle();
    return 0;
  }
  if (page == 8 || page == 9) {
    GridPage(fe, *headless, page == 8, code, description);
    return 0;
  }
  if (page >= 3 && page <= 7) {
    RecordPage(fe, *headless, page, code, description);
    return 0;
  }
  // The shared, source, agent, branch and vehicle-model pages.
  struct TablePage {
    const char16_t *table, *file, *codeBox;
  };
  static const TablePage kPages[] = {
      {u"Industry", u"CDMShare.htm", u"txtCode"},         {u"Source", u"CDMSourz.htm", u"txtSourceCode"},
      {u"Agent", u"CDMAgent.htm", u"txtAgentCode"},       {u"Branch", u"CDMBrnch.htm", u"txtBranchCode"},
      {u"VehicleModel", u"CDMVhMdl.htm", u"txtVehModelCode"},
  };
  const TablePage& shown = kPages[page <= 2 ? page - 1 : page - 8];
  values.CodeMasterPageParameter = u"CodeMaster;" + std::u16string(shown.table);
  fe.Show(shown.file);
  fe.Settle();
  auto doc = fe.MainDocument();
  auto element = [&doc](std::u16string_view id) { return doc->GetElementById(id); };
  if (auto box = element(shown.codeBox)) dom::user::Enter(box, code);
  if (auto go = element(u"lnkGo")) dom::user::Click(go);
  for (const char16_t* id : {u"txtDescription", u"txtType", u"txtAgentName", u"txtPostalCode", u"txtCapacity"})
    if (auto box = element(id)) dom::user::Enter(box, description);
  if (auto postalCode = element(u"txtPostalCode")) postalCode->FireEvent(u"onblur");
  if (auto make = element(u"cboPIAMMake")) make->FireEvent(u"onchange");
  fe.ChooseCommand(u"cmdSaveBttn");
  fe.Settle();
  fe.ChooseCommand(u"cmdPINLetterBttn");
  fe.Settle();
  if (auto select = element(u"lnkSelect")) dom::user::Click(select);
  headless->Answer(ui::IDOK);
  fe.ChooseCommand(u"cmdDeleteBttn");
  fe.Settle();
  headless->Answer(ui::IDNO);
  fe.ChooseCommand(u"cmdBackBttn");
  fe.Settle();
  return 0;
}
