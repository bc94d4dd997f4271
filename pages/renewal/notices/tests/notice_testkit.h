/*
 * Builds renewal-notice records for tests and gives each test a fresh installation whose report
 * previews go to a headless preview. SampleFields gives every field a value of its own, then puts
 * realistic values at chosen indices. SampleRecord applies a test's changes on top of that, and
 * Join makes them into one record string. ExpectGolden compares output bytes with a stored golden
 * file. NoticeTest resets the notice module's thread state both before and after each test, so no
 * state is carried from one test to the next.
 */
#pragma once
// The renewal-notice test kit: a notice record of distinct values, changed field by field, and a
// fresh installation (registry, "Installation Path", the text source) with a headless preview.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pages/renewal/notices/det.h"
#include "pages/renewal/notices/notice_forms.h"
#include "platform/automation/thread_state.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::renewal::testing {

namespace fs = std::filesystem;

// A record of 144 fields, each of its own value; the amounts, numbers and benefits as the server
// sends them.
inline std::vector<BStr> SampleFields() {
  // Sized to det::kRecordFieldCount; operator[] is unchecked, so every index given to set below
  // must be smaller than that count.
  std::vector<BStr> f(det::kRecordFieldCount);
  // Each field starts as "V" followed by ToText of its index, so a field that is never set can
  // still be told apart from every other.
  for (int i = 0; i < det::kRecordFieldCount; ++i) f[static_cast<size_t>(i)] = u"V" + ToText(i);
  auto set = [&f](int i, BStr value) { f[static_cast<size_t>(i)] = std::move(value); };
  set(0, u"A0001"); set(1, u"10"); set(2, u"PVC"); set(3, u"123456"); set(4, u"31/12/2024");
  set(5, u"45000"); set(6, u"1234.5"); set(8, u"JOS\u00c9 BIN AHMAD"); set(9, u"03-1111 2222");
  set(10, u"03-3333 4444"); set(11, u"WXY 1234"); set(12, u"PROTON WIRA 1.6"); set(13, u"38.33");
  set(16, u"KUALA LUMPUR BRANCH"); set(18, u"LEVEL 1, WISMA ONE"); set(19, u"JALAN SATU");
  set(20, u""); set(21, u"50000 KUALA LUMPUR"); set(22, u"");
  set(28, u"NO 1, JALAN DUA"); set(29, u"TAMAN TIGA"); set(30, u"47000"); set(31, u""); set(32, u"SELANGOR");
  set(36, u"03-5555 6666"); set(42, u"jose@example.com"); set(43, u"AGENCY ONE SDN BHD");
  set(45, u"BANK SATU BERHAD"); set(50, u"800101-14-5555"); set(51, u""); set(52, u"012-345 6789");
  set(53, u"01/11/2024"); set(55, u"RM"); set(58, u"COMPREHENSIVE"); set(60, u"1500"); set(61, u"1350.75");
  set(62, u"0"); set(63, u"ENG123"); set(64, u"CHS456"); set(65, u"2015"); set(66, u"1598"); set(68, u"");
  set(69, u""); set(70, u"1"); set(71, u"500"); set(72, u"1600.2"); set(73, u"1700.25"); set(74, u"100");
  set(75, u"0"); set(76, u"-12"); set(77, u"ALL DRIVERS"); set(78, u"windscreen glass"); set(79, u"");
  set(80, u""); set(81, u""); set(82, u"0"); set(83, u"1500"); set(84, u""); set(85, u""); set(86, u"");
  set(87, u"20"); set(88, u"225"); set(89, u""); set(90, u""); set(91, u""); set(92, u"0"); set(93, u"10");
  set(110, u"80"); set(115, u""); set(120, u""); set(130, u""); set(131, u"1650"); set(132, u"");
  set(133, u""); set(134, u"PRIVATE CAR"); set(135, u"400"); set(136, u"15/03/1980"); set(137, u"MALAYSIAN");
  set(138, u"ENGINEER"); set(139, u"SYARIKAT EMPAT"); set(140, u"CONSTRUCTION"); set(141, u"42000");
  set(142, u"0"); set(143, u"96.05");
  // Fields set to an empty string stay empty; they are not restored to the "V" default.
  return f;
}

inline BStr Join(const std::vector<BStr>& fields) {
  BStr record;
  // A U+FFFE separator goes before every field except the first, so n fields give n-1 separators
  // and empty fields still keep their place: {"a","","b"} becomes "a", U+FFFE, U+FFFE, "b". An
  // empty vector gives an empty record.
  for (size_t i = 0; i < fields.size(); ++i) record += (i ? u"\uFFFE" : u"") + fields[i];
  return record;
}

// The sample with some fields changed.
inline BStr SampleRecord(std::initializer_list<std::pair<int, BStr>> changes = {}) {
  auto f = SampleFields();
  // The changes are applied in order, so a repeated index keeps its last value.
  for (const auto& [i, value] : changes) f[static_cast<size_t>(i)] = value;
  return Join(f);
}

inline std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // If the file cannot be opened, the stream fails and this returns an empty string, so a missing
  // golden file compares as empty.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void ExpectGolden(const std::string& bytes, const std::string& name) {
  const fs::path golden = fs::path(PELMAR_TEST_SOURCE_DIR) / "pages/renewal/notices/tests/golden" / name;
  // Only the exact value "1" rewrites the golden file; in that case the test makes no comparison.
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    // The golden folder must already exist; the existing file is truncated and replaced.
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  EXPECT_EQ(bytes, Bytes(golden)) << "golden file " << golden;
}

class NoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The in-memory registry must be in place before the machine is installed, because the
    // installation writes into the current registry.
    test::UseInMemoryRegistry();
    test::InstallFreshMachine();
    ThreadState<RenNoticeModule>::Reset();
  }
  // Resetting here as well keeps the module's thread state from leaking into the next test.
  void TearDown() override { ThreadState<RenNoticeModule>::Reset(); }

  // Resolved through the report layer, so the path follows the installation made in SetUp.
  static fs::path DataFile() { return report::ReportDataFile(u"RenNotice.txt"); }

  // preview is declared before scopedPreview, so it is constructed first and destroyed last, and
  // it outlives the host that points at it.
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
};

}  // namespace pelmar::renewal::testing
