#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "server/DeckTexts.h"
#include "server/HttpRequest.h"
#include "server/HttpResponse.h"
#include "server/ReadingCatalogue.h"
#include "server/SiteAddresses.h"
#include "server/StaticFiles.h"

namespace server {

class MailLimit;
class MailQueue;
class ServerMetrics;

// Answers the paths the application and the browsers of shared links use:
//   GET  dlc/..., more-apps/, the author's pages: files of the site folder
//   GET  pictures/Card-NN.jpg: the card pictures
//   GET  apps/readingsurl/readingdata<payload>: the page of a shared card
//   POST apps/soltarin/sendreading.php?...: the e-mail of a reading, or its content
//   GET  healthz, metrics: the operator's view of this instance
// Holds no state of its own; safe to call from several threads at once.
class RequestHandler {
 public:
  struct Setup {
    std::string siteRoot;
    std::string picturesFolder;
    std::string baseUrl;
    std::string mailFromName = "Soltarin";
    std::string mailFromAddress;
    // Peers whose X-Real-IP header names the client (a proxy in front of the server).
    std::set<std::string> trustedProxies;
    // From a request to its e-mail handed on: below the application's own timeout, so a
    // reading is never sent while its reader is told it failed.
    std::chrono::milliseconds deliveryTimeout{20'000};
    std::string version;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    ServerMetrics* metrics = nullptr;  // counts the e-mails and renders /metrics when set
  };
  using Reply = std::function<void(HttpResponse)>;

  // `mail` and `limit` outlive the handler.
  RequestHandler(Setup setup, const DeckTexts& deck, const ReadingCatalogue& catalogue,
                 MailQueue& mail, MailLimit& limit);

  // Calls `reply` exactly once: at once, or from a mail thread once an e-mail is handed on.
  void handle(const HttpRequest& request, Reply reply) const;
  // The address a request is counted under for the e-mail limit.
  std::string clientOf(const HttpRequest& request) const;

 private:
  HttpResponse serveFile(const HttpRequest& request, const std::string& path) const;
  HttpResponse findFile(const std::string& path) const;
  HttpResponse servePicture(const std::string& name) const;
  HttpResponse serveReadingPage(const std::string& payload) const;
  void serveEmailScript(const HttpRequest& request, const std::string& query, Reply reply) const;
  HttpResponse serveHealth() const;
  HttpResponse serveMetrics() const;
  void countMail(int status) const;

  Setup _setup;
  const DeckTexts& _deck;
  const ReadingCatalogue& _catalogue;
  MailQueue& _mail;
  MailLimit& _limit;
  SiteAddresses _site;
  StaticFiles _files;
};

}  // namespace server
