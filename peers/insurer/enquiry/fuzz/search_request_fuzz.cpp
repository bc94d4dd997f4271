// The stand-in's enquiry search operations over any request text: the NCD read, the ISM request
// list of a cover note, the cover notes the issue workflow wrote (by text and code, or as the
// cover-note search's request), a proposal's class group.
#include <cstddef>
#include <cstdint>

#include "peers/insurer/enquiry/enquiry_handlers.h"
#include "peers/insurer/enquiry/search_handlers.h"
#include "platform/testsupport/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  test::FuzzInput in(data, size);
  static const auto ncd = peers::FixtureEnquirySearchData();
  static const auto scenarios = peers::FixtureGlbDlgsData().ism;
  static const auto requests = [] {
    auto store = std::make_shared<peers::NcdRequestStore>();
    peers::AddFixtureIsmRequests(*store);
    return store;
  }();
  static const auto coverNotes = [] {
    auto store = std::make_shared<peers::CoverNoteStore>();
    store->Add(u"A-000501", {0, peers::CoverNoteFields({{3, u"TAN AH KOW"}, {25, u"WXY 1234"}, {28, u"2024-01-01"}})});
    return store;
  }();
  static const auto proposals = peers::FixtureEnquiryStandInState();
  const std::size_t which = in.Choose(5);
  const auto code = static_cast<std::int32_t>(in.Choose(8));
  const std::u16string request = in.Text();
  switch (which) {
    case 0: peers::ReadNCD(ncd, request); break;
    case 1: peers::ReadAllNCDRequest(*requests, scenarios, request); break;
    case 2: peers::StoredCoverNoteRows(*coverNotes, request, code); break;
    case 4: peers::StoredCoverNoteBrowseRows(*coverNotes, request); break;
    default: peers::GetClassGroupByProposalNo(*proposals, request); break;
  }
  return 0;
}
