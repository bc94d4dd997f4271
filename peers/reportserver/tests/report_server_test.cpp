// The report server's mail page: the parameters decoded or refused, the mail through a real SMTP
// server, and the log.
#include "peers/reportserver/report_server.h"

#include <httplib.h>

#include "peers/reportserver/smtp_process.h"
#include "platform/automation/ustring.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::peers {
namespace {

TEST(ReportParameter, DecodedOrRefused) {
  struct Case {
    const char* encoded;
    bool accepted;
    const char16_t* value;
  };
  const Case cases[] = {
      {"362616", true, u"abc"},         // "abc" as the client encodes it
      {"", true, u""},                  //
      {"9E", true, u"\u00e9"},          // one ANSI byte, 0xE9
      {"3626161", false, nullptr},      // odd length
      {"36G616", false, nullptr},       // no hex digit
      {"A0", false, nullptr},           // a line feed
      {"D0A0", false, nullptr},         // CR LF
      {"02", true, u" "},               // the lowest character taken
      {"9", false, nullptr},            // a tab: the encoder's one digit cannot be read back
      {"363626", true, u"bcc"},
  };
  for (const Case& c : cases) {
    std::u16string value;
    EXPECT_EQ(DecodeReportParameter(c.encoded, value), c.accepted) << c.encoded;
    if (c.accepted) {
      EXPECT_EQ(ToUtf8(value), ToUtf8(c.value)) << c.encoded;
    }
  }
}

// The hex digits of each byte (one digit below 16), the whole reversed, as the client's encoder
// writes a text.
std::string Encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c >= 16) out += hex[c / 16];
    out += hex[c % 16];
  }
  return std::string(out.rbegin(), out.rend());
}

TEST(ReportServer, MailPageOverLoopback) {
  SmtpServer smtp(test::TestMachineRoot() / "maildir");
  ASSERT_TRUE(smtp.Running());
  ReportServer server({smtp.Url()});
  ReportServerListener listener(server);
  httplib::Client client("127.0.0.1", listener.Port());
  auto get = [&](const std::string& p1, const std::string& p3, const std::string& p5) {
    const std::string path = "/reports/SendEmailFromClient.ASP?Param01=" + p1 + "&Param02=" + Encode("111001") +
                             "&Param03=" + p3 + "&Param04=" + Encode("31/12/2024") + "&Param05=" + p5 +
                             "&Param06=" + Encode("TAN AH KOW");
    auto res = client.Get(path);
    return res ? res->status : -1;
  };
  EXPECT_EQ(get(Encode("A0001"), Encode("ren@agency.example"), Encode("tan@example.com")), 200);
  const auto mails = smtp.Mails(1);
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("From: <ren@agency.example>"), std::string::npos) << mails[0];
  EXPECT_NE(mails[0].find("To: <tan@example.com>"), std::string::npos);
  EXPECT_NE(mails[0].find("111001"), std::string::npos);
  EXPECT_NE(mails[0].find("31/12/2024"), std::string::npos);

  // Refused: an empty sender, an empty recipient, an odd length, a line feed in the recipient.
  EXPECT_EQ(get(Encode("A0001"), "", Encode("tan@example.com")), 400);
  EXPECT_EQ(get(Encode("A0001"), Encode("ren@agency.example"), ""), 400);
  EXPECT_EQ(get("3626161", Encode("ren@agency.example"), Encode("tan@example.com")), 400);
  EXPECT_EQ(get(Encode("A0001"), Encode("ren@agency.example"), Encode("tan@example.com\nBcc: x@y")), 400);
  EXPECT_EQ(smtp.Mails(2, std::chrono::milliseconds(500)).size(), 1u);  // no other mail
  const auto log = server.Log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_NE(log[0].find("mail sent from ren@agency.example to tan@example.com"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("refused: no sender"), std::string::npos);
  EXPECT_NE(log[2].find("refused: no recipient"), std::string::npos);
  EXPECT_NE(log[3].find("refused: Param01 cannot be decoded"), std::string::npos);
  EXPECT_NE(log[4].find("refused: Param05 cannot be decoded"), std::string::npos);
  EXPECT_EQ(client.Get("/reports/Other.ASP")->status, 404);
}

}  // namespace
}  // namespace pelmar::peers
