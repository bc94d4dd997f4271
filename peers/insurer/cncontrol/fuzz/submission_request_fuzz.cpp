// Fuzz target: any input of any submission operation (the reads, the confirmation, the two SQL
// statements, the searches, the export, the outstanding notes, the write, the confirmed list and the
// upload into any folder), one after another on one store, is answered with a number and leaves every
// submission readable.
#include <cstddef>
#include <cstdint>

#include "peers/insurer/cncontrol/submission_handlers.h"
#include "platform/testsupport/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static const char16_t* const kOperations[] = {
      u"UlvoGIUWR.CoverNote.ReadSubmissionBE", u"UlvoGIUWR.CoverNote.ConfirmSubmission",
      u"UlvoGIUWR.CoverNote.ReadSubmissionEx", u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
      u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth", u"UlvoGIUWR.CoverNote.ExportTransaction",
      u"UlvoGIUWR.CoverNote.BrowseOSSubmission", u"UlvoGIUWR.CoverNote.WriteSubmission",
      u"UlvoGIUWR.CoverNote.ReadSubmission", u"UlvoGIUWR.CoverNote.BrowseSubmission",
      u"UlvoGIUWR.CoverNote.UploadSubmission"};
  peers::SubmissionState state;
  state.agents = std::make_shared<peers::AgentStore>(peers::FixtureAgents(), peers::FixtureLoginUsers());
  state.store = std::make_shared<peers::SubmissionStore>();
  state.coverNotes = std::make_shared<peers::CoverNoteStore>();
  state.coverNotes->stock.AddRange(u"A0001", u"Q", 1, 2);
  state.coverNotes->stock.UseNumber(u"A0001", u"Q-000001");
  state.coverNotes->Add(u"Q-000001", {0, peers::CoverNoteFields({{24, u"1"}})});
  for (auto& submission : peers::FixtureSubmissions()) state.store->Put(std::move(submission));
  test::FuzzInput input(data, size);
  while (!input.Empty()) {
    const char16_t* appId = kOperations[input.Choose(std::size(kOperations))];
    // The logged-in user: the administrator, an agent, or any text.
    const std::size_t who = input.Choose(3);
    const std::u16string user = who == 0 ? u"clerk01" : who == 1 ? u"agent01" : input.Text();
    peers::RunSubmission(state, user, appId, input.Text());
  }
  for (const auto& submission : state.store->All()) {
    peers::SubmissionReadRecord(submission);
    peers::SubmissionListRecord(submission);
  }
  return 0;
}
