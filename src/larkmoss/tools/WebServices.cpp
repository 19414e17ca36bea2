/*
 * Fetches a message file and hands the receiver either its XML text or nothing. A new request
 * replaces the receiver and cancels the request before it. The reply is parsed here only to check
 * its form and compare its date; success and failure both end in _deliver, which empties the
 * receiver before calling it, so the receiver may ask for another message.
 */
#include "larkmoss/tools/WebServices.h"

#include <utility>

#include "larkmoss/tools/ServiceOwner.h"
#include "platform/base/XmlParser.h"

namespace larkmoss::tools {

namespace {

WebServices::Setup& currentSetup() {
  return ServiceOwner::current().configuration().section<WebServices::Setup>();
}

}  // namespace

void WebServices::setup(Setup pSetup) {
  currentSetup() = std::move(pSetup);
}

void WebServices::getServerMessage(const std::string& pFile,
                                   MessageCallback pServerMessageCallback) {
  _serverMessageCallback = std::move(pServerMessageCallback);
  const Setup& setup = currentSetup();
  // The client is kept, so httpOptions is asked for only when it is made, while the base path is
  // asked for on each request.
  if (!_client) {
    platform::HttpOptions options =
        setup.httpOptions ? setup.httpOptions() : platform::HttpOptions();
    // Nothing waits for the message: it is shown whenever it comes.
    options.background = true;
    _client = std::make_unique<platform::HttpClient>(options);
  }
  const std::string base = setup.serverBasePath ? setup.serverBasePath() : std::string();
  _request.cancel();
  // An empty base is no web address: the request fails from the loop like any other.
  _request = _client->get(base + MESSAGES_FOLDER + pFile,
                          _guard.guard([this](const std::string& pText) { _onReply(pText); }),
                          _guard.guard([this](const std::string&) { _deliver(std::nullopt); }));
}

void WebServices::_onReply(const std::string& pText) {
  auto document = platform::XmlParser::parse(pText);
  if (!document || !document->document_element()) {
    _deliver(std::nullopt);
    return;
  }
  const std::string date = document->document_element().child("Date").text().as_string();
  // Only a comparison: the remembered date is not updated here, so the same message passes again
  // until that date is set.
  if (lastServerMessageDate && *lastServerMessageDate == date) {
    _deliver(std::nullopt);
    return;
  }
  _deliver(pText);
}

void WebServices::_deliver(const std::optional<std::string>& pText) {
  MessageCallback callback = std::move(_serverMessageCallback);
  _serverMessageCallback = nullptr;
  if (callback) callback(pText);
}

}  // namespace larkmoss::tools
