/*
 * Holds the per-thread module state of the maintenance class and the small module procedures that
 * work on it. The thread's CNMaintModule comes from ThreadState. The "Use Local Table" flag is
 * read from the registry into the toolkit state. System parameters come from a server list cached
 * in that same state. Motor class lists come from the server unless the flag is 1, and cover-note
 * numbers are checked through the shared formatting object. Callers pass the module in, so each
 * procedure works on the calling thread's state.
 */
#include "pages/maintenance/cn_maint_state.h"

#include "pages/covernote/print/payment_report.h"
#include "pages/maintenance/print/ism_slip_report.h"
#include "pages/maintenance/print/schedule_report.h"
#include "pages/toolkit/registry_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "pages/toolkit/registry_component.h"
#include "platform/ui/msgbox.h"

namespace pelmar::maintenance {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

CNMaintModule::CNMaintModule() = default;
CNMaintModule::~CNMaintModule() = default;

// Each thread gets its own module, so threads never share a record or caches;
// ThreadState<CNMaintModule>::Reset discards the current one.
CNMaintModule& CurrentCNMaintModule() { return ThreadState<CNMaintModule>::Current(); }

namespace modRegistryAccess {

void GetKeyUseLocalTable(BStr& flag) {
  std::int32_t root = toolkit::HKEY_LOCAL_MACHINE;
  // GetRegDWord's number becomes its decimal text, e.g. 1 gives "1", which GetMotorClassList then
  // tests with IsNumeric and CDbl.
  flag = ToText(static_cast<long long>(toolkit::modRegistryAccess::GetRegDWord(
      root, BStr(toolkit::modStdUI::kUiKey), BStr(toolkit::modStdUI::kUseLocalTableValue))));
}

}  // namespace modRegistryAccess

namespace modPrintSpecific {

BStr GetSysParameterValue(CNMaintModule& module, std::int32_t code) {
  toolkit::ToolkitState& state = module.toolkit;
  // An empty list means it has not been loaded yet; a successful but empty server answer also
  // leaves it empty, so the server is asked again on the next call.
  if (state.SystemParameterList.empty()) {
    // Setting the flag here keeps GetMotorClassList off the registry, since that reads the
    // registry only while the flag is empty.
    state.UseLocalTable = u"0";
    BStr list;
    // A failed load keeps nothing, so the next call asks again.
    if (toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Find.Browse", u"2", list) == 0)
      state.SystemParameterList = list;
  }
  // Codes are compared as decimal text, so 1047 matches a row whose field 0 is exactly "1047";
  // "01047" would not match.
  const BStr wanted = ToText(static_cast<long long>(code));
  for (const BStr& row : Split(state.SystemParameterList, RecordSeparator())) {
    std::vector<BStr> fields = Split(row, FieldSeparator());
    // The first matching row wins; a row holding only the code gives "", the same as a code that
    // is missing.
    if (!fields.empty() && fields[0] == wanted) return fields.size() > 1 ? fields[1] : BStr();
  }
  return BStr();
}

}  // namespace modPrintSpecific

namespace modCommFunc {

std::vector<BStr> GetMotorClassList(CNMaintModule& module, std::int32_t kind) {
  // The registry is read only while the flag is empty, so at most once per module unless
  // GetSysParameterValue has already set it.
  if (module.toolkit.UseLocalTable.empty()) modRegistryAccess::GetKeyUseLocalTable(module.toolkit.UseLocalTable);
  const Variant flag(module.toolkit.UseLocalTable);
  // Only a numeric flag equal to 1 counts as local; "-1" for a missing value and "0" both go to
  // the server.
  const bool local = vb::IsNumeric(flag) && vb::CDbl(flag) == 1;
  if (local || kind < 0 || kind > 2) return {};
  BStr reply;
  // The call's status is not checked; the rows are split from whatever reply holds afterwards.
  toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.FindMotorClass", ToText(static_cast<long long>(kind)), reply);
  return Split(reply, RecordSeparator());
}

namespace {
BStr FieldByCode(const BStr& code, const std::vector<BStr>& rows, std::size_t n) {
  for (const BStr& row : rows) {
    std::vector<BStr> fields = Split(row, FieldSeparator());
    // Field 0 must match exactly; an index past the row's end gives "" instead of failing, e.g.
    // GetField6ByCode on a row of five fields.
    if (!fields.empty() && fields[0] == code) return n < fields.size() ? fields[n] : BStr();
  }
  return BStr();
}
}  // namespace

BStr GetField2ByCode(const BStr& code, const std::vector<BStr>& rows) { return FieldByCode(code, rows, 2); }
BStr GetField4ByCode(const BStr& code, const std::vector<BStr>& rows) { return FieldByCode(code, rows, 4); }
BStr GetField6ByCode(const BStr& code, const std::vector<BStr>& rows) { return FieldByCode(code, rows, 6); }

}  // namespace modCommFunc

namespace modCNMaint {

std::int32_t CheckCoverNoteNumberField(CNMaintModule& module, const BStr& value) {
  BStr message, title;
  std::int32_t status = 0;
  const HRESULT hr = toolkit::modStdUI::SharedFormatting(module.toolkit).CheckIsCoverNoteNumber(value, message, title, status);
  // A failed HRESULT is raised through ThrowHr rather than returned as a status.
  if (Failed(hr)) ThrowHr(hr, u"CheckIsCoverNoteNumber failed", u"CheckCoverNoteNumberField");
  // Only a non-zero status shows the message; the status goes back to the caller either way.
  if (status != 0) ui::MessageBox(ui::GetActiveWindow(), message, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return status;
}

}  // namespace modCNMaint

}  // namespace pelmar::maintenance
