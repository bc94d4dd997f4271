// The stand-in's submission lists over any request text, on the fixture submissions.
#include <cstddef>
#include <cstdint>

#include "peers/insurer/enquiry/submission_list_handlers.h"
#include "platform/testsupport/fuzz_input.h"

// Feeds arbitrary bytes to the two submission-list browse operations. A store filled once from the
// fixture submissions is kept across runs. The input picks one of the two lists and supplies the
// request text, and each answer is discarded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  test::FuzzInput in(data, size);
  static const auto store = [] {
    auto s = std::make_shared<peers::SubmissionStore>();
    for (const peers::Submission& submission : peers::FixtureSubmissions()) s->Put(submission);
    return s;
  }();
  const std::size_t which = in.Choose(2);
  const std::u16string request = in.Text();
  if (which == 0) peers::BrowseSubmissionList(*store, request);
  else peers::BrowseSubmissionOnlineList(*store, request);
  return 0;
}
