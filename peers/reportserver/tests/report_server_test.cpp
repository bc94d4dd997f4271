// The report server's mail page: the parameters decoded or refused, the mail through a real SMTP
// server, and the log.
#include "peers/reportserver/report_server.h"

#include <httplib.h>

#include "peers/reportserver/smtp_process.h"
#include "platform/automation/ustring.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::peers {
namespace {

// The pair order shows the reversal. "363626" reads back as "626363", the bytes 0x62 0x63 0x63,
// "bcc". "D0A0" reads back as 0x0A then 0x0D.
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
  // The value is compared only for accepted cases; a refused one may leave value changed.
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
    // A byte below 16 gets one digit, which shifts every later pair. Encode("A\nB") writes "41",
    // "A", "42", 5 digits in all, so the server refuses it for its odd length.
    if (c >= 16) out += hex[c / 16];
    out += hex[c % 16];
  }
  // The whole digit string is reversed, so "abc", 616263, becomes "362616".
  return std::string(out.rbegin(), out.rend());
}

// A real SMTP server on a free loopback port takes the mail; later a second ReportServer points at
// a port where nothing listens.
TEST(ReportServer, MailPageOverLoopback) {
  SmtpServer smtp(test::TestMachineRoot() / "maildir");
  ASSERT_TRUE(smtp.Running());
  // Settings holding only the SMTP address: the mail page needs no listings or figures.
  ReportServer server({smtp.Url()});
  ReportServerListener listener(server);
  httplib::Client client("127.0.0.1", listener.Port());
  auto path = [](const std::string& p1, const std::string& p3, const std::string& p5) {
    // The cover-note number, expiry and name are fixed and encoded; each call sets the agent,
    // sender and recipient, so each refusal changes one of them.
    return "/reports/SendEmailFromClient.ASP?Param01=" + p1 + "&Param02=" + Encode("111001") + "&Param03=" + p3 +
           "&Param04=" + Encode("31/12/2024") + "&Param05=" + p5 + "&Param06=" + Encode("TAN AH KOW");
  };
  // The status and the answer's text.
  auto answer = [&](httplib::Client& to, const std::string& p1, const std::string& p3, const std::string& p5) {
    auto res = to.Get(path(p1, p3, p5));
    return res ? std::to_string(res->status) + " " + res->body : std::string("no answer");
  };
  // Mails(1) polls the maildir for up to 15 seconds until the delivered mail shows up.
  EXPECT_EQ(answer(client, Encode("A0001"), Encode("ren@agency.example"), Encode("tan@example.com")), "200 OK");
  const auto mails = smtp.Mails(1);
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("From: <ren@agency.example>"), std::string::npos) << mails[0];
  EXPECT_NE(mails[0].find("To: <tan@example.com>"), std::string::npos);
  EXPECT_NE(mails[0].find("111001"), std::string::npos);
  EXPECT_NE(mails[0].find("31/12/2024"), std::string::npos);

  // Refused: an empty sender, an empty recipient, an odd length, a line feed in the recipient.
  EXPECT_EQ(answer(client, Encode("A0001"), "", Encode("tan@example.com")), "400 Refused");
  EXPECT_EQ(answer(client, Encode("A0001"), Encode("ren@agency.example"), ""), "400 Refused");
  // An odd-length Param01. It is decoded before the addresses are looked at, so the request is
  // refused though both addresses are good.
  EXPECT_EQ(answer(client, "3626161", Encode("ren@agency.example"), Encode("tan@example.com")), "400 Refused");
  // Encode gives the line feed one digit, so the recipient has 30 + 1 + 16 = 47 digits, an odd
  // length, and is refused before any mail is built.
  EXPECT_EQ(answer(client, Encode("A0001"), Encode("ren@agency.example"), Encode("tan@example.com\nBcc: x@y")),
            "400 Refused");
  // Waits half a second for a second mail, which does not come.
  EXPECT_EQ(smtp.Mails(2, std::chrono::milliseconds(500)).size(), 1u);  // no other mail
  const auto log = server.Log();
  // One line for each mail request, the success and four refusals; the 404 request below comes
  // after this read.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_NE(log[0].find("mail sent from ren@agency.example to tan@example.com"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("refused: no sender"), std::string::npos);
  EXPECT_NE(log[2].find("refused: no recipient"), std::string::npos);
  EXPECT_NE(log[3].find("refused: Param01 cannot be decoded"), std::string::npos);
  EXPECT_NE(log[4].find("refused: Param05 cannot be decoded"), std::string::npos);
  // An unknown page keeps ReportPage's default status of 404.
  EXPECT_EQ(client.Get("/reports/Other.ASP")->status, 404);

  // A mail server that does not take the mail (nothing listens at its port): the request was
  // right, so the answer is not "Refused" but says the mail was not sent, and why.
  const DownMailServer down;
  ReportServer unsent({down.Url()});
  ReportServerListener unsentListener(unsent);
  httplib::Client unsentClient("127.0.0.1", unsentListener.Port());
  EXPECT_EQ(answer(unsentClient, Encode("A0001"), Encode("ren@agency.example"), Encode("tan@example.com")),
            "502 Mail not sent: Couldn't connect to server");
  // The empty recipient is refused before SendMail is reached, so the down server plays no part
  // and the answer is 400.
  EXPECT_EQ(answer(unsentClient, Encode("A0001"), Encode("ren@agency.example"), ""), "400 Refused");
  ASSERT_EQ(unsent.Log().size(), 2u);
  EXPECT_NE(unsent.Log()[0].find("-> mail failed: Couldn't connect to server"), std::string::npos) << unsent.Log()[0];
  // The first server still holds one mail; nothing from the second ReportServer reached it.
  EXPECT_EQ(smtp.Mails(2, std::chrono::milliseconds(200)).size(), 1u);
}

// The pixels of a GIF of this server (one image, global colour table): its LZW data read back.
struct Picture {
  int width = 0, height = 0;
  std::vector<int> pixels;
};

// Reads only what ChartPicture writes: a header, a global colour table, one image descriptor
// without a local table, its LZW data and the trailer.
Picture ReadGif(const std::string& gif) {
  Picture p;
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(gif.at(i)); };
  p.width = byte(6) | byte(7) << 8;
  p.height = byte(8) | byte(9) << 8;
  // The colour table has 2 << n entries of three bytes, where n is the packed byte's low three
  // bits. 0x81 gives 4 entries, 12 bytes, so the descriptor starts at 25.
  std::size_t at = 13 + 3 * (std::size_t{2} << (byte(10) & 7));
  EXPECT_EQ(gif.at(at), ',');
  // Skips the 10-byte image descriptor: its ',', four 16-bit values and the packed byte.
  at += 10;
  const int codeSize = byte(at++);
  std::string data;
  // Joins the sub-blocks, each a length byte and then that many bytes, up to the zero length.
  while (byte(at) != 0) {
    data.append(gif, at + 1, byte(at));
    at += 1 + byte(at);
  }
  EXPECT_EQ(gif.at(at + 1), ';');
  // The ';' must be the last byte.
  EXPECT_EQ(at + 2, gif.size());
  // A general GIF LZW decoder, so it would also read codes wider than three bits.
  const int clear = 1 << codeSize, end = clear + 1;
  std::vector<std::vector<int>> table;
  int width = codeSize + 1;
  auto reset = [&] {
    table.assign(static_cast<std::size_t>(clear + 2), {});
    for (int i = 0; i < clear; ++i) table[static_cast<std::size_t>(i)] = {i};
    width = codeSize + 1;
  };
  reset();
  std::size_t bit = 0;
  std::vector<int> previous;
  // Stops when fewer bits remain than a code takes, which skips the zero padding of the last byte.
  while (bit + static_cast<std::size_t>(width) <= data.size() * 8) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit)
      code |= ((static_cast<unsigned char>(data[bit / 8]) >> (bit % 8)) & 1) << i;
    if (code == clear) {
      reset();
      previous.clear();
      continue;
    }
    if (code == end) break;
    std::vector<int> entry;
    // A code not yet in the table is the one about to be added: the previous entry plus that
    // entry's first pixel.
    if (code < static_cast<int>(table.size())) {
      entry = table[static_cast<std::size_t>(code)];
    } else {
      entry = previous;
      entry.push_back(previous.at(0));
    }
    if (!previous.empty()) {
      auto added = previous;
      added.push_back(entry.at(0));
      table.push_back(added);
      // The code width grows once the table has 2 to the width entries, up to GIF's limit of 12
      // bits.
      if (static_cast<int>(table.size()) == (1 << width) && width < 12) ++width;
    }
    p.pixels.insert(p.pixels.end(), entry.begin(), entry.end());
    previous = entry;
  }
  return p;
}

// The number of pixels of a colour in a column.
int InColumn(const Picture& p, int x, int colour) {
  int n = 0;
  // Pixels are row-major, so the pixel at x, y is at index y * width + x.
  for (int y = 0; y < p.height; ++y) n += p.pixels.at(static_cast<std::size_t>(y * p.width + x)) == colour;
  return n;
}

TEST(ReportServer, ListingPagesAndTheirParameters) {
  // The SMTP address is never used here, because no mail page is requested.
  ReportServer server(FixtureReportData("smtp://127.0.0.1:1"));
  ReportServerListener listener(server);
  httplib::Client client("127.0.0.1", listener.Port());
  // The shared part of most queries: both dates valid, Param07 encoded, Param08 empty and Param09
  // 0.
  const std::string base = "Param03=01-Jan-2005&Param04=31-Mar-2005&Param07=" + Encode("agent01") +
                           "&Param08=&Param09=0";
  // Report 1 for A0001 lists the fixture's three A0001 rows, and reports 27 and 29 without an
  // agent list all their rows. Each refusal breaks one check: number 0, a non-digit, an ISO date,
  // Param09 2, a 'G', a one-digit line feed giving an odd length, and report 7 with no date.
  struct Case {
    std::string query;
    int status;
    std::string logged;  // in the log line
    std::string shown;   // in the page
  } cases[] = {
      {"Param01=1&Param02=" + Encode("A0001") + "&" + base, 200,
       "report 1 from 01-Jan-2005 to 31-Mar-2005 Param09=0 Param02=A0001 Param07=agent01 Param08= Param11= "
       "Param10= rows=3",
       "<td>MAR</td><td>15</td>"},
      {"Param01=27&Param02=&" + base + "&Param10=" + Encode("KL||||ABC1234|"), 200,
       "Param02= Param07=agent01 Param08= Param11= Param10=KL||||ABC1234| rows=1", "<td>B-000003</td>"},
      {"Param01=7&Param02=" + Encode("A0001") + "&" + base + "&Param10=" + Encode("KL") + "|2005-01-01|", 200,
       "Param10=KL|2005-01-01|", "<td>Param10</td><td>KL|2005-01-01|</td>"},
      {"Param01=29&Param02=&" + base + "&Param10=" + Encode("A") + "&Param11=" + Encode("%"), 200,
       "Param11=% Param10=A rows=2", "<td>clerk01</td>"},
      {"Param01=1&Param02=" + Encode("<b>&'") + "&" + base, 200, "Param02=<b>&'", "&lt;b&gt;&amp;&#39;"},
      // Refused: no report number, a date that is no date, a value that cannot be decoded, a
      // line feed, report 7's date missing.
      {"Param01=0&" + base, 400, "refused: Param01 is no report number", ""},
      {"Param01=1x&" + base, 400, "refused: Param01 is no report number", ""},
      {"Param01=1&Param02=&Param03=2005-01-01&Param04=31-Mar-2005&Param09=0", 400, "refused: Param03 is no date", ""},
      {"Param01=1&Param02=&Param03=01-Jan-2005&Param04=31-Mar-2005&Param09=2", 400, "refused: Param09", ""},
      {"Param01=1&Param02=3G&" + base, 400, "refused: Param02 cannot be decoded", ""},
      {"Param01=1&Param02=" + Encode("A\nB") + "&" + base, 400, "refused: Param02 cannot be decoded", ""},
      {"Param01=7&Param02=&" + base + "&Param10=" + Encode("KL") + "|", 400, "refused: Param10 is no key and date",
       ""},
  };
  // Counts requests made; each request, refused or not, adds exactly one log line.
  std::size_t logged = 0;
  for (const Case& c : cases) {
    auto res = client.Get("/reports/ReportListing.asp?" + c.query);
    ASSERT_TRUE(res) << c.query;
    EXPECT_EQ(res->status, c.status) << c.query;
    if (!c.shown.empty()) {
      EXPECT_NE(res->body.find(c.shown), std::string::npos) << res->body;
    }
    const auto log = server.Log();
    ASSERT_EQ(log.size(), ++logged);
    EXPECT_NE(log.back().find(c.logged), std::string::npos) << log.back();
  }
}

TEST(ReportServer, ChartPictures) {
  ReportServer server(FixtureReportData("smtp://127.0.0.1:1"));
  ReportServerListener listener(server);
  httplib::Client client("127.0.0.1", listener.Port());
  // All nine keys are encoded; only PA, PG and PH change the picture or the answer.
  auto query = [](const std::string& agent, const std::string& type, const std::string& chart) {
    return "/ChartGif.asp?PA=" + Encode(agent) + "&PB=" + Encode(agent) + "&PC=" + Encode("JAN") + "&PD=" +
           Encode("DEC") + "&PE=" + Encode("2005") + "&PF=" + Encode("2005") + "&PG=" + Encode(type) + "&PH=" +
           Encode(chart) + "&PI=" + Encode("2005");
  };
  auto res = client.Get(query("A0001", "VBar", "AProduction"));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/gif");
  const Picture bars = ReadGif(res->body);
  ASSERT_EQ(bars.width, 240);
  ASSERT_EQ(bars.height, 120);
  ASSERT_EQ(bars.pixels.size(), 240u * 120u);
  // Twelve bars of 18 columns from x = 10: the tallest (16 in October) fills the 100 rows, March's 15 is 93.
  EXPECT_EQ(InColumn(bars, 10 + 9 * 18 + 5, 2), 100);
  EXPECT_EQ(InColumn(bars, 10 + 2 * 18 + 5, 2), 93);
  EXPECT_EQ(InColumn(bars, 10 + 2 * 18 + 5, 3), 0);
  // The vertical axis runs from y 10 to 110.
  EXPECT_EQ(InColumn(bars, 10, 1), 101);  // the axis

  const Picture line = ReadGif(client.Get(query("A0001", "Line", "APAging"))->body);
  const Picture smooth = ReadGif(client.Get(query("A0001", "SLine", "APAging"))->body);
  // Column 100 lies between the middles of slots 4 and 5, at x 91 and 109. A line draws no blue
  // and one red pixel there, and SLine draws two red pixels.
  EXPECT_EQ(InColumn(line, 100, 2), 0);
  EXPECT_EQ(InColumn(line, 100, 3), 1);
  EXPECT_EQ(InColumn(smooth, 100, 3), 2);
  // An agent without figures: axes only.
  const Picture none = ReadGif(client.Get(query("Z9", "VBar", "DCollection"))->body);
  EXPECT_EQ(InColumn(none, 100, 2), 0);
  // Only the x axis crosses column 100.
  EXPECT_EQ(InColumn(none, 100, 1), 1);

  EXPECT_EQ(client.Get(query("A0001", "Pie", "AProduction"))->status, 400);
  EXPECT_EQ(client.Get(query("A0001", "VBar", "Other"))->status, 400);
  // PA "3G" has no hex digit; the other keys are missing and would decode to empty.
  EXPECT_EQ(client.Get("/ChartGif.asp?PA=3G")->status, 400);
  const auto log = server.Log();
  // Four pictures and three refusals; log[4] is the "Pie" request.
  ASSERT_EQ(log.size(), 7u);
  // The decoded keys, in name order.
  EXPECT_NE(log[0].find("chart PA=A0001 PB=A0001 PC=JAN PD=DEC PE=2005 PF=2005 PG=VBar PH=AProduction PI=2005"),
            std::string::npos)
      << log[0];
  EXPECT_NE(log[4].find("refused: PG is no chart type"), std::string::npos) << log[4];
}

}  // namespace
}  // namespace pelmar::peers
