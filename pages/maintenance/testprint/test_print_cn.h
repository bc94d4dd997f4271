#pragma once
// TestPrintCNClass (deliverable testprint_cn, type library "PelmarUITestPrintCN"): the printer-
// alignment test print. Its two commands fill a sample cover note or a sample ISM NCD
// confirmation and show it through the same report procedures a real print runs (the cover-note
// report's "PA" layout, the ISM slip), so the same data files are written and the same lookups
// made. Neither command handles errors itself: an error while the sample is built is the failure
// of the method; the report procedures show their own errors.
#include "pages/covernote/print/print_record.h"
#include "pages/maintenance/print/print_values.h"
#include "pages/toolkit/toolkit_state.h"
#include <memory>
#include <vector>

#include "platform/automation/com.h"

namespace pelmar::maintenance {

inline const Guid LIBID_PelmarUITestPrintCN = Guid::Of(u"{526AF7DB-2E3F-4FF3-AB3E-0F63E80AA529}");
inline const Guid CLSID_TestPrintCNClass = Guid::Of(u"{DDBDD34E-001D-4B74-8093-8B84CDC327F9}");
inline const Guid IID__TestPrintCNClass = Guid::Of(u"{C7C42A2D-AB3B-460C-91D0-5ED7D5A90E12}");
inline constexpr std::u16string_view kTestPrintTypeLibrary = u"PelmarUITestPrintCN";
inline constexpr std::u16string_view kTestPrintProgId = u"PelmarUITestPrintCN.TestPrintCNClass";
inline constexpr std::int32_t kTestPrintFirstDispId = 0x60030000;

class CoverNoteSampleReport;

// The module state of testprint_cn on one thread: the toolkit state (system parameters read once),
// the cover-note print module with its record and report, and the maintenance reports' module with
// the ISM values.
struct TestPrintModule : covernote::PrintEntryView {
  TestPrintModule();
  ~TestPrintModule() override;
  BStr UserId() const override;
  BStr EntryMode() const override { return u"TestPrint"; }
  std::vector<BStr> MotorCoverList() const override { return {}; }
  void SetUserAgentCode(const BStr&) override {}

  toolkit::ToolkitState toolkit;
  covernote::PrintModule coverNote{toolkit, *this};
  MaintenancePrintModule slip{toolkit};
  std::unique_ptr<CoverNoteSampleReport> coverNoteReport;
};
// The calling thread's module state of the deliverable.
TestPrintModule& CurrentTestPrintModule();

// The samples (dates from the server's current date).
void FillCoverNoteSample(covernote::CoverNotePrintRecord& record);
void FillISMSample(BStr& coverNoteNo, ISMSlipValues& values);

class _TestPrintCNClass {
 public:
  virtual ~_TestPrintCNClass() = default;
  virtual void TestPrintCNoteCmd() = 0;  // 1
  virtual void TestPrintISMCmd() = 0;    // 2
};

class TestPrintCNClass : public AutomationObject, public _TestPrintCNClass {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  void TestPrintCNoteCmd() override;
  void TestPrintISMCmd() override;
};

}  // namespace pelmar::maintenance
