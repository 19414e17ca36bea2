/*
 * Shares a drawn card or a reading by browser page, native share sheet or e-mail. The web routes
 * build an address and hand it to UrlOpener, with the sentence from shareSentence or the link from
 * StringsManager. The mail routes go through EmailManager: sendByEmail shows its dialog and passes
 * the outcome to showEmailResult, while composeByEmail fetches the content and hands it to the
 * device's own composer. No state is kept here; the callers' callbacks are moved into the lambdas,
 * so they outlast the call.
 */
#include "app/Tools/CardSharing.h"

#include <utility>

#include "app/CustomFunctions.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/StringsManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/ShareManager.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/UrlOpener.h"
#include "platform/text/HtmlTextWriter.h"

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

std::string CardSharing::shareSentence(int32_t pCard) {
  // A text from CustomFunctions wins and is returned as it is: pCard then has no effect and no
  // link is added here.
  if (std::optional<std::string> own = CustomFunctions::getTwitterText()) return *own;
  return StringsManager::instance().getDefaultTwitterText(pCard);
}

void CardSharing::facebook(int32_t pCard, const std::string& pTitle,
                           std::function<void()> pAfterSheet) {
  // The desktop branch returns once the address is handed over and does not run pAfterSheet; only
  // the sheet's report does.
  if (larkmoss::tools::PlatformManager::instance().isDesktopOS()) {
    const std::string link =
        StringsManager::readingLink(pCard, StringsManager::instance().currentLocale);
    platform::UrlOpener::open(facebookAddress(link));
    return;
  }
  larkmoss::tools::ShareManager::instance().share(
      "[" + pTitle + "] " + shareSentence(pCard), nullptr, "",
      [after = std::move(pAfterSheet)](bool) {
        // The test lets a caller pass no callback: calling an empty std::function throws
        // std::bad_function_call.
        if (after) after();
      });
}

void CardSharing::twitter(int32_t pCard) {
  // Unlike facebook, there is no platform test: the web intent is opened everywhere.
  platform::UrlOpener::open(twitterAddress(shareSentence(pCard)));
}

void CardSharing::email(int32_t pCard, std::function<void()> pEndMail) {
  // An upside-down card keeps its sign: card 12 reversed gives card1=-12.
  sendByEmail(1, "card1=" + std::to_string(pCard), "", std::move(pEndMail));
}

void CardSharing::sendByEmail(int32_t pType, const std::string& pCards, const std::string& pTopic,
                              std::function<void()> pEndMail) {
  larkmoss::tools::EmailManager::instance().showSendEmail(
      ApplicationManager::instance().stage.get(), _("PLEASE_ENTER_EMAIL").value_or(""), pType,
      pCards, pTopic, [end = std::move(pEndMail)](const std::optional<std::string>& pResult) {
        showEmailResult(pResult, end);
      });
}

void CardSharing::composeByEmail(int32_t pType, const std::string& pCards,
                                 std::function<void(bool)> pEndMail) {
  auto& mail = larkmoss::tools::EmailManager::instance();
  // The waiting message goes up before the content is asked for, with no button label and no
  // callback; the content callback below takes it down.
  mail.showMessage(ApplicationManager::instance().stage.get(),
                   "<p align='center'><br><br>" +
                       CustomFunctions::toUpperCase(_("PLEASE_WAIT").value_or("")) + "</p>",
                   "", "", "", nullptr);
  mail.getEmailContent(pType, pCards, [end = std::move(pEndMail)](const std::string& pContent) {
    // Hiding comes first so that the waiting message is gone on both ways out, with a composer and
    // without.
    larkmoss::tools::EmailManager::instance().hide();
    if (!larkmoss::tools::NativeServicesManager::instance().shareServiceSupported()) {
      if (end) end(false);
      return;
    }
    larkmoss::tools::ShareManager::instance().email(
        _("MY_ORACLE_CARDS_READING").value_or(""), pContent, "", "", "", {}, true,
        [end](bool pSent) {
          if (pSent) ApplicationManager::instance().confirm("EMAIL_IN_MAIL_PROGRAM");
          if (end) end(pSent);
        });
  });
}

void CardSharing::showEmailResult(const std::optional<std::string>& pResult,
                                  std::function<void()> pEndMail) {
  auto& mail = larkmoss::tools::EmailManager::instance();
  auto& application = ApplicationManager::instance();
  platform::Stage* stage = application.stage.get();
  // Any result other than CANCELLED and SENT counts as a failure. After a cancel no message is put
  // up to carry pEndMail, so it has to be run here.
  if (pResult == larkmoss::tools::EmailManager::CANCELLED) {
    if (pEndMail) pEndMail();
    return;
  }
  if (pResult == larkmoss::tools::EmailManager::SENT) {
    // The message is HTML: the typed address is shown as text, whatever it holds.
    mail.showMessage(stage,
                     _("YOUR_EMAIL_WAS_SENT").value_or("") +
                         platform::HtmlTextWriter::escape(application.lastUsedEmail),
                     "", _("OK").value_or(""), "", std::move(pEndMail));
    // The save is asked for right after the message is put up, not from its OK callback.
    application.saveAppStatusInBackground();
    return;
  }
  // Why it failed when that is known, else the general message.
  const std::string why = mail.failureMessage();
  mail.showMessage(stage, why.empty() ? _("EMAIL_ERROR").value_or("") : why, "",
                   _("OK").value_or(""), "", std::move(pEndMail));
}

}  // namespace app
