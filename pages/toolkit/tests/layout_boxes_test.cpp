// Every report layout of the project (each *.rpt of the source tree): a text box bound to a field
// that neither grows nor fits is one whose value is bounded (a date, an amount, a percentage, a mark
// or a number of fixed length). The table below names each such field with its reason and the
// longest value it takes; every such box is printed with that value and holds it whole on its one
// line, at its designed size, within its width. A box added without grow or fit fails here until its field is listed
// with why its value is bounded; a value of outside text of any length belongs in a box that grows
// (it pushes what lies below) or fits (it stays inside its box).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/automation/ustring.h"
#include "platform/report/document.h"
#include "platform/report/fonts.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

namespace pelmar::toolkit::testing {
namespace {

namespace fs = std::filesystem;

// The longest values of the bounded kinds.
const BStr kDate = u"28-May-2026";        // dd-MMM-yyyy: "May" is the widest month
const BStr kDateSlash = u"28/05/2026";    // dd/MM/yyyy
const BStr kTime = u"12:00:00 AM";        // h:mm:ss AM/PM
const BStr kAmount = u"999,999,999.99";   // the largest amount an amount field takes
const BStr kNegativeAmount = u"-999,999,999.99";
const BStr kPercent = u"100.00%";
const BStr kPercentInBrackets = u"(100.00%)";
const BStr kMark = u"X";
const BStr kYear = u"2026";

struct BoundedField {
  std::vector<const char*> layouts;  // the layout files whose boxes of the field are meant
  BStr field;
  const char* reason;
  BStr longest;  // as the box shows it
};

const std::vector<const char*> kSchedules = {"schedule_pc.rpt", "schedule_mc.rpt"};
const std::vector<const char*> kNoticeSchedules = {"schedule_series1.rpt", "schedule_series2.rpt", "mc_schedule1.rpt",
                                                   "mc_schedule2.rpt"};
const std::vector<const char*> kPrivacyPages = {"privacy_agreed.rpt", "privacy_company.rpt", "privacy_declined.rpt"};

std::vector<BoundedField> BoundedFields() {
  std::vector<BoundedField> table = {
      // The record of used cover notes.
      {{"used_cn.rpt"}, u"Duration", "two dates, effective and expiry", kDate + u" " + kDate},
      {{"used_cn.rpt"}, u"Issue Date", "a date", kDate},
      // The submission list: its dates and amounts, the totals over the list's rows.
      {{"submission.rpt"}, u"COVERNOTEDATE", "a date", kDate},
      // The PIN letter.
      {{"pin_letter.rpt"}, u"Date", "a date", kDate},
      // The fax cover page's date (the column named AGENTCODE holds the date printed).
      {{"cover_page_english.rpt", "cover_page_malay.rpt"}, u"AGENTCODE", "a date", kDate},
      // The cover-note report.
      {{"covernote_page.rpt"}, u"EFFTIME", "a time of day", kTime},
      {{"covernote_page.rpt"}, u"EFFDATE", "a date", kDate},
      {{"covernote_page.rpt"}, u"EXPIRYDATE", "a date", kDate},
      {{"covernote_page.rpt"}, u"YEARMADE", "a year", kYear},
      {{"covernote_page.rpt"}, u"LOADPCT", "a percentage", kPercent},
      {{"covernote_page.rpt"}, u"NCDPCT", "a percentage", kPercent},
      {{"covernote_page.rpt"}, u"GSTRATE", "a percentage in brackets", u"(100%)"},
      // The payment acknowledgement.
      {{"payment.rpt"}, u"AMOUNTPAYABLE", "an amount", kAmount},
      // The proposal form.
      {{"proposal_form.rpt"}, u"POSTCODE", "a postcode of five digits", u"50450"},
      {{"proposal_form.rpt"}, u"NEWIC", "a new identity number, twelve digits and two dashes", u"800101-14-5555"},
      {{"proposal_form.rpt"}, u"NEWIC1", "a new identity number, twelve digits and two dashes", u"800101-14-5555"},
      {{"proposal_form.rpt"}, u"NEWIC2", "a new identity number, twelve digits and two dashes", u"800101-14-5555"},
      {{"proposal_form.rpt"}, u"AGE", "an age in years", u"100"},
      {{"proposal_form.rpt"}, u"AGE1", "an age in years", u"100"},
      {{"proposal_form.rpt"}, u"AGE2", "an age in years", u"100"},
      {{"proposal_form.rpt"}, u"DOB", "a date", kDate},
      {{"proposal_form.rpt"}, u"SUMINSURED", "an amount", kAmount},
      {{"proposal_form.rpt"}, u"CC", "a capacity, written as an amount", kAmount},
      {{"proposal_form.rpt"}, u"YRMANUFACT", "a year", kYear},
      {{"proposal_form.rpt"}, u"EFFTIME", "a time of day", kTime},
      {{"proposal_form.rpt"}, u"EFFDATE", "a date", kDate},
      {{"proposal_form.rpt"}, u"EXPIRYDATE", "a date", kDate},
      // The schedules.
      {kSchedules, u"EFFDATE", "a date", kDateSlash},
      {kSchedules, u"EXPDATE", "a date", kDateSlash},
      {kSchedules, u"ISSUEDATE", "a date", kDateSlash},
      {kSchedules, u"SEAT", "a seating capacity", u"999"},
      {kSchedules, u"YEARMAKE", "a year", kYear},
      {kSchedules, u"CC", "a capacity, written as an amount", kAmount},
      {kSchedules, u"CIAMT", "an amount after \"RM \"", u"RM " + kAmount},
      {{"schedule_mc.rpt"}, u"ALLRIDERPCT", "a percentage in brackets", kPercentInBrackets},
      {kSchedules, u"LOADPCT", "a percentage in brackets", kPercentInBrackets},
      {kSchedules, u"NCDPCT", "a percentage in brackets", kPercentInBrackets},
      {{"schedule_pc.rpt"}, u"STAXPCT", "a percentage in brackets", kPercentInBrackets},
      // The renewal notices.
      {{"notice_head.rpt"}, u"IssueDate", "a date", kDate},
      {{"notice_head.rpt"}, u"ExpDate", "a date", kDateSlash},
      {{"earlier_rows.rpt", "schedule_series1.rpt", "schedule_series2.rpt", "mc_schedule1.rpt", "mc_schedule2.rpt"},
       u"AccCurrency", "the currency's code", u"RM"},
      {kNoticeSchedules, u"YearMan", "a year", kYear},
      {kNoticeSchedules, u"NCDRenewal", "an NCD percentage, 55% at most", u"55.00%"},
      {kNoticeSchedules, u"NCDAmt", "an amount taken off, printed negative", kNegativeAmount},
      // The statement.
      {{"statement.rpt"}, u"TRANSDATE", "a date", kDateSlash},
      {{"statement.rpt"}, u"RF", "a one-letter flag", u"Y"},
  };
  // Amounts.
  for (const char16_t* field : {u"GSTPREMAMT", u"TOTALPREMIUM", u"SERVICETAX", u"STAMPDUTY", u"PAYABLE", u"COMMISSION",
                                u"GSTCOMMAMT", u"COVERNOTEAMOUNT"})
    table.push_back({{"submission.rpt"}, field, "an amount", kAmount});
  for (const char16_t* field : {u"SUMINSURED", u"EXCESS", u"TRAILERSUMINSURED", u"ALLRIDERPREMIUM", u"LOADAMOUNT",
                                u"NCDAMOUNT", u"TOTEXTRAPREMIUM", u"PREMIUM", u"STAMPDUTY", u"SERVICETAX", u"GSTAMOUNT",
                                u"OTCAMOUNT"})
    table.push_back({{"covernote_page.rpt"}, field, "an amount", kAmount});
  for (const char16_t* field : {u"ESTVALUE", u"BASICPREMIUM", u"LOADAMT", u"TOTPREMLOAD", u"NCDAMT", u"SUBTOT1",
                                u"SUBTOT2", u"SUBTOT3", u"STAMPDUTY", u"AMTDUE", u"ADJUSTAMT", u"OTC", u"EXCESS"})
    table.push_back({kSchedules, field, "an amount", kAmount});
  for (const char16_t* field : {u"ALLRIDERAMT", u"TOTPREMRIDER"})
    table.push_back({{"schedule_mc.rpt"}, field, "an amount", kAmount});
  table.push_back({{"schedule_pc.rpt"}, u"STAXAMT", "an amount", kAmount});
  for (const char16_t* field : {u"CurrSumInsured", u"PolBasicPrem", u"Loading", u"SubtotalBasicPrem", u"GSTPremAmt",
                                u"StampDuty", u"TotPrem", u"PayPrem"})
    table.push_back({kNoticeSchedules, field, "an amount", kAmount});
  for (const char16_t* field : {u"SumInsured", u"ExcessAmtPrint"})
    table.push_back({{"schedule_series1.rpt", "schedule_series2.rpt"}, field, "an amount", kAmount});
  table.push_back({{"schedule_series1.rpt", "schedule_series2.rpt", "mc_schedule2.rpt"}, u"OptProdPrem1", "an amount",
                   kAmount});
  for (const char16_t* field : {u"STax", u"AdjAmt"}) table.push_back({{"earlier_rows.rpt"}, field, "an amount", kAmount});
  for (const char16_t* field : {u"PAYMENT", u"GROSS", u"NETT"})
    table.push_back({{"statement.rpt"}, field, "an amount", kAmount});
  // The proposal form's marks: one "X" or nothing.
  for (const char16_t* field :
       {u"Male", u"Female", u"CompCover", u"TPCover", u"CPermitUse", u"APermitUse", u"FleetUse", u"BusUse", u"TaxiUse",
        u"HireCarUse", u"OwnGoodsUse", u"HireRwdUse", u"CraneUse", u"ForestryUse", u"ConstrUse", u"OthersUse", u"NewTran",
        u"RenewTran", u"ExtTran", u"TransferTran", u"Q7AYes", u"Q7ANo", u"Q7BYes", u"Q7BNo", u"Q7CYes", u"Q7CNo",
        u"Q8TownTaxi", u"Q8ExpBus", u"Q8SchoolBus", u"Q8HireCarCh", u"Q8OutTaxi", u"Q8StageBus", u"Q8TourBus",
        u"Q8HireCarHr", u"Q8Limo", u"Q8FactoryBus", u"Q8MiniBus", u"Q8OtherBus"})
    table.push_back({{"proposal_form.rpt"}, field, "a mark", kMark});
  return table;
}

const BoundedField* FindBounded(const std::vector<BoundedField>& table, const std::string& file, BStrView field) {
  for (const BoundedField& entry : table)
    if (entry.field == field && std::find(entry.layouts.begin(), entry.layouts.end(), file) != entry.layouts.end())
      return &entry;
  return nullptr;
}

struct LayoutFile {
  std::string name;  // the file's name
  std::string path;  // from the source folder
  report::ReportLayout layout;
};

// Every *.rpt of the source tree (build folders and hidden ones left out). A layout made of parts
// (a file without a report line, continued sections) is read as a report of its own.
std::vector<LayoutFile> ProjectLayouts() {
  const fs::path root = PELMAR_TEST_SOURCE_DIR;
  std::vector<LayoutFile> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() != ".rpt") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    bool hasReport = false;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("report ")) hasReport = true;
    if (!hasReport) content = "report part\n" + content;
    files.push_back({name, fs::relative(it->path(), root).string(),
                     report::ParseLayout(content, print_resources::InsurerTexts())});
  }
  std::sort(files.begin(), files.end(), [](const LayoutFile& a, const LayoutFile& b) { return a.path < b.path; });
  return files;
}

bool BoundToAField(const report::ControlLayout& c) {
  return c.kind == report::ControlKind::TextBox || c.kind == report::ControlKind::Function;
}

TEST(LayoutBoxes, EveryBoxBoundToAFieldGrowsFitsOrHoldsABoundedValue) {
  const std::vector<LayoutFile> layouts = ProjectLayouts();
  ASSERT_GE(layouts.size(), 30u) << "the walk found too few layouts";
  const std::vector<BoundedField> table = BoundedFields();
  std::set<std::pair<std::string, BStr>> used;
  for (const LayoutFile& file : layouts)
    for (const report::SectionLayout& section : file.layout.sections)
      for (const report::ControlLayout& c : section.controls) {
        if (!BoundToAField(c) || c.grow || c.fit) continue;
        if (FindBounded(table, file.name, c.field)) {
          used.insert({file.name, c.field});
          continue;
        }
        ADD_FAILURE() << file.path << ": " << ToUtf8(c.name) << " (field " << ToUtf8(c.field)
                      << ") neither grows nor fits, and its field is not listed as bounded";
      }
  // Every entry of the table names boxes that are there.
  for (const BoundedField& entry : table)
    for (const char* file : entry.layouts)
      EXPECT_TRUE(used.count({file, entry.field})) << file << ": no box of " << ToUtf8(entry.field)
                                                   << " that neither grows nor fits";
}

// Each layout rendered with every bounded field at its longest at once: each box shows its value
// whole on one line at its designed size, no wider than its box.
TEST(LayoutBoxes, EveryBoundedBoxHoldsTheLongestValueOfItsField) {
  const std::vector<BoundedField> table = BoundedFields();
  for (LayoutFile& file : ProjectLayouts()) {
    SCOPED_TRACE(file.path);
    report::Table data;
    std::vector<BStr> row;
    std::vector<std::pair<BStr, const BoundedField*>> boxes;  // control, its field's entry
    auto addColumn = [&](const BStr& column, const BStr& value) {
      if (data.ColumnIndex(column) >= 0) return;
      data.columns.push_back(column);
      row.push_back(value);
    };
    for (report::SectionLayout& section : file.layout.sections) {
      for (const BStr& column : section.groupBy) addColumn(column, u"");
      for (report::ControlLayout& c : section.controls) {
        c.visible = true;  // a box hidden in the layout may be shown at print time
        if (!BoundToAField(c)) continue;
        const BoundedField* entry = c.grow || c.fit ? nullptr : FindBounded(table, file.name, c.field);
        addColumn(c.field, entry ? entry->longest : BStr());
        if (entry) boxes.emplace_back(c.name, entry);
      }
    }
    if (boxes.empty()) continue;
    data.rows.push_back(row);
    const report::Document doc = report::RenderReport(file.layout, data, u"");
    for (const auto& [control, entry] : boxes) {
      SCOPED_TRACE(ToUtf8(control) + ", " + entry->reason);
      const auto items = doc.FindAll(control);
      ASSERT_FALSE(items.empty());
      for (const report::PageItem* item : items) {
        // One line, the whole value, no wider than its box (a text wider than its box would wrap).
        EXPECT_EQ(item->lines, std::vector<BStr>{entry->longest}) << ToUtf8(ShownText(*item));
        if (!item->lines.empty())
          EXPECT_LE(report::fonts::TextWidth(item->font, item->lines[0]), item->width);
      }
    }
  }
}

}  // namespace
}  // namespace pelmar::toolkit::testing
