/*
 * Checks that the local database server is up before a backup or restore. It reads the connection
 * settings from the registry and makes one connection attempt, ignoring any failure. It then waits
 * 15 seconds, asks the server to start, and reports a failed start in a message box.
 */
#include "pages/admin/backup/mod_download.h"

#include <chrono>
#include <thread>

#include "client/message/message.h"
#include "pages/toolkit/registry_access.h"
#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/db/sql_server.h"

namespace pelmar::admin::modDownload {

namespace {
constexpr char16_t kPelmarKey[] = u"Software\\Torvane\\Ulvo\\Pelmar";
constexpr std::int32_t kHKLM = static_cast<std::int32_t>(0x80000002u);

BStr Read(const char16_t* valueName) {
  std::int32_t root = kHKLM;
  return toolkit::modRegistryAccess::GetRegString(root, kPelmarKey, valueName);
}
}  // namespace

// The loop re-reads the tick count after each sleep and sleeps only for the rest, so an early
// wake-up is made good; for 2 seconds it stops at the first tick at or past the start plus 2000
// ms.
void WaitSeconds(std::int64_t seconds) {
  Clock& clock = CurrentClock();
  // A manual clock is moved on at once, so the call never blocks.
  if (auto* manual = dynamic_cast<ManualClock*>(&clock)) {
    manual->AdvanceMs(seconds * 1000);
    return;
  }
  const std::int64_t until = clock.TickMs() + seconds * 1000;
  for (std::int64_t now = clock.TickMs(); now < until; now = clock.TickMs())
    std::this_thread::sleep_for(std::chrono::milliseconds(until - now));
}

bool StartLocalDatabase() {
  const BStr server = Read(u"Data Source");
  const BStr login = Read(u"User ID");
  const BStr password = Read(u"Default Password");
  try {
    if (auto sql = CreateAs<db::ISQLServer>(db::CLSID_SQLServer)) {
      sql->Connect(server, login, password);
      sql->DisConnect();
    }
  } catch (const std::exception&) {
  }
  WaitSeconds(15);
  bool started = false;
  try {
    auto sql = CreateAs<db::ISQLServer>(db::CLSID_SQLServer);
    // Any result of zero or more counts as started; a missing component or an exception leaves
    // started false.
    started = sql && sql->Start(false, server, login, password) >= 0;
  } catch (const std::exception&) {
  }
  if (started) return true;
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  // Without the message component, the failure reaches the caller as an exception instead of
  // false.
  if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", u"modDownload");
  std::int32_t button = 0;
  message->MessageBox(2310007, u"MSDE Database", u"MSDE", u"", u"", u"", u"", button);
  return false;
}

}  // namespace pelmar::admin::modDownload
