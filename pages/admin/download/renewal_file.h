#pragma once
// The renewal data files of an agency: "MTRNPOL.TXT" (a header line, then one fixed-width renewal
// record of 718 characters per line) and "MTRNEXT.TXT" (a 24-character header, then extension
// lines of 63 characters that belong to a record by its key), and the delimited RenewalRecord the
// server takes: 48 fields joined by U+FFFE, field 0 empty, fields 44 to 47 the extension values
// of the record's key joined by U+FFFD.
//
// Reads go through the text stream's fixed-length reads: a read or skip past the end raises 62,
// a record count that is no whole number 13.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/files/text_stream.h"

namespace pelmar::admin::renewal {

inline constexpr long kRecordWidth = 718;
inline constexpr long kExtensionLineWidth = 63;
inline constexpr long kExtensionHeaderWidth = 24;

// RenewalHeader: skips 27, reads the agent code (12, trimmed).
BStr ReadHeaderAgentCode(files::TextStream& policies);
// RenewalHeader, after the agent code: skips 12, reads the record count (5, trimmed, a whole
// number), skips the line end.
std::int32_t ReadHeaderCount(files::TextStream& policies);

// "MTRNEXT.TXT" read once: the lines of the fixed layout by key in file order, and the rest the
// layout does not fill, which every record scans as the stream would (so a short or broken end of
// the file fails every record whose scan reaches it, as a rescan per record fails). An empty file
// holds no lines: a record then has no extension values.
class ExtensionLines {
 public:
  explicit ExtensionLines(std::u16string text);
  // The four value lists (44 to 47) of the key, as a scan of the whole file from its start gives.
  std::array<std::vector<BStr>, 4> Collect(const BStr& key) const;

 private:
  std::u16string text_;
  bool headerShort_ = false;
  std::size_t tail_ = 0;
  std::map<BStr, std::array<std::vector<BStr>, 4>> byKey_;
};

// ReadRenewalRecord: the next record of the open "MTRNPOL.TXT" as a RenewalRecord; key is set to
// field 1 as soon as it is read, so a failure later in the record names it.
BStr ReadRenewalRecord(files::TextStream& policies, const ExtensionLines& extensions, BStr& key);

}  // namespace pelmar::admin::renewal
