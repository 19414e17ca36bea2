#pragma once

#include "app/Cards/Card.h"
#include "app/Screen/Screen.h"
#include "larkmoss/tools/Singleton.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace app {

// The deck's introduction, its author, the credits and the version, as one scrolling text
// panel, with the toolbar's home, web and other-apps buttons. The panel is built afresh at each
// opening, so it always opens at its top, and released at each closing.
class ScreenAbout : public Screen, public larkmoss::tools::Singleton<ScreenAbout> {
 public:
  static constexpr const char* TEXT_MODEL = "CardAbout";
  static constexpr int ABOUT_CARD = 0;

  ~ScreenAbout() override;

  void showScreen() override;
  // Home, Back and Escape.
  void endAbout(platform::Event* e = nullptr);
  void onTap();
  // The maker's page of other applications, in the browser. The main menu's collection button
  // leads here too.
  void showAppsCatalogue(platform::Event* e = nullptr);

  const CardPtr& card() const { return _card; }

 private:
  friend class larkmoss::tools::Singleton<ScreenAbout>;
  ScreenAbout();

  platform::Stage* _appStage() const;
  // The deck author's page, in the browser.
  void _showWebSite(platform::Event* e);

  CardPtr _card;
};

}  // namespace app
