/*
 * Shows one text card as a scrolling panel and points the shared toolbar at this screen while it
 * is open. Opening builds the card, hides the menu and starts the scrolling; closing stops the
 * text, releases the card and brings the menu back. The card pointer is the state that ties the
 * two together, and it is null until the first opening and after each closing.
 */
#include "app/Screen/ScreenAbout.h"

#include "app/Interface/Overlay.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "platform/net/UrlOpener.h"

namespace app {

using platform::Event;

ScreenAbout::ScreenAbout() {
  setPosition(ApplicationManager::extraBorderWidth, ApplicationManager::extraBorderHeight);
}

ScreenAbout::~ScreenAbout() {
  if (_card) _card->cleanup();
}

platform::Stage* ScreenAbout::_appStage() const {
  if (const auto& s = ApplicationManager::instance().stage) return s.get();
  return stage();
}

void ScreenAbout::showScreen() {
  // Opened twice without closing: the old panel goes first.
  if (_card) {
    if (_card->cardText) _card->cardText->deactivateScrollingText();
    removeChild(_card.get());
    _card->cleanup();
  }
  _card = Card::create(nullptr, ABOUT_CARD, false, false, TEXT_MODEL, "", false);
  const ApplicationManager& application = ApplicationManager::instance();
  // Without a positive initial size the card constants stand in, so the panel is then centred at
  // half of CARD_WIDTH and CARD_HEIGHT.
  const int width = application.initialWidth > 0 ? application.initialWidth : Settings::CARD_WIDTH;
  const int height =
      application.initialHeight > 0 ? application.initialHeight : Settings::CARD_HEIGHT;
  _card->setPosition(width / 2.0, height / 2.0);
  addChild(_card);

  auto& overlay = toolbar();
  overlay.initOverlay(
      _appStage(), [this] { onTap(); }, [this](Event* e) { endAbout(e); }, nullptr,
      [this](Event* e) { _showWebSite(e); }, nullptr, nullptr, nullptr, nullptr, nullptr,
      [this](Event* e) { showAppsCatalogue(e); });
  setVisible(true);
  _hideMenu();
  if (_card->cardText) _card->cardText->activateScrollingText();
  overlay.enableOverlay();
}

void ScreenAbout::endAbout(Event* e) {
  // The toolbar acts on the press, which goes no further than its button.
  if (e) e->stopImmediatePropagation();
  // With no panel open this part is skipped, but the toolbar and menu steps below still run.
  if (_card) {
    if (_card->cardText) _card->cardText->deactivateScrollingText();
    removeChild(_card.get());
    _card->cleanup();
    _card.reset();
  }
  toolbar().disableOverlay();
  _showMenu();
  hideScreen();
}

void ScreenAbout::onTap() {
  toolbar().showOverlay();
}

void ScreenAbout::showAppsCatalogue(Event* e) {
  platform::UrlOpener::open(Settings::MORE_APPS_PAGE());
}

void ScreenAbout::_showWebSite(Event* e) {
  platform::UrlOpener::open(Settings::OFFICIAL_PAGE());
}

}  // namespace app
