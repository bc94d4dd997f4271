// The insurer-server stand-in as a program: listens on a loopback port until stopped.
//
//   pelmar_insurer_server [--ecn] [--port N] [--user ID:PASSWORD]...
//
// It reads the envelope settings from the registry store of the machine root (PELMAR_ROOT) and
// prints "Listening on <url>" once it accepts requests. The insurer's server answers every operation
// the client calls over its fixture data (users, code tables, the global dialogs' and front-end
// services' operations, the toolkit's lookups, synchronisation).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_issue_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/insurer_server.h"
#include "peers/insurer/common/login_handlers.h"
#include "peers/insurer/covernote/proposal_form_handlers.h"
#include "peers/insurer/common/synch_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/codemaster/user_read_handlers.h"
#include "platform/automation/error.h"

int main(int argc, char** argv) {
  using namespace pelmar;
  bool ecn = false;
  int port = 0;
  std::vector<std::pair<std::u16string, std::u16string>> users;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--ecn") {
      ecn = true;
    } else if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--user" && i + 1 < argc) {
      const std::string user = argv[++i];
      const auto colon = user.find(':');
      if (colon == std::string::npos) {
        std::cerr << "--user takes ID:PASSWORD\n";
        return 2;
      }
      users.emplace_back(FromUtf8(user.substr(0, colon)), FromUtf8(user.substr(colon + 1)));
    } else {
      std::cerr << "usage: pelmar_insurer_server [--ecn] [--port N] [--user ID:PASSWORD]...\n";
      return 2;
    }
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    peers::InsurerServer server(ecn ? peers::EcnConfig() : peers::InsurerConfig());
    if (!ecn) {
      peers::InstallLoginHandlers(server);
      peers::InstallUIUtilityHandlers(server);
      peers::InstallGlbDlgsHandlers(server);
      peers::InstallToolkitHandlers(server);
      auto frontEnd = peers::InstallFrontEndHandlers(server);
      auto coverNotes = peers::InstallCoverNoteHandlers(server);
      peers::InstallPremiumHandlers(server);
      peers::InstallSynchHandlers(server, std::make_shared<peers::SynchStandIn>());
      auto printed = peers::InstallCoverNotePrintHandlers(server);
      auto documents = peers::InstallDocumentReadHandlers(server);
      peers::InstallCoverNoteIssueHandlers(server, documents);
      peers::InstallProposalFormHandlers(server);
      peers::InstallCodeMasterHandlers(server);
      peers::InstallReadUserHandler(server, frontEnd);
      // The cover-note write uses up the numbers of the stock and files what it writes for the read.
      peers::InstallCoverNoteWriteHandlers(server, coverNotes, printed);
    }
    for (const auto& [id, password] : users) server.AddUser(id, password);
    peers::HttpListener listener(server, port);
    std::cout << "Listening on " << ToUtf8(listener.Url("/")) << std::endl;
    int received = 0;
    sigwait(&signals, &received);
  } catch (const ComError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
