/*
 * Checks the installed content end to end, from the catalogue file to the words on each card. The
 * first test steps a headless host until the loader's callbacks fire, then compares what was
 * loaded with the table built by expectedChildren, the card image sizes and the reading
 * definitions. The other two tests take their data from the card factory instead and examine
 * titles, templates and text layout, resetting the singleton registry once they have finished with
 * it.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <map>
#include <set>

#include "app/Cards/CardsFactory.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/display/SimpleButton.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/text/TextField.h"

using larkmoss::tools::AssetLoader;
using namespace platform;

namespace {

// Each value selects a cast in isKind; Any asks only that the child exists.
enum class Kind { Text, Clip, Button, Any };

// The children the screens find by name in each layout, and what they must be.
const std::map<std::string, std::vector<std::pair<std::string, Kind>>>& expectedChildren() {
  // The lambda runs once, on the first call, and later calls return a reference to the same map.
  static const std::map<std::string, std::vector<std::pair<std::string, Kind>>> m = [] {
    std::map<std::string, std::vector<std::pair<std::string, Kind>>> t;
    t["CloseButton"] = {{"btnClose", Kind::Button}};
    for (auto n : {"btnReading", "btnBrowse", "btnJournal", "btnAbout", "btnBuy", "btnVideos"})
      t["IntroScreenLite"].push_back({n, Kind::Button});
    for (auto n : {"btnReading1", "btnReading2", "btnReading3", "btnReading4", "btnReadingBack"})
      t["IntroScreenReadings"].push_back({n, Kind::Button});
    for (auto n : {"btnHome", "btnFlip", "btnWeb", "btnShare", "btnFacebook", "btnTwitter",
                   "btnEmail", "btnSend", "btnJournal", "btnMoreApps"})
      t["Overlay"].push_back({n, Kind::Button});
    t["OverlayTextInput"] = {{"txtMessage", Kind::Text},
                             {"txtInput", Kind::Text},
                             {"btnValidate", Kind::Button},
                             {"btnCancel", Kind::Button}};
    t["OverlayJournalEntry"] = {{"txtTitle", Kind::Text},  {"txtDate", Kind::Text},
                                {"txtInput", Kind::Text},  {"btnValidate", Kind::Button},
                                {"btnView", Kind::Button}, {"btnDelete", Kind::Button}};
    // These suffixes are the same five template names that the deck test expects in the card data,
    // so a new colour has to be added in both places.
    for (auto c : {"Blue", "Red", "Green", "Yellow", "Purple"})
      t[std::string("CardText") + c] = {{"txtTitle", Kind::Text},
                                        {"txtMessage", Kind::Text},
                                        {"txtCardText", Kind::Text},
                                        {"UpArrow", Kind::Clip},
                                        {"DownArrow", Kind::Clip}};
    t["CardAbout"] = {{"txtTitle", Kind::Text},
                      {"txtCardText", Kind::Text},
                      {"UpArrow", Kind::Clip},
                      {"DownArrow", Kind::Clip}};
    t["ScreenBrowse"] = {
        {"txtIntro", Kind::Text}, {"LeftArrow", Kind::Clip}, {"RightArrow", Kind::Clip}};
    t["ScreenJournal"] = {{"txtTitle", Kind::Text}};
    t["JournalLine"] = {{"txtDate", Kind::Text}, {"txtQuestion", Kind::Text}};
    // The number in the layout name is also its count of card positions, so the layouts hold 4 +
    // 3n children: 7, 13 and 19.
    for (int n : {1, 3, 5}) {
      auto& v = t[std::to_string(n) + "-Card-Reading"];
      // This assignment replaces the whole vector, so it has to come before the loop that appends
      // the numbered children.
      v = {{"txtIntro", Kind::Text},
           {"txtInfo", Kind::Text},
           {"LeftArrow", Kind::Clip},
           {"RightArrow", Kind::Clip}};
      // Numbering starts at 1: for n = 3 the names run from txtLabel1, cardSlot1 and tmpCardSlot1
      // up to the same three ending in 3.
      for (int i = 1; i <= n; ++i)
        for (auto p : {"txtLabel", "cardSlot", "tmpCardSlot"})
          v.push_back({p + std::to_string(i), Kind::Text});
    }
    return t;
  }();
  return m;
}

// A null pointer gives false for every kind, so a missing child fails just as one of the wrong
// class does. Classes derived from the expected one pass.
bool isKind(DisplayObject* o, Kind k) {
  switch (k) {
    case Kind::Text:
      return dynamic_cast<TextField*>(o) != nullptr;
    case Kind::Clip:
      return dynamic_cast<MovieClip*>(o) != nullptr;
    case Kind::Button:
      return dynamic_cast<SimpleButton*>(o) != nullptr;
    case Kind::Any:
      return o != nullptr;
  }
  // Reached only if k holds a value outside the enumerators.
  return false;
}

}  // namespace

// Loads the installed catalogue as the application does and checks every entry decodes.
TEST(Content, EveryCatalogueEntryLoadsAndLayoutsHoldTheirChildren) {
  HeadlessHost host;
  larkmoss::tools::ServiceOwner services;
  AppPaths::shared().setApplicationFolder(SOLTARIN_BINARY_DIR);
  auto& loader = AssetLoader::getInstance();
  // Both flags are captured by reference and set from the loader's callbacks while the host is
  // being stepped.
  bool listed = false, done = false;
  loader.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
  // The cap turns a load that never completes into a failed assertion instead of a hang.
  for (int i = 0; i < 500 && !listed; ++i) host.step();
  ASSERT_TRUE(listed);
  ASSERT_FALSE(loader.errorsOccurred) << "the catalogue does not parse";
  std::vector<std::string> names;
  for (auto xn : loader.assetsListXML->select_nodes("//file"))
    names.push_back(xn.node().attribute("name").as_string());
  // Adding or removing a file entry in the catalogue means changing this count too.
  EXPECT_EQ(names.size(), 75u);
  loader.loadForPhase(
      "Boot", [&] { done = true; }, nullptr, nullptr, nullptr);
  for (int i = 0; i < 2000 && !done; ++i) host.step();
  ASSERT_TRUE(done);
  // The names come from the whole catalogue, so every entry must be loaded by the time the Boot
  // phase reports completion. EXPECT lets one run list all the missing ones.
  for (auto& n : names) EXPECT_TRUE(loader.filesLoadedDict.count(n)) << n << " did not load";
  EXPECT_FALSE(loader.errorsOccurred);

  for (int c = 1; c <= 44; ++c) {
    auto face = loader.getBitmap("Card-" + std::to_string(c));
    ASSERT_NE(face, nullptr) << c;
    EXPECT_EQ(face->width(), 640);
    EXPECT_EQ(face->height(), 960);
  }
  ASSERT_NE(loader.getBitmap("CardBackDimmed"), nullptr);
  // A third of the face size, rounded down: 640 / 3 gives 213 and 960 / 3 gives 320.
  EXPECT_EQ(loader.getBitmap("CardBackDimmed")->width(), 213);
  EXPECT_EQ(loader.getBitmap("CardBackDimmed")->height(), 320);

  for (auto& [layout, children] : expectedChildren()) {
    auto clip = loader.getSwf(layout);
    ASSERT_NE(clip, nullptr) << layout;
    // The layout pointer was asserted above because it is dereferenced here; a wrong child is only
    // recorded, so the remaining ones are still checked.
    for (auto& [child, kind] : children)
      EXPECT_TRUE(isKind(clip->getChildByName(child), kind)) << layout << " lacks " << child;
  }

  auto readings = loader.getXML("CardReadings");
  ASSERT_NE(readings, nullptr);
  std::map<int, int> positions;
  for (auto r : readings->child("Readings").children("Reading")) {
    int count = 0;
    for (auto c : r.children("Card")) {
      ++count;
      EXPECT_FALSE(std::string(c.child_value("Name")).empty());
      // child_value returns text, not nested elements, so the break must be stored in the XML as
      // escaped or CDATA text to be found.
      EXPECT_NE(std::string(c.child_value("Instructions")).find("<br>"), std::string::npos);
      EXPECT_FALSE(std::string(c.child_value("Information")).empty());
    }
    EXPECT_EQ(count, r.attribute("numberOfCards").as_int());
    positions[r.attribute("type").as_int()] = count;
  }
  // Comparing whole maps also catches a missing or an extra reading type. The counts 1, 3 and 5
  // match the card reading layouts in the table.
  EXPECT_EQ(positions, (std::map<int, int>{{1, 1}, {2, 3}, {3, 5}, {4, 1}}));
}

TEST(Content, TheDeckHoldsAboutCardAndFortyFourDistinctCards) {
  auto& factory = app::CardsFactory::instance();
  EXPECT_EQ(factory.loadCardData(0).text1, "ABOUT");
  EXPECT_FALSE(factory.loadCardData(0).text2.empty());
  std::set<std::string> titles, templates;
  for (int n = 1; n <= 44; ++n) {
    auto d = factory.loadCardData(n);
    // Only the part before the first separator counts as the title, so two cards that differ only
    // after it are duplicates, and the set then ends up smaller than 44.
    size_t sep = d.text1.find(" - ");
    ASSERT_NE(sep, std::string::npos) << n;
    titles.insert(d.text1.substr(0, sep));
    templates.insert(d._template);
    for (auto* t : {&d.text2, &d.text3, &d.text4, &d.text5}) EXPECT_FALSE(t->empty()) << n;
  }
  EXPECT_EQ(titles.size(), 44u);
  // Equality demands that each of the five templates is used by some card and that no other name
  // appears.
  EXPECT_EQ(templates, (std::set<std::string>{"Blue", "Green", "Purple", "Red", "Yellow"}));
  // The two invocation cards carry no affirmations heading of their own.
  for (int n : {14, 25})
    EXPECT_EQ(factory.loadCardData(n).text4.find("AFFIRMATIONS"), std::string::npos);
  larkmoss::tools::SingletonRegistry::resetAll();
}

// A long text reads on a phone in paragraphs a reader can take in, and speech quoted in it is
// set in italics, never in quotation marks, so that every card marks it the same way.
TEST(Content, LongTextsKeepShortParagraphsAndSetQuotedSpeechInItalics) {
  auto& factory = app::CardsFactory::instance();
  // Words of a paragraph: runs of letters outside the markup, an apostrophe inside a word
  // keeping it whole.
  auto countWords = [](const std::string& html) {
    // For example, "Don't<br>stop" counts as 2: the apostrophe continues the first word, and the
    // tag ends it without adding its own letters.
    int words = 0;
    bool inTag = false, inWord = false;
    for (char c : html) {
      if (c == '<') inTag = true;
      // The cast matters because std::isalpha is undefined for negative values, which a plain char
      // can hold for non-ASCII bytes.
      const bool letter = !inTag && (std::isalpha(static_cast<unsigned char>(c)) ||
                                     (inWord && c == '\''));
      if (letter && !inWord) ++words;
      inWord = letter;
      // Cleared only after the letter test, so the tag's closing bracket still counts as markup.
      if (c == '>') inTag = false;
    }
    return words;
  };
  for (int n = 1; n <= 44; ++n) {
    const std::string text = factory.loadCardData(n).text3;
    // This searches the raw text, markup included, so a double-quoted attribute inside a tag fails
    // as well.
    EXPECT_EQ(text.find('"'), std::string::npos) << n;
    EXPECT_EQ(text.find("\u201c"), std::string::npos) << n;
    size_t from = 0;
    for (int paragraph = 1; from <= text.size(); ++paragraph) {
      // With no further break, find returns npos and min brings it down to the text's end, making
      // the rest the last paragraph.
      const size_t end = std::min(text.find("<br><br>", from), text.size());
      EXPECT_LE(countWords(text.substr(from, end - from)), 120)
          << "card " << n << ", paragraph " << paragraph;
      // Skips the 8 characters of the double break. In a 20-character text with a break at 6, from
      // goes 0, 14, 28 and the loop stops. An empty text still gets one pass, and from never
      // exceeds the size when substr is called.
      from = end + 8;
    }
  }
  larkmoss::tools::SingletonRegistry::resetAll();
}
