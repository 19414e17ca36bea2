#include "app/EmbeddedAssets.h"

#include <stdexcept>

#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/io/ImageDecoder.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/text/FontRegistry.h"

namespace app {

EmbeddedAssets& EmbeddedAssets::getInstance() {
  return *larkmoss::tools::ServiceOwner::current().obtain<EmbeddedAssets>(
      [] { return std::make_shared<EmbeddedAssets>(Token{}); });
}

EmbeddedAssets::EmbeddedAssets() {
  throw std::logic_error("Error: Instantiation failed. Use getInstance() instead of new.");
}

std::string_view EmbeddedAssets::CardsTexts() const {
  return platform::EmbeddedResources::get(CARDS_TEXTS);
}

std::string_view EmbeddedAssets::loadingScreen() const {
  return platform::EmbeddedResources::get(LOADING_SCREEN);
}

std::shared_ptr<platform::BitmapData> EmbeddedAssets::SplashScreen() {
  if (!_splash)
    // Decoded when first drawn: a run without a window never needs its pixels.
    _splash = platform::ImageDecoder::decodeLazy(
        platform::FileBytes::borrowed(platform::EmbeddedResources::get(SPLASH_SCREEN)));
  if (!_splash) _splash = platform::BitmapData::create(640, 960, false, 0xFF10131F);
  return _splash;
}

void EmbeddedAssets::setEmbeddedAssets(larkmoss::tools::AssetLoader& pLoader) {
  auto file =
      std::make_shared<larkmoss::tools::AssetFile>("", "", "", 0, "SplashString", "", 0, "");
  file->fileBitmap = SplashScreen();
  pLoader.registerAsset("splashScreen", file);
  // The registry takes the built-in fonts (the Roman capitals and the serif) on first use.
  platform::FontRegistry::instance();
}

}  // namespace app
