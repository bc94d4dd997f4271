#pragma once
// A page that hosts one editable grid in the headless front end, as the entry pages do: the
// command element "esExecuteCommand", the grid's two containers and its add and delete links. The
// page's add link adds an empty row, its delete link asks before removing the highlighted row and
// hides itself afterwards. The page component's host gives the grid a scripted entry state; the
// server answers the system parameters and its date; Formatting, Validation and the message
// catalogue are the real classes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "client/message/message.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/frontend.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/grids/grid_host.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"

namespace pelmar::toolkit::grids::test {

using toolkit::test::PageServicesTest;

inline constexpr char16_t kGridPage[] =
    u"<html><body>"
    u"<span id=esExecuteCommand style=\"display:none\"></span>"
    u"<div id=divClaimHeader>x</div><div id=divClaim>x</div>"
    u"<a id=lnkAccAdd>Add</a><a id=lnkAccDelete style=\"visibility:hidden\">Delete</a>"
    u"<div id=divExtHeader></div><div id=divExt></div>"
    u"<a id=lnkExtAdd>Add</a><a id=lnkExtDelete style=\"visibility:hidden\">Delete</a>"
    u"<div id=divNPersonHeader></div><div id=divNPerson></div>"
    u"<a id=lnkAddNPerson>Add</a><a id=lnkDeleteNPerson style=\"visibility:hidden\">Delete</a>"
    u"</body></html>";

// The entry state a page family gives its grids.
class TestHost : public GridHost {
 public:
  explicit TestHost(ToolkitState& state) : state_(state) {}

  BStr InsuredName() const override { return insuredName; }
  BStr SavedTransactionType() override { return transactionType; }
  BStr SavedEffectiveDate() override { return effectiveDate; }
  BStr SavedClassType() override { return classType; }
  BStr CompanyDriverName() override { return companyDriverName; }
  std::vector<BStr> GenderList() override { return genders; }
  std::vector<BStr> OccupationList() override { return occupations; }
  BStr MinDrivingAge() override { return minDrivingAge; }
  void SetMinDrivingAge(const BStr& age) override { minDrivingAge = age; }
  void SetNewICInUse(bool inUse) override { newICInUse = inUse; }
  std::int32_t TrackedExtCoverRow() override { return rowMark; }
  void SetTrackedExtCoverRow(std::int32_t row) override { rowMark = row; }
  std::int32_t TrackedExtCoverRowStart() override { return rowMarkSaved; }
  void SetTrackedExtCoverRowStart(std::int32_t row) override { rowMarkSaved = row; }
  ToolkitState& Toolkit() override { return state_; }
  uiutility::IValidation& SharedValidation() override {
    if (!state_.Validation) state_.Validation = CreateObject(uiutility::CLSID_Validation);
    return dynamic_cast<uiutility::IValidation&>(*state_.Validation);
  }
  GridElements Elements(GridKind kind) override {
    auto doc = document.lock();
    if (!doc) return {};
    switch (kind) {
      case GridKind::Claim:
        return {doc->GetElementById(u"divClaimHeader"), doc->GetElementById(u"divClaim"),
                doc->GetElementById(u"lnkAccDelete")};
      case GridKind::ExtCover:
        return {doc->GetElementById(u"divExtHeader"), doc->GetElementById(u"divExt"),
                doc->GetElementById(u"lnkExtDelete")};
      case GridKind::Driver:
        return {doc->GetElementById(u"divNPersonHeader"), doc->GetElementById(u"divNPerson"),
                doc->GetElementById(u"lnkDeleteNPerson")};
    }
    return {};
  }

  BStr insuredName = u"TAN AH KOW";
  BStr transactionType = u"N";
  BStr effectiveDate = u"01-Mar-2024";
  BStr classType = u"PRIVATE";
  BStr companyDriverName = u"ANY AUTHORISED DRIVER";
  std::vector<BStr> genders = {u"M\uFFFEMale", u"F\uFFFEFemale", u"C\uFFFECompany"};
  std::vector<BStr> occupations = {u"01\uFFFEClerk", u"02\uFFFETeacher", u"99\uFFFEOthers"};
  BStr minDrivingAge;
  std::optional<bool> newICInUse;
  std::int32_t rowMark = -1;
  std::int32_t rowMarkSaved = -1;
  std::weak_ptr<dom::Document> document;

 private:
  ToolkitState& state_;
};

// The hosting page: builds its grid at load and carries out the add and delete links.
template <class Grid>
class GridPage : public dom::PageClass {
 public:
  using Builder = std::function<void(Grid&, const dom::ElementPtr& eec, const GridElements&)>;
  GridPage(TestHost& host, GridKind kind, std::function<void(Grid&)> addEmpty, Builder build)
      : host_(host), kind_(kind), addEmpty_(std::move(addEmpty)), build_(std::move(build)) {}

  void Attach(const dom::WindowPtr& window) override {
    PageClass::Attach(window);
    static const char16_t* const kAdd[] = {u"lnkAccAdd", u"lnkExtAdd", u"lnkAddNPerson"};
    static const char16_t* const kDelete[] = {u"lnkAccDelete", u"lnkExtDelete", u"lnkDeleteNPerson"};
    int k = static_cast<int>(kind_);
    GetDocument()->Bind(BStr(kAdd[k]) + u"_onclick", [this] { addEmpty_(*grid); });
    GetDocument()->Bind(BStr(kDelete[k]) + u"_onclick", [this] {
      int answer = ui::MessageBox(ui::GetActiveWindow(),
                                  u"This action will remove the highlighted row.\r\nDo you wish to proceed?",
                                  u"Remove row", ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
      if (answer == ui::IDYES) grid->RemoveRow();
      host_.Elements(kind_).deleteLink->SetStyle(u"visibility", u"hidden");
    });
  }
  void DHTMLPage_Load() override {
    host_.document = GetDocument();
    grid = std::make_unique<Grid>(host_);
    build_(*grid, GetDocument()->GetElementById(u"esExecuteCommand"), host_.Elements(kind_));
  }

  std::unique_ptr<Grid> grid;

 private:
  TestHost& host_;
  GridKind kind_;
  std::function<void(Grid&)> addEmpty_;
  Builder build_;
};

class GridTest : public PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                  Records({{u"1008", u"ND"},
                           {u"1021", u"AD"},
                           {u"1069", u"NR"},
                           {u"1030", u"INSURED"},
                           {u"1009", u"99"},
                           {u"1060", u"*;#"},
                           {u"1097", u"16"},
                           {u"1098", u"17"}}));
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
  }
  // Shows the page with its grid built by the page's load.
  template <class Grid>
  Grid& ShowGrid(GridKind kind, std::function<void(Grid&)> addEmpty, typename GridPage<Grid>::Builder build) {
    auto page = std::make_shared<GridPage<Grid>>(host, kind, std::move(addEmpty), std::move(build));
    fe.AddPage(u"GridPage.htm", kGridPage, [page] { return page; });
    fe.Show(u"GridPage.htm");
    return *page->grid;
  }

  dom::DocumentPtr Doc() { return fe.MainDocument(); }
  dom::ElementPtr ById(BStrView id) { return Doc()->GetElementById(id); }
  // An element of a body row, found as the grid finds it.
  dom::ElementPtr Cell(BStrView rowId, BStrView id) {
    auto row = ById(rowId);
    return row ? row->All(id) : nullptr;
  }
  // What the row controls do: write a command text into the command element and click it.
  void SendCommand(BStrView text) {
    auto eec = ById(u"esExecuteCommand");
    eec->SetInnerText(text);
    eec->Click();
    fe.Settle();
  }
  // Runs an input's own "onInpChanged" script, as the behaviour does after an edit.
  void RaiseInputChanged(const dom::ElementPtr& input) { input->FireEvent(u"change"); fe.Settle(); }

  std::vector<ui::MessageBoxRecord> Boxes() const { return ui->Transcript(); }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  BStr Visibility(BStrView id) { return ById(id)->GetStyle().Visibility(); }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  TestHost host{state};
};

}  // namespace pelmar::toolkit::grids::test
