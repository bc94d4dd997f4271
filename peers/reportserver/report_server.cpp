/*
 * Answers three report pages. ReportServer::Serve picks a handler by the end of the path. Each
 * handler checks and decodes its query parameters with DecodeReportParameter, then either refuses
 * with 400 or builds the page. Every request, refused or not, ends as one log line guarded by a
 * mutex. The listing page renders rows from the settings, the chart page draws the agent's figures
 * into a four-colour GIF built by ChartPicture and LzwData, and the mail page hands a plain-text
 * message to libcurl's SMTP client. ReportServerListener runs an httplib server on a loopback port
 * in its own thread and passes each GET to Serve, so the log is written there while Log may be
 * read from another thread.
 */
#include "peers/reportserver/report_server.h"

#include <curl/curl.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/automation/codepage.h"
#include "platform/automation/ustring.h"
#include "platform/http/loopback_port.h"

namespace pelmar::peers {

namespace {

// Value of one hex digit in either case, or -1, which DecodeReportParameter takes as a refusal.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Read position of a libcurl upload: the whole message and how many of its bytes have been handed
// over so far.
struct Upload {
  std::string text;
  std::size_t at = 0;
};

// libcurl read callback: copies at most size*count bytes from where the last call stopped and
// advances at. Once everything is sent it returns 0, which libcurl takes as the end of the upload.
// For a 100-byte message and a 64-byte buffer the calls return 64, 36, then 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto* upload = static_cast<Upload*>(data);
  const std::size_t n = std::min(size * count, upload->text.size() - upload->at);
  std::copy_n(upload->text.data() + upload->at, n, buffer);
  upload->at += n;
  return n;
}

// Sends one plain-text mail; an empty text when it went, else what failed.
std::string SendMail(const std::string& smtpUrl, const std::string& from, const std::string& to,
                     const std::string& message) {
  CURL* curl = curl_easy_init();
  if (!curl) return "libcurl could not start";
  Upload upload{message};
  // SMTP wants each address in angle brackets, for the recipient list as for the sender.
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
  const std::string sender = "<" + from + ">";
  curl_easy_setopt(curl, CURLOPT_URL, smtpUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  // Upload mode makes libcurl send the message, pulled through ReadUpload, as the mail's content.
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // No signals for the 30-second timeout, because the sending runs on a server thread rather than
  // the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl_easy_perform(curl);
  // Freed before the result is turned into text, on success and failure alike.
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  // The failure text is libcurl's own, e.g. "Couldn't connect to server" when nothing listens on
  // the port.
  return result == CURLE_OK ? std::string() : curl_easy_strerror(result);
}

// A missing parameter reads as empty, so it cannot be told from one given empty; an empty encoded
// value then decodes to empty text and passes. With a name given twice, whichever element
// multimap::find lands on is used.
std::string Parameter(const std::multimap<std::string, std::string>& parameters, const std::string& name) {
  const auto found = parameters.find(name);
  return found == parameters.end() ? std::string() : found->second;
}

// Matched by suffix, so a page is found under any prefix such as "/reports/"; the comparison is
// case-sensitive.
bool EndsWith(const std::string& path, const std::string& page) {
  return path.size() >= page.size() && path.compare(path.size() - page.size(), page.size(), page) == 0;
}

// Both the length and the characters must match: AllDigits("123", 2) is false.
bool AllDigits(std::string_view text, std::size_t size) {
  return text.size() == size && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "15-Mar-2005".
bool IsReportDate(std::string_view text) {
  // Shape only: two digits, dash, three letters, dash, four digits. Neither the day nor the month
  // name is checked, so "99-Xyz-0000" passes.
  return text.size() == 11 && AllDigits(text.substr(0, 2), 2) && text[2] == '-' && text[6] == '-' &&
         std::all_of(text.begin() + 3, text.begin() + 6, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
         AllDigits(text.substr(7), 4);
}

// "2005-03-15".
bool IsIsoDate(std::string_view text) {
  // Shape only, like IsReportDate: "2005-13-45" passes.
  return text.size() == 10 && AllDigits(text.substr(0, 4), 4) && text[4] == '-' && AllDigits(text.substr(5, 2), 2) &&
         text[7] == '-' && AllDigits(text.substr(8), 2);
}

// Escaping after the UTF-8 conversion works byte by byte because the five special characters are
// ASCII; bytes of multi-byte characters are 0x80 or above and pass through unchanged.
std::string Html(const std::u16string& text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Sets the log's outcome and answers the same body for every refusal, so the reason appears only
// in the log.
ReportPage Refused(std::string& outcome, std::string reason) {
  outcome = "refused: " + std::move(reason);
  return {400, "text/plain", "Refused"};
}

// The GIF LZW data of a picture of colour indexes 0-3: code size 2, three-bit codes, a clear code
// before every two pixels so the codes never widen (larger than compressed, always readable).
std::string LzwData(const std::vector<std::uint8_t>& pixels) {
  std::string bytes;
  std::uint32_t buffer = 0;
  int bits = 0;
  // Appends one 3-bit code least significant bit first, as GIF packs codes, and flushes each byte
  // as it fills.
  auto put = [&](std::uint32_t code) {
    buffer |= code << bits;
    bits += 3;
    while (bits >= 8) {
      bytes.push_back(static_cast<char>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  };
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // After a clear code the table holds codes 0-5. The first pixel adds no entry and the second
    // adds code 6, so the table never reaches 8 entries and three bits stay wide enough. For
    // pixels {1, 2, 3} the codes are 4, 1, 2, 4, 3 and then the end code 5.
    if (i % 2 == 0) put(4);
    put(pixels[i]);
  }
  put(5);
  // Those 6 codes are 18 bits: put flushes two full bytes, and the last 2 bits go out here in a
  // byte padded with zeros.
  if (bits > 0) bytes.push_back(static_cast<char>(buffer & 0xFF));
  std::string blocks;
  // Minimum code size 2 for colour indexes 0-3; the decoder derives clear code 4 and end code 5
  // from it.
  blocks.push_back(2);
  // Sub-blocks of at most 255 bytes, each after its length: 600 bytes become blocks of 255, 255
  // and 90, and the zero length ends the data.
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
    blocks.push_back(static_cast<char>(n));
    blocks.append(bytes, at, n);
  }
  blocks.push_back(0);
  return blocks;
}

}  // namespace

// Draws into a row-major buffer of colour indexes, top row first as the GIF image stores it, then
// wraps the buffer as a GIF89a with a four-entry global colour table and one full-size image.
std::string ChartPicture(const std::vector<int>& figures, const std::u16string& chartType, int width, int height) {
  // Colours: 0 white, 1 black (axes), 2 blue (bars), 3 red (lines).
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // Points outside the picture are dropped, so line ends and thick lines near an edge need no
  // checks.
  auto set = [&](int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<std::size_t>(y) * width + x] = colour;
  };
  // A 10-pixel margin on each side; at 240 x 120 the plot spans x 10-230 and y 10-110, with y
  // growing downward.
  const int left = 10, bottom = height - 10, top = 10, right = width - 10;
  for (int x = left; x <= right; ++x) set(x, bottom, 1);
  for (int y = top; y <= bottom; ++y) set(left, y, 1);
  // The largest figure scales to the full plot height. Negative figures count as 0. With no
  // figures, or none above 0, every height is 0 and only the axes are drawn.
  const int most = figures.empty() ? 0 : std::max(0, *std::max_element(figures.begin(), figures.end()));
  const int n = static_cast<int>(figures.size());
  auto heightOf = [&](int figure) {
    if (most == 0 || figure <= 0) return 0;
    // The product is taken in long long, so a large figure times the plot height stays in range.
    // Integer division rounds down: 15 against a largest 16 over 100 rows gives 93.
    return static_cast<int>(static_cast<long long>(figure) * (bottom - top) / most);
  };
  // Each figure gets an equal slot of the plot width: 220 pixels for 12 figures gives 18, and the
  // 4 pixels left over stay empty on the right.
  const int slot = n > 0 ? (right - left) / n : 0;
  if (chartType == u"VBar") {
    // Each bar leaves two columns free at the start of its slot. At 240 wide, bar i covers x from
    // 12 + 18i to 27 + 18i, and rows from bottom minus its height up to just above the axis.
    for (int i = 0; i < n; ++i)
      for (int x = left + 1 + i * slot + 1; x < left + (i + 1) * slot; ++x)
        for (int y = bottom - heightOf(figures[i]); y < bottom; ++y) set(x, y, 2);
  } else {
    // Any type other than VBar draws a line; SLine draws it two pixels thick by also setting the
    // pixel above.
    const int thickness = chartType == u"SLine" ? 2 : 1;
    for (int i = 0; i + 1 < n; ++i) {
      // The line joins the middles of neighbouring slots, so a single figure draws nothing.
      const int x0 = left + i * slot + slot / 2, x1 = left + (i + 1) * slot + slot / 2;
      const int y0 = bottom - heightOf(figures[i]), y1 = bottom - heightOf(figures[i + 1]);
      for (int x = x0; x <= x1; ++x) {
        // Linear interpolation in integers, truncating. The equal-ends case arises only when slot
        // is 0, and there it avoids a division by zero.
        const int y = x1 == x0 ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        for (int t = 0; t < thickness; ++t) set(x, y - t, 3);
      }
    }
  }
  std::string gif = "GIF89a";
  // Writes a 16-bit value little-endian, as GIF stores its sizes.
  auto word = [&](int v) {
    gif.push_back(static_cast<char>(v & 0xFF));
    gif.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  word(width);
  word(height);
  gif.push_back(static_cast<char>(0x81));  // a global colour table of 4 entries
  // Background colour index 0, then a pixel aspect ratio of 0.
  gif.push_back(0);
  gif.push_back(0);
  // Three bytes for each of the four table entries, in index order.
  const unsigned char palette[] = {255, 255, 255, 0, 0, 0, 0, 0, 192, 192, 0, 0};
  gif.append(reinterpret_cast<const char*>(palette), sizeof palette);
  // Image descriptor: left and top 0, the full size, and a packed byte of 0 for no local colour
  // table and no interlacing.
  gif.push_back(',');
  word(0);
  word(0);
  word(width);
  word(height);
  gif.push_back(0);
  gif += LzwData(pixels);
  // The GIF trailer ends the file.
  gif.push_back(';');
  return gif;
}

// Reports 1, 2, 3, 20 and 21 share the same rows. Rows whose first cell is empty, as in report 29,
// are listed only when no agent is asked for.
ReportServerSettings FixtureReportData(std::string smtpUrl) {
  ReportServerSettings settings;
  settings.smtpUrl = std::move(smtpUrl);
  const std::vector<std::vector<std::u16string>> production = {
      {u"A0001", u"JAN", u"12", u"4,210.00"}, {u"A0001", u"FEB", u"9", u"3,180.50"},
      {u"A0001", u"MAR", u"15", u"5,002.75"}, {u"A0002", u"JAN", u"3", u"990.00"}};
  for (int report : {1, 2, 3, 20, 21}) settings.listings[report] = production;
  settings.listings[5] = {{u"A0001", u"A-000501", u"CASH/CHEQUE", u"1,250.00"}};
  settings.listings[27] = {{u"A0002", u"B-000003", u"BARRED", u"Outstanding premium"}};
  settings.listings[29] = {{u"", u"agent01", u"AGENT", u"A"}, {u"", u"clerk01", u"ADMIN", u"A"}};
  settings.figures[u"A0001"] = {12, 9, 15, 7, 11, 14, 10, 8, 13, 16, 6, 12};
  settings.figures[u"A0002"] = {3, 1, 0, 2, 4, 1, 0, 0, 2, 3, 1, 2};
  return settings;
}

// Reverses the whole text, then reads each pair as high digit, low digit: "362616" becomes
// "616263", the bytes 0x61 0x62 0x63, "abc". The bytes go through the ANSI code page conversion,
// and any resulting character below U+0020 refuses the value, so an accepted value holds no line
// feed or other control character. Empty text is accepted as empty. On a refusal for a control
// character, value has already been overwritten.
bool DecodeReportParameter(std::string_view encoded, std::u16string& value) {
  if (encoded.size() % 2 != 0) return false;
  const std::string digits(encoded.rbegin(), encoded.rend());
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  value = FromAnsi(bytes);
  return std::none_of(value.begin(), value.end(), [](char16_t c) { return c < u' '; });
}

// Appends under the mutex, because requests are served on httplib's threads while Log may be read
// from another.
void ReportServer::Record(std::string line) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(line));
}

// Returns a copy taken under the lock, so the caller can read it while new lines are appended.
std::vector<std::string> ReportServer::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

// The page is built and then dropped; only its status is kept.
int ReportServer::Handle(const std::string& path, const std::multimap<std::string, std::string>& parameters) {
  return Serve(path, parameters).status;
}

ReportPage ReportServer::Serve(const std::string& path, const std::multimap<std::string, std::string>& parameters) {
  // The log line holds the raw encoded values, in the multimap's name order; the decoded values go
  // into the outcome.
  std::string line = "GET " + path;
  for (const auto& [name, value] : parameters) line += " " + name + "=" + value;
  std::string outcome;
  ReportPage page;
  if (EndsWith(path, "/SendEmailFromClient.ASP")) {
    page = SendEmailFromClient(parameters, outcome);
  } else if (EndsWith(path, "/ReportListing.asp")) {
    page = ReportListing(parameters, outcome);
  } else if (EndsWith(path, "/ChartGif.asp")) {
    page = ChartGif(parameters, outcome);
  } else {
    // The page keeps ReportPage's defaults, so an unknown page answers 404 text/plain with the
    // body "Refused".
    outcome = "no such page";
    page.body = "Refused";
  }
  // Logged once per request, after the handler has set outcome, whatever it answered.
  Record(line + " -> " + outcome);
  return page;
}

ReportPage ReportServer::ReportListing(const std::multimap<std::string, std::string>& parameters,
                                       std::string& outcome) {
  // One or two digits and not 0, so the report number is 1-99 and std::stoi cannot throw.
  const std::string numberText = Parameter(parameters, "Param01");
  if (numberText.empty() || numberText.size() > 2 || !AllDigits(numberText, numberText.size()) ||
      std::stoi(numberText) == 0)
    return Refused(outcome, "Param01 is no report number");
  const int number = std::stoi(numberText);
  const std::string from = Parameter(parameters, "Param03"), to = Parameter(parameters, "Param04");
  // The checks run in a fixed order and only the first failure is logged: report number, dates,
  // Param09, the encoded items, then Param10.
  if (!IsReportDate(from)) return Refused(outcome, "Param03 is no date");
  if (!IsReportDate(to)) return Refused(outcome, "Param04 is no date");
  const std::string generated = Parameter(parameters, "Param09");
  // Param09 is plain text, not encoded; a missing Param09 is empty and is refused.
  if (generated != "0" && generated != "1") return Refused(outcome, "Param09 is neither 0 nor 1");
  std::vector<std::pair<std::string, std::u16string>> items;
  // A missing item decodes to empty text and is accepted. Items keep this order in the page and
  // the log, with Param10 added last.
  for (const char* name : {"Param02", "Param07", "Param08", "Param11"}) {
    std::u16string value;
    if (!DecodeReportParameter(Parameter(parameters, name), value))
      return Refused(outcome, std::string(name) + " cannot be decoded");
    items.emplace_back(name, value);
  }
  std::u16string key;
  const std::string keyText = Parameter(parameters, "Param10");
  // Only report 7 carries a date after its encoded key. For every other report, and for report 7
  // with an empty Param10, the whole value is decoded.
  if (number == 7 && !keyText.empty()) {
    // The encoded key, then the date in plain text, each followed by "|".
    const auto bar = keyText.find('|');
    std::u16string decoded;
    // The encoded part is hex and holds no '|', so the first bar ends it, and bar + 12 leaves room
    // for exactly a 10-character date between two bars. For "C4B4|2005-01-01|" bar is 4 and the
    // size is 16, and the key becomes "KL|2005-01-01|".
    if (bar == std::string::npos || keyText.size() != bar + 12 || keyText.back() != '|' ||
        !IsIsoDate(std::string_view(keyText).substr(bar + 1, 10)) ||
        !DecodeReportParameter(std::string_view(keyText).substr(0, bar), decoded))
      return Refused(outcome, "Param10 is no key and date");
    key = decoded + u"|" + FromUtf8(keyText.substr(bar + 1));
  } else if (!DecodeReportParameter(keyText, key)) {
    return Refused(outcome, "Param10 cannot be decoded");
  }
  items.emplace_back("Param10", key);
  // Param02, the agent code that filters the rows.
  const std::u16string agent = items[0].second;

  // The number and dates go into the page unescaped; the checks above let through only digits,
  // letters and dashes.
  std::string body = "<html><head><title>Report " + numberText + "</title></head><body><h1>Report " + numberText +
                     "</h1><p>" + from + " to " + to + "</p><table id=\"parameters\">";
  outcome = "report " + numberText + " from " + from + " to " + to + " Param09=" + generated;
  for (const auto& [name, value] : items) {
    body += "<tr><td>" + name + "</td><td>" + Html(value) + "</td></tr>";
    outcome += " " + name + "=" + ToUtf8(value);
  }
  body += "</table><table id=\"rows\">";
  int rows = 0;
  // A report number without a listing gives an empty table with status 200.
  if (auto listing = settings_.listings.find(number); listing != settings_.listings.end())
    for (const auto& row : listing->second) {
      // An empty agent lists every row. Otherwise a row is listed only when its first cell equals
      // the agent.
      if (!agent.empty() && (row.empty() || row[0] != agent)) continue;
      body += "<tr>";
      for (const auto& cell : row) body += "<td>" + Html(cell) + "</td>";
      body += "</tr>";
      ++rows;
    }
  body += "</table></body></html>";
  outcome += " rows=" + std::to_string(rows);
  return {200, "text/html", body};
}

ReportPage ReportServer::ChartGif(const std::multimap<std::string, std::string>& parameters, std::string& outcome) {
  // A std::map, so the outcome lists the keys in name order.
  std::map<std::string, std::u16string> keys;
  for (const char* name : {"PA", "PB", "PC", "PD", "PE", "PF", "PG", "PH", "PI"}) {
    std::u16string value;
    // Every key must decode; a missing key decodes to empty and passes, and only PG and PH are
    // checked for content.
    if (!DecodeReportParameter(Parameter(parameters, name), value))
      return Refused(outcome, std::string(name) + " cannot be decoded");
    keys[name] = value;
  }
  const std::u16string type = keys["PG"], chart = keys["PH"];
  if (type != u"VBar" && type != u"Line" && type != u"SLine") return Refused(outcome, "PG is no chart type");
  if (chart != u"AProduction" && chart != u"APAging" && chart != u"APSummary" && chart != u"DCollection")
    return Refused(outcome, "PH is no chart");
  std::vector<int> figures;
  // Only PA selects figures; an agent without figures draws the axes alone. The other keys are
  // logged but do not change the picture.
  if (auto found = settings_.figures.find(keys["PA"]); found != settings_.figures.end()) figures = found->second;
  outcome = "chart";
  for (const auto& [name, value] : keys) outcome += " " + name + "=" + ToUtf8(value);
  // Drawn at ChartPicture's default size of 240 x 120.
  return {200, "image/gif", ChartPicture(figures, type)};
}

ReportPage ReportServer::SendEmailFromClient(const std::multimap<std::string, std::string>& parameters,
                                             std::string& outcome) {
  // Param01 to Param06 in order; index 2 is the sender and index 4 the recipient.
  std::u16string items[6];
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Param0" + std::to_string(i + 1);
    // All six are decoded first, so an item that cannot be decoded refuses the request even when
    // both addresses are good.
    if (!DecodeReportParameter(Parameter(parameters, name), items[i]))
      return Refused(outcome, name + " cannot be decoded; no mail");
  }
  const std::string from = ToUtf8(items[2]), to = ToUtf8(items[4]);
  // Checked before sending, so an empty address answers 400 even when the mail server is down.
  if (from.empty() || to.empty())
    return Refused(outcome, std::string("no ") + (from.empty() ? "sender" : "recipient") + "; no mail");
  const std::string number = ToUtf8(items[1]), expiry = ToUtf8(items[3]), name = ToUtf8(items[5]);
  // Header lines end with CRLF, and an empty line separates them from the text. Since decoded
  // values hold no control characters, none of them can start a new header line.
  const std::string message = "From: <" + from + ">\r\nTo: <" + to + ">\r\nSubject: Renewal notice of policy " +
                              number + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nDear " + name +
                              ",\r\n\r\nYour policy " + number + " expires on " + expiry +
                              ". Please find your renewal notice with your agent " + ToUtf8(items[0]) + ".\r\n";
  // Blocks the request's thread until libcurl is done, at most up to its 30-second timeout.
  const std::string failure = SendMail(settings_.smtpUrl, from, to, message);
  if (!failure.empty()) {
    // Not the request's fault: the mail server did not take the mail.
    outcome = "mail failed: " + failure;
    return {502, "text/plain", "Mail not sent: " + failure};
  }
  outcome = "mail sent from " + from + " to " + to;
  return {200, "text/plain", "OK"};
}

// The httplib server, the port it is bound to, and the thread running its accept loop.
struct ReportServerListener::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

ReportServerListener::ReportServerListener(ReportServer& server, int port) : impl_(std::make_unique<Impl>()) {
  // Every GET path goes to Serve, which decides what is a page. The handler holds server by
  // reference, so the ReportServer must outlive this listener.
  impl_->server.Get(".*", [&server](const httplib::Request& req, httplib::Response& res) {
    std::multimap<std::string, std::string> parameters(req.params.begin(), req.params.end());
    const ReportPage page = server.Serve(req.path, parameters);
    res.status = page.status;
    res.set_content(page.body, page.contentType);
  });
  // SO_REUSEADDR lets a fixed port be bound again while connections from an earlier run still
  // linger.
  impl_->server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Port 0 takes whatever free port the system gives. A fixed port either binds as asked or
  // becomes -1, and both failures reach the throw below.
  impl_->port = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                          : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (impl_->port <= 0)
    throw std::runtime_error(port == 0 ? std::string("the report server could not listen on a free loopback port")
                                       : "the report server could not listen on 127.0.0.1: " +
                                             http::WhyLoopbackPortRefused(port));
  // The accept loop runs on its own thread; the constructor waits until the server reports
  // running, so the listener is serving when it returns.
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ReportServerListener::~ReportServerListener() {
  // stop ends listen_after_bind on the server thread, so the join that follows can return.
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int ReportServerListener::Port() const { return impl_->port; }

// Built from the bound port, so with port 0 it names the port actually chosen.
std::u16string ReportServerListener::BaseUrl() const {
  return FromUtf8("http://127.0.0.1:" + std::to_string(impl_->port) + "/");
}

}  // namespace pelmar::peers
