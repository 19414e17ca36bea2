/*
 * Starts the whole application several times over one storage folder and checks when a message
 * published on a local HTTP server is requested, shown, stored and acted on. A test puts XML from
 * `messageXml` on the server with `publish`, calls `run`, then inspects `alert`, `storedDate` and
 * `opened`. `run` tears down the previous run first and returns once the message request has
 * settled, so the checks need no waiting of their own. The last test skips `run` and calls the
 * configuration and the web service directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Launcher.h"
#include "app/Main.h"
#include "app/Settings.h"
#include "app/oEngine.h"
#include "io/TempDir.h"
#include "larkmoss/tools/NotificationsManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/WebServices.h"
#include "net/TestHttpServer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/ModalPanel.h"
#include "platform/net/UrlOpener.h"
#include "support/AppAssets.h"

using larkmoss::tools::NotificationsManager;
using larkmoss::tools::WebServices;
using platform::AlertDialog;

namespace {

// The arguments go into the XML unescaped, so a value with `&` or `<` would damage the document.
// An empty `pChoice2` or `pUrl` still leaves its element in place, while an empty `pExclude`
// leaves the element out.
std::string messageXml(const std::string& pDate, const std::string& pChoice2 = "",
                       const std::string& pUrl = "https://www.larkmoss.example/offer/",
                       const std::string& pExclude = "") {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><Title>News</Title>"
      "<Text>A new deck is out.</Text><Choice1>See it</Choice1><Choice2>" +
      pChoice2 + "</Choice2><Url>" + pUrl + "</Url><Date>" + pDate + "</Date>";
  if (!pExclude.empty()) xml += "<Exclude>" + pExclude + "</Exclude>";
  return xml + "</Message>";
}

// Runs of the whole application on one device, one after the other, against a message server
// on 127.0.0.1 whose files the case sets; the stored record carries over between runs.
class ServerMessageTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* v :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
  }
  void SetUp() override {
    // These folders are process-wide and a run points them elsewhere; `TearDown` puts them back so
    // later tests don't inherit them.
    _oldApp = platform::AppPaths::shared().applicationFolder();
    _oldStorage = platform::AppPaths::shared().storageFolder();
    testsupport::resetApplication();
  }
  void TearDown() override {
    // The run ends before the folders are restored, so whatever the application does while closing
    // still meets the test's own folder. The opener's handler captures this fixture and must not
    // outlive it.
    endRun();
    platform::UrlOpener::setHandler(nullptr);
    platform::AppPaths::shared().setApplicationFolder(_oldApp);
    platform::AppPaths::shared().setStorageFolder(_oldStorage);
  }

  void publish(const std::string& pFile, const std::string& pXml) {
    // The lock is needed because the server's handler looks files up on its own thread.
    std::lock_guard<std::mutex> lock(_filesMutex);
    _files["/dlc/" + pFile] = pXml;
  }
  void unpublish(const std::string& pFile) {
    std::lock_guard<std::mutex> lock(_filesMutex);
    _files.erase("/dlc/" + pFile);
  }
  TestHttpServer& server() {
    // Made on first use and kept until the fixture goes, so its port and its list of requests
    // carry over from run to run. The whole request target must equal a published path; anything
    // else gets a 404.
    if (!_server)
      _server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request& r) {
        std::lock_guard<std::mutex> lock(_filesMutex);
        auto it = _files.find(r.target);
        if (it == _files.end()) return TestHttpServer::reply(404, "not found");
        return TestHttpServer::reply(200, it->second, "Content-Type: application/xml\r\n");
      });
    return *_server;
  }

  // One run to the main menu and, when one is asked for, to the reply of the message request.
  void run(const std::string& pDevice = "android") {
    // Ends the previous run before the next one is configured; storage is left alone, which is
    // what makes the next start a second run. A failed ASSERT below leaves `run` but not the test
    // that called it.
    endRun();
    auto profile = platform::DeviceProfile::byName(pDevice);
    _host = std::make_unique<platform::HeadlessHost>(profile->stageWidth(), profile->stageHeight());
    platform::LaunchOptions o;
    o.device = pDevice;
    o.appDir = SOLTARIN_BINARY_DIR;
    o.dataDir = storage.path();
    // An empty `serverBase` means the fixture's own server; a test sets it to point the
    // application elsewhere.
    o.server = serverBase.empty() ? server().url("/") : serverBase;
    std::string error;
    ASSERT_TRUE(app::Launcher::configure(o, error)) << error;
    _main = app::Launcher::start(*_host);
    // Each run has its own runtime, and the opener is part of it.
    platform::UrlOpener::setHandler([this](const std::string& pUrl) {
      opened.push_back(pUrl);
      return true;
    });
    auto& loop = platform::RunLoop::main();
    // The pass count bounds the wait, so an engine that never gets going ends in the failed
    // assertion below and not in a hang.
    for (int i = 0; i < 3000 && !_main->engine()->running(); ++i) {
      loop.waitForWork(0.002);
      _host->step();
    }
    ASSERT_TRUE(_main->engine()->running());
    // The message is asked for once the menu has been drawn.
    _host->renderFrame();
    _host->step();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // `exists()` is asked first, so a run that has made no web service counts as settled.
    // Otherwise the loop goes on until the request is no longer pending or 20 seconds have passed,
    // and the assertion after it tells the two apart.
    while (WebServices::exists() && WebServices::instance().pending() &&
           std::chrono::steady_clock::now() < deadline) {
      loop.runPending();
      loop.waitForWork(0.002);
    }
    ASSERT_FALSE(WebServices::exists() && WebServices::instance().pending());
    _host->advanceFrames(2);
  }
  void endRun() {
    // Works with no run in progress too, as `SetUp`, `TearDown` and the first `run` need. The
    // application goes before the host, because it was started on a reference to that host.
    platform::ModalPanel::closeAllPanels();
    _main.reset();
    _host.reset();
    testsupport::resetApplication();
  }

  // The server message's alert on show, if any (the rating prompt may be up too).
  std::shared_ptr<AlertDialog> alert() {
    // Searches from the top of the stage down. The title is what tells this alert from others, so
    // it must stay the same as the `Title` in `messageXml`. Needs a host, so call it after `run`.
    for (int i = _host->stage().numChildren() - 1; i >= 0; --i)
      if (auto a = std::dynamic_pointer_cast<AlertDialog>(_host->stage().childAt(i)))
        if (a->isOpen() && a->title() == "News") return a;
    return nullptr;
  }
  nlohmann::json storedDate() {
    // Pending saves are finished first, or the file could still hold the earlier record. A key
    // missing from the file reads as null, which is how the tests recognise that no message was
    // stored.
    app::ApplicationManager::instance().finishSaves();
    return nlohmann::json::parse(storage.read("AppStatus.json"))["lastServerMessageDate"];
  }
  size_t messageRequests() {
    size_t n = 0;
    for (const auto& r : server().requests())
      if (r.target.rfind("/dlc/", 0) == 0) ++n;
    return n;
  }
  void tapOption(int pIndex) {
    // Looks the alert up again and uses it unchecked, so it must be open when this is called.
    auto button = alert()->button(pIndex);
    auto r = button->getBounds(nullptr);
    _host->tap(r.x + r.width / 2, r.y + r.height / 2);
  }
  void shot(const std::string& pName) {
    // Pictures are written just when the variable names a folder; otherwise this does nothing.
    const char* dir = std::getenv("SOLTARIN_SHOTS");
    if (dir && *dir) _host->snapshot(std::string(dir) + "/" + pName + ".png");
  }

  // Each test has its own fixture and so its own folder, which makes its first `run` a first run
  // for the application.
  TempDir storage;
  std::string serverBase;
  std::vector<std::string> opened;
  std::unique_ptr<platform::HeadlessHost> _host;

 private:
  std::mutex _filesMutex;
  std::map<std::string, std::string> _files;
  // After the files it serves: its thread stops before they go.
  std::unique_ptr<TestHttpServer> _server;
  // Declared after `_host`, so it is destroyed before it, the same order as in `endRun`.
  std::shared_ptr<app::Main> _main;
  std::string _oldApp, _oldStorage;
};

TEST_F(ServerMessageTest, FromTheSecondRunAMessageIsShownOnceUntilItsDateTextChanges) {
  const std::string file = "message_decks_google_en.xml";
  publish(file, messageXml("2024-06-01"));

  run();
  EXPECT_EQ(messageRequests(), 0u) << "no request on the first run";
  EXPECT_EQ(alert(), nullptr);
  EXPECT_TRUE(storedDate().is_null());

  // Same storage as before, so the application now counts this as a later run and asks for the
  // message.
  run();
  ASSERT_EQ(messageRequests(), 1u);
  EXPECT_EQ(server().requests().back().method, "GET");
  EXPECT_EQ(server().requests().back().target, "/dlc/" + file);
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->title(), "News");
  EXPECT_EQ(shown->message(), "A new deck is out.");
  ASSERT_EQ(shown->options().size(), 1u) << "an empty Choice2: one button";
  EXPECT_EQ(shown->options()[0].label, "See it");
  shot("server-message-one-button");
  // Stored as soon as shown, before any answer.
  EXPECT_EQ(storedDate(), "2024-06-01");
  tapOption(0);
  EXPECT_TRUE(opened.empty()) << "the Url of a one-button message is ignored";

  run();
  EXPECT_EQ(messageRequests(), 2u);
  EXPECT_EQ(alert(), nullptr) << "the same date text again";

  // An earlier day, but another text: shown.
  publish(file, messageXml("2023-01-15"));
  run();
  ASSERT_TRUE(alert());
  EXPECT_EQ(storedDate(), "2023-01-15");
}

TEST_F(ServerMessageTest, TwoButtonsOpenTheUrlOnTheFirstChoiceOnlyAndOnlyForAWebAddress) {
  const std::string file = "message_decks_google_en.xml";
  // Uses up the first run, which makes no request, so that the first case already gets its
  // message.
  run();
  struct Case {
    const char* url;
    int option;
    std::vector<std::string> opened;
  } cases[] = {
      {"https://www.larkmoss.example/offer/", 0, {"https://www.larkmoss.example/offer/"}},
      {"https://www.larkmoss.example/offer/", 1, {}},
      {"javascript:alert(1)", 0, {}},
      {"file:///etc/passwd", 0, {}},
      {"--help", 0, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " option " + std::to_string(c.option));
    // Each case needs a text not stored before, or its message would be held back as already seen.
    // The values `message 1`, `message 2` and so on are not dates, so the application has to treat
    // the field as plain text.
    const std::string date = "message " + std::to_string(++n);
    publish(file, messageXml(date, "Later", c.url));
    opened.clear();
    run();
    auto shown = alert();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->options().size(), 2u);
    EXPECT_EQ(shown->options()[0].label, "See it");
    EXPECT_EQ(shown->options()[1].label, "Later");
    EXPECT_EQ(storedDate(), date) << "stored before the answer";
    if (n == 1) shot("server-message-two-buttons");
    tapOption(c.option);
    // `shown` keeps the alert object alive after it closes, so its state can still be read.
    EXPECT_FALSE(shown->isOpen());
    EXPECT_EQ(opened, c.opened);
  }
}

TEST_F(ServerMessageTest, ExcludedMissingDamagedOrUnreachableMessagesShowAndStoreNothing) {
  const std::string file = "message_decks_google_en.xml";
  run();
  // The application's id must be found inside a list with mixed separators and inside a longer
  // bracketed form, while `com.larkmoss.other`, which shares its beginning, must not count as a
  // match.
  struct Case {
    const char* name;
    std::string xml;  // "" for no file on the server
    bool shown;
  } cases[] = {
      {"excluded among others",
       messageXml("d1", "", "", "com.other.app, com.larkmoss.soltarin;com.more"), false},
      {"excluded in another form", messageXml("d2", "", "", "[air.com.larkmoss.soltarin]"), false},
      {"another app excluded", messageXml("d3", "", "", "com.larkmoss.other"), true},
      {"no file", "", false},
      {"not XML", "<Message><Title>News</Title>", false},
  };
  // Follows what should be in storage. It is empty for the two excluded cases, so null is
  // expected; the third case sets it to `d3`, and the missing file, the damaged file and the
  // unreachable server must all leave `d3` in place.
  std::string lastShown = "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.xml.empty())
      unpublish(file);
    else
      publish(file, c.xml);
    run();
    EXPECT_EQ(alert() != nullptr, c.shown);
    if (c.shown) lastShown = storedDate().get<std::string>();
    if (lastShown.empty()) {
      EXPECT_TRUE(storedDate().is_null());
    } else {
      EXPECT_EQ(storedDate(), lastShown);
    }
  }

  // No server at all: a port nobody listens on.
  serverBase = "http://127.0.0.1:9/";
  run();
  EXPECT_EQ(alert(), nullptr);
  EXPECT_EQ(storedDate(), lastShown);
}

TEST_F(ServerMessageTest, TheFileNamesThePlatformAndLanguageAndStoreBuildsAskOverPlainHttp) {
  struct Case {
    const char* device;
    const char* word;
  } cases[] = {{"ios", "ios"},       {"ios-notch", "ios"},   {"android", "google"},
               {"amazon", "amazon"}, {"windows", "desktop"}, {"mac", "desktop"},
               {"linux", "desktop"}, {"tablet", "ios"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // Configuring is enough to choose the platform word, so no application is started here. For
    // `amazon` the name comes out as `message_decks_amazon_fr.xml`.
    testsupport::resetApplication();
    platform::LaunchOptions o;
    o.device = c.device;
    o.dataDir = storage.path();
    std::string error;
    ASSERT_TRUE(app::Launcher::configure(o, error)) << error;
    EXPECT_EQ(NotificationsManager::messageFile("decks", "fr"),
              std::string("message_decks_") + c.word + "_fr.xml");
  }

  // The store builds take the HTTPS base in its plain form; the others keep it.
  const std::string secure = "https://127.0.0.1:" + std::to_string(server().port()) + "/";
  publish("message_decks_google_en.xml", messageXml("plain"));
  publish("message_decks_amazon_en.xml", messageXml("plain"));
  for (const char* device : {"android", "amazon", "ios"}) {
    SCOPED_TRACE(device);
    testsupport::resetApplication();
    platform::LaunchOptions o;
    o.device = device;
    o.dataDir = storage.path();
    o.server = secure;
    std::string error;
    ASSERT_TRUE(app::Launcher::configure(o, error)) << error;
    // TLS to a plain server fails its handshake only when the connection times out.
    ASSERT_TRUE(app::Settings::loadFromText(R"({"httpConnectTimeoutSeconds": 0.5})"));
    const size_t before = server().requests().size();
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // text. A failed request is thus a set `reply` holding nothing, and the loop below can tell it
    // from one still under way.
    std::optional<std::optional<std::string>> reply;
    WebServices::instance().lastServerMessageDate = std::nullopt;
    WebServices::instance().getServerMessage(
        NotificationsManager::messageFile("decks", "en"),
        [&reply](const std::optional<std::string>& pText) { reply = pText; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reply && std::chrono::steady_clock::now() < deadline) {
      platform::RunLoop::main().runPending();
      platform::RunLoop::main().waitForWork(0.002);
    }
    ASSERT_TRUE(reply);
    const bool plain = std::string(device) != "ios";
    // The two store builds get the text; `ios` keeps HTTPS, fails its handshake and must report
    // that with an empty result.
    EXPECT_EQ(reply->has_value(), plain);
    if (plain) {
      EXPECT_EQ(server().requests().size(), before + 1);
    }
  }
}

}  // namespace
