/*
 * Validates one renewal download request and stores its 48 fields under the key in field 1,
 * counting the downloads of each key. A status queued for a key, or the key's presence in Renewed,
 * answers without storing anything. The installer binds Download to the server's AppID.
 */
#include "peers/insurer/admin/renewal_download.h"

#include "platform/automation/ustring.h"

namespace pelmar::peers {

HandlerResult RenewalDownloadStore::Download(const std::u16string& input) {
  const auto parts = SplitText(input, u"\uFFFB");
  // The request must contain exactly one U+FFFB, followed by "1"; any other shape is status 2.
  if (parts.size() != 2 || parts[1] != u"1") return {2, u""};
  auto fields = SplitText(parts[0], u"\uFFFE");
  if (fields.size() != 48 || !fields[0].empty() || fields[1].empty()) return {2, u""};
  std::lock_guard lock(mutex_);
  const std::u16string& key = fields[1];
  // A queued status wins over the renewed check and the store, is consumed once, and counts no
  // download.
  if (auto it = queued_.find(key); it != queued_.end() && !it->second.empty()) {
    const std::int32_t status = it->second.front();
    it->second.erase(it->second.begin());
    return {status, u""};
  }
  if (Renewed.count(key)) return {1, u""};
  ++downloads_[key];
  // A repeated key overwrites its earlier record while its download count keeps rising.
  records_[key] = std::move(fields);
  return {0, u""};
}

void RenewalDownloadStore::QueueStatus(const std::u16string& key, std::int32_t status) {
  std::lock_guard lock(mutex_);
  queued_[key].push_back(status);
}

std::map<std::u16string, std::vector<std::u16string>> RenewalDownloadStore::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::map<std::u16string, int> RenewalDownloadStore::Downloads() const {
  std::lock_guard lock(mutex_);
  return downloads_;
}

std::shared_ptr<RenewalDownloadStore> InstallRenewalDownloadHandler(InsurerServer& server,
                                                                   std::shared_ptr<RenewalDownloadStore> store) {
  // With no store given, a fresh one is made holding the fixture's renewed key; the returned
  // pointer lets tests inspect it.
  if (!store) {
    store = std::make_shared<RenewalDownloadStore>();
    store->Renewed.insert(u"P0000000000009");
  }
  server.SetHandler(kRenewalDownloadAppId, [store](const std::u16string&, const std::u16string& input) {
    return store->Download(input);
  });
  return store;
}

}  // namespace pelmar::peers
