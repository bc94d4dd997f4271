// The vehicle-model page: the lists at load, the number check, the PIAM model list following the
// PIAM make, the display of a record, the search by description.
#include "pages/codemaster/pages/cdm_vhmdl.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// F separates fields within a row and R separates rows; the answers below build lists as code F
// description R code F description.
const BStr F = u"\uFFFE";
const BStr R = u"\uFFFF";
const BStr kStamp = u"14-Jun-2024 09:00:00 AM";
const BStr kRead = u"DazoRodazaded.Maintenance.ReadVehicleModel";
const BStr kWrite = u"DazoRodazaded.Maintenance.WriteVehicleModel";
const BStr kBrowse = u"DazoRodazaded.Maintenance.BrowseVehicleModel";
// Answered per PIAM make: P1 has two models, while P2 and an empty make have none.
const BStr kModels = BStr(kPiamModelBrowse);

class VehicleModelTest : public CodeMasterTest {
 protected:
  // Canned replies are keyed by call and argument. ClearSeen after the load leaves each test
  // seeing only its own boxes and calls.
  void SetUp() override {
    CodeMasterTest::SetUp();
    server.Answer(u"DazoRodazaded.Maintenance.BrowseVehicleMake", u"", u"PRO" + F + u"Proton" + R + u"HON" + F + u"Honda");
    server.Answer(u"DazoRodazaded.Maintenance.BrowseVehicleBody", u"", u"SAL" + F + u"SALOON");
    server.Answer(u"DazoRodazaded.Maintenance.BrowseVehicleUOM", u"", u"CC" + F + u"CUBIC CAPACITY");
    server.Answer(u"DazoRodazaded.Maintenance.BrowsePIAMVehicleMake", u"", u"P1" + F + u"PROTON" + R + u"P2" + F + u"EMPTY");
    server.Answer(kModels, u"P1", u"M1" + F + u"SAGA" + R + u"M2" + F + u"WIRA");
    server.Answer(kModels, u"P2", u"");
    server.Answer(kModels, u"", u"");
    // Field order: stamp, description, make, body, capacity, unit, seating, estimated value,
    // loading flag, excess flag, PIAM make, PIAM model. The display test shows "1" checks loading
    // and "X" leaves excess unchecked.
    server.Answer(kRead, u"V1", Fields({kStamp, u"SAGA 1.3", u"PRO", u"SAL", u"1300", u"CC", u"5", u"25000", u"1", u"X",
                                         u"P1", u"M2"}));
    OpenPage(u"VehicleModel", u"CDMVhMdl.htm");
    ClearSeen();
  }
  void ReadCode(BStrView code) {
    Enter(u"txtVehModelCode", code);
    Click(u"lnkGo");
  }
  // A valid new model V9 with no PIAM make or model chosen.
  void FillNew() {
    Enter(u"txtVehModelCode", u"V9");
    Enter(u"txtDescription", u"NEW MODEL");
    El(u"cboVehMake")->SetValue(u"HON");
    El(u"cboVehBody")->SetValue(u"SAL");
    El(u"cboVehUOM")->SetValue(u"CC");
    Enter(u"txtCapacity", u"1500");
    Enter(u"txtSeating", u"5");
    Enter(u"txtEstimatedValue", u"80000");
  }
  std::vector<BStr> ModelOptions() {
    std::vector<BStr> options;
    for (const auto& o : El(u"cboPIAMModel")->Options()) options.push_back(o->Value());
    return options;
  }
};

TEST_F(VehicleModelTest, TheLoadFillsTheListsAndChoosesNothing) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Vehicle Model");
  EXPECT_EQ(El(u"cboVehMake")->Options().size(), 2u);
  EXPECT_EQ(El(u"cboPIAMMake")->Options().size(), 2u);
  for (auto id : {u"cboVehMake", u"cboVehBody", u"cboVehUOM", u"cboPIAMMake", u"cboPIAMModel"})
    EXPECT_EQ(El(id)->SelectedIndex(), -1) << ToUtf8(id);
  EXPECT_EQ(El(u"cboVehMake")->GetStyle().Get(u"text-transform"), u"uppercase");
  EXPECT_EQ(El(u"txtSeating")->Behaviors().at(0).second, u"Behaviors/EntryNumber.htc");
  EXPECT_EQ(El(u"txtEstimatedValue")->Behaviors().at(0).second, u"Behaviors/EntryCur.htc");
}

TEST_F(VehicleModelTest, TheNumberCheck) {
  struct Case {
    const char16_t *capacity, *seats;
    BStr box;  // "" when the save goes out
    const char16_t* boxId;
    BStr reset;
  };
  // Zero and negative values are refused alike. When both fields are 0, only the capacity is
  // reported, and each refused box is reset to "1.00" or "1".
  const Case cases[] = {
      {u"0.00", u"5", u"Vehicle Capacity must be greater than 0!", u"txtCapacity", u"1.00"},
      {u"-3", u"5", u"Vehicle Capacity must be greater than 0!", u"txtCapacity", u"1.00"},
      {u"1500", u"0", u"Seating Capacity must be greater than 0!", u"txtSeating", u"1"},
      {u"0", u"0", u"Vehicle Capacity must be greater than 0!", u"txtCapacity", u"1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.capacity) + u"/" + c.seats));
    FillNew();
    Enter(u"txtCapacity", c.capacity);
    Enter(u"txtSeating", c.seats);
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box});
    EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Invalid entry"});
    EXPECT_EQ(Value(c.boxId), c.reset);
    // Focus returns to the refused box with its text selected, and nothing is sent.
    EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(c.boxId));
    EXPECT_TRUE(El(c.boxId)->IsTextSelected());
    EXPECT_TRUE(Calls().empty());
  }
  // A capacity that is no number (the box's behaviour lets none be typed; set as pasted): the
  // trap's box, nothing sent.
  FillNew();
  // SetValue bypasses the entry behaviour that would block typed letters.
  El(u"txtCapacity")->SetValue(u"abc");
  ClearSeen();
  Command(u"cmdSaveBttn");
  ASSERT_EQ(BoxTexts().size(), 1u);
  // rfind with position 0 tests that the box text begins with the trap's message.
  EXPECT_EQ(BoxTexts()[0].rfind(u"13: Type mismatch", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(VehicleModelTest, AValidModelWithoutPiamCodesIsSent) {
  FillNew();
  El(u"chkLoading")->SetChecked(true);
  // A new code sends an empty stamp, the unformatted 80000, "1" for the checked loading box, "0"
  // for excess, and empty PIAM codes.
  const BStr record = Fields({u"", u"NEW MODEL", u"HON", u"SAL", u"1500", u"CC", u"5", u"80000", u"1", u"0", u"", u""});
  server.Answer(kWrite, u"V9\uFFFB" + record, u"S1" + record);
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Calls(), std::vector<BStr>{kWrite + u"|V9\uFFFB" + record});
}

TEST_F(VehicleModelTest, ThePiamModelListFollowsThePiamMake) {
  El(u"cboPIAMMake")->SetValue(u"P1");
  El(u"cboPIAMMake")->FireEvent(u"onchange");
  EXPECT_EQ(ModelOptions(), (std::vector<BStr>{u"M1", u"M2"}));
  EXPECT_EQ(El(u"cboPIAMModel")->SelectedIndex(), -1);
  El(u"cboPIAMMake")->SetValue(u"P2");
  El(u"cboPIAMMake")->FireEvent(u"onchange");
  EXPECT_TRUE(ModelOptions().empty());
  // Reset clears the model list until a make is chosen again.
  El(u"cboPIAMMake")->SetValue(u"P1");
  El(u"cboPIAMMake")->FireEvent(u"onchange");
  // Reset's confirmation is accepted in advance.
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  EXPECT_TRUE(ModelOptions().empty());
}

TEST_F(VehicleModelTest, TheDisplayFormatsTheValueAndChoosesTheStoredPiamModel) {
  ReadCode(u"V1");
  // 25000 is displayed formatted as 25,000.00.
  EXPECT_EQ(Value(u"txtEstimatedValue"), u"25,000.00");
  EXPECT_TRUE(El(u"chkLoading")->Checked());
  EXPECT_FALSE(El(u"chkExcess")->Checked());
  // Displaying the record loads the models of its stored PIAM make P1 and then selects M2.
  EXPECT_EQ(ModelOptions(), (std::vector<BStr>{u"M1", u"M2"}));
  EXPECT_EQ(Value(u"cboPIAMModel"), u"M2");
  EXPECT_EQ(Page().CodeOnScreen(), u"V1");
  // An estimated value that is no number stops the display in the trap.
  server.Answer(kRead, u"V2", Fields({kStamp, u"BAD", u"PRO", u"SAL", u"1", u"CC", u"2", u"n/a", u"0", u"0", u"", u""}));
  ClearSeen();
  ReadCode(u"V2");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"13: Type mismatch", 0), 0u) << ToUtf8(BoxTexts()[0]);
  // Fields before the estimated value were already filled when the trap stopped the display.
  EXPECT_EQ(Value(u"txtDescription"), u"BAD");
}

TEST_F(VehicleModelTest, SelectSearchesByDescription) {
  Click(u"lnkSelect");
  // An empty description is refused before any call.
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please refine your search by entering keyword(s) in Description!"});
  EXPECT_TRUE(Calls().empty());
  // Registered for "NONE": the typed " NONE " matches it only once the surrounding spaces are
  // trimmed.
  server.Answer(kBrowse, u"NONE", u"", 1);
  Enter(u"txtDescription", u" NONE ");
  ClearSeen();
  Click(u"lnkSelect");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No record found."});
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtDescription"));
  EXPECT_TRUE(El(u"txtDescription")->IsTextSelected());
  // Enter in the description searches; one match is read at once.
  server.Answer(kBrowse, u"SAGA", u"V1" + F + u"SAGA 1.3");
  Enter(u"txtDescription", u"SAGA");
  ClearSeen();
  // Key 13 (Enter) runs the search; the single match V1 is read at once, so its formatted value
  // appears.
  Key(u"txtDescription", 13);
  EXPECT_EQ(Value(u"txtVehModelCode"), u"V1");
  EXPECT_EQ(Value(u"txtEstimatedValue"), u"25,000.00");
}

}  // namespace
}  // namespace pelmar::codemaster::test
