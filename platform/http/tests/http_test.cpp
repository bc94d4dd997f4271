/*
 * Tests the request object end to end on three roads: over libcurl against an httplib server on a
 * free loopback port, in process with registered handlers, and through a replaced transport.
 * Settings are written to the store returned by registry::Current. The reply time-out and the size
 * limit are set back to zero at the end, which reads as the default. The connect time-out of 2000
 * ms stays set.
 */
#include "platform/http/http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "platform/registry/store.h"
#include "platform/testsupport/silent_listener.h"

namespace pelmar::http {
namespace {

// A loopback server that answers what the test tells it.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::function<void(const httplib::Request&, httplib::Response&)> answer) {
    server_.Post(".*", [answer](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    // Binding before the listener thread starts gives the port for the URLs. The wait on
    // is_running lets a request made right after construction be served.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // stop ends listen_after_bind so that join can return.
    server_.stop();
    thread_.join();
  }
  std::u16string Url(const char* path = "/call") const {
    return FromUtf8("http://127.0.0.1:" + std::to_string(port_) + path);
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST(HttpRequestTest, PostsAndReadsBytesExactly) {
  std::string seen;
  LoopbackServer server([&](const httplib::Request& req, httplib::Response& res) {
    seen = req.body;
    // The length is given because the content begins with a NUL. Bytes 00 and FF in both
    // directions show the body passes without text conversion.
    res.set_content(std::string("\0\xff\x01reply", 8), "application/octet-stream");
  });
  XmlHttpRequest request;
  request.Open(u"POST", server.Url(), false);
  request.Send(Variant(ByteArray{0, 1, 0xFF, 'x', 0}));
  EXPECT_EQ(seen, std::string("\0\x01\xffx\0", 5));
  EXPECT_EQ(request.Status(), 200);
  EXPECT_EQ(request.ResponseBody().Bytes(), (ByteArray{0, 0xFF, 1, 'r', 'e', 'p', 'l', 'y'}));
}

TEST(HttpRequestTest, EmptyBodyIsPostedAsEmpty) {
  // Starts at 99 so that 0 proves the server saw the request.
  std::size_t seen = 99;
  LoopbackServer server([&](const httplib::Request& req, httplib::Response& res) {
    seen = req.body.size();
    res.set_content("", "application/octet-stream");
  });
  XmlHttpRequest request;
  request.Open(u"POST", server.Url(), false);
  request.Send(Variant(ByteArray{}));
  EXPECT_EQ(seen, 0u);
  EXPECT_TRUE(request.ResponseBody().Bytes().empty());
}

TEST(HttpRequestTest, ErrorStatusStillGivesTheBody) {
  LoopbackServer server([](const httplib::Request&, httplib::Response& res) {
    // A 500 is no failure: Status and the body come back as they would for 200.
    res.status = 500;
    res.set_content("<html>Server Error</html>", "text/html");
  });
  XmlHttpRequest request;
  request.Open(u"POST", server.Url(), false);
  request.Send(Variant(ByteArray{1}));
  EXPECT_EQ(request.Status(), 500);
  const ByteArray body = request.ResponseBody().Bytes();
  EXPECT_EQ(std::string(body.begin(), body.end()), "<html>Server Error</html>");
}

TEST(HttpRequestTest, FailuresRaise) {
  XmlHttpRequest request;
  EXPECT_THROW(request.Open(u"POST", u"", false), ComError);
  EXPECT_THROW(request.Open(u"POST", u"http://127.0.0.1:1/x", true), ComError);
  EXPECT_THROW(request.Open(u"DELETE", u"http://127.0.0.1:1/x", false), ComError);
  // The failed Opens above each left the object unopened.
  EXPECT_THROW(request.Send(Variant(ByteArray{1})), ComError);  // not opened
  EXPECT_THROW(request.ResponseBody(), ComError);
  // Port 1 is taken to have no listener, so the connection fails.
  request.Open(u"POST", u"http://127.0.0.1:1/nobody-listens", false);
  EXPECT_THROW(request.Send(Variant(ByteArray{1})), ComError);
  EXPECT_THROW(request.ResponseBody(), ComError);
  request.Open(u"POST", u"inproc://nobody/x", false);
  EXPECT_THROW(request.Send(Variant(ByteArray{1})), ComError);
}

// A server that accepts the request and never answers ends the request in a failure to carry it
// once the reply time-out has run out; the time-outs come from the machine's settings.
TEST(HttpRequestTest, ServerThatNeverAnswersRunsOutOfTime) {
  // The defaults are checked before anything is written, so the store must not hold these values
  // when the test starts.
  const Timeouts defaults = ReadTimeouts();
  EXPECT_EQ(defaults.connectMs, 60'000);
  EXPECT_EQ(defaults.replyMs, 300'000);
  auto& store = registry::Current();
  ASSERT_EQ(store.CreateKey(registry::Root::LocalMachine, kHttpSettingsKey), registry::Status::Ok);
  store.SetDWord(registry::Root::LocalMachine, kHttpSettingsKey, kConnectTimeoutValue, 2'000);
  // The 300 ms reply time-out keeps the test short; the request must end by time-out, not by a
  // reply.
  store.SetDWord(registry::Root::LocalMachine, kHttpSettingsKey, kReplyTimeoutValue, 300);
  EXPECT_EQ(ReadTimeouts().connectMs, 2'000);
  EXPECT_EQ(ReadTimeouts().replyMs, 300);

  test::SilentListener silent;
  XmlHttpRequest request;
  request.Open(u"POST", FromUtf8(silent.Url("/call")), false);
  try {
    request.Send(Variant(ByteArray{1, 2, 3}));
    ADD_FAILURE() << "a reply that never came was taken";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_FAIL);
    EXPECT_NE(ToUtf8(e.Description()).find("timed out"), std::string::npos) << ToUtf8(e.Description());
  }
  // One accepted connection shows the time that ran out was the wait for the reply, not for the
  // connection.
  EXPECT_EQ(silent.Accepted(), 1);
  EXPECT_THROW(request.ResponseBody(), ComError);

  // Zero is no setting: the default holds.
  store.SetDWord(registry::Root::LocalMachine, kHttpSettingsKey, kReplyTimeoutValue, 0);
  EXPECT_EQ(ReadTimeouts().replyMs, 300'000);
}

// A reply longer than the machine's reply size limit is refused on either road, as a request that
// could not be carried, with a message that says why; a reply of the limit exactly passes.
TEST(HttpRequestTest, ReplyLongerThanTheSizeLimitIsRefusedAndSaysWhy) {
  EXPECT_EQ(ReadReplySizeLimit(), std::size_t{64} << 20);
  auto& store = registry::Current();
  ASSERT_EQ(store.CreateKey(registry::Root::LocalMachine, kHttpSettingsKey), registry::Status::Ok);
  store.SetDWord(registry::Root::LocalMachine, kHttpSettingsKey, kReplySizeLimitValue, 1000);
  EXPECT_EQ(ReadReplySizeLimit(), 1000u);

  std::size_t size = 0;
  LoopbackServer server([&](const httplib::Request&, httplib::Response& res) {
    // size is read at each request, so the same server answers 1000 and then 1001 bytes.
    res.set_content(std::string(size, 'r'), "application/octet-stream");
  });
  RegisterInProcess("long", [&](const std::string&, std::span<const std::uint8_t>) {
    Reply reply;
    reply.body.assign(size, 'r');
    return reply;
  });
  for (const std::u16string url : {server.Url(), std::u16string(u"inproc://long/call")}) {
    SCOPED_TRACE(ToUtf8(url));
    XmlHttpRequest request;
    size = 1000;
    request.Open(u"POST", url, false);
    // A body of exactly the limit passes. CollectBody refuses only bytes beyond limit -
    // body.size(), and the in-process check refuses only a size above the limit.
    request.Send(Variant(ByteArray{1}));
    EXPECT_EQ(request.ResponseBody().Bytes().size(), 1000u);
    size = 1001;
    request.Open(u"POST", url, false);
    try {
      request.Send(Variant(ByteArray{1}));
      ADD_FAILURE() << "a reply longer than the limit was taken";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), E_FAIL);
      // The same message comes from both roads. Over libcurl it follows CURLE_FILESIZE_EXCEEDED or
      // the refused write; in process it follows the size check after the handler.
      EXPECT_EQ(ToUtf8(e.Description()),
                "The HTTP request failed: the reply is longer than 1000 bytes, the most a reply may have (setting "
                "\"ReplySizeLimit\"); it was refused.");
    }
    EXPECT_THROW(request.ResponseBody(), ComError);
  }
  // Unregistered so the handler, which refers to this test's size, is not left for later requests.
  UnregisterInProcess("long");

  // Zero is no setting: the default holds.
  store.SetDWord(registry::Root::LocalMachine, kHttpSettingsKey, kReplySizeLimitValue, 0);
  EXPECT_EQ(ReadReplySizeLimit(), std::size_t{64} << 20);
}

TEST(HttpRequestTest, InProcessRoadHandsTheBodyToTheRegisteredPeer) {
  std::string seenUrl;
  RegisterInProcess("peer", [&](const std::string& url, std::span<const std::uint8_t> body) {
    seenUrl = url;
    Reply reply;
    // Reversing the body shows the reply is the handler's own, built from the exact bytes sent.
    reply.body.assign(body.rbegin(), body.rend());
    return reply;
  });
  XmlHttpRequest request;
  request.Open(u"POST", u"inproc://peer/servlet", false);
  request.Send(Variant(ByteArray{1, 2, 3}));
  EXPECT_EQ(seenUrl, "inproc://peer/servlet");
  EXPECT_EQ(request.ResponseBody().Bytes(), (ByteArray{3, 2, 1}));
  UnregisterInProcess("peer");
  request.Open(u"POST", u"inproc://peer/servlet", false);
  // With the name unregistered the lookup finds no handler, so Send throws.
  EXPECT_THROW(request.Send(Variant(ByteArray{1})), ComError);
}

TEST(HttpRequestTest, ReplacedTransportCarriesEveryRequest) {
  struct Recording : Transport {
    std::vector<std::string> urls;
    Reply Post(const std::string& url, std::span<const std::uint8_t>) override {
      urls.push_back(url);
      return Reply{404, {}};
    }
  };
  auto recording = std::make_shared<Recording>();
  {
    ScopedTransport scope(recording);
    XmlHttpRequest request;
    // Lower-case "post" is accepted, and example.invalid is never contacted because the recording
    // transport carries the request.
    request.Open(u"post", u"http://example.invalid/a", false);
    request.Send();
    EXPECT_EQ(request.Status(), 404);
    EXPECT_TRUE(request.ResponseBody().Bytes().empty());
  }
  EXPECT_EQ(recording->urls, std::vector<std::string>{"http://example.invalid/a"});
  // The end of the scope put the previous transport back.
  EXPECT_NE(CurrentTransport(), recording);
}

}  // namespace
}  // namespace pelmar::http
