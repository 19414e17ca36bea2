/*
 * Checks the choice of language, the table of interface texts and the sentence used for sharing a
 * reading. setLocale picks a language from the supported list, overrideStrings fills the table for
 * the language it is given, and the short lookup function reads from that table. Built-in texts
 * are written first and an XML asset, passed in or obtained from a provider, can add to them or
 * replace them. Filling again overwrites keys but removes none, so cases that compare languages
 * start over with a new manager.
 */
#include <pugixml.hpp>

#include "AppCoreFixture.h"
#include "app/Cards/CardsFactory.h"
#include "app/Tools/StringsManager.h"
#include "app/Tools/_.h"
#include "platform/base/Base64.h"

using app::_;
using app::StringsManager;

namespace {

class StringsManagerTest : public AppCoreTest {
 protected:
  // Asks for the instance at each use, so it still gives a live object after a registry reset
  // within a case; a stored reference would not.
  StringsManager& strings() { return StringsManager::instance(); }

  // The document goes out by pointer because pugixml documents can't be copied. EXPECT is used
  // since the fatal ASSERT forms need a function returning void.
  static std::unique_ptr<pugi::xml_document> asset(const char* xml) {
    auto doc = std::make_unique<pugi::xml_document>();
    EXPECT_TRUE(doc->load_string(xml));
    return doc;
  }
};

TEST_F(StringsManagerTest, TheLanguageMustBeExactlyASupportedOne) {
  struct Case {
    std::vector<std::string> supported;
    const char* asked;
    const char* chosen;
  };
  // The match is exact, case and region included: with "en" and "fr" supported, "fr-FR" and "FR"
  // both end up as "en".
  const Case cases[] = {
      {{"en"}, "fr", "en"},          {{"en", "fr"}, "fr", "fr"}, {{"en", "fr"}, "de", "en"},
      {{"en", "fr"}, "fr-FR", "en"}, {{"en", "fr"}, "FR", "en"}, {{"en", "fr"}, "", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // The list has to be set first, because setLocale chooses from it at the moment of the call.
    strings().setSupportedLocale(c.supported);
    strings().setLocale(c.asked);
    EXPECT_EQ(strings().currentLocale, c.chosen);
  }
}

TEST_F(StringsManagerTest, StartsInEnglishWithTheConfiguredLanguages) {
  EXPECT_EQ(strings().currentLocale, "en");
  EXPECT_EQ(strings().supportedLocale, std::vector<std::string>{"en"});
  // French is not among the configured languages at this point, so the locale stays "en" and the
  // table is filled in English.
  strings().setLocale("fr");
  strings().overrideStrings(strings().currentLocale);
  EXPECT_EQ(_("CANCEL"), "CANCEL");

  // The reset discards the manager, and the next one starts with the list configured after it.
  larkmoss::tools::SingletonRegistry::resetAll();
  ASSERT_TRUE(app::Settings::loadFromText(R"({"supportedLocales": ["en", "fr"]})"));
  strings().setLocale("fr");
  EXPECT_EQ(strings().currentLocale, "fr");
}

TEST_F(StringsManagerTest, LookupsGiveNothingForAbsentKeys) {
  // A missing key gives no value at all, which callers can tell apart from a text that is present
  // but empty.
  EXPECT_EQ(_("OK"), std::nullopt) << "nothing before the table is filled";
  strings().overrideStrings("en");
  EXPECT_EQ(_("OK"), "OK");
  EXPECT_EQ(_("NO_SUCH_KEY"), std::nullopt);
  // Keys are case-sensitive: "OK" is found and "ok" is not.
  EXPECT_EQ(_("ok"), std::nullopt);
}

TEST_F(StringsManagerTest, FillsTheTableOfTheLanguage) {
  struct Case {
    const char* key;
    const char* en;
    const char* fr;
  };
  const Case cases[] = {
      {"CANCEL", "CANCEL", "ANNULER"},
      {"YOUR_EMAIL_WAS_SENT", "Your email was sent to ", "Votre email a été envoyé à "},
      {"DO_YOU_WANT_TO_SAVE",
       "<p align='center'>\n<font size='60'>Do you want to save your reading to your journal "
       "before exiting?</font></p>",
       "<p align='center'>\n<font size='60'>Voulez-vous archiver votre tirage dans votre journal "
       "avant de quitter ?</font></p>"},
      {"IF_YOU_LIKE_THIS_APP",
       "If you like this app, please spread the word and give it a good rating!\nThank you! :)",
       "Si vous aimez cette application, ce serait gentil de la partager et de lui donner une "
       "bonne note.\nMerci beaucoup ! :)"},
      {"YES", "YES", "Oui"},
      {"ABOUT_THIS_CARD", "ABOUT THIS CARD: ", "A PROPOS DE CETTE CARTE : "},
      {"FB_APP_TITLE", "the \"Soltarin\" mobile app by Maren Solvik", ""},
      {"TWITTER_APP_TITLE", "\"Soltarin\" by @MarenSolvik", ""},
  };
  // Spanish has no texts of its own here and must give the English ones.
  for (const char* lang : {"en", "es", "fr"}) {
    SCOPED_TRACE(lang);
    // A new manager for each language keeps a key that one language fails to set from being
    // answered by the language before it.
    larkmoss::tools::SingletonRegistry::resetAll();
    strings().overrideStrings(lang);
    const bool french = std::string(lang) == "fr";
    // Both title keys exist in French with an empty text, so the comparison expects an empty
    // string and not a missing value.
    for (const Case& c : cases) EXPECT_EQ(_(c.key), french ? c.fr : c.en) << c.key;
  }
}

TEST_F(StringsManagerTest, TheIntroTextIsEnglishOnlyAndNothingIsRemoved) {
  strings().overrideStrings("fr");
  EXPECT_EQ(_("READING_INTRO_TEXT"), std::nullopt);
  // English sets the intro text, and filling in French afterwards leaves it there while replacing
  // the text for SEND. The first French fill shows that French alone does not provide it.
  strings().overrideStrings("en");
  strings().overrideStrings("fr");
  EXPECT_EQ(_("READING_INTRO_TEXT"), std::string(app::Settings::READING_INTRO_TEXT));
  EXPECT_EQ(_("SEND"), "ENVOYER");
}

TEST_F(StringsManagerTest, TheTitlesFollowTheConfiguration) {
  // The titles are taken from the settings when the table is filled, so the settings must be
  // loaded first.
  ASSERT_TRUE(app::Settings::loadFromText(R"({"twitterAppTitle": "\"Deck\" by @someone"})"));
  strings().overrideStrings("en");
  EXPECT_EQ(_("TWITTER_APP_TITLE"), "\"Deck\" by @someone");
}

TEST_F(StringsManagerTest, TheStringsAssetAddsAndReplacesNonEmptyValues) {
  // The document mixes usable entries with ones to pass over: an empty value, a repeated id, an
  // entry without languages, one without an id and an element of another name.
  auto doc = asset(R"(<Strings>
      <String id="SEND"><en>Send it</en><fr></fr></String>
      <String id="NEW_KEY"><en>new</en><fr><![CDATA[nouveau <b>!</b>]]></fr></String>
      <String id="OK"><en>first</en></String>
      <String id="OK"><en>second</en></String>
      <String id="CANCEL"></String>
      <String><en>no id</en></String>
      <Other id="BACK"><en>ignored</en></Other>
    </Strings>)");
  strings().overrideStrings("en", doc.get());
  EXPECT_EQ(_("SEND"), "Send it");
  EXPECT_EQ(_("NEW_KEY"), "new");
  // When an id occurs twice, the later entry wins.
  EXPECT_EQ(_("OK"), "second");
  EXPECT_EQ(_("CANCEL"), "CANCEL");
  EXPECT_EQ(_("BACK"), "BACK");

  // Starting over keeps English values such as "second" from showing through where French has no
  // entry.
  larkmoss::tools::SingletonRegistry::resetAll();
  strings().overrideStrings("fr", doc.get());
  // The empty French value does not erase the built-in text, and OK, which has no French value,
  // keeps its built-in one as well.
  EXPECT_EQ(_("SEND"), "ENVOYER");
  EXPECT_EQ(_("NEW_KEY"), "nouveau <b>!</b>");
  EXPECT_EQ(_("OK"), "OK");
}

TEST_F(StringsManagerTest, TheAssetComesFromTheProviderWhenOneIsSet) {
  std::shared_ptr<pugi::xml_document> doc = asset(
      R"(<Strings><String id="READING_INTRO_TEXT"><fr>Fermez les yeux</fr></String></Strings>)");
  // The lambda holds its own shared pointer, so the document lives as long as the provider does.
  // With no document passed below, the table is completed from the provider's.
  StringsManager::setAssetProvider([doc] { return doc; });
  strings().overrideStrings("fr");
  // The provider is static, so it is cleared here to keep it from supplying texts to later cases.
  StringsManager::setAssetProvider(nullptr);
  EXPECT_EQ(_("READING_INTRO_TEXT"), "Fermez les yeux");
}

TEST_F(StringsManagerTest, TheShareSentenceEndsWithTheReadingLinkOfTheCardItIsGiven) {
  strings().overrideStrings("en");
  // The data at the end of the link is the Base64 form of four fields joined by commas: card
  // number, app path, a fixed "true" and the language.
  const std::string link = "http://127.0.0.1:8080/apps/readingsurl/readingdata" +
                           platform::Base64::encode("12,/soltarin,true,en");
  EXPECT_EQ(StringsManager::readingLink(12, "en"), link);
  EXPECT_EQ(strings().getDefaultTwitterText(12),
            "From \"Soltarin\" by @MarenSolvik and @Larkmoss. Full reading:" + link);

  larkmoss::tools::SingletonRegistry::resetAll();
  strings().setSupportedLocale({"en", "fr"});
  strings().setLocale("fr");
  strings().overrideStrings("fr");
  // The French app title is empty, so the sentence opens with the blank and "et". An upside-down
  // card keeps its minus sign in the link, and the language field follows the current locale.
  EXPECT_EQ(strings().getDefaultTwitterText(-7),
            " et @Larkmoss. Tirage complet :http://127.0.0.1:8080/apps/readingsurl/readingdata" +
                platform::Base64::encode("-7,/soltarin,true,fr"));
}

TEST_F(StringsManagerTest, TheReadingLinkStaysOnTheConfiguredSchemeOnEveryPlatform) {
  ASSERT_TRUE(app::Settings::setServerBasePath("https://www.larkmoss.example"));
  // The switch to plain HTTP must not reach the reading link. Searching backwards from position 0
  // can match only at the start, so a result of 0 means that the link begins with the https
  // address.
  app::Settings::setPlainHttpServer(true);
  EXPECT_EQ(StringsManager::readingLink(3, "en").rfind("https://www.larkmoss.example/apps/", 0),
            0u);
}

}  // namespace
