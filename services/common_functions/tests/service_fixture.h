#pragma once
// A workstation for the front-end service classes: a scripted remote-call component that keeps
// every call, the registry component over an in-memory registry, the message catalogue, a headless
// user interface and a manual clock. ScriptedWorkstationTest is all of it but the registry
// component; the global dialogs tests build on it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/proxy/client_proxy.h"
#include "client/text/delimited.h"
#include "platform/automation/clock.h"
#include "platform/automation/com.h"
#include "platform/ui/headless.h"

namespace pelmar::services::testing {

inline const BStr P(client::ParamSeparator);
inline const BStr F(client::FieldSeparator);
inline const BStr R(client::RecordSeparator);
inline const BStr I(client::ItemSeparator);

struct ServerCall {
  BStr appId;
  BStr input;
};

struct ServerReply {
  std::int32_t error = 0;
  BStr answer;
};

// The scripted server: one reply per AppID (unknown AppIDs answer 0 and nothing), every call kept.
struct ScriptedServer {
  std::map<BStr, std::function<ServerReply(const BStr& input)>> handlers;
  std::vector<ServerCall> calls;
  void On(const BStr& appId, ServerReply reply) {
    handlers[appId] = [reply](const BStr&) { return reply; };
  }
  std::vector<BStr> AppIds() const;
};

class ScriptedProxy : public AutomationObject, public client::IClientProxy {
 public:
  explicit ScriptedProxy(ScriptedServer& server) : server_(server) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& inputValue,
                       std::u16string& returnValue) override;
  // Execute late-bound, as the utility classes call it.
  const MemberTable* Members() const override;

 private:
  ScriptedServer& server_;
};

// An in-memory registry, a manual clock, a headless user interface, the scripted remote-call
// component over `server` and the message catalogue. Every class in `registered` is unregistered
// when the test ends.
class ScriptedWorkstationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The remote-call component can no longer be created.
  void RemoveProxy();
  std::vector<ui::MessageBoxRecord> Boxes() const { return ui->Transcript(); }

  ScriptedServer server;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(45458.5);  // 15-Jun-2024 12:00
  std::unique_ptr<ScopedClock> scopedClock;
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  std::unique_ptr<ui::ScopedUserInterface> scopedUi;
  std::vector<Guid> registered;
};

// The workstation with the registry component.
class ServiceTest : public ScriptedWorkstationTest {
 protected:
  void SetUp() override;

  // Registry helpers over the current store (HKEY_LOCAL_MACHINE).
  void SetString(std::u16string_view key, std::u16string_view name, std::u16string_view value);
  void SetDWord(std::u16string_view key, std::u16string_view name, std::uint32_t value);
  std::optional<BStr> String(std::u16string_view key, std::u16string_view name) const;
  std::optional<std::uint32_t> DWord(std::u16string_view key, std::u16string_view name) const;
};

}  // namespace pelmar::services::testing
