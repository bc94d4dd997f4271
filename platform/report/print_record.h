#pragma once
// What the printer was given: while a PrintRecord lives, every document a print hands to the print
// command (printed at once or from a preview) is kept in it, in the order printed, once the command
// took it. A report printed at once shows in no preview, so a test reads that printout here; without
// a record nothing is kept.
#include <mutex>
#include <optional>
#include <vector>

#include "platform/report/document.h"

namespace pelmar::report {

class PrintRecord {
 public:
  // Installs this record as the process's (the one before it comes back when this one ends).
  PrintRecord();
  ~PrintRecord();
  PrintRecord(const PrintRecord&) = delete;
  PrintRecord& operator=(const PrintRecord&) = delete;

  // The documents printed since this record was installed, oldest first.
  std::vector<Document> Documents() const;
  // The last document printed whose title is `title`; nullopt when none was.
  std::optional<Document> Last(BStrView title) const;

  // Keeps a document the printer was given in the process's record, when one is installed.
  static void Keep(const Document& document);

 private:
  mutable std::mutex mutex_;
  std::vector<Document> documents_;
  PrintRecord* previous_;
};

}  // namespace pelmar::report
