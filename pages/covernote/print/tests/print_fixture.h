#pragma once
// A workstation that prints cover notes: a fresh installation (Print.bat, the .bat association, the
// text data source, the report print command), the insurer-server stand-in on loopback with the
// toolkit's, the front end's and the print operations, agent01 of agent A0001 logged in, a headless
// interface and preview, and the print module of a component over a test entry state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/proxy/tests/proxy_fixture.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/print_record.h"
#include "pages/toolkit/toolkit_state.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/stores/covernote_store.h"
#include "platform/automation/clock.h"
#include "platform/report/report.h"
#include "platform/ui/headless.h"

namespace pelmar::covernote::testing {

class TestEntry : public PrintEntryView {
 public:
  BStr UserId() const override { return userId; }
  BStr EntryMode() const override { return entryMode; }
  std::vector<BStr> MotorCoverList() const override { return motorCovers; }
  void SetUserAgentCode(const BStr& code) override { userAgentCode = code; }

  BStr userId = u"agent01";
  BStr entryMode = u"IssueCN";
  std::vector<BStr> motorCovers;
  BStr userAgentCode;
};

class PrintFixture : public client::testing::ProxyFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets a system parameter of the stand-in (for components that have not read the list yet).
  void SetSystemParameter(const std::u16string& code, const std::u16string& value);
  static void SetOffsets(const std::u16string& x, const std::u16string& y);
  // The files of a folder of the machine (a Windows path), by name.
  static std::vector<std::filesystem::path> FilesIn(std::u16string_view windowsFolder);
  static std::string Bytes(const std::filesystem::path& file);
  // Compares bytes with a golden file of tests/golden; PELMAR_UPDATE_GOLDEN=1 writes it instead.
  static void ExpectGolden(const std::string& bytes, const std::string& name);

  std::shared_ptr<peers::FrontEndState> frontEnd;
  std::shared_ptr<peers::CoverNoteStore> printStore;  // the notes the print reads
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(46370.5);  // 14 Dec 2026 noon
  ScopedClock scopedClock{clock};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  TestEntry entry;
  toolkit::ToolkitState toolkitState;
  std::unique_ptr<PrintModule> module;
};

}  // namespace pelmar::covernote::testing
