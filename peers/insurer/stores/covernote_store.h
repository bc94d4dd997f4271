#pragma once
// The stand-in's cover notes: each kept with the status its read answers and its record in the
// order of the widest read layout the stand-in knows (kCoverNoteReadFieldCount fields), and the
// branch records of the agents. The cover-note read ("UlvoGIUWR.CoverNote.Read") is a view of it at
// its width; the write adds the notes it files. The number stock the notes are issued from is kept
// with the cover-note lookups (`CoverNoteState`, peers/insurer/covernote/covernote_handlers.h).
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pelmar::peers {

struct FixturePrintedCoverNote {
  std::int32_t status = 0;           // the read status the server answers
  std::vector<std::u16string> fields;  // the read fields (none: an empty result)
};

struct CoverNotePrintData {
  std::map<std::u16string, FixturePrintedCoverNote> coverNotes;       // by cover-note number
  std::map<std::u16string, std::vector<std::u16string>> branches;     // by agent code
};

// The read fields of a cover note: 207 fields, every one empty but those given (by field number).
inline constexpr std::size_t kCoverNoteReadFieldCount = 207;
inline std::vector<std::u16string> CoverNoteFields(const std::map<int, std::u16string>& given) {
  std::vector<std::u16string> fields(kCoverNoteReadFieldCount);
  for (const auto& [n, value] : given) fields.at(static_cast<std::size_t>(n)) = value;
  return fields;
}

// The cover notes the stand-in answers "UlvoGIUWR.CoverNote.Read" from. The installed handler
// keeps one store; a handler that writes cover notes (the issue workflow's write) adds to
// `data.coverNotes` under the lock, and the next read answers the note written.
struct CoverNoteStore {
  std::mutex mutex;
  CoverNotePrintData data;
  void Add(const std::u16string& number, FixturePrintedCoverNote note) {
    std::lock_guard lock(mutex);
    data.coverNotes[number] = std::move(note);
  }
};

}  // namespace pelmar::peers
