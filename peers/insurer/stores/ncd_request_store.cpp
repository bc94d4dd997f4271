/*
 * Keeps NCD requests in a vector, in the order they were filed, with an index from each reference
 * to its position, all under one mutex. Keep files a request and gives its reference. Poll counts
 * the polls of that reference, Polls reads the count, and Find, Written and All hand out copies.
 */
#include "peers/insurer/stores/ncd_request_store.h"

#include <algorithm>

#include "platform/automation/ustring.h"

namespace pelmar::peers {

std::u16string NcdRequestStore::Keep(std::u16string_view prefix, NcdRequestKind kind, std::size_t answeredBy,
                                     std::vector<std::u16string> fields) {
  std::lock_guard lock(mutex_);
  // The reference is the prefix plus the request count padded to six digits: prefix "N" on the
  // third request gives "N000003".
  std::u16string digits = ToText(static_cast<long long>(requests_.size() + 1));
  std::u16string reference =
      std::u16string(prefix) + std::u16string(6 - std::min<std::size_t>(6, digits.size()), u'0') + digits;
  // Fields get at least four entries, and field 3 always carries the reference.
  if (fields.size() < 4) fields.resize(4);
  fields[3] = reference;
  // Taken before push_back, size() is the index the new request gets.
  byReference_[reference] = requests_.size();
  requests_.push_back({reference, kind, answeredBy, std::move(fields), 0});
  return reference;
}

std::optional<NcdRequest> NcdRequestStore::Find(const std::u16string& reference) const {
  std::lock_guard lock(mutex_);
  auto it = byReference_.find(reference);
  if (it == byReference_.end()) return std::nullopt;
  return requests_[it->second];
}

int NcdRequestStore::Poll(const std::u16string& reference) {
  std::lock_guard lock(mutex_);
  auto it = byReference_.find(reference);
  // An unknown reference answers 0 and counts nothing.
  if (it == byReference_.end()) return 0;
  return ++requests_[it->second].polls;
}

int NcdRequestStore::Polls(const std::u16string& reference) const {
  std::lock_guard lock(mutex_);
  auto it = byReference_.find(reference);
  return it == byReference_.end() ? 0 : requests_[it->second].polls;
}

std::vector<std::vector<std::u16string>> NcdRequestStore::Written() const {
  std::lock_guard lock(mutex_);
  std::vector<std::vector<std::u16string>> out;
  for (const NcdRequest& request : requests_) out.push_back(request.fields);
  return out;
}

std::vector<NcdRequest> NcdRequestStore::All() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace pelmar::peers
