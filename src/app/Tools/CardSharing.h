#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

// What the card screens do to share the open card (its number, negative when upside down): the
// reading link on the Facebook and Twitter web pages on a desktop computer, the native share
// sheet elsewhere. Both card screens use these same operations.
class CardSharing {
 public:
  static constexpr const char* FACEBOOK_SHARE_PATH = "/sharer/sharer.php";
  static constexpr const char* TWITTER_INTENT_PATH = "/intent/tweet";

  // The Facebook web share page for a reading link, and the Twitter web intent for a sentence;
  // each value percent-encoded so the page gets it back as it was.
  static std::string facebookAddress(const std::string& pReadingLink);
  static std::string twitterAddress(const std::string& pSentence);
  // The sentence shared for the card, ending with its reading link.
  static std::string shareSentence(int32_t pCard);

  // Desktop: the Facebook page in the browser. Elsewhere: the share sheet with the card's
  // title in square brackets before the sentence; `pAfterSheet` runs when the sheet reports,
  // whatever it reports.
  static void facebook(int32_t pCard, const std::string& pTitle,
                       std::function<void()> pAfterSheet);
  static void twitter(int32_t pCard);

  // The e-mail dialog for one card alone: reading type 1, its number as card1 and no topic.
  // `pEndMail` closes the dialog and gives the toolbar back.
  static void email(int32_t pCard, std::function<void()> pEndMail);
  // The e-mail dialog for a reading: its type, its cards in their mail form and its topic.
  static void sendByEmail(int32_t pType, const std::string& pCards, const std::string& pTopic,
                          std::function<void()> pEndMail);
  // The reading's e-mail put into the device's own composer, with the content the server
  // makes; `pEndMail` runs when the composer closes, or at once without one.
  static void composeByEmail(int32_t pType, const std::string& pCards,
                             std::function<void(bool)> pEndMail);
  // What a card screen shows for an e-mail's outcome: the address it went to (and the status
  // saved with it), nothing after a cancel, or the error message; its OK runs `pEndMail`.
  static void showEmailResult(const std::optional<std::string>& pResult,
                              std::function<void()> pEndMail);
};

}  // namespace app
