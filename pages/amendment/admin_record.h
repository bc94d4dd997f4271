#pragma once
// The records the amendment reads, laid out as tables of positions (fields joined by U+FFFE,
// counted from 0; list fields joined by U+FFFD):
//   - the administrator's cover-note record ("UlvoGIUWR.CoverNote.ReadAdmin"; the administrator's
//     write sends the same positions), 179 fields;
//   - the document a transfer or extension was made from, into OriginalRecord: a cover note as
//     "UlvoGIUWR.CoverNote.Read" answers it (207 fields) or a policy as the second part of
//     "Cavrel.Policy.Read" (103 fields);
//   - a client record (at least 19 fields), into the amendment's client columns.
// A record is checked whole before anything of it is taken (Fault): a short record, an amount
// that is no number, a date that is no date. What a check refuses changes nothing.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "pages/amendment/amendment_state.h"

namespace pelmar::amendment::adminrecord {

// How a field's text is kept: as received, "dd-MMM-yyyy", "hh:mm:ss AM/PM", two decimals with the
// grouping, every "-" removed, upper case.
enum class Form { Text, Date, Time, Amount, Digits, Upper };

using Member = BStr& (*)(CoverNoteAmendmentRecord&);

// One plain field: position, member, form and the value an empty field gives (null: none).
struct Slot {
  std::size_t position;
  Member member;
  Form form;
  const char16_t* whenEmpty = nullptr;
};

inline constexpr std::size_t kAdminFieldCount = 179;
inline constexpr std::size_t kCoverNoteReadFieldCount = 207;
inline constexpr std::size_t kPolicyFieldCount = 103;
inline constexpr std::size_t kClientFieldCount = 19;

// The plain fields of the administrator's record (the lists, the previous-insurer flag and the
// effective time are taken by rule, see ReadAdminFields).
std::span<const Slot> AdminSlots();
// The positions the read takes after OriginalRecord was settled (105 to 115, 117, 118, 123, 126 to
// 131, 152 to 155, 163 to 178); the others before.
bool TakenAfterOriginal(std::size_t position);

// What is wrong with a record, or nullopt: fewer fields than `count`, or a field of the slots that
// its form cannot take (an amount that is no number, a date that is no date).
std::optional<BStr> Fault(const std::vector<BStr>& fields, std::span<const Slot> slots, std::size_t count);
std::optional<BStr> AdminFault(const std::vector<BStr>& fields);
std::optional<BStr> CoverNoteReadFault(const std::vector<BStr>& fields);
std::optional<BStr> PolicyFault(const std::vector<BStr>& fields);

// The administrator's record into the state's Record: the fields taken before OriginalRecord is
// settled (`afterOriginal` false: with the lists, the previous-insurer flag, EffectiveTime and the
// user-premium flags) or after it. The caller has checked the record (AdminFault).
void ReadAdminFields(AmendmentEntryState& state, const std::vector<BStr>& fields, bool afterOriginal);

// The document a transfer or extension was made from, into `original`; members the layout does
// not name keep their values. The caller has checked the record.
void ReadOriginalCoverNote(CoverNoteAmendmentRecord& original, const std::vector<BStr>& fields);
void ReadOriginalPolicy(CoverNoteAmendmentRecord& original, const std::vector<BStr>& fields);

// A client record's columns 0 to 18 into `client` (name, old identity number, business
// registration, nationality, address, town and field 13 upper-cased; the phones without "-");
// columns 19 on keep their values. A record of fewer than 19 fields raises 9 before anything is
// taken.
void ReadClientColumns(AmendmentClient& client, const std::vector<BStr>& fields);

// The list rules: rule 1 (named drivers: the names, one empty entry for none; another list of the
// group empty is empty entries as many as the names), rule 2 (extended covers), rule 3 (claims).
TextList ListOf(const BStr& field);
TextList ListOrBlanks(const BStr& field, std::size_t length);
void TakeExtendedCovers(ExtendedCoverGroup& covers, const BStr& codes, const BStr& sums, const BStr& percentages,
                        const BStr& premiums);

}  // namespace pelmar::amendment::adminrecord
