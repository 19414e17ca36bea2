/*
 * Checks the application's configuration: built-in values, replacement through setters or JSON,
 * and the addresses derived from the server's base address. The values are shared static state, so
 * a case that expects defaults relies on starting from them. A refused value leaves the previous
 * one standing, which is why several cases set a good value first and then look for it after the
 * bad ones. Derived addresses follow the base address in force when they are asked for.
 */
#include "AppCoreFixture.h"

using app::Settings;

namespace {

using SettingsTest = AppCoreTest;

TEST_F(SettingsTest, ServerAddressesDeriveFromTheBaseAddress) {
  EXPECT_EQ(Settings::SERVER_BASE_PATH(), "http://127.0.0.1:8080/");
  EXPECT_EQ(Settings::SERVER_PATH(), "http://127.0.0.1:8080/apps/soltarin");
  EXPECT_EQ(Settings::MORE_APPS_PAGE(), "http://127.0.0.1:8080/more-apps/");

  // The address is given without a final slash, and the setter adds it, so paths can be appended
  // directly.
  ASSERT_TRUE(Settings::setServerBasePath("https://www.larkmoss.example"));
  // The plain HTTP switch changes the scheme of SERVER_BASE_PATH alone; the secure base, the
  // server path and the further page keep the configured https.
  Settings::setPlainHttpServer(true);
  EXPECT_EQ(Settings::SERVER_BASE_PATH(), "http://www.larkmoss.example/");
  EXPECT_EQ(Settings::SECURE_SERVER_BASE_PATH(), "https://www.larkmoss.example/");
  EXPECT_EQ(Settings::SERVER_PATH(), "https://www.larkmoss.example/apps/soltarin");
  EXPECT_EQ(Settings::MORE_APPS_PAGE(), "https://www.larkmoss.example/more-apps/");
}

TEST_F(SettingsTest, TheAuthorsPagesAreOnTheServerUnlessAFullAddressIsGiven) {
  EXPECT_EQ(Settings::OFFICIAL_PAGE(), "http://127.0.0.1:8080/maren-solvik/");
  EXPECT_EQ(Settings::NEWSLETTER_PAGE(), "http://127.0.0.1:8080/maren-solvik/newsletter/");
  // Changing the base moves the page along with it, with no need to set the page again.
  ASSERT_TRUE(Settings::setServerBasePath("https://www.larkmoss.example/"));
  EXPECT_EQ(Settings::OFFICIAL_PAGE(), "https://www.larkmoss.example/maren-solvik/");
  // A relative path is joined to the base address, while a full web address is taken as it stands.
  ASSERT_TRUE(Settings::loadFromText(
      R"({"officialPage": "authors/ms/", "newsletterPage": "https://letters.example/ms/"})"));
  EXPECT_EQ(Settings::OFFICIAL_PAGE(), "https://www.larkmoss.example/authors/ms/");
  EXPECT_EQ(Settings::NEWSLETTER_PAGE(), "https://letters.example/ms/");
  // Loading still reports success, since the JSON itself is valid; the unusable page is skipped
  // and the earlier one stays. The four values are a path climbing upwards, a rooted path, an
  // empty one and an address with a scheme that is not for web pages.
  for (const char* bad : {"../elsewhere/", "/rooted/", "", "javascript:alert(1)"}) {
    ASSERT_TRUE(Settings::loadFromText(std::string(R"({"officialPage": ")") + bad + R"("})"));
    EXPECT_EQ(Settings::OFFICIAL_PAGE(), "https://www.larkmoss.example/authors/ms/") << bad;
  }
}

TEST_F(SettingsTest, OnlyWebAddressesAreTakenAsTheServer) {
  // The list covers a missing scheme, schemes other than http and https, a missing host, a blank
  // in the path, a user part before the host and a trailing line break.
  const char* refused[] = {"",
                           "www.larkmoss.example/",
                           "ftp://www.larkmoss.example/",
                           "file:///etc/",
                           "javascript:alert(1)",
                           "http://",
                           "http:///path",
                           "http://www.larkmoss.example/a b/",
                           "http://good.example@elsewhere.example/",
                           "http://www.larkmoss.example/\n"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(Settings::setServerBasePath(url));
    EXPECT_EQ(Settings::SERVER_BASE_PATH(), "http://127.0.0.1:8080/");
  }
  // Plain http, a port and a path are acceptable, and the missing final slash is added here too.
  EXPECT_TRUE(Settings::setServerBasePath("http://localhost:9000/dev"));
  EXPECT_EQ(Settings::SERVER_BASE_PATH(), "http://localhost:9000/dev/");
}

TEST_F(SettingsTest, TheFileReplacesValidEntriesOnly) {
  // Entries are judged one by one: a wrong type, a bad value or an unknown key costs that entry
  // alone, and the load as a whole still succeeds.
  ASSERT_TRUE(Settings::loadFromText(R"json({
      "serverBasePath": "https://www.larkmoss.example/",
      "officialPage": "javascript:void(0)",
      "newsletterPage": "https://www.larkmoss.example/letter/",
      "moreAppsPath": "../../elsewhere/",
      "appleAppId": 12345,
      "makerHandle": "@Maker",
      "twitterWebHost": "https://x.example/",
      "supportKeyword": "",
      "httpTimeoutSeconds": 2.5,
      "httpConnectTimeoutSeconds": -1,
      "supportedLocales": ["en", "fr", "<script>", 3],
      "unknown": true
    })json"));
  EXPECT_EQ(Settings::SERVER_BASE_PATH(), "https://www.larkmoss.example/");
  // The refused page falls back to its default path, but below the server address taken from this
  // same text.
  EXPECT_EQ(Settings::OFFICIAL_PAGE(), "https://www.larkmoss.example/maren-solvik/");
  EXPECT_EQ(Settings::NEWSLETTER_PAGE(), "https://www.larkmoss.example/letter/");
  EXPECT_EQ(Settings::MORE_APPS_PAGE(), "https://www.larkmoss.example/more-apps/");
  // The number given is not accepted where a text is expected, so the built-in digits remain.
  EXPECT_EQ(Settings::APPLE_APP_ID(), "000000000");
  EXPECT_EQ(Settings::MAKER_HANDLE(), "@Maker");
  // The final slash is removed from this host, the opposite of what happens to the server's base
  // address.
  EXPECT_EQ(Settings::TWITTER_WEB_HOST(), "https://x.example");
  EXPECT_EQ(Settings::SUPPORT_KEYWORD(), "SUPPORT");
  // The list is filtered by item: the markup and the number drop out, and the two language codes
  // stay in order.
  EXPECT_EQ(Settings::supportedLocales(), (std::vector<std::string>{"en", "fr"}));
  // Seconds may have fractions: 2.5 becomes 2500 milliseconds. The negative connection limit is
  // refused and leaves the default of 3000.
  EXPECT_EQ(Settings::httpOptions().totalTimeout, std::chrono::milliseconds(2500));
  EXPECT_EQ(Settings::httpOptions().connectTimeout, std::chrono::milliseconds(3000));

  // An array at the top level, cut-off JSON and an absent file are failures of the whole load, and
  // they leave the values from the successful load untouched.
  EXPECT_FALSE(Settings::loadFromText("[1, 2]"));
  EXPECT_FALSE(Settings::loadFromText("{\"serverBasePath\": "));
  EXPECT_FALSE(Settings::load(storage + "/missing.json"));
  EXPECT_EQ(Settings::SERVER_BASE_PATH(), "https://www.larkmoss.example/");
}

TEST_F(SettingsTest, TheShippedFileHoldsTheBuiltInValues) {
  // A default changed in the code must be changed in this asset as well, or the comparison at the
  // end fails.
  ASSERT_TRUE(Settings::load(std::string(SOLTARIN_SOURCE_DIR) + "/assets/settings.json"));
  // The values are copied here because the functions return whatever is current, and the reset
  // below replaces it.
  const std::vector<std::string> loaded = {
      Settings::SERVER_BASE_PATH(),  Settings::MORE_APPS_PAGE(), Settings::OFFICIAL_PAGE(),
      Settings::NEWSLETTER_PAGE(),   Settings::APPLE_APP_ID(),   Settings::FB_APP_TITLE(),
      Settings::TWITTER_APP_TITLE(), Settings::MAKER_HANDLE(),   Settings::FACEBOOK_WEB_HOST(),
      Settings::TWITTER_WEB_HOST(),  Settings::SUPPORT_EMAIL(),  Settings::SUPPORT_KEYWORD()};
  // An unreachable server is told within a few seconds; the whole request keeps its own limit.
  const platform::HttpOptions shipped = Settings::httpOptions();
  EXPECT_LE(shipped.connectTimeout, std::chrono::milliseconds(5000));
  EXPECT_GT(shipped.totalTimeout, shipped.connectTimeout);
  // Without this reset the second list would read the file's values again and the two would match
  // whatever the built-in ones are.
  Settings::resetToDefaults();
  EXPECT_EQ(Settings::httpOptions().connectTimeout, shipped.connectTimeout);
  EXPECT_EQ(Settings::httpOptions().totalTimeout, shipped.totalTimeout);
  const std::vector<std::string> builtIn = {
      Settings::SERVER_BASE_PATH(),  Settings::MORE_APPS_PAGE(), Settings::OFFICIAL_PAGE(),
      Settings::NEWSLETTER_PAGE(),   Settings::APPLE_APP_ID(),   Settings::FB_APP_TITLE(),
      Settings::TWITTER_APP_TITLE(), Settings::MAKER_HANDLE(),   Settings::FACEBOOK_WEB_HOST(),
      Settings::TWITTER_WEB_HOST(),  Settings::SUPPORT_EMAIL(),  Settings::SUPPORT_KEYWORD()};
  EXPECT_EQ(loaded, builtIn);
}

TEST_F(SettingsTest, TheCommandLineLanguageMustBeALanguageCode) {
  EXPECT_EQ(Settings::localeOverride(), std::nullopt);
  // Refused are the empty text, a single letter, letters mixed with a digit, a hyphen with nothing
  // after it, and codes containing dots, slashes or a blank.
  for (const char* bad : {"", "f", "french1", "fr-", "../fr", "fr/x", "fr FR"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Settings::setLocale(bad));
  }
  // A refused code leaves the override unset, which differs from an override that is set but
  // empty.
  EXPECT_EQ(Settings::localeOverride(), std::nullopt);
  EXPECT_TRUE(Settings::setLocale("pt-BR"));
  EXPECT_EQ(Settings::localeOverride(), "pt-BR");
}

}  // namespace
