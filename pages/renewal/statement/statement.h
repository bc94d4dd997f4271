#pragma once
// Statement: the class the front end's statement page creates ("PelmarStatement.Statement") to
// print an agent's statement of account for a date range. It holds no state; the report
// (rptStatement) and its data environment (deStatement) are one each per component and thread,
// made at their first use.
#include <cstdint>
#include <optional>

#include "pages/renewal/statement/rpt_statement.h"
#include "platform/automation/com.h"
#include "platform/report/data_environment.h"

namespace pelmar::statement {

inline const Guid CLSID_Statement = Guid::Of(u"{6E2F4C1A-8B3D-4E57-9A61-2C7D9F0B4E13}");
inline const Guid IID__Statement = Guid::Of(u"{6E2F4C1B-8B3D-4E57-9A61-2C7D9F0B4E13}");
inline constexpr std::u16string_view kStatementProgId = u"PelmarStatement.Statement";
inline constexpr std::int32_t kStatementFirstDispId = 0x60030000;

inline constexpr std::u16string_view kStatementAppId = u"DazoRodazaded.Production.StatementAccount";
inline constexpr std::u16string_view kAgentNameAppId = u"DazoRodazaded.Agent.GetName";
inline constexpr char16_t kStatementTitle[] = u"Statement Of Account";
inline constexpr std::int32_t kRecordNotFoundMessage = 1210002;
inline constexpr std::int32_t kUnknownErrorMessage = 1319999;

// What the component keeps while it is loaded.
struct StatementModule {
  report::DataEnvironment deStatement{u"deStatement"};
  std::optional<rptStatement> report;

  rptStatement& Report() {
    if (!report) report.emplace(deStatement);
    return *report;
  }
};

// The component's module of the calling thread.
StatementModule& CurrentModule();

// The class's interface, its methods in their fixed order.
class _Statement {
 public:
  virtual ~_Statement() = default;
  virtual void DisplayStatementAccount(BStr& sAgentCode, BStr& DateFrom, BStr& DateTo) = 0;  // 1
  virtual BStr GetAgentName(BStr& AgentCode) = 0;                                            // 2
};

class Statement : public AutomationObject, public _Statement {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  // Asks the server for the statement and shows it (status 0), or the catalogue's message 1210002
  // (status 1) or 1319999 (any other). Traps nothing: a failing remote call reaches the caller.
  void DisplayStatementAccount(BStr& sAgentCode, BStr& DateFrom, BStr& DateTo) override;
  // The agent's name: the server's reply text, whatever the status.
  BStr GetAgentName(BStr& AgentCode) override;
};

}  // namespace pelmar::statement
