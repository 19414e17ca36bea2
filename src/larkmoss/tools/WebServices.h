#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "larkmoss/tools/Singleton.h"
#include "platform/events/LifeGuard.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

namespace larkmoss::tools {

// Fetches the maker's start-up messages and remembers the date of the last one shown.
class WebServices : public Singleton<WebServices> {
 public:
  // The reply text of a message not shown yet, or nothing.
  using MessageCallback = std::function<void(const std::optional<std::string>&)>;

  // What the application tells the service; read at each request.
  struct Setup {
    // The server's base address for messages, ending in "/".
    std::function<std::string()> serverBasePath;
    std::function<platform::HttpOptions()> httpOptions;
  };
  static void setup(Setup pSetup);

  static constexpr const char* MESSAGES_FOLDER = "dlc/";

  // GETs the file below the messages folder and later calls the receiver once: with the reply
  // when it is a well-formed XML document whose Date text is not the last one shown, else with
  // nothing (a failed request included). A second request takes over the receiver.
  void getServerMessage(const std::string& pFile, MessageCallback pServerMessageCallback);

  // A message request is on its way.
  bool pending() const { return _request.pending(); }

  // "" until the stored value replaces it at start-up; nothing while no message was ever shown.
  std::optional<std::string> lastServerMessageDate = std::string();

 private:
  friend class Singleton<WebServices>;
  WebServices() = default;

  void _onReply(const std::string& pText);
  void _deliver(const std::optional<std::string>& pText);

  MessageCallback _serverMessageCallback;
  std::unique_ptr<platform::HttpClient> _client;
  platform::HttpRequest _request;
  platform::LifeGuard _guard;
};

}  // namespace larkmoss::tools
