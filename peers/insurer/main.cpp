// The insurer-server stand-in as a program: listens on a loopback port until stopped.
//
//   pelmar_insurer_server [--ecn] [--port N] [--user ID:PASSWORD]...
//
// It reads the envelope settings from the registry store of the machine root (PELMAR_ROOT), which
// must exist (scripts/new-machine makes one), and prints "Listening on <url>" once it accepts
// requests, with the port it bound. The port is the one the machine's client calls ("Proxy Http
// Url" of the UI key, or of the eCNote key with --ecn: 18080 and 18081 as installed) unless --port
// gives one (1-65535, or 0 for any free port). The insurer's server answers every operation the
// client calls over its fixture data (users, code tables, the global dialogs' and front-end
// services' operations, the toolkit's lookups, synchronisation).
//
// Exit code 0 when stopped by SIGINT or SIGTERM, 1 when it cannot listen, 2 for bad arguments or
// no machine.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "peers/insurer/cncontrol/cncontrol_handlers.h"
#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_issue_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/codemaster/sysparam_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/common/login_handlers.h"
#include "peers/insurer/covernote/proposal_form_handlers.h"
#include "peers/insurer/proposal/proposal_parameters.h"
#include "peers/insurer/proposal/proposal_write.h"
#include "peers/insurer/quotation/quotation_store.h"
#include "peers/insurer/renewal/statement_handlers.h"
#include "peers/insurer/renewal/notice_handlers.h"
#include "peers/insurer/common/synch_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/payment/faxcover_handlers.h"
#include "peers/insurer/payment/knockoff_handlers.h"
#include "peers/insurer/payment/creditcard_handlers.h"
#include "peers/insurer/codemaster/agent_handlers.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/codemaster/user_read_handlers.h"
#include "peers/insurer/admin/criteria_handlers.h"
#include "peers/insurer/admin/renewal_download.h"
#include "peers/insurer/admin/agency_handlers.h"
#include "peers/insurer/enquiry/enquiry_handlers.h"
#include "peers/insurer/enquiry/search_handlers.h"
#include "peers/insurer/enquiry/submission_list_handlers.h"
#include "peers/insurer/enquiry/policy_enquiry_handlers.h"
#include "peers/insurer/amendment/amendment_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"

namespace {

constexpr const char* kUsage =
    "usage: pelmar_insurer_server [--ecn] [--port N] [--user ID:PASSWORD]...\n"
    "  --ecn         the electronic cover-note server instead of the insurer's server\n"
    "  --port N      the loopback port (1-65535; 0: any free port); default: the port of the\n"
    "                machine's \"Proxy Http Url\" (UI key, or eCNote key with --ecn)\n"
    "  --user ID:PW  a user the server knows besides its fixture users\n"
    "The machine is the one of PELMAR_ROOT (make it with scripts/new-machine).\n";

// A port number: digits only, 0 to 65535.
std::optional<int> ParsePort(std::string_view text) {
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
    return std::nullopt;
  return port;
}

// The port of the URL the machine's client calls ("http://host:port/path"); 0 when it names none.
int ConfiguredPort(bool ecn) {
  using namespace pelmar;
  std::u16string url;
  const std::u16string_view key =
      ecn ? u"Software\\Torvane\\Ulvo\\Pelmar\\eCNote" : u"Software\\Torvane\\Ulvo\\Pelmar\\UI";
  registry::Current().GetString(registry::Root::LocalMachine, key, u"Proxy Http Url", &url);
  const std::string text = ToUtf8(url);
  const auto scheme = text.find("://");
  if (scheme == std::string::npos) return 0;
  const auto hostEnd = text.find_first_of("/?#", scheme + 3);
  const std::string host =
      text.substr(scheme + 3, hostEnd == std::string::npos ? std::string::npos : hostEnd - scheme - 3);
  const auto colon = host.rfind(':');
  if (colon == std::string::npos) return 0;
  return ParsePort(host.substr(colon + 1)).value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pelmar;
  bool ecn = false;
  std::optional<int> port;
  std::vector<std::pair<std::u16string, std::u16string>> users;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--ecn") {
      ecn = true;
    } else if (arg == "--port" && i + 1 < argc) {
      const auto parsed = ParsePort(argv[++i]);
      if (!parsed) {
        std::cerr << "pelmar_insurer_server: --port takes a number from 1 to 65535 (0: any free port), not \""
                  << argv[i] << "\"\n";
        return 2;
      }
      port = *parsed;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--user" && i + 1 < argc) {
      const std::string user = argv[++i];
      const auto colon = user.find(':');
      if (colon == std::string::npos) {
        std::cerr << "pelmar_insurer_server: --user takes ID:PASSWORD, not \"" << user << "\"\n";
        return 2;
      }
      users.emplace_back(FromUtf8(user.substr(0, colon)), FromUtf8(user.substr(colon + 1)));
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  // Opening the store of a machine that is not there would leave an empty one behind.
  std::error_code ec;
  if (!std::filesystem::exists(files::RegistryFile(), ec)) {
    std::cerr << "pelmar_insurer_server: there is no machine at " << files::MachineRoot().string()
              << " (make one with scripts/new-machine, or set PELMAR_ROOT)\n";
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    peers::InsurerServer server(ecn ? peers::EcnConfig() : peers::InsurerConfig());
    if (!ecn) {
      // One agent store for login, the security records and the user search; one parameter set
      // for the global dialogs' reads and the front end's list; one store of code tables for the
      // front end's lists and the code-master pages.
      auto agents = std::make_shared<peers::AgentStore>(peers::FixtureAgents(), peers::FixtureLoginUsers());
      peers::InstallLoginHandlers(server, agents);
      auto series = peers::InstallUIUtilityHandlers(server);
      auto dialogs = peers::InstallGlbDlgsHandlers(server, peers::FixtureGlbDlgsData(), agents);
      peers::InstallToolkitHandlers(server);
      auto codeTables = std::make_shared<peers::CodeTableStore>(peers::CodeTableRules());
      auto frontEnd = peers::InstallFrontEndHandlers(server, peers::FixtureFrontEndData(), dialogs->Parameters(), agents,
                                                     codeTables);
      peers::AddProposalParameters(*frontEnd);
      auto coverNotes = peers::InstallCoverNoteHandlers(server, peers::FixtureCoverNoteData(), nullptr, codeTables);
      peers::InstallPremiumHandlers(server);
      peers::InstallSynchHandlers(server, std::make_shared<peers::SynchStandIn>());
      auto printed = peers::InstallCoverNotePrintHandlers(server, peers::FixtureCoverNotePrintData(), coverNotes->store);
      auto documents = peers::InstallDocumentReadHandlers(server);
      peers::InstallCoverNoteIssueHandlers(server, documents);
      peers::InstallProposalWriteHandler(server, documents->proposals);
      peers::InstallVehicleModelSpecHandler(server);
      peers::InstallProposalFormHandlers(server);
      peers::InstallFaxCoverHandlers(server);
      // After the global dialogs': the payment search answers from the knock-off's payments.
      peers::InstallKnockOffHandlers(server);
      // After the global dialogs' too: their active-card list answers from the credit-card store.
      peers::InstallCreditCardHandlers(server);
      // The card-issuing banks: the bank page's store, which the credit-card pages' bank list reads.
      auto banks = std::make_shared<peers::IssuingBankStore>(peers::FixtureIssuingBanks());
      peers::InstallCodeMasterHandlers(server, codeTables, banks);
      peers::InstallSystemParameterHandlers(server, dialogs->Parameters(), agents);
      dialogs->SetTableView(u"uCCBank", [banks] { return peers::BankTableRows(*banks); });
      peers::InstallQuotationHandlers(server, std::make_shared<peers::QuotationStore>(peers::FixtureQuotations()),
                                      documents->proposals);
      peers::InstallReadUserHandler(server, frontEnd);
      peers::InstallAgentHandlers(server, frontEnd);
      // The cover-note write uses up the numbers of the stock and files what it writes for the read.
      peers::InstallCoverNoteWriteHandlers(server, coverNotes, printed);
      peers::InstallEnquiryHandlers(server);
      peers::InstallPolicyEnquiryHandlers(server, documents->policies);
      peers::InstallStatementHandlers(server);
      peers::InstallRenewalNoticeHandlers(server);
      peers::InstallCriteriaHandlers(server);
      peers::InstallRenewalDownloadHandler(server);
      // Stock control: ranges issued and transferred in the same stock, series the series check knows.
      peers::InstallStockControlHandlers(server, agents, coverNotes->store, series);
      // Submissions; the other SQL statements still go to the global dialogs' operation.
      auto submissions = peers::InstallSubmissionHandlers(server, agents, dialogs, nullptr, coverNotes->store);
      peers::InstallAmendmentHandlers(server, coverNotes);
      peers::InstallAmendmentReadHandler(server, coverNotes->store, agents);
      peers::InstallMaintenanceHandlers(server, printed, dialogs->Requests(), peers::FixtureGlbDlgsData().ism);
      peers::InstallEnquirySearchHandlers(server, dialogs, printed, peers::FixtureGlbDlgsData().ism);
      // The enquiry's submission lists over the submissions' store.
      peers::InstallSubmissionListHandlers(server, submissions);
      // The report menu's reports by role, the production updates, the used-cover-notes listing
      // over the cover-note stock and the general-ledger posting.
      peers::InstallAgencyHandlers(server, coverNotes->store, agents);
      dialogs->SetTableView(u"uRpt", [] { return peers::AgencyReportRows(); });
    }
    for (const auto& [id, password] : users) server.AddUser(id, password);
    peers::HttpListener listener(server, port ? *port : ConfiguredPort(ecn));
    std::cout << "Listening on " << ToUtf8(listener.Url("/")) << std::endl;
    int received = 0;
    sigwait(&signals, &received);
  } catch (const ComError& e) {
    // The words alone: the error code means nothing to the person who started it.
    std::cerr << "pelmar_insurer_server: " << ToUtf8(e.Description()) << "\n";
    return 1;
  }
  return 0;
}
