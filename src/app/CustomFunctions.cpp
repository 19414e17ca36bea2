/*
 * Composes the titles and the HTML text of a card from the text fields of its CardData. The two
 * titles are cut out of text1 at its separators and upper-cased, while the full text picks its
 * layout by the card number. Nothing is kept between calls, so they can come in any order.
 */
#include "app/CustomFunctions.h"

#include <cstdlib>

#include "app/Settings.h"
#include "platform/io/TextCase.h"

namespace app {

namespace {

constexpr const char* kSeparator = " - ";
constexpr size_t kSeparatorLength = 3;

// Cards whose affirmations are shown without their heading.
bool withoutAffirmationsHeading(int32_t number) {
  return number == 14 || number == 25;
}

}  // namespace

std::string CustomFunctions::toUpperCase(const std::string& pText) {
  return platform::TextCase::upper(pText);
}

std::string CustomFunctions::getBackCardTitle(const CardData& pData) {
  // Without a separator find gives npos, and substr(0, npos) is then the whole of text1.
  return toUpperCase(pData.text1.substr(0, pData.text1.find(kSeparator)));
}

std::string CustomFunctions::getBackSecondCardTitle(const CardData& pData, bool pFullMeaning) {
  size_t first = pData.text1.find(kSeparator);
  if (first == std::string::npos) return "";
  size_t start = first + kSeparatorLength;
  // For "A - B - C" first is 1, start is 4 and next is 5, so the title is "B".
  size_t next = pData.text1.find(kSeparator, start);
  return toUpperCase(
      pData.text1.substr(start, next == std::string::npos ? std::string::npos : next - start));
}

std::string CustomFunctions::getFullBackCardText(const CardData& pData, bool pFullMeaning,
                                                 const std::string& pExtraInfo,
                                                 const std::string& pVersion) {
  std::string extra;
  if (!pExtraInfo.empty())
    extra =
        "<br><p align='center'>_________</p><br><font face='Times New Roman' size='40'>"
        "ABOUT THIS CARD: " +
        pExtraInfo + "</font>";
  // An upside-down card shows its upright texts: the deck has no reversed meanings.
  const int64_t card = std::llabs(int64_t(pData.number));
  // Stays empty for a number beyond the deck, which then gets just the two closing breaks.
  std::string text;
  if (card >= 1 && card <= Settings::NUMBER_OF_CARDS) {
    text = "<p align='center'><font size='40'>" + pData.text3 + "<br><br>";
    if (!withoutAffirmationsHeading(int32_t(card))) text += "<u>AFFIRMATIONS:</u> ";
    text +=
        pData.text4 + "<br><br><u>ALTERNATIVE MEANINGS:</u> " + pData.text5 + "</font></p>" + extra;
  } else if (card == 0) {
    // The about card takes the version line and leaves the extra block out.
    text = pData.text2 + "<p align='right'><font color='#AAAAAA' size='18'>Version:" + pVersion +
           "</font></p>";
  }
  return text + "<br><br>";
}

std::optional<std::string> CustomFunctions::getTwitterText() {
  return std::nullopt;
}

}  // namespace app
