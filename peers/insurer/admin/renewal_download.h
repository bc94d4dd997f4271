#pragma once
// The stand-in's "Cavrel.Renewal.Download": takes one renewal record (48 fields joined by U+FFFE,
// U+FFFB, "1") and stores it by its key (field 1). Answers: 0 stored; 1 the key is already
// renewed (nothing stored); 2 a request of another shape (nothing stored); a status queued for a
// key is answered once without storing.
//
//   auto store = InstallRenewalDownloadHandler(server);
//   store->Renewed.insert(u"P0002");  store->QueueStatus(u"P0003", 99);
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr char16_t kRenewalDownloadAppId[] = u"Cavrel.Renewal.Download";

class RenewalDownloadStore {
 public:
  HandlerResult Download(const std::u16string& input);
  void QueueStatus(const std::u16string& key, std::int32_t status);
  // The stored records by key (the 48 fields); how many downloads each key took.
  std::map<std::u16string, std::vector<std::u16string>> Records() const;
  std::map<std::u16string, int> Downloads() const;

  std::set<std::u16string> Renewed;  // keys the server has renewed already

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, std::vector<std::u16string>> records_;
  std::map<std::u16string, int> downloads_;
  std::map<std::u16string, std::vector<std::int32_t>> queued_;
};

// The renewed set of the fixture: "P0000000000009".
std::shared_ptr<RenewalDownloadStore> InstallRenewalDownloadHandler(InsurerServer& server,
                                                                   std::shared_ptr<RenewalDownloadStore> store = nullptr);

}  // namespace pelmar::peers
