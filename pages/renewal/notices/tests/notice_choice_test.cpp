// Which form prints a record.
#include "pages/renewal/notices/notice_choice.h"
#include "pages/renewal/notices/tests/notice_testkit.h"

#include "platform/automation/error.h"

namespace pelmar::renewal::testing {
namespace {

using C = NoticeFormKind;

TEST(NoticeChoice, ChoiceTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, BStr>> changes;
    NoticeFormKind expected;
  };
  // The sample is a private car with a market value and no windscreen benefit of series 2.
  const Case cases[] = {
      {"motorcycle, minimum sum insured", {{2, u"MCY"}, {142, u"1"}}, C::frmMotorcycleRenNotice1},
      {"motorcycle", {{2, u"MCY"}, {142, u"0"}}, C::frmMotorcycleRenNotice2},
      {"pvc in lower case is no private car", {{2, u"pvc"}}, C::frmMotorcycleRenNotice2},
      {"motorcycle never examined for windscreen", {{2, u"MCY"}, {78, u"* WINDSCREEN GLASS"}}, C::frmMotorcycleRenNotice2},
      {"C of series 2", {{142, u"1"}, {78, u"* WINDSCREEN GLASS"}}, C::frmNewRenNotice2C},
      {"C before B", {{142, u"1"}, {141, u"0"}}, C::frmNewRenNotice1C},
      {"B of series 2", {{141, u"0"}, {78, u"* WINDSCREEN GLASS"}}, C::frmNewRenNotice2B},
      {"B: value below zero", {{141, u"-5"}}, C::frmNewRenNotice1B},
      {"B: empty value", {{141, u""}}, C::frmNewRenNotice1B},
      {"B: N/A", {{141, u"N/A"}}, C::frmNewRenNotice1B},
      {"plain series 2", {{78, u"* WINDSCREEN GLASS"}}, C::frmNewRenNotice2},
      {"plain series 1", {}, C::frmNewRenNotice1},
      {"1,500.00 reads 1", {{141, u"1,500.00"}}, C::frmNewRenNotice1},
      {"MinSIInd compares exactly", {{142, u" 1"}}, C::frmNewRenNotice1},
      {"series 2 trimmed", {{77, u""}, {78, u""}, {79, u"  * WINDSCREEN GLASS  "}}, C::frmNewRenNotice2},
      {"first match wins", {{77, u"WINDSCREEN GLASS"}, {78, u"* WINDSCREEN GLASS"}}, C::frmNewRenNotice1},
      {"a cover of another name matches nothing",
       {{77, u""}, {78, u"* WINDSCREEN GLASS COVER"}, {79, u"* windscreen glass"}}, C::frmNewRenNotice1},
  };
  for (const Case& c : cases) {
    auto fields = SampleFields();
    for (const auto& [i, value] : c.changes) fields[static_cast<size_t>(i)] = value;
    EXPECT_EQ(ToUtf8(TraitsOf(ChooseNoticeForm(fields)).name), ToUtf8(TraitsOf(c.expected).name)) << c.what;
  }
  // The market value as a number: blanks, tabs and line feeds dropped, anything else ends it.
  const std::pair<const char16_t*, double> values[] = {
      {u"", 0}, {u"N/A", 0}, {u"1,500.00", 1}, {u"1 500", 1500}, {u"1\t5\n00", 1500}, {u"1\r500", 1}, {u"-1", -1}};
  for (const auto& [text, value] : values) EXPECT_DOUBLE_EQ(CurrentSumInsuredValue(text), value) << ToUtf8(text);
}

TEST(NoticeChoice, ShortRecordsRaise) {
  auto error = [](std::vector<BStr> fields) {
    try {
      ChooseNoticeForm(fields);
    } catch (const std::exception& e) {
      return CaughtError(e).Number();
    }
    return 0;
  };
  EXPECT_EQ(error({u""}), 9);  // the empty reply of a failed query
  auto fields = SampleFields();
  fields.resize(142);  // no MinSIInd
  EXPECT_EQ(error(fields), 9);
  fields = SampleFields();
  fields.resize(143);  // no GSTPremAmt: the choice reads no further than MinSIInd
  EXPECT_EQ(error(fields), 0);
}

}  // namespace
}  // namespace pelmar::renewal::testing
