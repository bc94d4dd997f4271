#pragma once
// The insurer server's fax cover pages:
//   "DazoRodazaded.Maintenance.WriteCoverPage"  login id, agent code, agent name and the kind
//       ("PAI English" or "PAI Malay") joined by U+FFFE -> a new reference number as field 0 of
//       the answer; every write is recorded. Another number of fields or another kind: status 5
//       and an empty answer. `failNext` answers the next write with status 1 and an empty text.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

struct CoverPageWrite {
  std::u16string loginId, agentCode, agentName, kind, reference;
};

struct CoverPageState {
  std::mutex mutex;
  std::int32_t nextReference = 1;
  bool failNext = false;
  std::vector<CoverPageWrite> writes;

  std::vector<CoverPageWrite> Writes() {
    std::lock_guard lock(mutex);
    return writes;
  }
  void FailNext() {
    std::lock_guard lock(mutex);
    failNext = true;
  }
};

HandlerResult WriteCoverPage(CoverPageState& state, const std::u16string& input);

std::shared_ptr<CoverPageState> InstallFaxCoverHandlers(
    InsurerServer& server, std::shared_ptr<CoverPageState> state = std::make_shared<CoverPageState>());

}  // namespace pelmar::peers
