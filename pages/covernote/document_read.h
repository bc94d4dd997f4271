#pragma once
// Reading an earlier document into the cover-note entry: the Cover tab's read command (document
// number by transaction type), the cover-note number read, the four readers (proposal, renewal,
// policy, cover note) with the mappings of their records, the document and client searches and
// the mortgagee selection.
//
// The procedures work on the Cover page through a CoverTabSite: its document and window, the two
// page members the reads share, and the Cover tab's own routines (refresh, client read, risk
// choice, base-document read), which the page class supplies.
//
// Server operations used:
//   "Cavrel.Policy.Read"    number U+FFFB agent U+FFFB "0"                 number U+FFFB record
//   "Cavrel.Policy.ReadEx"  number U+FFFB option U+FFFB agent U+FFFB "0"   number U+FFFB record
//   "Cavrel.Renewal.Read"   number U+FFFB agent U+FFFB "0"                 number U+FFFB record
//   "Cavrel.Proposal.Read"  agent/number U+FFFB user U+FFFB agent U+FFFB "3"  the record
//   "UlvoGIUWR.CoverNote.Read" user U+FFFB number U+FFFB agent U+FFFB "0"   the record
//   "DazoRodazaded.Find.Browse" "1"                                        the mortgagees
//
// Statuses the readers return beyond the server's own:
//   a cover note that the server reports voided (status 2 without a record) returns 2, and one
//   held back by an endorsement pending at the host returns kPendingEndorsementStatus; both with
//   CancelBlocked set, so no caller treats an entry that was not loaded as read.
//   A policy with several risks whose risk choice ends without a risk returns kNoRiskChosenStatus.
#include <cstdint>
#include <functional>
#include <vector>

#include "pages/covernote/component.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote {

inline constexpr std::int32_t kPendingEndorsementStatus = 11;
inline constexpr std::int32_t kNoRiskChosenStatus = 12;

// The Cover page as the reads see it.
struct CoverTabSite {
  dom::DocumentPtr page;
  dom::Window* window = nullptr;
  // True while a cover note is read by its own number (the cover-note number read sets it).
  bool ReadByCoverNoteNumber = false;
  // Set by an enquiry hand-over of a renewal; every renewal read clears it.
  bool EnquiryForceRead = false;
  // The Cover tab's routines. Unset ones: refresh restores the Cover tab from the entry; the
  // others do nothing.
  std::function<void()> RefreshCoverTab;
  std::function<void()> LoadEntryClient;
  // Shows the risks of a policy (one per U+FFFE item, fields by U+FFFD) and, for a chosen risk,
  // starts the read again; gives true when a risk was chosen.
  std::function<bool(const BStr& risks)> ChooseRiskOfPolicy;
  // Reads the document a transfer or extension note is based on.
  std::function<void(const BStr& documentNumber)> ReadBaseDocument;

  dom::Window& Window() const;
  void Refresh(CoverNoteComponent& cx) const;
};

namespace coverread {

// ---- record mappings (the entry was reset just before) ----
void LoadPolicyRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record);
void LoadFleetPolicyRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record);
void LoadRenewalRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record);
void LoadProposalRecord(CoverNoteComponent& cx, CoverTabSite& site, const BStr& reply);
void LoadCoverNoteRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record);

// The base document of a transfer or an extension stored into the entry's copy (AsRead): a
// cover-note record (coverNote) or a policy record, field by field; fields the layout does not
// read keep their values, the copy's user-premium flags follow its covers. A record shorter than
// its layout, or an amount that is no number, raises (9, 13) with the copy part-written.
void StoreBaseDocumentRecord(CoverNoteComponent& cx, bool coverNote, const std::vector<BStr>& record,
                             const BStr& pageDocumentNumber, const BStr& pageTransactionType);

// ---- readers: each returns the read status, 0 = read and loaded ----
std::int32_t ReadPolicy(CoverNoteComponent& cx, CoverTabSite& site, BStr& documentNumber);
std::int32_t ReadRenewal(CoverNoteComponent& cx, CoverTabSite& site, BStr& documentNumber);
std::int32_t ReadProposal(CoverNoteComponent& cx, CoverTabSite& site, BStr& text);
std::int32_t ReadCoverNote(CoverNoteComponent& cx, CoverTabSite& site, const BStr& number, bool byNumber);

// ---- commands of the Cover tab ----
// The read command of "txtDocumentNumber" by the transaction type.
bool ReadDocument(CoverNoteComponent& cx, CoverTabSite& site);
// The read of the cover note named in "txtCoverNoteNumber" ("txtCoverNoteNumber1" in "ReissueCN").
bool ReadCoverNoteByNumber(CoverNoteComponent& cx, CoverTabSite& site);
// The enquiry dialog of the transaction type, then the read command.
void SearchDocument(CoverNoteComponent& cx, CoverTabSite& site);
// The client of "txtClientCode" (search: chosen in the client enquiry first). readClient reads
// and shows the client record of a code (the Cover tab's own routine).
void ReadClientCode(CoverTabSite& site, const std::function<void(const BStr& code)>& readClient);
void SearchClientCode(CoverNoteComponent& cx, CoverTabSite& site,
                      const std::function<void(const BStr& code)>& readClient);
// The mortgagee chosen from the cached mortgagee list.
void SelectMortgagee(CoverNoteComponent& cx, CoverTabSite& site);

// The same-day rule of a reissue: true when the note issued at issueDateTime was issued on a day
// before today.
bool IssuedBeforeToday(const BStr& issueDateTime);

}  // namespace coverread
}  // namespace pelmar::covernote
