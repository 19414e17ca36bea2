#pragma once

#include <memory>
#include <string_view>

#include "platform/display/BitmapData.h"

namespace larkmoss::tools {
class AssetLoader;
}

namespace app {

// The resources built into the program, needed before the asset catalogue is read: the deck
// texts, the loading layout, the splash picture and the two fonts.
class EmbeddedAssets {
  struct Token {};

 public:
  static constexpr const char* CARDS_TEXTS = "CardsTexts.xml";
  static constexpr const char* LOADING_SCREEN = "LoadingScreen.lyt";
  static constexpr const char* SPLASH_SCREEN = "Splash.jpg";
  static constexpr const char* FONT1 = "fonts/Cinzel-Bold.ttf";
  static constexpr const char* FONT2 = "fonts/LiberationSerif-Regular.ttf";

  static EmbeddedAssets& getInstance();
  // Creating it directly fails: use getInstance().
  EmbeddedAssets();
  explicit EmbeddedAssets(Token) {}

  std::string_view CardsTexts() const;
  std::string_view loadingScreen() const;
  // Decoded once; a plain dark picture when the program was built without one.
  std::shared_ptr<platform::BitmapData> SplashScreen();

  // Registers the splash picture as "splashScreen" and the fonts with the text system.
  void setEmbeddedAssets(larkmoss::tools::AssetLoader& pLoader);

 private:
  std::shared_ptr<platform::BitmapData> _splash;
};

}  // namespace app
