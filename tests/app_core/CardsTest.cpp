/*
 * Checks what a card number yields when loaded and how the loaded card becomes displayed text.
 * Cards come from the shared factory by signed number, their first text is split into a title and
 * a message, and the longer texts are wrapped in HTML for the text side. Cases about markup build
 * their card by hand with deckCard, so their expected strings don't depend on the deck's wording.
 * The format case replaces the factory's texts with inline XML and then loads through the same
 * call as the other cases.
 */
#include <climits>
#include <set>

#include "AppCoreFixture.h"
#include "app/Cards/CardsFactory.h"
#include "app/CustomFunctions.h"

using app::CardData;
using app::CardsFactory;
using app::CustomFunctions;

namespace {

using CardsTest = AppCoreTest;

// The title in text1 is absent from the expected markup, while text3, text4 and text5 appear there
// in that order, so a swapped or dropped text shows up in the comparison.
CardData deckCard(int32_t number) {
  CardData d;
  d.number = number;
  d.text1 = "Title - Message";
  d.text3 = "Long text.";
  d.text4 = "I am loved.";
  d.text5 = "joy, peace";
  return d;
}

// The sign marks orientation: -12 stays in the number and the card name, while the texts come from
// card 12. For text4 the case asks just that something is there, so it doesn't demand the upright
// wording.
TEST_F(CardsTest, AnUpsideDownCardHasTheTextsOfItsUprightCard) {
  CardsFactory& deck = CardsFactory::instance();
  CardData upright = deck.loadCardData(12);
  CardData reversed = deck.loadCardData(-12);
  EXPECT_EQ(reversed.number, -12);
  EXPECT_EQ(reversed.cardName, "Card-12");
  EXPECT_EQ(reversed.text1, "Archangel of Love - You are deeply loved");
  EXPECT_EQ(reversed._template, "Purple");
  EXPECT_EQ(reversed.text1, upright.text1);
  EXPECT_EQ(reversed.text3, upright.text3);
  EXPECT_EQ(reversed.text5, upright.text5);
  EXPECT_FALSE(reversed.text4.empty());
}

// Number 0 lies outside the deck's 1 to 44. Its body is in text2, and it has no template.
TEST_F(CardsTest, CardZeroIsTheAboutCard) {
  CardData about = CardsFactory::instance().loadCardData(0);
  EXPECT_EQ(about.text1, "ABOUT");
  EXPECT_EQ(about._template, "");
  EXPECT_EQ(about.cardName, "Card-0");
  EXPECT_NE(about.text2.find("Soltarin"), std::string::npos);
  // The credits name the maker's server, wherever the settings put it.
  EXPECT_NE(about.text2.find(app::Settings::SECURE_SERVER_BASE_PATH() + "maren-solvik/"),
            std::string::npos);
  EXPECT_NE(about.text2.find(app::Settings::SECURE_SERVER_BASE_PATH() + "more-apps/"),
            std::string::npos);
  // A token still present would mean that an address in the credits had not been filled in on
  // loading.
  EXPECT_EQ(about.text2.find(CardsFactory::SERVER_TOKEN), std::string::npos);
}

TEST_F(CardsTest, ANumberTheDeckLacksGivesEmptyTexts) {
  // 45 and -45 are the first numbers past either end. INT_MIN has no positive counterpart in 32
  // bits, so finding its upright card by plain negation would overflow.
  for (int32_t number : {45, -45, 1000, INT_MIN}) {
    SCOPED_TRACE(number);
    CardData missing = CardsFactory::instance().loadCardData(number);
    EXPECT_EQ(missing.number, number);
    EXPECT_EQ(missing.text1, "");
    EXPECT_EQ(missing.text3, "");
    EXPECT_EQ(missing._template, "");
  }
  // The card name is made from the number itself, so it exists even where the deck has no card.
  EXPECT_EQ(CardsFactory::instance().loadCardData(INT_MIN).cardName, "Card-2147483648");
}

TEST_F(CardsTest, EveryDeckCardHasATemplateATitleAndAMessage) {
  const std::set<std::string> templates = {"Red", "Blue", "Green", "Yellow", "Purple"};
  for (int32_t n = 1; n <= 44; ++n) {
    SCOPED_TRACE(n);
    CardData d = CardsFactory::instance().loadCardData(n);
    // A set's count is 0 or 1, so 1 means that the template is one of the five names.
    EXPECT_EQ(templates.count(d._template), 1u);
    EXPECT_NE(CustomFunctions::getBackCardTitle(d), "");
    EXPECT_NE(CustomFunctions::getBackSecondCardTitle(d), "");
    EXPECT_FALSE(d.text3.empty() || d.text4.empty() || d.text5.empty());
  }
}

TEST_F(CardsTest, TheListOfCardsIsTheDeckInOrder) {
  CardsFactory& deck = CardsFactory::instance();
  // The list stays empty until it is asked for, and 0, which is no deck card's number, is the
  // starting value of the last drawn card.
  EXPECT_TRUE(deck.listOfCards.empty());
  EXPECT_EQ(deck.lastDrawnCard, 0);
  deck.updateListOfCards();
  // The second call shows that the list is rebuilt and not appended to, which would give 88
  // entries.
  deck.updateListOfCards();
  // This must stop the case on failure, because the loop below reads up to index 43.
  ASSERT_EQ(deck.listOfCards.size(), 44u);
  for (int i = 0; i < 44; ++i) EXPECT_EQ(deck.listOfCards[i], i + 1);
}

TEST_F(CardsTest, ReadsTheDeckTextsFormat) {
  CardsFactory& deck = CardsFactory::instance();
  // The input opens with a UTF-8 byte order mark, which the reader must accept. Number "07" must
  // not count as card 7, and the line break in Text1 is written as a backslash followed by n, two
  // characters that loading turns into one newline.
  ASSERT_TRUE(
      deck.setDeckTexts("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cards>"
                        "<Card number=\"07\" template=\"Red\"><Text1>Wrong - card</Text1></Card>"
                        "<Card number=\"7\" template=\"Green\">"
                        "<Text1><![CDATA[Ange de l'été\\nsecond line - Trust - the rest]]></Text1>"
                        "<Text3>Plain <i>marked</i> text</Text3><Text5><![CDATA[a, b]]></Text5>"
                        "<Text9>nine</Text9></Card></Cards>"));
  CardData d = deck.loadCardData(7);
  EXPECT_EQ(d._template, "Green");
  EXPECT_EQ(d.text1, "Ange de l'été\nsecond line - Trust - the rest");
  // Markup outside CDATA is kept as text, tags included, just as if it had been quoted.
  EXPECT_EQ(d.text3, "Plain <i>marked</i> text");
  EXPECT_EQ(d.text4, "");
  EXPECT_EQ(d.text5, "a, b");
  EXPECT_EQ(d.text9, "nine");
  // The parts are separated by " - ": the first is the title, the second the message, and "the
  // rest" appears in neither. The hyphen-free line break stays inside the title.
  EXPECT_EQ(CustomFunctions::getBackCardTitle(d), "ANGE DE L'ÉTÉ\nSECOND LINE");
  EXPECT_EQ(CustomFunctions::getBackSecondCardTitle(d, true), "TRUST");

  // Broken XML is refused, and the texts read before it are gone too: card 7 comes back empty
  // instead of keeping its earlier title.
  EXPECT_FALSE(deck.setDeckTexts("<Cards><Card>"));
  EXPECT_EQ(deck.loadCardData(7).text1, "");
}

TEST_F(CardsTest, ATitleWithoutSeparatorIsAllTitle) {
  CardData d;
  d.text1 = "Only a title";
  EXPECT_EQ(CustomFunctions::getBackCardTitle(d), "ONLY A TITLE");
  EXPECT_EQ(CustomFunctions::getBackSecondCardTitle(d), "");
}

TEST_F(CardsTest, TheTextSideOfADeckCard) {
  EXPECT_EQ(CustomFunctions::getFullBackCardText(deckCard(3), false, ""),
            "<p align='center'><font size='40'>Long text.<br><br><u>AFFIRMATIONS:</u> I am "
            "loved.<br><br><u>ALTERNATIVE MEANINGS:</u> joy, peace</font></p><br><br>");
  // Cards 14 and 25 show text4 without the affirmations heading; the next loop takes the
  // neighbours of both to pin the exception to these two numbers.
  for (int32_t n : {14, 25}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(CustomFunctions::getFullBackCardText(deckCard(n)),
              "<p align='center'><font size='40'>Long text.<br><br>I am loved.<br><br>"
              "<u>ALTERNATIVE MEANINGS:</u> joy, peace</font></p><br><br>");
  }
  for (int32_t n : {1, 13, 15, 24, 26, 44, -3}) {
    SCOPED_TRACE(n);
    EXPECT_NE(CustomFunctions::getFullBackCardText(deckCard(n)).find("<u>AFFIRMATIONS:</u> "),
              std::string::npos);
  }
}

TEST_F(CardsTest, TheExtraBlockOnlyWithInformation) {
  const std::string plain = CustomFunctions::getFullBackCardText(deckCard(5), false, "");
  EXPECT_EQ(plain.find("_________"), std::string::npos);
  EXPECT_EQ(plain.find("ABOUT THIS CARD"), std::string::npos);
  // The plain text ends in two line breaks of four characters each. Those 8 are cut off, the extra
  // block is inserted, and the block brings its own two breaks at the end.
  EXPECT_EQ(CustomFunctions::getFullBackCardText(deckCard(5), true, "Your past"),
            plain.substr(0, plain.size() - 8) +
                "<br><p align='center'>_________</p><br><font face='Times New Roman' "
                "size='40'>ABOUT THIS CARD: Your past</font><br><br>");
}

TEST_F(CardsTest, TheAboutTextEndsWithTheVersionLine) {
  // The version must be set before getVersionNumber is called below, since the expected line
  // contains it.
  env->version = "1.4.2";
  CardData about = CardsFactory::instance().loadCardData(0);
  // With the flag false the information text is dropped, and card 0 gets its text2 unwrapped,
  // followed by the version line.
  const std::string text = CustomFunctions::getFullBackCardText(
      about, false, "ignored", app::ApplicationManager::instance().getVersionNumber());
  EXPECT_EQ(text, about.text2 +
                      "<p align='right'><font color='#AAAAAA' size='18'>Version:1.4.2</font></p>"
                      "<br><br>");
}

TEST_F(CardsTest, UpperCaseFollowsUnicode) {
  // The sharp s becomes two letters, so the result can be longer than the input: 6 letters turn
  // into 7.
  EXPECT_EQ(CustomFunctions::toUpperCase("straße à l'été"), "STRASSE À L'ÉTÉ");
  EXPECT_EQ(CustomFunctions::getTwitterText(), std::nullopt);
}

}  // namespace
