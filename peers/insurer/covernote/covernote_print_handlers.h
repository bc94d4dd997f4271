#pragma once
// The insurer server's operations behind cover-note printing, over fixture data:
//   "UlvoGIUWR.CoverNote.Read"                       user, cover note, agent, "0" (U+FFFB) -> the
//                                                    cover note's read status and its fields
//                                                    (U+FFFE); 1 and "" for a number it does not hold;
//                                                    also cover note, agent, "1" (a base document)
//   "DazoRodazaded.Maintenance.ReadBranchFromAgent"  agent code -> the agent's branch record
//                                                    (code, name, address, postcode, telephone,
//                                                    facsimile); "" for an agent of no branch
//   "Cavrel.Find.FindExtendedCoverDetails"           class code U+FFFB scope code -> the extended
//                                                    covers (code, English description, …, Malay
//                                                    description as field 6), records by U+FFFF
// The agent's name, its telephone record, the system parameters, the units of measure, the class
// uses and the electronic cover-note status come from the front end's and the toolkit's handlers.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/covernote_store.h"

namespace pelmar::peers {

// A private car insured by a person who agreed to marketing contact ("A-000200", agent A0001, two
// named drivers, two extended covers, a hire-purchase owner, a three-line address); a company's
// goods vehicle with a trailer ("A-000201", agent A0002); a cover note answered with each other
// read status (A-000202 cancelled with its record, A-000203 cancelled without one, A-000204 missing,
// A-000207 submitted, A-000208 uploaded to the host, A-000209 3, A-000210 5, A-000211 6, A-000212 8,
// A-000213 10, A-000299 99); a transfer held back by a pending endorsement
// (A-000206, field 156 "1");
// branches of A0001 (with telephone and facsimile) and A0002 (without); the extended covers of
// P01/CO and C01/CO.
const CoverNotePrintData& FixtureCoverNotePrintData();

// The cover-note read, a view of the store's record at kCoverNoteReadFieldCount fields.
HandlerResult ReadCoverNoteForPrint(const CoverNotePrintData& data, const std::u16string& input);

// Installs the three handlers over a store holding a copy of data (the store given, such as the
// one whose stock the cover-note lookups use, or a new one); gives the store.
std::shared_ptr<CoverNoteStore> InstallCoverNotePrintHandlers(InsurerServer& server,
                                                              const CoverNotePrintData& data = FixtureCoverNotePrintData(),
                                                              std::shared_ptr<CoverNoteStore> store = nullptr);

}  // namespace pelmar::peers
