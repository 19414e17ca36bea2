/*
 * Runs the server's request handler inside the test process, so a test can pass it a request and
 * read both the reply and the mails that came of it. A test first adjusts the settings; its first
 * call() then builds the queue, the limiter and the handler from them, and later calls reuse
 * those. The reply arrives through a callback, which call() turns into a return value. Mails end
 * up in the recording delivery, whose list is guarded by a mutex so that it can be filled from a
 * thread other than the test's.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "io/TempDir.h"
#include "server/DeckTexts.h"
#include "server/MailDelivery.h"
#include "server/MailQueue.h"
#include "server/RateLimiter.h"
#include "server/ReadingCatalogue.h"
#include "server/RequestHandler.h"

// Takes every message and keeps it, or refuses them all.
class RecordingDelivery : public server::MailDelivery {
 public:
  struct Sent {
    std::string from, to, message;
  };
  bool deliver(const std::string& from, const std::string& to, const std::string& message,
               const server::MailHandover&, std::string* error) override {
    std::lock_guard<std::mutex> lock(_mutex);
    // A refused message returns before the list is touched, so sent() holds accepted messages
    // only. The reason is written through `error`, which must point to a string.
    if (refuse) {
      *error = "refused by the test";
      return false;
    }
    _sent.push_back({from, to, message});
    return true;
  }
  // Returns a copy made under the lock, so the caller can walk through it while further messages
  // arrive.
  std::vector<Sent> sent() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _sent;
  }
  bool refuse = false;

 private:
  std::mutex _mutex;
  std::vector<Sent> _sent;
};

// The deck and catalogue the application ships, a site folder of its own, and a handler whose
// e-mails go to a RecordingDelivery.
class ServerTest : public ::testing::Test {
 protected:
  static const server::DeckTexts& deck() {
    // Loaded on the first call and shared by the later tests of the process. A failed load is
    // reported in the test that made that first call, not again in the others.
    static server::DeckTexts d = [] {
      server::DeckTexts texts;
      std::string error;
      EXPECT_TRUE(texts.loadFile(SOLTARIN_SOURCE_DIR "/resources/CardsTexts.xml", &error)) << error;
      return texts;
    }();
    return d;
  }
  static const server::ReadingCatalogue& catalogue() {
    static server::ReadingCatalogue c = [] {
      server::ReadingCatalogue readings;
      std::string error;
      EXPECT_TRUE(readings.loadFile(SOLTARIN_SOURCE_DIR "/assets/CardReadings.xml", &error))
          << error;
      return readings;
    }();
    return c;
  }

  // Only fills in `setup`. The handler is left unbuilt so that the test body can still change the
  // values.
  void SetUp() override {
    std::filesystem::create_directories(site.file("dlc"));
    site.write("dlc/message_decks_desktop_en.xml", "<Message><Date>1</Date></Message>");
    setup.siteRoot = site.path();
    setup.picturesFolder = SOLTARIN_BINARY_DIR "/Assets";
    setup.baseUrl = "https://cards.example/";
    setup.mailFromAddress = "readings@cards.example";
  }

  // Builds the handler (after the test has changed `setup`, `mailsPerHour` or `queueSize`).
  server::RequestHandler& handler() {
    // Both numbers are read only at this point, so changing them after the first call() has no
    // effect. The queue and the limiter come first because the handler is given references to
    // them.
    if (!_handler) {
      _queue = std::make_unique<server::MailQueue>(delivery, 1, queueSize);
      _limiter = std::make_unique<server::RateLimiter>(mailsPerHour, std::chrono::hours(1));
      _handler =
          std::make_unique<server::RequestHandler>(setup, deck(), catalogue(), *_queue, *_limiter);
    }
    return *_handler;
  }

  server::HttpResponse call(const std::string& method, const std::string& target,
                            const std::string& body = "", const std::string& peer = "192.0.2.7",
                            std::map<std::string, std::string> headers = {}) {
    server::HttpRequest request{method, target, std::move(headers), body, peer};
    // The callback shares ownership of the promise because a reply may come after the wait below
    // has given up; it then still sets a live object.
    auto promise = std::make_shared<std::promise<server::HttpResponse>>();
    auto future = promise->get_future();
    handler().handle(request,
                     [promise](server::HttpResponse r) { promise->set_value(std::move(r)); });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "no reply to " << method << " " << target;
      return {};
    }
    return future.get();
  }

  // The handler goes before the queue it refers to, and both go while the rest of the fixture
  // still exists.
  void TearDown() override {
    _handler.reset();
    _queue.reset();
  }

  TempDir site;
  server::RequestHandler::Setup setup;
  std::shared_ptr<RecordingDelivery> delivery = std::make_shared<RecordingDelivery>();
  size_t mailsPerHour = 20;
  size_t queueSize = 16;

 private:
  std::unique_ptr<server::MailQueue> _queue;
  std::unique_ptr<server::RateLimiter> _limiter;
  std::unique_ptr<server::RequestHandler> _handler;
};

// The text of one part of a rendered message ("text/html" or "text/plain"), decoded.
std::string mailPart(const std::string& message, const std::string& type);
