#pragma once
// modDownload: the start-up check of the local database server before a backup or restore, and
// the waits of those tasks. Waits go through the clock: the system clock sleeps, a manual clock
// (tests) is moved on.
#include <cstdint>

namespace pelmar::admin::modDownload {

// Reads "Data Source", "User ID" and "Default Password" (HKLM "Software\Torvane\Ulvo\Pelmar"),
// requests a connection and ends it (failures ignored), waits 15 seconds, then requests the start
// of the server. False after showing 2310007 ("MSDE Database") when the start fails.
bool StartLocalDatabase();
// Waits the whole seconds on the clock.
void WaitSeconds(std::int64_t seconds);

}  // namespace pelmar::admin::modDownload
