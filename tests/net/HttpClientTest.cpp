/*
 * Exercises the HTTP client against a scripted server on the loopback address, with the main run
 * loop driven by hand from the test thread. A typical test starts a server, hands the client the
 * two callbacks of an Outcome and pumps the loop until one of them has run. It then checks the
 * call counts, the text or reason, and what the server recorded on its own thread. Callbacks are
 * expected only while the loop is pumped, so several tests look for silence right after making a
 * request. The later tests bring their own CurlLibrary, to cover requests made before it is open
 * and libraries that cannot be used.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "TestHttpServer.h"
#include "platform/events/RunLoop.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"

using namespace platform;
using Reply = TestHttpServer::Reply;
using Request = TestHttpServer::Request;

namespace {

// Counts calls instead of setting flags, so a callback that runs twice shows up as a 2. Both
// callbacks capture this object's address: it must stay in place until its request has finished,
// been cancelled or lost its client.
struct Outcome {
  int replies = 0;
  int failures = 0;
  std::string text;
  std::string reason;
  // Nothing sets the counts back to zero, so a loop over cases needs a fresh Outcome for each
  // case.
  bool done() const { return replies + failures > 0; }
  HttpClient::ReplyCallback onReply() {
    return [this](const std::string& t) {
      ++replies;
      text = t;
    };
  }
  HttpClient::FailureCallback onFailure() {
    return [this](const std::string& r) {
      ++failures;
      reason = r;
    };
  }
};

// Drives the UI loop as the host would, up to a generous bound.
bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
  // The steady clock keeps a change of the system time from stretching or cutting the wait. The
  // condition is tested before the deadline, so one that already holds returns true without
  // running the loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    RunLoop::main().runPending();
    // Some conditions change on the server's thread, such as a request having arrived there, so
    // the loop wakes after a short wait to test them again instead of relying on work of its own.
    RunLoop::main().waitForWork(0.002);
  }
  return true;
}

// Runs a fixed number of passes without waiting. It serves two ends: giving an unwanted second
// callback the chance to appear after an outcome, and delivering failures that need no network.
void pumpFrames(int frames) {
  for (int i = 0; i < frames; ++i) RunLoop::main().runPending();
}

class HttpClientTest : public testing::Test {
 protected:
  // libcurl takes proxy settings from the environment, and a proxy set on the machine could draw
  // requests away from the local server. This runs once, before the first test of the suite has
  // started a server thread that could be reading the environment.
  static void SetUpTestSuite() {
    for (const char* v :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      unsetenv(v);
    }
  }
  // The main loop is shared by the whole process, so it is reset on both sides of a test to keep
  // one test's pollers out of the next one's hasPollers() checks. By TearDown the clients and
  // servers local to the test body are already destroyed.
  void SetUp() override { RunLoop::main().reset(); }
  void TearDown() override { RunLoop::main().reset(); }
};

}  // namespace

TEST_F(HttpClientTest, GetDeliversTheReplyOnceOnTheLoopAndStopsPolling) {
  TestHttpServer server([](const Request&) { return TestHttpServer::reply(200, "caf\xc3\xa9\n"); });
  HttpOptions options;
  options.userAgent = "Soltarin-test/2";
  HttpClient client(options);
  Outcome o;
  HttpRequest request =
      client.get(server.url("/dlc/message_decks_desktop_en.xml"), o.onReply(), o.onFailure());
  // The caller can rely on having the returned handle before any callback runs.
  EXPECT_FALSE(o.done()) << "callback ran inside get()";
  EXPECT_TRUE(request.pending());
  EXPECT_TRUE(RunLoop::main().hasPollers());

  ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
  // Extra passes after the outcome: a reply delivered twice would make the count 2 here.
  pumpFrames(3);
  EXPECT_EQ(o.replies, 1);
  EXPECT_EQ(o.failures, 0);
  EXPECT_EQ(o.text, "caf\xc3\xa9\n");
  EXPECT_FALSE(request.pending());
  EXPECT_FALSE(RunLoop::main().hasPollers());
  EXPECT_EQ(client.inFlight(), 0u);

  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/dlc/message_decks_desktop_en.xml");
  // Header names are stored in lower case. Indexing a missing one yields an empty string, so an
  // absent header fails the comparison.
  EXPECT_EQ(seen[0].headers["user-agent"], "Soltarin-test/2");
}

// An empty 204 still counts as a reply, and a body that ends with the connection is complete. The
// 301 carries no Location, so there is nothing to follow and its own status decides: a failure
// that names 301.
TEST_F(HttpClientTest, OnlyA2xxStatusIsAReply) {
  struct Case {
    Reply reply;
    bool ok;
    std::string expect;  // reply text, or a piece of the failure reason
  };
  const Case cases[] = {
      {TestHttpServer::reply(200, "fine"), true, "fine"},
      {TestHttpServer::reply(204, ""), true, ""},
      {TestHttpServer::unsized(200, "until close"), true, "until close"},
      {TestHttpServer::reply(404, "<html>no such file</html>"), false, "404"},
      {TestHttpServer::reply(500, ""), false, "500"},
      {TestHttpServer::reply(301, "moved, but nowhere"), false, "301"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.raw);
    TestHttpServer server([&](const Request&) { return c.reply; });
    // Declared after the server, so the client is destroyed first and the server outlives its
    // connections.
    HttpClient client;
    Outcome o;
    // The returned handle is dropped at once and the request still completes: letting go of a
    // handle does not cancel it.
    client.get(server.url("/x"), o.onReply(), o.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
    if (c.ok) {
      EXPECT_EQ(o.replies, 1);
      EXPECT_EQ(o.text, c.expect);
    } else {
      EXPECT_EQ(o.failures, 1);
      EXPECT_NE(o.reason.find(c.expect), std::string::npos) << o.reason;
    }
    EXPECT_EQ(o.replies + o.failures, 1);
  }
}

// With a third callback, a status outside 2xx goes there with its body and onFailure stays silent.
// A request that ends without a usable reply, such as one over the size cap, still goes to
// onFailure.
TEST_F(HttpClientTest, APostThatReadsRefusalsGetsTheirStatusAndBodyAndStillFailsWithoutAReply) {
  struct Case {
    Reply reply;
    long status;  // 0: a reply
    std::string body;
  };
  const Case cases[] = {
      {TestHttpServer::reply(200, "result=1"), 0, "result=1"},
      {TestHttpServer::reply(400, "result=0&reason=email"), 400, "result=0&reason=email"},
      {TestHttpServer::unsized(429, "result=0&reason=limit"), 429, "result=0&reason=limit"},
      {TestHttpServer::reply(503, ""), 503, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.raw);
    TestHttpServer server([&](const Request&) { return c.reply; });
    HttpClient client;
    Outcome o;
    long status = 0;
    std::string body;
    int refusals = 0;
    // An empty header name and value are accepted here, unlike the malformed headers tested
    // further down.
    client.post(server.url("/s"), "", "", "", o.onReply(), o.onFailure(),
                [&](long pStatus, const std::string& pBody) {
                  ++refusals;
                  status = pStatus;
                  body = pBody;
                });
    ASSERT_TRUE(pumpUntil([&] { return o.done() || refusals > 0; }));
    pumpFrames(3);
    EXPECT_EQ(o.failures, 0);
    EXPECT_EQ(o.replies + refusals, 1);
    // For the 200 case the refusal callback has not run, so status is still 0 and matches the 0 in
    // the table; the body is then looked for in the reply text.
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(c.status ? body : o.text, c.body);
  }
  // The cap holds for a refusal's body too.
  TestHttpServer big(
      [](const Request&) { return TestHttpServer::reply(400, std::string(5000, 'x')); });
  HttpOptions options;
  // The body of 5000 bytes is five times this cap. The result must be a plain failure, not a
  // refusal carrying the first 1000 bytes.
  options.maxReplyBytes = 1000;
  HttpClient client(options);
  Outcome o;
  int refusals = 0;
  client.post(big.url("/s"), "", "", "", o.onReply(), o.onFailure(),
              [&](long, const std::string&) { ++refusals; });
  ASSERT_TRUE(pumpUntil([&] { return o.done() || refusals > 0; }));
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(refusals, 0);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToWebAddressesAndOnlySoFar) {
  // The server's own address, known once it listens and read on its thread.
  std::mutex selfMutex;
  std::string self;
  auto base = [&] {
    std::lock_guard<std::mutex> lock(selfMutex);
    return self;
  };
  TestHttpServer server([&](const Request& r) {
    if (r.target == "/moved") return TestHttpServer::redirect(base() + "/final");
    if (r.target == "/final") return TestHttpServer::reply(200, "arrived");
    // The redirect answer is itself the one request counted for this case and for /ftp: the client
    // must fail there instead of going on to another scheme.
    if (r.target == "/file") return TestHttpServer::redirect("file:///etc/passwd");
    if (r.target == "/ftp") return TestHttpServer::redirect("ftp://127.0.0.1/x");
    if (r.target == "/loop") return TestHttpServer::redirect(base() + "/loop");
    return TestHttpServer::reply(404, "");
  });
  {
    // Filled in before the first request is made, so the script cannot build a redirect from an
    // empty base.
    std::lock_guard<std::mutex> lock(selfMutex);
    self = server.url("");
  }
  HttpOptions options;
  options.maxRedirects = 3;
  HttpClient client(options);

  struct Case {
    std::string path;
    bool ok;
    size_t requests;  // reaching the server, this case included
  };
  const Case cases[] = {
      {"/moved", true, 2},
      {"/file", false, 1},
      {"/ftp", false, 1},
      {"/loop", false, 4},  // the first request and three redirects
  };
  // The server's list grows over the whole test, so each case is measured as a difference. The
  // totals run 2, 3, 4 and 8, which gives 2, 1, 1 and 4 requests.
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Outcome o;
    client.get(server.url(c.path), o.onReply(), o.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
    EXPECT_EQ(o.replies, c.ok ? 1 : 0);
    EXPECT_EQ(o.failures, c.ok ? 0 : 1);
    if (c.ok) {
      EXPECT_EQ(o.text, "arrived");
    }
    size_t now = server.requests().size();
    EXPECT_EQ(now - before, c.requests);
    before = now;
  }
}

// One client takes the whole list, so a refused address must not spoil the requests after it.
// Besides foreign schemes, the list holds a space, a line break, an empty string and an address
// with no scheme.
TEST_F(HttpClientTest, AddressesOtherThanHttpFailWithoutARequest) {
  HttpClient client;
  for (const std::string url :
       {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "http://127.0.0.1/a b",
        "http://127.0.0.1/\r\nHost: x", "", "127.0.0.1/no-scheme"}) {
    SCOPED_TRACE(url);
    Outcome o;
    client.get(url, o.onReply(), o.onFailure());
    // Even an address that can be turned down on sight is reported from the loop, so callers see
    // the same order of events as with a real request.
    EXPECT_FALSE(o.done()) << "failed inside get()";
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(o.replies, 0);
  }
  // The client is still alive here: it must stop polling when it runs out of requests, not only
  // when it is destroyed.
  EXPECT_FALSE(RunLoop::main().hasPollers());
}

TEST_F(HttpClientTest, RefusedConnectionIsAFailure) {
  // Bound but not listening: connections to it are refused, and no one else can take the port.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which asks the system to pick a free one; getsockname
  // then reads back which port that was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";

  HttpClient client;
  Outcome o;
  client.get(url, o.onReply(), o.onFailure());
  ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
  // Closed only after the outcome, so the port stays reserved for as long as the client may be
  // connecting to it.
  close(fd);
  EXPECT_EQ(o.failures, 1);
  EXPECT_FALSE(o.reason.empty());
  EXPECT_FALSE(RunLoop::main().hasPollers());
}

TEST_F(HttpClientTest, AStalledServerTimesOut) {
  // The server reads the request and then sends nothing, so only the client's own time limit of
  // 300 ms can end the wait, far inside the 10 seconds that pumpUntil allows.
  TestHttpServer server([](const Request&) { return Reply{"", true}; });
  HttpOptions options;
  options.totalTimeout = std::chrono::milliseconds(300);
  HttpClient client(options);
  Outcome o;
  client.get(server.url("/slow"), o.onReply(), o.onFailure());
  ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
  EXPECT_EQ(o.failures, 1);
  EXPECT_NE(o.reason.find("timed out"), std::string::npos) << o.reason;
  EXPECT_TRUE(server.waitForClosed(1, 10)) << "connection left open after the timeout";
}

// The cap is inclusive: with a limit of 1000, a body of 1000 bytes is delivered whole and one of
// 1001 fails. Both sizes are sent with and without a Content-Length, since the length is known at
// different moments.
TEST_F(HttpClientTest, RepliesOverTheCapFail) {
  struct Case {
    Reply reply;
    bool ok;
  };
  const std::string fits(1000, 'a');
  const std::string over(1001, 'a');
  const Case cases[] = {
      {TestHttpServer::reply(200, fits), true},
      {TestHttpServer::unsized(200, fits), true},
      {TestHttpServer::reply(200, over), false},    // announced: refused up front
      {TestHttpServer::unsized(200, over), false},  // found out while receiving
  };
  HttpOptions options;
  options.maxReplyBytes = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.raw.substr(0, 80));
    TestHttpServer server([&](const Request&) { return c.reply; });
    HttpClient client(options);
    Outcome o;
    client.get(server.url("/big"), o.onReply(), o.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
    EXPECT_EQ(o.replies, c.ok ? 1 : 0);
    if (c.ok) {
      EXPECT_EQ(o.text, fits);
    } else {
      EXPECT_NE(o.reason.find("larger than 1000"), std::string::npos) << o.reason;
    }
  }
}

TEST_F(HttpClientTest, AnEndlessReplyIsAbortedWhileItArrives) {
  // 256 shifted left by 20 is 268435456 bytes (256 MiB), far more than the default cap of 1048576.
  const size_t stream = size_t{256} << 20;
  TestHttpServer server([&](const Request&) {
    Reply r = TestHttpServer::unsized(200, "");
    r.streamBytes = stream;
    return r;
  });
  HttpClient client;  // the default cap, 1 MiB
  Outcome o;
  client.get(server.url("/endless"), o.onReply(), o.onFailure());
  ASSERT_TRUE(pumpUntil([&] { return o.done(); }, 30));
  EXPECT_EQ(o.failures, 1);
  EXPECT_NE(o.reason.find("larger than 1048576"), std::string::npos) << o.reason;
  // Waits for the connection to end before reading lastSent(), so that the count is final.
  ASSERT_TRUE(server.waitForClosed(1, 30));
  // The bound is 128 MiB and not the cap itself, because the server can send more than the client
  // reads: socket buffers on both sides take up data as well.
  EXPECT_LT(server.lastSent(), stream / 2) << "the client read on past the cap";
}

TEST_F(HttpClientTest, PostSendsTheOneHeaderAndTheBody) {
  TestHttpServer server([](const Request&) { return TestHttpServer::reply(200, "result=1"); });
  HttpClient client;
  // The second, empty body must still go out as a POST with a Content-Length of 0. In the first,
  // the accented letter is two bytes, and the length is counted in bytes.
  const std::string bodies[] = {"My topic & more = caf\xc3\xa9\nsecond line", ""};
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    Outcome o;
    client.post(server.url("/apps/soltarin/sendreading.php?card1=5&type=1&lang=en"), "Content-type",
                "application/octet-stream", body, o.onReply(), o.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
    EXPECT_EQ(o.text, "result=1");
    Request r = server.requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/apps/soltarin/sendreading.php?card1=5&type=1&lang=en");
    EXPECT_EQ(r.headers["content-type"], "application/octet-stream");
    EXPECT_EQ(r.headers["content-length"], std::to_string(body.size()));
    // libcurl can add an Expect header to a POST by itself and then hold the body back for the
    // server's go-ahead; the client must not send one. The test uses count() because indexing
    // would insert the name.
    EXPECT_EQ(r.headers.count("expect"), 0u);
    EXPECT_EQ(r.body, body);
  }
}

TEST_F(HttpClientTest, AHeaderThatCouldSplitTheRequestIsRefused) {
  TestHttpServer server([](const Request&) { return TestHttpServer::reply(200, "ok"); });
  HttpClient client;
  // A line break inside a name or value would end the header line and turn the rest into a header
  // of its own. A name with a space is not a valid header name either. These must fail before
  // anything is sent, so the server's list stays empty to the end.
  const std::pair<std::string, std::string> headers[] = {
      {"Content-type", "text/plain\r\nX-Injected: 1"},
      {"Content-type", "text/plain\nX-Injected: 1"},
      {"Content-type: x\r\nX-Injected", "1"},
      {"Bad Name", "1"},
  };
  for (const auto& [name, value] : headers) {
    SCOPED_TRACE(name + " / " + value);
    Outcome o;
    client.post(server.url("/p"), name, value, "body", o.onReply(), o.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return o.done(); }));
    EXPECT_EQ(o.failures, 1);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  TestHttpServer server([](const Request& r) {
    if (r.target == "/slow") return Reply{"", true};
    return TestHttpServer::reply(200, "ok");
  });
  HttpClient client;

  // In flight: the connection is dropped and nothing is called.
  Outcome slow;
  HttpRequest inFlight = client.get(server.url("/slow"), slow.onReply(), slow.onFailure());
  // Waits until the server has the request, so the cancel meets an open connection and not a
  // request still waiting to start.
  ASSERT_TRUE(pumpUntil([&] { return !server.requests().empty(); }));
  inFlight.cancel();
  EXPECT_FALSE(inFlight.pending());
  // Cancelling takes effect at once: the count is zero before the loop has run again.
  EXPECT_EQ(client.inFlight(), 0u);
  EXPECT_TRUE(server.waitForClosed(1, 10));

  // Both outcomes known in the same frame; the first cancels the second.
  Outcome second;
  HttpRequest secondRequest;
  // Neither address can be fetched, so both requests only wait for the loop to report their
  // failure. The callback refers to secondRequest, which is assigned on the next statement; that
  // works because get() does not call back by itself. The second failure must be dropped even
  // though it is already due.
  client.get(
      "file:///first", [](const std::string&) {},
      [&](const std::string&) { secondRequest.cancel(); });
  secondRequest = client.get("file:///second", second.onReply(), second.onFailure());
  pumpFrames(5);

  EXPECT_FALSE(slow.done());
  EXPECT_FALSE(second.done());
  EXPECT_FALSE(RunLoop::main().hasPollers());
}

TEST_F(HttpClientTest, CallbacksMayStartRequestsOrDestroyTheClient) {
  TestHttpServer server([](const Request& r) { return TestHttpServer::reply(200, r.target); });
  // Held by pointer so that a callback can destroy the client further down.
  auto client = std::make_unique<HttpClient>();

  Outcome chained;
  // The second request is made from inside the first one's reply callback, so the client must cope
  // with its set of requests growing while it delivers. The null failure callback is allowed.
  client->get(
      server.url("/one"),
      [&](const std::string&) {
        client->get(server.url("/two"), chained.onReply(), chained.onFailure());
      },
      nullptr);
  ASSERT_TRUE(pumpUntil([&] { return chained.done(); }));
  EXPECT_EQ(chained.text, "/two");

  // Both fail in the same frame; the first destroys the client, so the second stays silent.
  Outcome after;
  // The client is destroyed inside a callback it is running itself, so the code that delivers
  // outcomes must not touch the client once a callback returns.
  client->get("file:///a", nullptr, [&](const std::string&) { client.reset(); });
  client->get("file:///b", after.onReply(), after.onFailure());
  pumpFrames(3);
  EXPECT_EQ(client, nullptr);
  EXPECT_FALSE(after.done());
  EXPECT_FALSE(RunLoop::main().hasPollers());
}

// The Outcome lives outside the client's scope, so a late callback would be counted there. The
// server sees the connection close before the loop is pumped again, so the drop does not depend on
// another pass.
TEST_F(HttpClientTest, DestroyingTheClientDropsItsRequestsSilently) {
  TestHttpServer server([](const Request&) { return Reply{"", true}; });
  Outcome o;
  {
    HttpClient client;
    client.get(server.url("/slow"), o.onReply(), o.onFailure());
    ASSERT_TRUE(pumpUntil([&] { return !server.requests().empty(); }));
  }
  EXPECT_TRUE(server.waitForClosed(1, 10));
  pumpFrames(3);
  EXPECT_FALSE(o.done());
  EXPECT_FALSE(RunLoop::main().hasPollers());
}

TEST_F(HttpClientTest, RequestsMadeWhileTheLibraryOpensAreSentOnceItIsOpen) {
  TestHttpServer server([](const Request&) { return TestHttpServer::reply(200, "opened"); });
  Outcome dropped;
  {
    // Gone before its library is open: nothing is sent and nothing calls back.
    CurlLibrary library("libcurl.so.4");
    HttpClient client(HttpOptions(), library);
    client.get(server.url("/dropped"), dropped.onReply(), dropped.onFailure());
  }
  // Libraries of their own, so the requests are made the moment opening has begun on its
  // thread, however many clients this process has made before.
  CurlLibrary library("libcurl.so.4");
  // Declared after the library it refers to, so it is destroyed before it.
  HttpClient client(HttpOptions(), library);
  Outcome got, posted, refused;
  client.get(server.url("/g"), got.onReply(), got.onFailure());
  client.post(server.url("/p"), "Content-type", "text/plain", "body", posted.onReply(),
              posted.onFailure());
  client.get("ftp://127.0.0.1/x", refused.onReply(), refused.onFailure());
  EXPECT_FALSE(got.done() || posted.done() || refused.done()) << "called back inside a request";
  // Requests held back until the library opens already count as in flight, and so does the ftp one
  // that is bound to fail.
  EXPECT_EQ(client.inFlight(), 3u);
  EXPECT_TRUE(RunLoop::main().hasPollers());

  ASSERT_TRUE(pumpUntil([&] { return got.done() && posted.done() && refused.done(); }));
  pumpFrames(3);
  EXPECT_EQ(library.state(), CurlLibrary::State::Open);
  EXPECT_EQ(got.replies, 1);
  EXPECT_EQ(got.text, "opened");
  EXPECT_EQ(posted.replies, 1);
  EXPECT_EQ(refused.failures, 1);
  // The address is still judged for itself after the wait, with its own reason. The server's list
  // then holds two requests: neither this one nor /dropped reached it.
  EXPECT_EQ(refused.reason, "not an http or https address");
  EXPECT_FALSE(dropped.done());
  EXPECT_FALSE(RunLoop::main().hasPollers());
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  // The two requests may arrive in either order, so each is checked by its target and not by its
  // place in the list.
  for (const Request& r : seen) {
    EXPECT_TRUE(r.target == "/g" ? r.method == "GET"
                                 : r.target == "/p" && r.method == "POST" && r.body == "body")
        << r.method << " " << r.target;
  }
}

TEST_F(HttpClientTest, AForkWhileTheSharedLibraryStartsOpeningWaitsForTheOpeningWhole) {
  // The child's exit status: whether it found the library open.
  auto forkAndLook = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(CurlLibrary::shared().state() == CurlLibrary::State::Open ? 0 : 1);
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  };
  // Forks while another thread starts the opening: the fork handler looks at the opening
  // thread as it is being set, which the thread sanitizer's build reports unless ordered.
  std::thread starter([] { CurlLibrary::shared().preload(); });
  // While the starter may not have run yet, both 0 and 1 are right answers; only -1, a child that
  // could not be made or died, fails.
  for (int i = 0; i < 20; ++i) EXPECT_GE(forkAndLook(), 0);
  starter.join();
  // Once it has started, no child is forked before the opening has finished.
  EXPECT_EQ(forkAndLook(), 0);
  EXPECT_NE(CurlLibrary::shared().ready(), nullptr);
}

TEST_F(HttpClientTest, AHeadlessFrameWaitsForTheLibraryOnlyForRequestsSomeoneWaitsOn) {
  TestHttpServer server([](const Request&) { return TestHttpServer::reply(200, "here"); });
  // What the headless host does before each frame: a request made while the library opens
  // holds the next frame until it is open, so it starts at that frame on every run.
  CurlLibrary pinned("libcurl.so.4");
  HttpClient client(HttpOptions(), pinned);
  Outcome asked;
  client.get(server.url("/asked"), asked.onReply(), asked.onFailure());
  // The loop is not pumped between the request and the next check, so it is this call that must
  // wait until the library is open.
  pinned.finishPreload();
  EXPECT_EQ(pinned.state(), CurlLibrary::State::Open);
  // A background request holds nothing up, and is still sent once the library is open.
  CurlLibrary unpinned("libcurl.so.4");
  HttpOptions background;
  background.background = true;
  HttpClient checker(background, unpinned);
  Outcome checked;
  checker.get(server.url("/checked"), checked.onReply(), checked.onFailure());
  // The state is not checked after this call: the library may or may not be open by now, and the
  // loop below finishes the work in either case.
  unpinned.finishPreload();
  ASSERT_TRUE(pumpUntil([&] { return asked.done() && checked.done(); }));
  EXPECT_EQ(asked.text, "here");
  EXPECT_EQ(checked.text, "here");
}

TEST_F(HttpClientTest, WithoutAUsableLibraryEveryRequestFailsAsWhenNoHandleCanBeMade) {
  TestHttpServer server([](const Request&) { return TestHttpServer::reply(200, "unreachable"); });
  struct Case {
    const char* file;
    const char* why;  // a piece of the library's failure
  };
  // The first file cannot be loaded at all, so the failure names the file. The second loads but
  // lacks libcurl's functions, so the failure names the first one missed.
  const Case cases[] = {
      {"libsoltarin-absent-curl.so.4", "libsoltarin-absent-curl.so.4"},
      // Opens, but is no libcurl.
      {"libm.so.6", "curl_global_init"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CurlLibrary library(c.file);
    HttpClient client(HttpOptions(), library);
    Outcome got, posted;
    client.get(server.url("/g"), got.onReply(), got.onFailure());
    client.post(server.url("/p"), "", "", "body", posted.onReply(), posted.onFailure());
    EXPECT_FALSE(got.done() || posted.done()) << "failed inside a request";
    ASSERT_TRUE(pumpUntil([&] { return got.done() && posted.done(); }));
    for (const Outcome* o : {&got, &posted}) {
      EXPECT_EQ(o->failures, 1);
      EXPECT_EQ(o->replies, 0);
      // The client gives one fixed reason whatever went wrong; the detail is kept in the library's
      // failure().
      EXPECT_EQ(o->reason, "could not create a request");
    }
    EXPECT_EQ(library.state(), CurlLibrary::State::Failed);
    EXPECT_NE(library.failure().find(c.why), std::string::npos) << library.failure();

    // By now the library is known to have failed, so this request has no opening to wait for. Its
    // failure must still come from the loop and not from inside get().
    Outcome later;
    client.get(server.url("/later"), later.onReply(), later.onFailure());
    EXPECT_FALSE(later.done());
    ASSERT_TRUE(pumpUntil([&] { return later.done(); }));
    EXPECT_EQ(later.reason, "could not create a request");
    pumpFrames(3);
    EXPECT_FALSE(RunLoop::main().hasPollers());
    EXPECT_EQ(client.inFlight(), 0u);
  }
  EXPECT_TRUE(server.requests().empty());
}
