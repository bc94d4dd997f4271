#pragma once
// The Vehicle, NCD and premium tabs with their grids: each tab page, at its load, creates its grid
// as the entry state's grid object and builds it in the page's containers before it restores
// itself, as the tab pages do (the named persons on COVVeh, the claims on COVClm, the extended
// covers on the premium pages).
#include <memory>

#include "pages/covernote/tab_state.h"
#include "pages/covernote/tests/covernote_testkit.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"

namespace pelmar::covernote::test {

namespace grids = toolkit::grids;

// The NCD levels of a private car: code, percentage.
inline const TextList kNCDTable = {u"0\uFFFE0", u"1\uFFFE25", u"2\uFFFE30", u"3\uFFFE38.33", u"4\uFFFE45",
                                   u"5\uFFFE55"};

// The extended-cover catalogue: code, description, percentage, default premium, minimum premium,
// method. WS and PA are the automatic covers of PC01 and PC02 (system parameters 1152, 1154, 1155).
inline const TextList kExtCoverTable = {
    u"WS\uFFFEWindscreen\uFFFE0\uFFFE50\uFFFE0\uFFFEW",      u"PA\uFFFEPersonal Accident\uFFFE0\uFFFE30\uFFFE30\uFFFEF",
    u"ND\uFFFEAdd Named Driver\uFFFE0\uFFFE20\uFFFE10\uFFFEF", u"AD\uFFFEAll Driver\uFFFE0\uFFFE100\uFFFE50\uFFFEF",
    u"NR\uFFFENCD Relief\uFFFE15\uFFFE0\uFFFE30\uFFFES",       u"LP\uFFFELegal Liability\uFFFE5\uFFFE50\uFFFE100\uFFFEE",
    u"OV\uFFFEOverturning\uFFFE0\uFFFE40\uFFFE40\uFFFEF",     u"TW\uFFFEThird Party Working Risk\uFFFE0\uFFFE25\uFFFE25\uFFFEF",
    u"AR\uFFFEAll Riders\uFFFE0\uFFFE15\uFFFE15\uFFFEF"};

class TabsTest : public CoverNoteTest {
 protected:
  void SetUp() override {
    CoverNoteTest::SetUp();
    if (HasFatalFailure()) return;
    // The parameters of the tabs' rules join the workstation's.
    parameters = kSystemParameters;
    parameters.insert(parameters.end(), {{u"1031", u"NEWREG"}, {u"1064", u"09"}, {u"1097", u"16"}, {u"1098", u"18"}, {u"1069", u"NR"}, {u"1071", u"OV"},
                                         {u"1072", u"TW"}, {u"1124", u"1"}});
    AnswerSystemParameters(parameters);
    cx().Toolkit().SystemParameterList.clear();
    State().GenderList = {u"M\uFFFEMALE", u"F\uFFFEFEMALE"};
    State().DriverOccupationList = {u"01\uFFFECLERK", u"02\uFFFETEACHER"};
    State().PlaceholderVehicleNumber = u"NEWREG";
    modCoverNote::ResetEntryState(cx(), *fe.MainWindow(), nullptr);
    State().NCDTable = kNCDTable;
    State().LowestNCDCode = u"0";
    State().HighestNCDCode = u"5";
    State().ExtCoverTable = kExtCoverTable;
    State().CoverPageBuilding = false;
    ui->ClearTranscript();
  }

  // Changes system parameters of the workstation's server (code, value); the component reads the
  // list again at its next use.
  void SetParameters(const std::vector<std::vector<BStr>>& changes) {
    for (const auto& change : changes) {
      bool found = false;
      for (auto& p : parameters)
        if (p[0] == change[0]) {
          p[1] = change[1];
          found = true;
        }
      if (!found) parameters.push_back(change);
    }
    AnswerSystemParameters(parameters);
    cx().Toolkit().SystemParameterList.clear();
  }

  // Saves the tab shown as the main page does when the user leaves it.
  void SaveTab(const BStr& tabId) { ASSERT_TRUE(modCoverNote::SavePageState(cx(), tabId, Tab())) << BoxTexts().size(); }

  // The rows of the extended-cover grid: code, and whether the row is read-only.
  std::vector<std::pair<BStr, bool>> ExtCoverRows() {
    std::vector<std::pair<BStr, bool>> rows;
    for (const auto& row : State().ExtCoverGrid->BodyTable()->Rows()) {
      auto type = row->All(u"cboExtendedCoverType");
      rows.emplace_back(type->Value(), type->Disabled());
    }
    return rows;
  }
  std::int32_t DriverRows() { return State().DriverGrid->GetNoOfDriversRow(); }
  // A value the page or the calculation writes (a read-only or hidden field the user cannot type).
  void Put(BStrView id, BStrView value) { El(id)->SetValue(value); }

  std::vector<std::vector<BStr>> parameters;
};

}  // namespace pelmar::covernote::test
