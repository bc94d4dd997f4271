// E-mail end to end over loopback: clsRenNotice opens the mail address hidden through the "http"
// association (the real opener, pelmar_open_url), the report server stand-in decodes the page's
// parameters and sends the mail through a real SMTP server into a maildir.
#include "pages/renewal/notices/cls_ren_notice.h"

#include <map>
#include <sstream>
#include <string>

#include "pages/renewal/notices/tests/notice_testkit.h"
#include "peers/reportserver/report_server.h"
#include "peers/reportserver/smtp_process.h"
#include "platform/registry/store.h"
#include "platform/shell/shell.h"
#include "services/common_functions/tests/service_fixture.h"

namespace pelmar::renewal::testing {
namespace {

const BStr D = u"\uFFFD";

class RenewalMailTest : public services::testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    test::InstallFreshMachine();
    ClassRegistry::Instance().Register(clsRenNotice::Class());
    registered.push_back(CLSID_clsRenNotice);
    ASSERT_TRUE(smtp.Running());
    SetString(kUiKey, u"Https Url", listener.BaseUrl());
    server.On(BStr(kSystemParameterAppId), {0, u"renewals@agency.example"});
    Associate();
  }
  void TearDown() override {
    shell::WaitForStartedProcesses();
    ServiceTest::TearDown();
  }
  static void Associate() {
    auto& store = registry::Current();
    store.CreateKey(registry::Root::ClassesRoot, u"http\\shell\\open\\command");
    store.SetString(registry::Root::ClassesRoot, u"http\\shell\\open\\command", u"",
                    u"\"" + FromUtf8(PELMAR_OPEN_URL_PROGRAM) + u"\" \"%1\"");
  }
  void Email(const BStr& data) {
    auto object = ClassRegistry::Instance().Create(kRenNoticeProgId);
    Invoke(object, u"EmailRenewalNotice", {Variant(data)});
    shell::WaitForStartedProcesses();  // the opener runs detached: wait for its request
  }
  static BStr Items(BStrView agent, BStrView number, BStrView expiry, BStrView recipient, BStrView name) {
    return BStr(agent) + D + BStr(number) + D + BStr(expiry) + D + BStr(recipient) + D + BStr(name);
  }

  peers::SmtpServer smtp{test::TestMachineRoot() / "maildir"};
  peers::ReportServer reports{{smtp.Url()}};
  peers::ReportServerListener listener{reports};
};

TEST_F(RenewalMailTest, TheMailArrivesAndEveryRefusalIsLogged) {
  Email(Items(u"abc", u"111001", u"31/12/2024", u"tan@example.com", u"TAN AH KOW"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, kEmailSent);
  const auto mails = smtp.Mails(1);
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("From: <renewals@agency.example>"), std::string::npos) << mails[0];
  EXPECT_NE(mails[0].find("To: <tan@example.com>"), std::string::npos);
  EXPECT_NE(mails[0].find("111001"), std::string::npos);
  ASSERT_EQ(reports.Log().size(), 1u);
  EXPECT_NE(reports.Log()[0].find("Param01=362616 "), std::string::npos) << reports.Log()[0];

  // Parameter 1111 refused: Param03 empty, no sender, no mail.
  server.On(BStr(kSystemParameterAppId), {99, u""});
  Email(Items(u"abc", u"111002", u"31/12/2024", u"siti@example.com", u"SITI"));
  EXPECT_EQ(Boxes().back().text, kEmailSent);  // the page was opened
  ASSERT_EQ(reports.Log().size(), 2u);
  EXPECT_NE(reports.Log()[1].find("Param03= "), std::string::npos) << reports.Log()[1];
  EXPECT_NE(reports.Log()[1].find("refused: no sender"), std::string::npos);
  server.On(BStr(kSystemParameterAppId), {0, u"renewals@agency.example"});

  // An empty recipient item; an item decoding below U+0020 (a line feed in the name); a tab,
  // which the encoder writes as one digit: the page refuses each, no mail.
  Email(Items(u"abc", u"111003", u"31/12/2024", u"", u"LIM"));
  Email(Items(u"abc", u"111004", u"31/12/2024", u"lim@example.com", u"LIM\nBcc: x@example.com"));
  Email(Items(u"a\tb", u"111005", u"31/12/2024", u"lim@example.com", u"LIM"));
  ASSERT_EQ(reports.Log().size(), 5u);
  EXPECT_NE(reports.Log()[2].find("refused: no recipient"), std::string::npos);
  EXPECT_NE(reports.Log()[3].find("refused: Param06 cannot be decoded"), std::string::npos);
  EXPECT_NE(reports.Log()[4].find("refused: Param01 cannot be decoded"), std::string::npos) << reports.Log()[4];

  // The association removed: the user is told, and nothing reaches the page.
  registry::Current().DeleteKey(registry::Root::ClassesRoot, u"http");
  Email(Items(u"abc", u"111006", u"31/12/2024", u"ahmad@example.com", u"AHMAD"));
  EXPECT_EQ(Boxes().back().text, kEmailFailed);
  EXPECT_EQ(reports.Log().size(), 5u);
  EXPECT_EQ(smtp.Mails(2, std::chrono::milliseconds(500)).size(), 1u);
}

// The mail server down: the report page answers that the mail was not sent (502, not a refused
// request). The opener throws the answer away, so the user is told what the client can know: the
// page was opened.
TEST_F(RenewalMailTest, AMailTheMailServerDoesNotTakeIsAnsweredAsNotSent) {
  const peers::DownMailServer down;
  peers::ReportServer unsent{{down.Url()}};
  peers::ReportServerListener unsentListener{unsent};
  SetString(kUiKey, u"Https Url", unsentListener.BaseUrl());
  Email(Items(u"abc", u"111007", u"31/12/2024", u"tan@example.com", u"TAN AH KOW"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, kEmailSent);
  ASSERT_EQ(unsent.Log().size(), 1u);
  EXPECT_NE(unsent.Log()[0].find(" Param02=730303131313 "), std::string::npos) << unsent.Log()[0];  // 111007
  EXPECT_NE(unsent.Log()[0].find("-> mail failed: Couldn't connect to server"), std::string::npos) << unsent.Log()[0];
  // The answer the page gave: the request the client sent, read back from the log ("GET <path>
  // <name>=<value> ... -> <outcome>") and asked again.
  std::istringstream logged(unsent.Log()[0].substr(0, unsent.Log()[0].find(" -> ")));
  std::string method, path;
  logged >> method >> path;
  std::multimap<std::string, std::string> parameters;
  for (std::string item; logged >> item;)
    parameters.emplace(item.substr(0, item.find('=')), item.substr(item.find('=') + 1));
  ASSERT_EQ(parameters.size(), 6u);
  const peers::ReportPage page = unsent.Serve(path, parameters);
  EXPECT_EQ(page.status, 502);
  EXPECT_EQ(page.body, "Mail not sent: Couldn't connect to server");
  EXPECT_EQ(smtp.Mails(1, std::chrono::milliseconds(200)).size(), 0u);
}

}  // namespace
}  // namespace pelmar::renewal::testing
