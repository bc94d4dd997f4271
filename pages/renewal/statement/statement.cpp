/*
 * Implements the late-bound statement class. It supplies the registration data and a member table
 * that maps two names to consecutive dispatch ids. The two methods call the server through the
 * client proxy. DisplayStatementAccount sends agent, from and to joined by the parameter
 * separator. On status 0 it also asks for the agent's name and hands everything to the report of
 * the calling thread's module. Otherwise it shows a catalogue message. Errors from the remote
 * calls are not caught here.
 */
#include "pages/renewal/statement/statement.h"

#include "client/message/message.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"

namespace pelmar::statement {

namespace {

using C = Statement;

// Raises DISP_E_BADPARAMCOUNT when the caller passed fewer than i+1 arguments. Otherwise it
// converts whatever variant came in to text.
BStr Text(Arguments& a, size_t i) {
  if (a.size() <= i) ThrowHr(DISP_E_BADPARAMCOUNT);
  return a[i].ToBStr();
}

// Failing to create the message class raises 429. The pressed-button result is filled in but never
// read.
void ShowCatalogueMessage(std::int32_t id) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(id, kStatementTitle, u"", u"", u"", u"", u"", pressed);
}

}  // namespace

// There is one module per thread. Its report and data environment live until the thread state is
// reset.
StatementModule& CurrentModule() { return ThreadState<StatementModule>::Current(); }

bool Statement::Supports(const Guid& iid) const { return iid == IID__Statement || AutomationObject::Supports(iid); }

ClassInfo Statement::Class() {
  ClassInfo info;
  info.clsid = CLSID_Statement;
  info.progId = BStr(kStatementProgId);
  info.versionedProgId = BStr(kStatementProgId) + u".1";
  info.description = u"Statement";
  info.threading = ThreadingModel::Apartment;
  info.interfaces = {IID__Statement};
  info.create = [] { return std::make_shared<Statement>(); };
  return info;
}

const MemberTable* Statement::Members() const {
  // The ids run from kStatementFirstDispId in the interface's order: DisplayStatementAccount, then
  // GetAgentName at +1.
  static const MemberTable table{
      MemberTable::Method<C>(u"DisplayStatementAccount", kStatementFirstDispId,
                             [](C& c, Arguments& a) {
                               // The arguments are copied into locals because the methods take
                               // non-const references.
                               BStr agent = Text(a, 0), from = Text(a, 1), to = Text(a, 2);
                               c.DisplayStatementAccount(agent, from, to);
                               return Variant();
                             }),
      MemberTable::Method<C>(u"GetAgentName", kStatementFirstDispId + 1,
                             [](C& c, Arguments& a) {
                               BStr agent = Text(a, 0);
                               return Variant(c.GetAgentName(agent));
                             }),
  };
  return &table;
}

void Statement::DisplayStatementAccount(BStr& sAgentCode, BStr& DateFrom, BStr& DateTo) {
  const BStr separator = toolkit::modStdFunc::ParamSeparator();
  // For example "A0001", "01/01/2020" and "31/01/2020" become
  // "A0001<sep>01/01/2020<sep>31/01/2020".
  const BStr query = sAgentCode + separator + DateFrom + separator + DateTo;
  BStr reply;
  const std::int32_t status = toolkit::modStdUI::CallClientProxy(BStr(kStatementAppId), query, reply);
  // The name is asked for only on status 0. Status 1 and any other status do not call the server a
  // second time.
  if (status == 0) {
    const BStr name = GetAgentName(sAgentCode);
    CurrentModule().Report().ShowStatement(reply, sAgentCode, name, DateFrom, DateTo);
  } else if (status == 1) {
    ShowCatalogueMessage(kRecordNotFoundMessage);
  } else {
    ShowCatalogueMessage(kUnknownErrorMessage);
  }
}

BStr Statement::GetAgentName(BStr& AgentCode) {
  BStr name;
  // The status is dropped. Whatever text comes back, even on a failed lookup, becomes the name.
  toolkit::modStdUI::CallClientProxy(BStr(kAgentNameAppId), AgentCode, name);
  return name;
}

}  // namespace pelmar::statement
