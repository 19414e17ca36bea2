#include "app/Tools/CardSharing.h"

#include <utility>

#include "app/Cards/CardsFactory.h"
#include "app/CustomFunctions.h"
#include "app/Settings.h"
#include "app/Tools/StringsManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/ShareManager.h"
#include "platform/io/PercentEncoding.h"
#include "platform/net/UrlOpener.h"

namespace app {

using platform::PercentEncoding;

std::string CardSharing::facebookAddress(const std::string& pReadingLink) {
  return Settings::FACEBOOK_WEB_HOST() + FACEBOOK_SHARE_PATH +
         "?u=" + PercentEncoding::encodeQueryValue(pReadingLink);
}

std::string CardSharing::twitterAddress(const std::string& pSentence) {
  return Settings::TWITTER_WEB_HOST() + TWITTER_INTENT_PATH +
         "?text=" + PercentEncoding::encodeQueryValue(pSentence);
}

std::string CardSharing::shareSentence() {
  if (std::optional<std::string> own = CustomFunctions::getTwitterText()) return *own;
  return StringsManager::instance().getDefaultTwitterText();
}

void CardSharing::facebook(std::function<void()> pAfterSheet) {
  const int32_t card = CardsFactory::instance().lastDrawnCard;
  if (larkmoss::tools::PlatformManager::instance().isDesktopOS()) {
    const std::string link =
        StringsManager::readingLink(card, StringsManager::instance().currentLocale);
    platform::UrlOpener::open(facebookAddress(link));
    return;
  }
  const std::string title =
      CustomFunctions::getBackCardTitle(CardsFactory::instance().loadCardData(card));
  larkmoss::tools::ShareManager::instance().share("[" + title + "] " + shareSentence(), nullptr, "",
                                                  [after = std::move(pAfterSheet)](bool) {
                                                    if (after) after();
                                                  });
}

void CardSharing::twitter() {
  platform::UrlOpener::open(twitterAddress(shareSentence()));
}

}  // namespace app
