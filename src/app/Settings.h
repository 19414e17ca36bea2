#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpOptions.h"

namespace app {

// Constants of the application. The values tied to the product and its maker (web addresses,
// store ids, share titles, handles, support contact, languages) are configuration: built-in
// defaults, replaced by a settings file and by the command line before start-up.
class Settings {
 public:
  static constexpr int NUMBER_OF_CARDS = 44;
  static constexpr int CARD_WIDTH = 640;
  static constexpr int CARD_HEIGHT = 960;
  static constexpr int THUMBNAIL_WIDTH = 213;
  static constexpr int THUMBNAIL_HEIGHT = 320;
  static constexpr int READING_CAROUSEL_Y = 500;
  static constexpr int BROWSER_CAROUSEL_Y = 530;

  static constexpr const char* DEFAULT_BUTTON_FONT = "Times New Roman";
  static constexpr const char* MAIN_MENU_BUTTON_FONT = "Times New Roman";
  static constexpr const char* DEFAULT_INSTRUCTIONS_FONT = "Times New Roman";
  static constexpr const char* DEFAULT_READINGS_FONT = "Times New Roman";
  static constexpr const char* READINGS_LABELS_FONT = "Times New Roman";
  static constexpr const char* DEFAULT_BUTTON_TEXT_COLOR = "#434343";
  static constexpr const char* INVERTED_BUTTON_TEXT_COLOR = "#FFFFFF";
  static constexpr int DEFAULT_BUTTON_FONT_SIZE = 50;
  static constexpr int MAIN_MENU_BUTTON_FONT_SIZE = 50;
  static constexpr int MAIN_MENU_BIG_BUTTON_FONT_SIZE = 38;
  static constexpr int JOURNAL_ENTRY_BUTTON_FONT_SIZE = 60;
  static constexpr int BUTTON_TEXT_TOP_OFFSET = 0;
  static constexpr int BUTTON_TEXT_LEFT_OFFSET = 3;
  static constexpr int BIG_BUTTON_LINE_SPACING = -6;
  static constexpr int BUTTON_LINE_SPACING = 0;
  static constexpr int DEFAULT_INSTRUCTIONS_FONT_SIZE = 40;
  // 0: the layout's own size applies.
  static constexpr int DEFAULT_READINGS_FONT_SIZE = 0;
  static constexpr int READINGS_LABELS_FONT_SIZE = 0;

  static constexpr const char* READING_INTRO_TEXT =
      "<font size='50'><i>Close your eyes,<br>take a deep breath<br>and focus on the topic<br>"
      "of your reading.<br><br>Call upon your angels<br>and guides,<br>and ask for their "
      "help.<br><br>When you feel ready,<br>tap the screen to begin.</i></font>";
  static constexpr const char* BROWSE_INSTRUCTIONS =
      "Drag the cards horizontally\nto browse them.\nClick on a card to read it.";

  static constexpr const char* EMAIL_SCRIPT = "sendreading.php";
  // Below the server base address; its last segment is the application key of shared links.
  static constexpr const char* APPLICATION_PATH = "apps/soltarin";

  // The maker's web server base address, ending in "/": the configured address, or its
  // plain-HTTP form once setPlainHttpServer(true) was called (Android and Amazon builds).
  static std::string SERVER_BASE_PATH();
  // The configured address as it is, whatever the platform (shared links, other-apps page).
  static std::string SECURE_SERVER_BASE_PATH();
  // SECURE_SERVER_BASE_PATH() + "apps/soltarin", no final "/".
  static std::string SERVER_PATH();
  // The maker's page of other applications, always below the configured address.
  static std::string MORE_APPS_PAGE();
  // The deck author's page and newsletter page: below the configured address, unless the
  // settings give a full web address.
  static std::string OFFICIAL_PAGE();
  static std::string NEWSLETTER_PAGE();
  static std::string APPLE_APP_ID();
  static std::string FB_APP_TITLE();
  static std::string TWITTER_APP_TITLE();
  static std::string MAKER_HANDLE();
  // Scheme and host of the Facebook and Twitter web pages, no final "/".
  static std::string FACEBOOK_WEB_HOST();
  static std::string TWITTER_WEB_HOST();
  static std::string SUPPORT_EMAIL();
  static std::string SUPPORT_KEYWORD();
  static std::vector<std::string> supportedLocales();
  // Limits of every request to the maker's server: a server that never answers fails after
  // them instead of keeping a screen waiting.
  static platform::HttpOptions httpOptions();
  static constexpr double MAX_HTTP_TIMEOUT_SECONDS = 600;
  // The language asked for on the command line, to be taken instead of the system's.
  static std::optional<std::string> localeOverride();

  // "<application folder>/Assets/settings.json"; a missing file keeps the defaults.
  static std::string defaultSettingsPath();
  static bool loadDefault();
  // Takes every valid entry of the JSON object in the file; entries of the wrong type or with
  // an unusable address are ignored. False when the file is missing or is not a JSON object.
  static bool load(const std::string& pPath);
  static bool loadFromText(const std::string& pJson);

  // Command line (--server URL): false, and nothing changed, for an address that is not
  // http:// or https:// with a host. A missing final "/" is added.
  static bool setServerBasePath(const std::string& pUrl);
  // Command line (--locale CODE): false for a text that is not a language code.
  static bool setLocale(const std::string& pCode);
  static void setPlainHttpServer(bool pPlainHttp);

  // Back to the built-in values (tests).
  static void resetToDefaults();

  // An absolute http(s) address with a host and no spaces or control characters.
  static bool isWebAddress(const std::string& pUrl);
  // Letters, then optional "-" or "_" parts of letters and digits ("en", "fr", "pt-BR").
  static bool isLanguageCode(const std::string& pCode);
};

}  // namespace app
