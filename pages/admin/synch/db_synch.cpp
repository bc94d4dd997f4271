/*
 * Runs the database synchronisation page. On load it asks the client proxy whether the server
 * answers, then shows either the synchronise panel with the last synchronisation date or the
 * offline notice. The button sets wait cursors, runs one synchronisation through a newly created
 * ClientSynch and reports the outcome in a message box. It then refreshes the date label and
 * restores the cursors. Errors during load are shown to the user; errors in the click handler only
 * reset the status and cursors.
 */
#include "pages/admin/synch/db_synch.h"

#include "client/message/message.h"
#include "client/synch/client_synch.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"

namespace pelmar::admin {

namespace stdui = toolkit::modStdUI;

namespace {

constexpr char16_t kLastSynchLabel[] = u"Last Synch Date : ";
constexpr char16_t kOfflineNotice[] =
    u"This feature requires an <U>online link</U> connection.<BR>Please connect to the Internet before using "
    u"this feature.";

// Throws E_NOINTERFACE when creation yields no IClientSynch, so callers never receive a null
// pointer.
std::shared_ptr<client::IClientSynch> NewClientSynch() {
  auto synch = CreateAs<client::IClientSynch>(client::CLSID_ClientSynch);
  if (!synch) ThrowHr(E_NOINTERFACE, u"The synchronisation component has no IClientSynch", u"DBSynch");
  return synch;
}

}  // namespace

dom::Window& DBSynch::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

dom::ElementPtr DBSynch::El(BStrView id) const {
  // Raises 424 both when there is no document and when the id is not found, so callers can use the
  // result without a null check.
  auto element = GetDocument() ? GetDocument()->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

void DBSynch::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"btnSynch_onclick", [this] { BtnSynch_onclick(); });
  doc->Bind(u"btnSynch_onmouseover", [this] { BtnSynch_onmouseover(); });
}

BStr DBSynch::GetLastSynchDateTime() {
  std::u16string date;
  std::int32_t error = 0;
  {
    // The block confines the synch object to this one call; a nonzero error code makes the
    // returned date an empty string.
    auto synch = NewClientSynch();
    synch->GetLastSynchDateTime(date, error);
  }
  return error == 0 ? BStr(date) : BStr();
}

void DBSynch::DHTMLPage_Load() {
  dom::Window* w = nullptr;
  try {
    w = &PageWindow();
    w->SetStatus(u"Loading Page...");
    stdui::ShowPageTitle(*w, u"Synchronize Database", u"");
    BStr unused;
    // Only a result of 0 counts as reachable; the answer text is not used.
    const bool reachable = stdui::CallClientProxy(kCheckConnectionAppId, u"", unused) == 0;
    if (reachable) {
      const BStr date = GetLastSynchDateTime();
      El(u"divPage")->GetStyle().SetDisplay(u"");
      El(u"divConnection")->GetStyle().SetDisplay(u"none");
      El(u"lblLastSynch")->SetInnerHTML(kLastSynchLabel + date);
    } else {
      El(u"divPage")->GetStyle().SetDisplay(u"none");
      El(u"divConnection")->GetStyle().SetDisplay(u"");
      El(u"lblConnection")->SetInnerHTML(kOfflineNotice);
    }
    w->SetStatus(u"Done");
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
    // w is still null when PageWindow itself failed, so the status is reset only once a window was
    // found.
    if (w) w->SetStatus(u"Done");
  }
}

void DBSynch::SetCursors(const BStr& cursor) {
  if (auto body = GetDocument()->Body()) body->GetStyle().Set(u"cursor", cursor);
  El(u"btnSynch")->GetStyle().Set(u"cursor", cursor);
}

bool DBSynch::BtnSynch_onclick() {
  dom::Window* w = nullptr;
  try {
    w = &PageWindow();
    SetCursors(u"wait");
    w->SetStatus(u"Synchronizing database...");
    std::int32_t error = 0;
    {
      auto synch = NewClientSynch();
      synch->Synchronise(error);
    }
    {
      auto message = CreateAs<client::IMessage>(client::CLSID_Message);
      if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"DBSynch");
      std::int32_t button = 0;
      // The message number depends only on whether Synchronise set a nonzero error; the date label
      // is refreshed in either case.
      message->MessageBox(error != 0 ? 1319999 : 2010042, u"Synchronization", u"", u"", u"", u"", u"", button);
    }
    El(u"lblLastSynch")->SetInnerHTML(kLastSynchLabel + GetLastSynchDateTime());
    w->SetStatus(u"Done");
    SetCursors(u"default");
    return true;
  } catch (const std::exception&) {
    if (w) w->SetStatus(u"Done");
    // The cursor reset has its own handler so a missing button cannot raise out of the click
    // handler, which then returns false.
    try {
      SetCursors(u"default");
    } catch (const std::exception&) {
    }
    return false;
  }
}

void DBSynch::BtnSynch_onmouseover() {
  try {
    El(u"btnSynch")->GetStyle().Set(u"cursor", u"hand");
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

}  // namespace pelmar::admin
