#pragma once
// The NCD requests the stand-in was sent ("UlvoGIUWR.CoverNote.WriteNCDRequest"): each kept whole
// as written, 18 fields, under the reference the server gives it (prefix and six digits, numbered
// across all requests, put in field 3), with what answers it and how often it was polled. The
// cover-note screen's answer reads are views of it; other pages read a request by its reference.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmar::peers {

enum class NcdRequestKind {
  Cancellation,     // the cover-note cancellation's NCD request (answered by the server's own record)
  IsmRequest,       // an enquiry or confirmation ISM answers ("ENQ", "CFN", "CFO")
  IsmCancellation,  // ISM's cancellation of a confirmation ("CCN")
};

struct NcdRequest {
  std::u16string reference;
  NcdRequestKind kind = NcdRequestKind::Cancellation;
  std::size_t answeredBy = 0;          // the fixture cancellation or ISM scenario that answers it
  std::vector<std::u16string> fields;  // as written, the reference in field 3
  int polls = 0;
};

// Thread-safe; requests are handed out as copies.
class NcdRequestStore {
 public:
  // Keeps a request (at least four fields) and gives its reference.
  std::u16string Keep(std::u16string_view prefix, NcdRequestKind kind, std::size_t answeredBy,
                      std::vector<std::u16string> fields);
  std::optional<NcdRequest> Find(const std::u16string& reference) const;
  // Counts one poll of a request kept; gives the polls so far (0 for a reference not kept).
  int Poll(const std::u16string& reference);
  int Polls(const std::u16string& reference) const;
  // Every request's fields, in the order written.
  std::vector<std::vector<std::u16string>> Written() const;
  // Every request kept, in the order written.
  std::vector<NcdRequest> All() const;

 private:
  mutable std::mutex mutex_;
  std::vector<NcdRequest> requests_;
  std::map<std::u16string, std::size_t> byReference_;
};

}  // namespace pelmar::peers
