/*
 * Connects the reusable services to this application by filling their styles, hooks and setup
 * tables. Style values are assigned once, when install runs, while the lambdas ask Settings,
 * StringsManager or ApplicationManager again at each call. The lambdas capture nothing, so none
 * holds on to an object that may be replaced. install has to run before the first AssetLoader is
 * made, or that loader misses the embedded assets hook.
 */
#include "app/Tools/ServicesSetup.h"

#include "app/EmbeddedAssets.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/StringsManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/NotificationsManager.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/WebServices.h"
#include "larkmoss/ui/OverlayTextInput.h"

namespace app {

void ServicesSetup::install() {
  // The reference matters: a copy would take the values and leave the shared style as it was.
  auto& style = larkmoss::tools::FormHelper::buttonStyle();
  style.textColor = Settings::DEFAULT_BUTTON_TEXT_COLOR;
  style.invertedTextColor = Settings::INVERTED_BUTTON_TEXT_COLOR;
  style.lineSpacing = Settings::BUTTON_LINE_SPACING;
  style.twoLineSpacing = Settings::BIG_BUTTON_LINE_SPACING;
  style.textLeftOffset = Settings::BUTTON_TEXT_LEFT_OFFSET;
  style.textTopOffset = Settings::BUTTON_TEXT_TOP_OFFSET;
  auto& overlayStyle = larkmoss::ui::OverlayTextInput::style();
  overlayStyle.font = Settings::DEFAULT_BUTTON_FONT;
  overlayStyle.buttonFontSize = Settings::DEFAULT_BUTTON_FONT_SIZE;
  overlayStyle.messageFontSize = Settings::DEFAULT_INSTRUCTIONS_FONT_SIZE;
  // Overlays put on the stage take the scaling fields of the application state when made.
  larkmoss::ui::OverlayTextInput::setScreenFit([] {
    // Before the application state exists, an overlay gets the default ScreenFit; the test keeps
    // instance() from being called too early.
    if (!ApplicationManager::exists()) return larkmoss::ui::OverlayTextInput::ScreenFit{};
    const ApplicationManager& application = ApplicationManager::instance();
    return larkmoss::ui::OverlayTextInput::ScreenFit{application.YScale,
                                                     double(application.safeTopMargin),
                                                     double(application.safeBottomMargin)};
  });
  // Making the loader registers the built-in splash picture and fonts, which the splash needs
  // before anything is read.
  larkmoss::tools::AssetLoader::setEmbeddedAssetsHook([](larkmoss::tools::AssetLoader& loader) {
    EmbeddedAssets::getInstance().setEmbeddedAssets(loader);
  });
  // The texts of the catalogue, once a loader has read them.
  StringsManager::setAssetProvider([]() -> StringsManager::AssetProvider::result_type {
    // Without a loader, the null pointer makes overrideStrings keep to the built-in texts. The
    // return type is spelled out because a bare {} gives nothing to deduce it from.
    if (!larkmoss::tools::ServiceOwner::current().has<larkmoss::tools::AssetLoader>()) return {};
    return larkmoss::tools::AssetLoader::getInstance().getXML("Strings");
  });
  // Designated initializers have to stand in the order in which the fields are declared, so a new
  // hook goes at its field's place and not simply at the end.
  larkmoss::tools::WebServices::setup({
      .serverBasePath = [] { return Settings::SERVER_BASE_PATH(); },
      .httpOptions = [] { return Settings::httpOptions(); },
  });
  larkmoss::tools::EmailManager::setup({
      .scriptAddress = [] { return Settings::SERVER_PATH() + "/" + Settings::EMAIL_SCRIPT; },
      .text = [](const std::string& pKey) { return _(pKey).value_or(""); },
      .locale = [] { return StringsManager::instance().currentLocale; },
      .lastUsedEmail = [] { return ApplicationManager::instance().lastUsedEmail; },
      .lastUsedFrom = [] { return ApplicationManager::instance().lastUsedFrom; },
      .setLastUsed =
          [](const std::string& pEmail, const std::string& pFrom) {
            // Both values are only assigned here; CardSharing::showEmailResult shows the address
            // and asks for the save.
            ApplicationManager::instance().lastUsedEmail = pEmail;
            ApplicationManager::instance().lastUsedFrom = pFrom;
          },
      .supportAddress = [] { return Settings::SUPPORT_EMAIL(); },
      .supportKeyword = [] { return Settings::SUPPORT_KEYWORD(); },
      .recordFile =
          [](const std::string& pRecord) {
            return ApplicationManager::instance().recordFile(pRecord);
          },
      .httpOptions = [] { return Settings::httpOptions(); },
  });
  larkmoss::tools::NotificationsManager::setup({
      .packageId = [] { return ApplicationManager::instance().getPackageID(); },
  });
}

}  // namespace app
